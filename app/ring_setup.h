// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "app/sound_choice.h"

#include <array>
#include <optional>

// The ring's set-up, apart from any widget: six slots of a sound file, a
// pause and a level, the start delay and the two options. The settings file
// is read into it and written from it, the run reads it, and the window
// shows it and edits it. Slot 1 (index 0) always plays next.
//
// Values are kept as the user gave them, out of range or not: a field may
// hold anything that was pasted into it, and what is saved is what was
// there. Only a load and a rotation bring values into range, as they did
// when they passed through the fields.
class RingSetup : public QObject {
    Q_OBJECT
public:
    static constexpr int slotCount = 6;
    static constexpr int maxPauseMinutes = 60;
    static constexpr int maxLevel = 8;
    static constexpr int maxStartDelayHours = 24;

    struct Slot {
        // An empty slot holds the placeholder text.
        QString file;
        int pauseMinutes = 6;
        // A pause whose field holds no number counts as 0 and cannot end.
        bool pauseHoldsNumber = true;
        int level = 4;
    };

    explicit RingSetup(QObject *parent = nullptr);

    const Slot &slotAt(int index) const { return m_slots.at(index); }
    void setFile(int index, const QString &file);
    void setPause(int index, int minutes, bool holdsNumber = true);
    void setLevel(int index, int level);
    // Slot 1 goes to the end of the ring and the others move up by one; each
    // pause and level comes into range on the way.
    void rotate();
    // The two slots trade their files; pauses and levels stay in their rows.
    void swapFiles(int first, int second);

    int startDelayHours() const { return m_startDelayHours; }
    void setStartDelayHours(int hours);
    // The first option: silence in the pauses rather than the user's level.
    bool muteInPauses() const { return m_muteInPauses; }
    void setMuteInPauses(bool mute);
    // The second option: the start delay's countdown is not shown.
    bool delayDisplayHidden() const { return m_delayDisplayHidden; }
    void setDelayDisplayHidden(bool hidden);

    // Where the bells are heard: the output chosen for this start, or else
    // the one the user chose and keeps.
    QString output() const { return m_outputThisStart.value_or(m_choice.output); }
    bool ducking() const { return m_choice.ducking; }
    // What is kept in the start directory: an output given for this start
    // only is not part of it.
    const SoundChoice &keptSoundChoice() const { return m_choice; }
    // The kept choice as the start directory holds it; announces nothing.
    void loadSoundChoice(const SoundChoice &choice) { m_choice = choice; }
    // The user's choice, to be kept; it replaces one given for this start.
    void chooseOutput(const QString &name);
    void setDucking(bool ducking);
    void useOutputThisStart(const QString &name);

    // What a run reads, afresh each time: the user may edit at any moment.
    QStringList slotFiles() const;
    QString firstFile() const { return m_slots[0].file; }
    int firstLevel() const { return m_slots[0].level; }
    struct Pause {
        qint64 minutes = 0;
        bool holdsNumber = true;
    };
    Pause firstPause() const { return {m_slots[0].pauseMinutes, m_slots[0].pauseHoldsNumber}; }

signals:
    void fileChanged(int index);
    void pauseChanged(int index);
    void levelChanged(int index);
    void startDelayChanged();
    void optionsChanged();
    // The output or ducking; kept reports whether the kept choice changed.
    void soundChoiceChanged(bool kept);

private:
    std::array<Slot, slotCount> m_slots;
    int m_startDelayHours = 0;
    bool m_muteInPauses = true;
    bool m_delayDisplayHidden = false;
    SoundChoice m_choice;
    std::optional<QString> m_outputThisStart;
};
