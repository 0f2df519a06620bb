// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ring_setup.h"

#include "resources/texts.h"

#include <algorithm>
#include <utility>

// Holds the ring's values and announces edits by signals. Each setter stores its value before it
// emits, so a listener that reads back gets the new one. Slot and option setters emit even when
// nothing changed, while the sound setters compare first. Slot indexes go through at(), which
// throws std::out_of_range for a bad one.
RingSetup::RingSetup(QObject *parent) : QObject(parent)
{
    for (Slot &slot : m_slots)
        slot.file = texts::placeholder();
}

void RingSetup::setFile(int index, const QString &file)
{
    m_slots.at(index).file = file;
    emit fileChanged(index);
}

void RingSetup::setPause(int index, int minutes, bool holdsNumber)
{
    Slot &slot = m_slots.at(index);
    slot.pauseMinutes = minutes;
    slot.pauseHoldsNumber = holdsNumber;
    emit pauseChanged(index);
}

void RingSetup::setLevel(int index, int level)
{
    m_slots.at(index).level = level;
    emit levelChanged(index);
}

void RingSetup::rotate()
{
    // Files A B C D E F become B C D E F A, each taking its pause and level along.
    std::rotate(m_slots.begin(), m_slots.begin() + 1, m_slots.end());
    for (Slot &slot : m_slots) {
        slot.pauseMinutes = std::clamp(slot.pauseMinutes, 0, maxPauseMinutes);
        // After the clamp the pause is a real number, even where the field held none.
        slot.pauseHoldsNumber = true;
        slot.level = std::clamp(slot.level, 0, maxLevel);
    }
    // Emitted only once the whole ring is moved and clamped, so no listener sees it half rotated.
    for (int index = 0; index < slotCount; ++index) {
        emit fileChanged(index);
        emit pauseChanged(index);
        emit levelChanged(index);
    }
}

void RingSetup::swapFiles(int first, int second)
{
    std::swap(m_slots.at(first).file, m_slots.at(second).file);
    emit fileChanged(first);
    emit fileChanged(second);
}

void RingSetup::setStartDelayHours(int hours)
{
    m_startDelayHours = hours;
    emit startDelayChanged();
}

void RingSetup::setMuteInPauses(bool mute)
{
    m_muteInPauses = mute;
    emit optionsChanged();
}

void RingSetup::setDelayDisplayHidden(bool hidden)
{
    m_delayDisplayHidden = hidden;
    emit optionsChanged();
}

QStringList RingSetup::slotFiles() const
{
    QStringList files;
    for (const Slot &slot : m_slots)
        files << slot.file;
    return files;
}

void RingSetup::chooseOutput(const QString &name)
{
    const QString before = output();
    // Compared with the kept name, not with output(): with "A" kept and "B" given for this start,
    // choosing "A" changes what is heard but not what is kept, so the signal carries false.
    const bool keptChanges = name != m_choice.output;
    m_choice.output = name;
    m_outputThisStart.reset();
    if (keptChanges || output() != before)
        emit soundChoiceChanged(keptChanges);
}

void RingSetup::setDucking(bool ducking)
{
    if (ducking == m_choice.ducking)
        return;
    m_choice.ducking = ducking;
    emit soundChoiceChanged(true);
}

void RingSetup::useOutputThisStart(const QString &name)
{
    const QString before = output();
    m_outputThisStart = name;
    if (output() != before)
        emit soundChoiceChanged(false);
}
