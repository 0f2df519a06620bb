// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_list_actions.h"

#include "resources/texts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

FileListActions::FileListActions(QListWidget *list, int slotCount, Callbacks callbacks)
    : QObject(list), m_list(list), m_slotCount(slotCount), m_callbacks(std::move(callbacks))
{
    list->installEventFilter(this);
}

bool FileListActions::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        // The keys below open the menu. Some platforms (X11) send a request
        // of their own for the Menu key besides the key itself, and at the
        // pointer: that one is dropped, or the menu would open twice.
        const auto *request = static_cast<QContextMenuEvent *>(event);
        if (request->reason() == QContextMenuEvent::Mouse)
            showMenu(request->globalPos());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The list's own copy takes the entry's bare name; a slot needs the
    // whole path.
    if (key->matches(QKeySequence::Copy)) {
        const QString name = m_callbacks.fileName();
        if (!name.isEmpty())
            QApplication::clipboard()->setText(name);
        return true;
    }
    // Shift+F10 and the Menu key reach the list as plain keys on every
    // platform.
    const bool menuKey = key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier;
    const bool shiftF10 = key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        showMenu(keyboardMenuPosition());
        return true;
    }
    return false;
}

void FileListActions::showMenu(const QPoint &globalPos)
{
    // A right press has selected the entry under the pointer first, as
    // a left press does.
    const bool fileChosen = !m_callbacks.fileName().isEmpty();
    QMenu menu(m_list);
    menu.setAccessibleName(texts::putIntoSlotMenu());
    for (int slot = 1; slot <= m_slotCount; ++slot) {
        QAction *put = menu.addAction(texts::putIntoSlot(slot));
        put->setEnabled(fileChosen);
        put->setData(slot);
    }
    if (const QAction *chosen = menu.exec(globalPos))
        m_callbacks.putIntoSlot(chosen->data().toInt());
}

QPoint FileListActions::keyboardMenuPosition() const
{
    const QListWidgetItem *current = m_list->currentItem();
    const QPoint local = current ? m_list->visualItemRect(current).bottomLeft() : QPoint();
    return m_list->viewport()->mapToGlobal(local);
}
