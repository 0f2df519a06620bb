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
    m_placements.push_back({child, designed, anchor});
    apply(m_placements.back());
}

void AnchorLayout::apply(const Placement &placement) const
{
    const int growth = m_container->width() - m_designedWidth;
    QRect r = placement.designed;
    if (placement.anchor == Anchor::Stretch)
        r.setWidth(r.width() + growth);
    else if (placement.anchor == Anchor::FollowRight)
        r.moveLeft(r.left() + growth);
    placement.child->setGeometry(r);
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize) {
        for (const Placement &placement : m_placements)
            apply(placement);
    }
    return false;
}
