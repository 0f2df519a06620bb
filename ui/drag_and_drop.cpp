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

namespace {

// The name field that is this object, if any.
QLineEdit *nameField(const std::array<QLineEdit *, MainWindow::SlotCount> &fields, const QObject *object)
{
    const auto found = std::find(fields.begin(), fields.end(), object);
    return found == fields.end() ? nullptr : *found;
}

} // namespace

void MainWindow::connectDragAndDrop()
{
    m_drag = new DragTracker(
        [this](QWidget *over, QObject *source) { return nameField(slotFileFields, over) && acceptsDropFrom(source); },
        [this](QWidget *over, QObject *source) { handle([&] { dropOnSlotFile(nameField(slotFileFields, over), source); }); },
        this);
    for (QLineEdit *field : slotFileFields) {
        connect(static_cast<NameField *>(field), &NameField::pressed, this,
                [this, field](const QPoint &globalPos) { handle([&] { slotFilePressed(field, globalPos); }); });
    }
    new ListDragStart(fileList, [this](const QPoint &globalPos) { m_drag->begin(fileList, globalPos); });
    // Without dragging, a file reaches a slot through the list's menu, as a
    // drop of the list on that slot.
    new FileListActions(fileList, SlotCount,
                        {.fileName = [this] { return fileBrowser->fileName(); },
                         .putIntoSlot = [this](int slot) {
                             handle([&] { dropOnSlotFile(slotFileFields[slot - 1], fileList); });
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
    return source == fileList || nameField(slotFileFields, source);
}

void MainWindow::dropOnSlotFile(QLineEdit *sender, QObject *source)
{
    QLineEdit *field = nameField(slotFileFields, source);
    if (!field) {
        sender->setText(fileBrowser->fileName());
        return;
    }
    // Dropped on itself it stays untouched: rewriting the text would move
    // the caret that the press has just placed.
    if (field == sender)
        return;
    const QString targetText = sender->text();
    const QString sourceText = field->text();
    sender->setText(sourceText);
    field->setText(targetText);
}
