// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <vector>

class QWidget;

// Places children of one container at their designed rectangles and keeps
// them anchored as the container grows: a stretching child keeps its left
// edge and its distance to the right edge; a right-following child keeps its
// size and its distance to the right edge; the rest keep their left and top.
class AnchorLayout : public QObject {
public:
    enum class Anchor { LeftTop, Stretch, FollowRight };

    AnchorLayout(QWidget *container, int designedWidth);

    void place(QWidget *child, const QRect &designed, Anchor anchor = Anchor::LeftTop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placement {
        QWidget *child;
        QRect designed;
        Anchor anchor;
    };
    void apply(const Placement &placement) const;

    QWidget *m_container;
    int m_designedWidth;
    std::vector<Placement> m_placements;
};
