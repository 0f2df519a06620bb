// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media_player.h"
#include "platform/output_volume.h"
#include "platform/sound_outputs.h"
#include "platform/timer.h"
#include "playback/run_clock.h"
#include "playback/run_log.h"

#include <QObject>
#include <QString>

#include <optional>

class RingSetup;
class SleepInhibitor;

// A run of the ring of slots, and the playing of single files, apart from
// any widget: the countdowns, the play gauge, every call to the media
// player, the output volume and the desktop's sleep. A play's start, end
// and failure come from the player; a play whose sound does not flow within
// a second is opened afresh once, then given up. It reads the set-up afresh
// at each step and rotates it as slots are played; what the window is to
// show is reported by signal, so that a box shown from a signal still lets
// the countdowns tick while it is on the screen.
class Run : public QObject {
    Q_OBJECT
public:
    Run(RingSetup &setup, TimerEngine &timers, MediaPlayer &media, OutputVolume &volume, SleepInhibitor &sleep);

    // "Старт": the text of the refusal when a slot holds no file to play,
    // nothing when the run has started. Pressed during a run, it starts the
    // delay again and saves the level of that moment.
    QString start();
    // "Стоп": the display returns to idle at once; the sound's stop is
    // queued. The output volume is left as it is.
    void stop();
    // "Следующий": the ring moves on by one; the run's timing is untouched.
    void next();
    // Listening to a file; an empty name plays nothing. During a run, its
    // end carries the run on to the next pause, as the run's own play does.
    void play(const QString &fileName);
    // The window closes: nothing more of the run may ring.
    void end();

    // The sound server's outputs as last listed; nothing while none answers.
    void outputsListed(const std::optional<SoundOutputList> &outputs) { m_outputs = outputs; }
    const std::optional<SoundOutputList> &outputs() const { return m_outputs; }
    // Whether the output is there to play on, as far as is known: the
    // desktop's default always is, and with no list any name may be.
    bool outputKnown(const QString &name) const;

    bool isRunning() const { return m_clock.running; }
    // The file whose play is watched now; empty when none.
    QString nowPlaying() const { return m_nowPlaying; }

    // For the tests that follow a run step by step.
    const RunClock &clock() const { return m_clock; }
    // The file last played; only the end of its play clears it.
    const QString &watchedFile() const { return m_watchedFile; }
    ChannelLevels savedLevels() const { return m_saved; }
    const Timer &pauseCountdown() const { return m_pauseCountdown; }
    const Timer &delayCountdown() const { return m_delayCountdown; }
    // Runs while a play is watched, drawing its gauge.
    const Timer &playbackPoll() const { return m_playbackPoll; }

signals:
    void runningChanged(bool running);
    void nowPlayingChanged(const QString &fileName);
    void delayTextChanged(const QString &text);
    // The pause countdown's "m:s", "Play" when it ends, "Timer" when stopped.
    void pauseTextChanged(const QString &text);
    void playProgressChanged(int percent);
    // The start delay's progress, then each pause's.
    void countdownProgressChanged(int percent);
    // The program's message box.
    void messageToShow(const QString &text);
    // The platform's error box, with the media system's own text.
    void errorToShow(const QString &text);

private:
    void delayTick();
    void pauseTick();
    void pollTick();
    void startWatchTick();
    // The edge of a tick: nothing may cross into the event loop.
    void atEdge(void (Run::*tick)());

    bool playFile();
    // playFile, with its line in the record and, when no file is there, its
    // end; a run's own play names its slot and level.
    bool playRecorded(const std::optional<runLog::SlotPlay> &slotPlay);
    // Opens the watched file and plays it; it has a second to sound once
    // its play has begun.
    void openAndPlay();
    // The end of the watched play, in the record.
    void recordEnd(runLog::PlayEnd how, const QString &error = {});
    void endWatch(bool giveBackPauseVolume);
    // A play that could not be played: the run halts where its pause ended.
    void giveUp(runLog::PlayEnd how, const QString &error);
    void stopPlayback();
    void startPoll();
    void stopPoll();
    bool watches(const QString &fileName) const;
    void begun(const QString &fileName);
    void started(const QString &fileName);
    void ended(const QString &fileName);
    void failed(const QString &fileName, const QString &error);

    // Where the next play is heard, and at which level its own stream plays:
    // a run's bell names its level.
    PlayDestination destinationFor(std::optional<int> level);
    // The output or ducking changed: a run leaves the output it drove as it
    // found it and takes up the new one.
    void soundChoiceChanged();
    void raiseOthers();

    // Addresses the chosen output and, where the run sets its level, reads
    // the level to give back.
    void takeUpOutput();
    void applyLevel(int level);
    void pauseVolume();
    void giveBackOwnLevel();
    void setVolume(ChannelLevels levels);
    void levelsRead(std::optional<ChannelLevels> levels);

    void setRunning(bool running);
    void setCountdownProgress(int percent);

    RingSetup &m_setup;
    MediaPlayer &m_media;
    OutputVolume &m_volume;
    SleepInhibitor &m_sleep;
    RunClock m_clock;
    QString m_currentFile;
    QString m_watchedFile;
    QString m_nowPlaying;
    PlayDestination m_destination;
    std::optional<SoundOutputList> m_outputs;
    // The output a run's volume steps go to, and whether they set its level
    // (without ducking) or dip the other streams on it (with).
    QString m_drivenOutput;
    bool m_drivesOutputLevel = true;
    bool m_othersLowered = false;
    // The chosen output was found gone at a play, and is not back yet.
    bool m_outputGone = false;
    // The slot of the play watched, for its end in the record.
    std::optional<int> m_watchedSlot;
    // The watched play's sound has flowed; it has been opened afresh.
    bool m_soundFlowed = false;
    bool m_reopened = false;
    int m_countdownProgress = 0;

    // The count as a pause ended and its slot's open was asked: an open that
    // fails later leaves the run halted there, with that count and figure.
    struct HaltPoint {
        int secondsCounted = 0;
        int countdownProgress = 0;
    };
    std::optional<HaltPoint> m_haltPoint;

    // The levels read when the last run was started, muted flag and all.
    ChannelLevels m_saved;
    // Reads asked and not yet answered: until they are, the saved levels
    // are not the user's and a give-back waits for them.
    int m_readsPending = 0;
    bool m_giveBackOwed = false;

    Timer m_pauseCountdown;
    Timer m_delayCountdown;
    Timer m_playbackPoll;
    // A second from the moment a play has begun, unless its sound flows
    // first.
    Timer m_startWatch;
};
