// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/messages.h"

class QWidget;

// The real boxes: modal QMessageBoxes captioned with the application's title.
class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QString title) : m_title(std::move(title)) {}

    // The window the boxes belong to; none before the main window exists.
    void setParentWindow(QWidget *parent) { m_parent = parent; }

    void showMessage(const QString &text) override;
    void showError(const QString &text) override;

private:
    QString m_title;
    QWidget *m_parent = nullptr;
};
