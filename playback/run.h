#pragma once

#include "platform/output_volume.h"
#include "platform/timer.h"
#include "playback/media_player.h"
#include "playback/run_clock.h"
#include "playback/run_log.h"

#include <QObject>
#include <QString>

#include <optional>

class RingSetup;
class SleepInhibitor;
class VolumeControl;

// A run of the ring of slots, and the playing of single files, apart from
// any widget: the countdowns, the playback poll, every call to the media
// control, the output volume and the desktop's sleep. It reads the set-up
// afresh at each step and rotates it as slots are played; what the window is
// to show is reported by signal, so that a box shown from a signal still
// lets the countdowns tick while it is on the screen.
class Run : public QObject {
    Q_OBJECT
public:
    Run(RingSetup &setup, TimerEngine &timers, MediaControl &media, VolumeControl &volume,
        SleepInhibitor &sleep);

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

    bool isRunning() const { return m_clock.Running == 1; }
    // The file the playback poll watches now; empty when none.
    QString nowPlaying() const { return m_nowPlaying; }

    // For the tests that follow a run step by step.
    const RunClock &clock() const { return m_clock; }
    const QString &currentFile() const { return m_currentFile; }
    const QString &watchedFile() const { return m_player.FileName; }
    ChannelLevels savedLevels() const { return m_saved; }
    const Timer &pauseCountdown() const { return m_timer1; }
    const Timer &delayCountdown() const { return m_timer2; }
    const Timer &playbackPoll() const { return m_timer3; }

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
    // The edge of a tick: nothing may cross into the event loop.
    void atEdge(void (Run::*tick)());

    bool playFile();
    // playFile, with its line in the record and, when no file is there, its
    // end; a run's own play names its slot and level.
    bool playRecorded(const std::optional<runLog::SlotPlay> &slotPlay);
    // The end of the watched play, in the record.
    void recordEnd(runLog::PlayEnd how, const QString &error = {});
    void endWatch(bool giveBackPauseVolume);
    void stopPlayback();
    void prepareIfNextTickPlays();
    void startPoll();
    void stopPoll();
    void openFailed(const QString &fileName, const QString &error);

    void saveAndMute();
    void applyLevel(int level);
    void pauseVolume();
    void giveBackOwnLevel();
    void setVolume(ChannelLevels levels);
    void levelsRead(std::optional<ChannelLevels> levels);

    void setRunning(bool running);
    void setCountdownProgress(int percent);

    RingSetup &m_setup;
    VolumeControl &m_volume;
    SleepInhibitor &m_sleep;
    RunClock m_clock;
    MediaPlayer m_player;
    QString m_currentFile;
    QString m_nowPlaying;
    // The slot of the play the poll watches, for its end in the record.
    std::optional<int> m_watchedSlot;
    int m_countdownProgress = 0;

    // The count as a pause ended and its slot's open was asked: an open that
    // fails later leaves the run halted there, with that count and figure.
    struct HaltPoint {
        int tickCount = 0;
        int countdownProgress = 0;
    };
    std::optional<HaltPoint> m_haltPoint;

    // The levels read when the last run was started, muted flag and all.
    ChannelLevels m_saved;
    // Reads asked and not yet answered: until they are, the saved levels
    // are not the user's and a give-back waits for them.
    int m_readsPending = 0;
    bool m_giveBackOwed = false;

    Timer m_timer1; // pause countdown
    Timer m_timer2; // start-delay countdown
    Timer m_timer3; // playback poll
};
