// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/name_field.h"

#include <QMouseEvent>

NameField::NameField(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    // A right press drags the name; the Menu key opens no edit menu either,
    // so the field behaves alike from the mouse and the keyboard.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void NameField::mousePressEvent(QMouseEvent *event)
{
    // A right or middle press only picks the name up; the caret stays.
    if (event->button() == Qt::LeftButton)
        QLineEdit::mousePressEvent(event);
    emit pressed(event->globalPosition().toPoint());
}

void NameField::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
