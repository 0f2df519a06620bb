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
QLineEdit *nameField(const std::array<QLineEdit *, TForm1::SlotCount> &fields, const QObject *object)
{
    const auto found = std::find(fields.begin(), fields.end(), object);
    return found == fields.end() ? nullptr : *found;
}

} // namespace

void TForm1::connectDragAndDrop()
{
    m_drag = new DragTracker(
        [this](QWidget *over, QObject *source) { return nameField(EF, over) && EF1DragOver(source); },
        [this](QWidget *over, QObject *source) { handle([&] { EF1DragDrop(nameField(EF, over), source); }); },
        this);
    for (QLineEdit *field : EF) {
        connect(static_cast<NameField *>(field), &NameField::pressed, this,
                [this, field](const QPoint &globalPos) { handle([&] { EF1MouseDown(field, globalPos); }); });
    }
    new ListDragStart(FileListBox1, [this](const QPoint &globalPos) { m_drag->begin(FileListBox1, globalPos); });
    // Without dragging, a file reaches a slot through the list's menu, as a
    // drop of the list on that slot.
    new FileListActions(FileListBox1, SlotCount,
                        {.fileName = [this] { return FileBrowser1->fileName(); },
                         .putIntoSlot = [this](int slot) {
                             handle([&] { EF1DragDrop(EF[slot - 1], FileListBox1); });
                         }});
    // Drops come only from inside the window: no edit takes text dragged
    // from other programs.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setAcceptDrops(false);
}

void TForm1::EF1MouseDown(QLineEdit *sender, const QPoint &globalPos)
{
    m_drag->begin(sender, globalPos);
}

bool TForm1::EF1DragOver(const QObject *source) const
{
    return source == FileListBox1 || nameField(EF, source);
}

void TForm1::EF1DragDrop(QLineEdit *sender, QObject *source)
{
    QLineEdit *field = nameField(EF, source);
    if (!field) {
        sender->setText(FileBrowser1->fileName());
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
