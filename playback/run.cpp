// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/run.h"

#include "app/file_existence.h"
#include "app/ring_setup.h"
#include "platform/media_player.h"
#include "platform/platform_error.h"
#include "platform/sleep_inhibitor.h"
#include "playback/level_mapping.h"
#include "resources/texts.h"

#include <exception>
#include <utility>

namespace {

constexpr int secondMs = 1000;
constexpr int gaugeIntervalMs = 100;
// A play whose sound has not flowed by then never got going.
constexpr int startWithinMs = 1000;
// A run plays the slot that is first in the ring as it stands.
constexpr int playingSlot = 1;

} // namespace

Run::Run(RingSetup &setup, TimerEngine &timers, MediaPlayer &media, OutputVolume &volume, SleepInhibitor &sleep)
    : m_setup(setup),
      m_media(media),
      m_volume(volume),
      m_sleep(sleep),
      m_pauseCountdown(timers, [this] { atEdge(&Run::pauseTick); }),
      m_delayCountdown(timers, [this] { atEdge(&Run::delayTick); }),
      m_playbackPoll(timers, [this] { atEdge(&Run::pollTick); }),
      m_startWatch(timers, [this] { atEdge(&Run::startWatchTick); })
{
    connect(&media, &MediaPlayer::begun, this, &Run::begun);
    connect(&media, &MediaPlayer::started, this, &Run::started);
    connect(&media, &MediaPlayer::ended, this, &Run::ended);
    connect(&media, &MediaPlayer::failed, this, &Run::failed);
    connect(&volume, &OutputVolume::levelsRead, this, &Run::levelsRead);
    connect(&setup, &RingSetup::soundChoiceChanged, this, [this] { atEdge(&Run::soundChoiceChanged); });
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
    takeUpOutput();
    if (m_drivesOutputLevel)
        setVolume({0, 0});
    setRunning(true);
    // A run waits its pauses unattended: a machine that suspended on idle
    // would ring nothing.
    m_sleep.hold();
    m_clock.restartCount();
    runLog::write(runLog::start(m_setup.startDelayHours()));
    m_delayCountdown.setInterval(secondMs);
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
    m_pauseCountdown.setInterval(secondMs);
    setCountdownProgress(0);
    m_delayCountdown.setInterval(0);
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
        m_pauseCountdown.setInterval(0);
        applyLevel(m_setup.firstLevel());
        const HaltPoint haltPoint{m_clock.secondsCounted, m_countdownProgress};
        m_currentFile = m_setup.firstFile();
        m_destination = destinationFor(m_setup.firstLevel());
        if (playRecorded(runLog::SlotPlay{playingSlot, m_setup.firstLevel()}))
            m_haltPoint = haltPoint;
        m_clock.restartCount();
    }
    if (const std::optional<int> gauge = m_clock.pauseGauge(pause.minutes))
        setCountdownProgress(*gauge);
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
    if (m_playbackPoll.isRunning()) {
        recordEnd(runLog::PlayEnd::Stopped);
        stopPoll();
        stopPlayback();
    }
    m_pauseCountdown.setInterval(0);
    m_delayCountdown.setInterval(0);
    raiseOthers();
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
    m_destination = destinationFor(std::nullopt);
    playRecorded(std::nullopt);
}

void Run::end()
{
    m_pauseCountdown.setInterval(0);
    m_delayCountdown.setInterval(0);
    if (m_playbackPoll.isRunning())
        recordEnd(runLog::PlayEnd::Closed);
    stopPoll();
    raiseOthers();
    // With its countdowns stopped the run can ring nothing more.
    m_sleep.release();
    // Let go of the sound now, on the media's own thread: left to the end
    // of the process, a pipeline on a hung sound server would hold it up.
    if (m_media.isOpen())
        m_media.close();
}

bool Run::playFile()
{
    if (!fileExists(m_currentFile)) {
        emit messageToShow(texts::fileNotFound().arg(m_currentFile));
        return false;
    }
    m_haltPoint.reset();
    if (m_playbackPoll.isRunning())
        recordEnd(runLog::PlayEnd::Replaced);
    if (m_media.isOpen())
        m_media.close();
    m_watchedFile = m_currentFile;
    m_reopened = false;
    openAndPlay();
    startPoll();
    return true;
}

void Run::openAndPlay()
{
    m_soundFlowed = false;
    m_media.open(m_watchedFile, m_destination);
    m_media.play();
    m_startWatch.setInterval(0);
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
    runLog::write(runLog::ended(m_watchedSlot, m_watchedFile, how, error));
}

bool Run::watches(const QString &fileName) const
{
    // A stop, or a file played since, has made an earlier play's news old.
    return m_playbackPoll.isRunning() && fileName == m_watchedFile;
}

void Run::pollTick()
{
    if (const std::optional<int> gauge = RunClock::playGauge(m_media.position(), m_media.length()))
        emit playProgressChanged(*gauge);
}

// The second counts from here, not from the open: a file that is slow to
// open on a busy machine is late, not silent.
void Run::begun(const QString &fileName)
{
    if (watches(fileName) && !m_soundFlowed)
        m_startWatch.setInterval(startWithinMs);
}

void Run::started(const QString &fileName)
{
    if (!watches(fileName))
        return;
    m_soundFlowed = true;
    m_startWatch.setInterval(0);
}

void Run::ended(const QString &fileName)
{
    if (!watches(fileName))
        return;
    recordEnd(runLog::PlayEnd::End);
    stopPoll();
    m_media.stop();
    m_watchedFile.clear();
    m_media.close();
    endWatch(true);
}

void Run::failed(const QString &fileName, const QString &error)
{
    if (!watches(fileName))
        return;
    if (!m_soundFlowed) {
        // The player has closed already.
        giveUp(runLog::PlayEnd::Error, error);
        emit errorToShow(error);
        return;
    }
    // Broken off once heard: the run goes on as after its end.
    recordEnd(runLog::PlayEnd::Error, error);
    stopPoll();
    m_watchedFile.clear();
    endWatch(true);
}

void Run::startWatchTick()
{
    m_startWatch.setInterval(0);
    if (!m_reopened) {
        // A stream the sound server never set going is seldom stuck twice.
        m_reopened = true;
        m_media.close();
        openAndPlay();
        return;
    }
    giveUp(runLog::PlayEnd::Stalled, {});
    stopPlayback();
    emit messageToShow(texts::fileDamaged().arg(m_watchedFile));
}

void Run::giveUp(runLog::PlayEnd how, const QString &error)
{
    const std::optional<HaltPoint> haltPoint = m_haltPoint;
    stopPoll();
    recordEnd(how, error);
    raiseOthers();
    emit playProgressChanged(0);
    if (haltPoint) {
        m_clock.secondsCounted = haltPoint->secondsCounted;
        setCountdownProgress(haltPoint->countdownProgress);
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
    m_pauseCountdown.setInterval(secondMs);
}

void Run::stopPlayback()
{
    if (!m_media.isOpen())
        return;
    m_media.stop();
    m_media.close();
}

void Run::startPoll()
{
    m_playbackPoll.setInterval(gaugeIntervalMs);
    if (m_nowPlaying != m_watchedFile) {
        m_nowPlaying = m_watchedFile;
        emit nowPlayingChanged(m_nowPlaying);
    }
}

void Run::stopPoll()
{
    m_playbackPoll.setInterval(0);
    m_startWatch.setInterval(0);
    m_haltPoint.reset();
    if (!m_nowPlaying.isEmpty()) {
        m_nowPlaying.clear();
        emit nowPlayingChanged(m_nowPlaying);
    }
}

// The output volume during a run: silent while waiting, the slot's level
// while it plays (heard even where the user had muted the output), silent
// or the user's own level and mute in the pauses. With ducking the output's
// own level is never changed, so there is nothing to give back.
void Run::takeUpOutput()
{
    m_drivenOutput = m_setup.output();
    m_drivesOutputLevel = !m_setup.ducking();
    m_volume.setOutput(m_drivenOutput);
    if (m_drivesOutputLevel) {
        ++m_readsPending;
        m_volume.read();
    }
}

void Run::applyLevel(int level)
{
    runLog::write(runLog::volume(playingSlot, level));
    if (!m_drivesOutputLevel) {
        // The bell's own stream carries its level (see destinationFor).
        m_othersLowered = true;
        m_volume.lowerOthers();
        return;
    }
    const auto channel = levelToChannel(level);
    setVolume({channel, channel});
}

void Run::raiseOthers()
{
    if (std::exchange(m_othersLowered, false))
        m_volume.raiseOthers();
}

void Run::pauseVolume()
{
    if (!m_drivesOutputLevel)
        raiseOthers();
    else if (m_setup.muteInPauses()) {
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

bool Run::outputKnown(const QString &name) const
{
    return name.isEmpty() || !m_outputs || hasOutputNamed(*m_outputs, name);
}

PlayDestination Run::destinationFor(std::optional<int> level)
{
    const QString chosen = m_setup.output();
    const bool there = outputKnown(chosen);
    if (there && std::exchange(m_outputGone, false))
        runLog::write(runLog::outputBack(chosen));
    else if (!there && !std::exchange(m_outputGone, true))
        runLog::write(runLog::outputGone(chosen));
    PlayDestination destination;
    if (there)
        destination.output = chosen;
    // Where the run does not set the output's own level (ducking, or the
    // desktop's default standing in, which is never touched), the bell's
    // stream plays at its slot's level.
    if (level && (!there || !m_drivesOutputLevel))
        destination.streamLevel = levelToChannel(*level);
    return destination;
}

void Run::soundChoiceChanged()
{
    m_outputGone = false;
    if (!isRunning())
        return;
    if (m_setup.output() == m_drivenOutput && !m_setup.ducking() == m_drivesOutputLevel)
        return;
    // The output left behind gets back what the run took from it.
    if (m_drivesOutputLevel && m_readsPending == 0)
        giveBackOwnLevel();
    raiseOthers();
    takeUpOutput();
    if (!m_drivesOutputLevel)
        return;
    if (m_delayCountdown.isRunning())
        setVolume({0, 0});
    else
        pauseVolume();
}

void Run::setRunning(bool running)
{
    if (isRunning() == running)
        return;
    m_clock.running = running;
    emit runningChanged(running);
}

void Run::setCountdownProgress(int percent)
{
    m_countdownProgress = percent;
    emit countdownProgressChanged(percent);
}
