// The ring of six slots: slot 1, the top row, always plays next.
#include "ui/main_window.h"

#include "ui/spin_field.h"

#include <QLineEdit>

void MainWindow::rotateSlots()
{
    // Values travel through the fields' value rules: an emptied pause
    // arrives as 0, a level typed as 9 arrives as 8. Names move unchanged.
    const QString name = slotFileFields[0]->text();
    const int pause = slotPauseFields[0]->value();
    const int level = slotLevelFields[0]->value();
    for (int k = 0; k + 1 < SlotCount; ++k) {
        slotFileFields[k]->setText(slotFileFields[k + 1]->text());
        slotPauseFields[k]->setValue(slotPauseFields[k + 1]->value());
        slotLevelFields[k]->setValue(slotLevelFields[k + 1]->value());
    }
    slotFileFields[SlotCount - 1]->setText(name);
    slotPauseFields[SlotCount - 1]->setValue(pause);
    slotLevelFields[SlotCount - 1]->setValue(level);
}
