// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/anchor_layout.h"

#include <QEvent>
#include <QWidget>

AnchorLayout::AnchorLayout(QWidget *container, int designedWidth)
    : QObject(container), m_container(container), m_designedWidth(designedWidth)
{
    container->installEventFilter(this);
}

void AnchorLayout::place(QWidget *child, const QRect &designed, Anchor anchor)
{
    child->setGeometry(designed);
    m_placements.push_back({child, designed, anchor});
    apply(m_placements.back());
}

void AnchorLayout::apply(const Placement &placement) const
{
    // Only what the anchor governs is touched: a label that has sized itself
    // to its text keeps that size when it follows the right edge.
    const int growth = m_container->width() - m_designedWidth;
    QWidget *child = placement.child;
    if (placement.anchor == Anchor::Stretch)
        child->resize(placement.designed.width() + growth, child->height());
    else if (placement.anchor == Anchor::FollowRight)
        child->move(placement.designed.left() + growth, child->y());
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize) {
        for (const Placement &placement : m_placements)
            apply(placement);
    }
    return false;
}
