// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QListWidget;
class QPoint;

// What the file list offers besides dragging, for whoever cannot drag: its
// context menu (the right button, the Menu key, Shift+F10) puts the selected
// file into a chosen slot, and Ctrl+C copies the file's full name, to be
// pasted into a name field.
class FileListActions : public QObject {
public:
    struct Callbacks {
        // The selected file's full name; empty with no selection.
        std::function<QString()> fileName;
        // Puts the selected file into the slot (1-based) as a drop on it does.
        std::function<void(int slot)> putIntoSlot;
    };

    FileListActions(QListWidget *list, int slotCount, Callbacks callbacks);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMenu(const QPoint &globalPos);
    // Where the menu opens when the keyboard asks for it: below the current
    // entry, or at the list's corner without one.
    QPoint keyboardMenuPosition() const;

    QListWidget *m_list;
    int m_slotCount;
    Callbacks m_callbacks;
};
