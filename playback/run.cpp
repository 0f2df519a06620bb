#include "playback/run.h"

#include "app/file_existence.h"
#include "platform/platform_error.h"
#include "platform/sleep_inhibitor.h"
#include "platform/volume_control.h"
#include "playback/level_mapping.h"
#include "app/ring_setup.h"
#include "resources/texts.h"

#include <exception>

namespace {

constexpr int secondMs = 1000;
constexpr int pollIntervalMs = 100;
// A run plays the slot that is first in the ring as it stands.
constexpr int playingSlot = 1;

} // namespace

Run::Run(RingSetup &setup, TimerEngine &timers, MediaControl &media, VolumeControl &volume,
         SleepInhibitor &sleep)
    : m_setup(setup),
      m_volume(volume),
      m_sleep(sleep),
      m_player{media, {}},
      m_timer1(timers, [this] { atEdge(&Run::pauseTick); }),
      m_timer2(timers, [this] { atEdge(&Run::delayTick); }),
      m_timer3(timers, [this] { atEdge(&Run::pollTick); })
{
    connect(&media, &MediaControl::openFailed, this, &Run::openFailed);
    connect(&volume, &VolumeControl::levelsRead, this, &Run::levelsRead);
}

void Run::atEdge(void (Run::*tick)())
{
    try {
        (this->*tick)();
    } catch (const PlatformError &error) {
        emit errorToShow(error.text());
    } catch (const std::exception &error) {
        emit errorToShow(QString::fromLocal8Bit(error.what()));
    }
}

QString Run::start()
{
    for (const QString &name : m_setup.slotFiles()) {
        if (name == texts::placeholder())
            return texts::replacePlaceholders();
        if (!fileExists(name))
            return texts::slotFileNotFound().arg(name);
    }
    m_haltPoint.reset();
    saveAndMute();
    setRunning(true);
    // A run waits its pauses unattended: a machine that suspended on idle
    // would ring nothing.
    m_sleep.hold();
    m_clock.restartCount();
    runLog::write(runLog::start(m_setup.startDelayHours()));
    m_timer2.setInterval(secondMs);
    return {};
}

void Run::delayTick()
{
    const RunClock::DelayTick tick = m_clock.delayTick(m_setup.startDelayHours());
    if (!tick.over) {
        if (!m_setup.delayDisplayHidden()) {
            emit delayTextChanged(texts::delayLeft().arg(tick.left.hours).arg(tick.left.minutes).arg(tick.left.seconds));
            setCountdownProgress(tick.gauge);
        }
        return;
    }
    m_timer1.setInterval(secondMs);
    setCountdownProgress(0);
    m_timer2.setInterval(0);
    prepareIfNextTickPlays();
}

void Run::pauseTick()
{
    const RingSetup::Pause pause = m_setup.firstPause();
    const RunClock::PauseTick tick = m_clock.pauseTick(pause.minutes, pause.holdsNumber);
    emit pauseTextChanged(QStringLiteral("%1:%2").arg(tick.left.minutes).arg(tick.left.seconds));
    if (!pause.holdsNumber)
        return;
    if (tick.playNow) {
        emit pauseTextChanged(texts::play());
        m_timer1.setInterval(0);
        applyLevel(m_setup.firstLevel());
        const HaltPoint haltPoint{m_clock.TickCount, m_countdownProgress};
        m_currentFile = m_setup.firstFile();
        if (playRecorded(runLog::SlotPlay{playingSlot, m_setup.firstLevel()}))
            m_haltPoint = haltPoint;
        m_clock.restartCount();
    } else {
        prepareIfNextTickPlays();
    }
    if (const std::optional<int> gauge = m_clock.pauseGauge(pause.minutes))
        setCountdownProgress(*gauge);
}

// Slot 1's file is readied a second before its pause ends, so that it
// sounds the moment the pause is over: on PipeWire, opening a file took
// longer than the listener should wait.
void Run::prepareIfNextTickPlays()
{
    const RingSetup::Pause pause = m_setup.firstPause();
    const QString file = m_setup.firstFile();
    if (m_clock.nextTickPlays(pause.minutes, pause.holdsNumber) && fileExists(file))
        m_player.device.prepare(file);
}

void Run::stop()
{
    if (isRunning())
        runLog::write(runLog::stop());
    emit playProgressChanged(0);
    setCountdownProgress(0);
    setRunning(false);
    m_sleep.release();
    m_haltPoint.reset();
    m_player.device.cancelPrepared();
    if (m_timer3.isRunning()) {
        recordEnd(runLog::PlayEnd::Stopped);
        stopPoll();
        stopPlayback();
    }
    m_timer1.setInterval(0);
    m_timer2.setInterval(0);
    emit pauseTextChanged(texts::timer());
}

void Run::next()
{
    m_setup.rotate();
}

void Run::play(const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    m_currentFile = fileName;
    playRecorded(std::nullopt);
}

void Run::end()
{
    m_timer1.setInterval(0);
    m_timer2.setInterval(0);
    if (m_timer3.isRunning())
        recordEnd(runLog::PlayEnd::Closed);
    stopPoll();
    // With its countdowns stopped the run can ring nothing more.
    m_sleep.release();
    // Let go of the sound now, on the media's own thread: left to the end
    // of the process, a pipeline on a hung sound server would hold it up.
    m_player.device.cancelPrepared();
    if (m_player.device.isOpen())
        m_player.device.close();
}

bool Run::playFile()
{
    if (!fileExists(m_currentFile)) {
        emit messageToShow(texts::fileNotFound().arg(m_currentFile));
        return false;
    }
    m_haltPoint.reset();
    MediaControl &device = m_player.device;
    if (m_timer3.isRunning())
        recordEnd(runLog::PlayEnd::Replaced);
    if (device.isOpen())
        device.close();
    m_player.FileName = m_currentFile;
    device.open(m_player.FileName);
    device.play();
    m_clock.PlayTicks = 0;
    startPoll();
    return true;
}

bool Run::playRecorded(const std::optional<runLog::SlotPlay> &slotPlay)
{
    const std::optional<int> slot = slotPlay ? std::optional(slotPlay->slot) : std::nullopt;
    runLog::write(runLog::play(slotPlay, m_currentFile));
    if (!playFile()) {
        runLog::write(runLog::ended(slot, m_currentFile, runLog::PlayEnd::Missing));
        return false;
    }
    m_watchedSlot = slot;
    return true;
}

void Run::recordEnd(runLog::PlayEnd how, const QString &error)
{
    runLog::write(runLog::ended(m_watchedSlot, m_player.FileName, how, error));
}

void Run::openFailed(const QString &fileName, const QString &error)
{
    // Only the open the poll is watching counts: a stop, or a file played
    // since, has made an earlier one's failure old news.
    if (!m_timer3.isRunning() || fileName != m_player.FileName)
        return;
    const std::optional<HaltPoint> haltPoint = m_haltPoint;
    // The control is closed again already: the poll has nothing left to ask.
    stopPoll();
    recordEnd(runLog::PlayEnd::Error, error);
    if (haltPoint) {
        m_clock.TickCount = haltPoint->tickCount;
        setCountdownProgress(haltPoint->countdownProgress);
    }
    emit errorToShow(error);
}

void Run::pollTick()
{
    ++m_clock.PlayTicks;
    if (m_player.FileName.isEmpty())
        return;
    MediaControl &device = m_player.device;
    const RunClock::Poll poll = m_clock.poll(device.position(), device.length());
    if (poll.gauge)
        emit playProgressChanged(*poll.gauge);

    if (poll.stalled) {
        recordEnd(runLog::PlayEnd::Stalled);
        // Stopped before the message, so that no poll runs while it is shown.
        stopPoll();
        if (!isRunning())
            emit messageToShow(texts::fileDamaged().arg(m_player.FileName));
        endWatch(false);
    }
    if (poll.ended) {
        recordEnd(runLog::PlayEnd::End);
        stopPoll();
        device.stop();
        m_player.FileName.clear();
        device.close();
        endWatch(true);
    }
}

// What follows the end of a watched file, or one given up: the slots move
// on when it belonged to a run.
void Run::endWatch(bool giveBackPauseVolume)
{
    emit playProgressChanged(0);
    if (!isRunning())
        return;
    if (giveBackPauseVolume)
        pauseVolume();
    m_setup.rotate();
    m_timer1.setInterval(secondMs);
    prepareIfNextTickPlays();
}

void Run::stopPlayback()
{
    MediaControl &device = m_player.device;
    if (!device.isOpen())
        return;
    device.stop();
    device.close();
}

void Run::startPoll()
{
    m_timer3.setInterval(pollIntervalMs);
    if (m_nowPlaying != m_player.FileName) {
        m_nowPlaying = m_player.FileName;
        emit nowPlayingChanged(m_nowPlaying);
    }
}

void Run::stopPoll()
{
    m_timer3.setInterval(0);
    m_haltPoint.reset();
    if (!m_nowPlaying.isEmpty()) {
        m_nowPlaying.clear();
        emit nowPlayingChanged(m_nowPlaying);
    }
}

// The output volume during a run: silent while waiting, the slot's level
// while it plays (heard even where the user had muted the output), silent
// or the user's own level and mute in the pauses.
void Run::saveAndMute()
{
    ++m_readsPending;
    m_volume.read();
    setVolume({0, 0});
}

void Run::applyLevel(int level)
{
    runLog::write(runLog::volume(playingSlot, level));
    const auto channel = levelToChannel(level);
    setVolume({channel, channel});
}

void Run::pauseVolume()
{
    if (m_setup.muteInPauses()) {
        runLog::write(runLog::giveBackMute());
        setVolume({0, 0});
    } else if (m_readsPending > 0) {
        m_giveBackOwed = true;
    } else {
        giveBackOwnLevel();
    }
}

void Run::giveBackOwnLevel()
{
    runLog::write(runLog::giveBackOwn(m_saved));
    setVolume(m_saved);
}

void Run::setVolume(ChannelLevels levels)
{
    // A later level overrides a give-back still waiting for its read.
    m_giveBackOwed = false;
    m_volume.set(levels);
}

void Run::levelsRead(std::optional<ChannelLevels> levels)
{
    if (m_readsPending > 0)
        --m_readsPending;
    // With no sound server to ask, the level saved by an earlier run stands:
    // giving back silence would mute the user's own player for good.
    if (levels)
        m_saved = *levels;
    if (m_readsPending == 0 && m_giveBackOwed)
        giveBackOwnLevel();
}

void Run::setRunning(bool running)
{
    if (isRunning() == running)
        return;
    m_clock.Running = running ? 1 : 0;
    emit runningChanged(running);
}

void Run::setCountdownProgress(int percent)
{
    m_countdownProgress = percent;
    emit countdownProgressChanged(percent);
}
