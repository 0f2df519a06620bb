// The machine's output volume during a run: silent while waiting, the slot's
// level while it plays (heard even where the user had muted the output),
// silent or the user's own level and mute in the pauses.
#include "ui/main_window.h"

#include "platform/output_volume.h"
#include "playback/level_mapping.h"

#include <QCheckBox>

void TForm1::SaveAndMute()
{
    // With no sound server to ask, the level saved by an earlier run stands:
    // giving back silence would mute the user's own player for good.
    if (const std::optional<ChannelLevels> levels = m_services.volume.read()) {
        SavedLeft = levels->left;
        SavedRight = levels->right;
        SavedMuted = levels->muted;
    }
    m_services.volume.set({0, 0});
}

void TForm1::ApplyLevel(int level)
{
    const quint16 channel = levelToChannel(level);
    m_services.volume.set({channel, channel});
}

void TForm1::PauseVolume()
{
    if (CheckBox1->isChecked())
        m_services.volume.set({0, 0});
    else
        m_services.volume.set({SavedLeft, SavedRight, SavedMuted});
}
