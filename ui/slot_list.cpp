// The ring of six slots: slot 1, the top row, always plays next.
#include "ui/main_window.h"

#include "ui/spin_field.h"

#include <QLineEdit>

void TForm1::RotateSlots()
{
    // Values travel through the fields' value rules: an emptied pause
    // arrives as 0, a level typed as 9 arrives as 8. Names move unchanged.
    const QString name = EF[0]->text();
    const int pause = ET[0]->value();
    const int level = SEv[0]->value();
    for (int k = 0; k + 1 < SlotCount; ++k) {
        EF[k]->setText(EF[k + 1]->text());
        ET[k]->setValue(ET[k + 1]->value());
        SEv[k]->setValue(SEv[k + 1]->value());
    }
    EF[SlotCount - 1]->setText(name);
    ET[SlotCount - 1]->setValue(pause);
    SEv[SlotCount - 1]->setValue(level);
}
