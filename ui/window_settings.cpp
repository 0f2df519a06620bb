// The set-up that survives from one use of the program to the next: the
// start delay and every slot, kept in the settings file of the start directory.
#include "ui/main_window.h"

#include "app/settings_file.h"
#include "app/slot_name_storage.h"
#include "platform/messages.h"
#include "resources/texts.h"
#include "ui/spin_field.h"

#include <QLineEdit>

void TForm1::LoadSettings()
{
    const std::optional<SettingsLines> lines = readSettingsFile(StartDir);
    if (!lines) {
        m_services.messages.showMessage(texts::settingsMissing());
        return;
    }
    // Field by field: a line that is no integer stops the load right there,
    // and the fields set before it keep their new values.
    SEzad->setValue(settingsInteger((*lines)[startDelayLine]));
    for (int slot = 0; slot < SlotCount; ++slot) {
        EF[slot]->setText(shownSlotName((*lines)[settingsLine(slot, SlotLine::Name)]));
        ET[slot]->setValue(settingsInteger((*lines)[settingsLine(slot, SlotLine::Pause)]));
        SEv[slot]->setValue(settingsInteger((*lines)[settingsLine(slot, SlotLine::Volume)]));
    }
}

void TForm1::SaveSettings()
{
    SettingsLines lines;
    lines[startDelayLine] = QString::number(SEzad->value());
    for (int slot = 0; slot < SlotCount; ++slot) {
        lines[settingsLine(slot, SlotLine::Name)] = storedSlotName(EF[slot]->text());
        lines[settingsLine(slot, SlotLine::Pause)] = QString::number(ET[slot]->value());
        lines[settingsLine(slot, SlotLine::Volume)] = QString::number(SEv[slot]->value());
    }
    writeSettingsFile(StartDir, lines);
}
