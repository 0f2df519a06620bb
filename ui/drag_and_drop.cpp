// SPDX-License-Identifier: GPL-3.0-or-later
// Filling slots by drag and drop: a file is dragged from the file list onto a
// name field, and a name field onto another to swap the two names. Only the
// names move; pauses and levels stay in their rows.
#include "ui/main_window.h"

#include "ui/drag_tracker.h"
#include "ui/file_browser.h"
#include "ui/file_list_actions.h"
#include "ui/list_drag_start.h"
#include "ui/name_field.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <optional>

namespace {

// The slot whose name field is this object, if any.
std::optional<int> slotOf(const std::array<QLineEdit *, RingSetup::slotCount> &fields, const QObject *object)
{
    const auto found = std::find(fields.begin(), fields.end(), object);
    if (found == fields.end())
        return std::nullopt;
    return int(found - fields.begin());
}

} // namespace

void MainWindow::connectDragAndDrop()
{
    m_drag = new DragTracker(
        [this](QWidget *over, QObject *source) { return slotOf(slotFileFields, over) && acceptsDropFrom(source); },
        [this](QWidget *over, QObject *source) { handle([&] { dropOnSlot(*slotOf(slotFileFields, over), source); }); },
        this);
    for (QLineEdit *field : slotFileFields) {
        connect(static_cast<NameField *>(field), &NameField::pressed, this,
                [this, field](const QPoint &globalPos) { handle([&] { slotFilePressed(field, globalPos); }); });
    }
    new ListDragStart(fileList, [this](const QPoint &globalPos) { m_drag->begin(fileList, globalPos); });
    // Without dragging, a file reaches a slot through the list's menu, as a
    // drop of the list on that slot.
    new FileListActions(fileList, slotCount,
                        {.fileName = [this] { return fileBrowser->fileName(); },
                         .putIntoSlot = [this](int slot) {
                             handle([&] { dropOnSlot(slot - 1, fileList); });
                         }});
    // Drops come only from inside the window: no edit takes text dragged
    // from other programs.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setAcceptDrops(false);
}

void MainWindow::slotFilePressed(QLineEdit *sender, const QPoint &globalPos)
{
    m_drag->begin(sender, globalPos);
}

bool MainWindow::acceptsDropFrom(const QObject *source) const
{
    return source == fileList || slotOf(slotFileFields, source);
}

void MainWindow::dropOnSlot(int slot, QObject *source)
{
    const std::optional<int> from = slotOf(slotFileFields, source);
    if (!from)
        m_setup.setFile(slot, fileBrowser->fileName());
    // Dropped on itself it stays untouched: rewriting the text would move
    // the caret that the press has just placed.
    else if (*from != slot)
        m_setup.swapFiles(slot, *from);
}
