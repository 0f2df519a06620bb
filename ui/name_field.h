// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A slot's name field. Any press picks its name up to be dragged, so the
// mouse does not select text in it; a left press still places the caret
// first, as in any edit. A double-click reaches the edit as usual.
class NameField : public QLineEdit {
    Q_OBJECT
public:
    NameField(const QString &text, QWidget *parent);

signals:
    // After the edit has taken the press.
    void pressed(const QPoint &globalPos);
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
