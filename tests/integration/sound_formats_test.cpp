// SPDX-License-Identifier: GPL-3.0-or-later
// Sound files as users bring them, made at test time by encoders this project
// does not write (sox, ffmpeg) or shipped by Debian packages, played through
// the window on the real media device and heard on the default sink's
// monitor. ffmpeg decodes each file too, as an independent judge of how long
// it is audible.
#include "app/settings_file.h"
#include "app/setup_lines.h"
#include "platform/gst_media_player.h"
#include "platform/handler_edge.h"
#include "platform/media_warm_up.h"
#include "playback/level_mapping.h"
#include "testkit/file_bytes.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/raw_name.h"
#include "tests/support/real_window.h"
#include "tests/support/wait.h"
#include "ui/file_browser.h"
#include "ui/spin_field.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

constexpr double amplitude = 0.5;

std::string quoted(const QString &path)
{
    std::string text = "'";
    for (const char c : QFile::encodeName(path).toStdString())
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// From the first to the last 20 ms window in which the file, decoded by
// ffmpeg and scaled by the sink's gain, is louder than silence.
std::optional<milliseconds> audibleSpan(const QString &path, double gain)
{
    const CommandResult decoded =
        ::run("ffmpeg -v quiet -i " + quoted(path) + " -f s16le -ac 2 -ar 44100 - 2>/dev/null");
    if (decoded.status != 0)
        return std::nullopt;
    const std::size_t frame = 2 * sizeof(qint16);
    const std::size_t perWindow = MonitorRecorder::rate * std::size_t(MonitorRecorder::window.count()) / 1000;
    const std::size_t frames = decoded.output.size() / frame;
    std::optional<std::size_t> first, last;
    for (std::size_t start = 0, index = 0; start < frames; start += perWindow, ++index) {
        double sum[2] = {0, 0};
        const std::size_t count = std::min(perWindow, frames - start);
        for (std::size_t i = start; i < start + count; ++i) {
            for (int channel = 0; channel < 2; ++channel) {
                qint16 sample;
                std::memcpy(&sample, decoded.output.data() + i * frame + channel * sizeof sample, sizeof sample);
                sum[channel] += double(sample) * sample;
            }
        }
        const double loudest = std::sqrt(std::max(sum[0], sum[1]) / double(count)) / 32768.0;
        if (loudest * gain > monitorSilence) {
            first = first.value_or(index);
            last = index;
        }
    }
    if (!first)
        return milliseconds(0);
    return MonitorRecorder::window * int(*last - *first + 1);
}

struct SoundFile {
    const char *label;
    const char *name;
    // A shell command that writes $out from the tone $src, or empty for a
    // file Debian ships, named by its full path.
    const char *make;
    // Loudness is compared only where the sink plays the file as written:
    // not for a 6-channel file folded down to two, nor for speech and bells.
    bool toneAtLevel = true;
};

void PrintTo(const SoundFile &file, std::ostream *os) { *os << file.label; }

// GStreamer reads its plugins on the first open in a process, which on a
// loaded machine (or under the sanitizers) may outlast the open's bound; the
// tests judge playing, so that first open is made before them.
class WarmMediaSystem : public testing::Environment {
public:
    void SetUp() override
    {
        // Twice: the first may fail on its bound, and then the second
        // still finds the plugins read.
        warmUpMedia();
        warmUpMedia();
    }
};
const auto *const warm = testing::AddGlobalTestEnvironment(new WarmMediaSystem);

// The window, and an ear on the sink; the user's own level comes back after.
struct ListeningWindow : RealWindow {
    std::optional<ChannelLevels> userLevel = volume.read();
    MonitorRecorder recorder;

    ~ListeningWindow()
    {
        if (userLevel)
            volume.set(*userLevel);
    }
};

struct Heard : testing::Test, ListeningWindow {
    void SetUp() override { ASSERT_TRUE(userLevel) << "no sound server reachable"; }
};

struct HeardFormat : testing::TestWithParam<SoundFile>, ListeningWindow {
    void SetUp() override { ASSERT_TRUE(userLevel) << "no sound server reachable"; }

    // The file to play: made in the start directory, or Debian's own.
    QString prepare(const SoundFile &file)
    {
        if (!*file.make)
            return QString::fromUtf8(file.name);
        const QString out = startDir.file(QString::fromUtf8(file.name));
        const std::string src = quoted(startDir.file("source.wav"));
        const CommandResult made = ::run("sox -n -r 44100 -c 2 -b 16 " + src + " synth 1.5 sine 440 vol "
                                       + std::to_string(amplitude) + " && src=" + src + " out=" + quoted(out)
                                       + " && " + file.make);
        EXPECT_EQ(made.status, 0) << made.output;
        return out;
    }
};

TEST_P(HeardFormat, PlaysToItsEndAtTheLevelSet)
{
    const SoundFile &file = GetParam();
    const QString path = prepare(file);
    if (HasFailure())
        return;
    if (!QFile::exists(path))
        GTEST_SKIP() << path.toStdString() << " is not installed";
    constexpr int level = 6;
    const double gain = MonitorRecorder::gain(levelToChannel(level));
    const std::optional<milliseconds> expected = audibleSpan(path, gain);
    ASSERT_TRUE(expected && *expected > 0ms) << "ffmpeg hears nothing in " << path.toStdString();

    volume.set({levelToChannel(level), levelToChannel(level)});
    recorder.start();
    ui().slotFileFields[0]->setText(path);
    QTest::mouseDClick(ui().slotFileFields[0], Qt::LeftButton);
    ASSERT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return !run.playbackPoll().isRunning(); }, *expected + 20s));
    QTest::qWait(300);
    recorder.stop();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), monitorSilence);
    ASSERT_FALSE(heard.empty()) << "nothing heard";
    const milliseconds span = heard.back().end - heard.front().begin;
    // One window of slack: the monitor's windows fall where they will, and a
    // fading tail in a part-filled one may stay under the threshold.
    EXPECT_GE(span + MonitorRecorder::window, *expected * 9 / 10)
        << "heard " << span.count() << " of " << expected->count() << " ms";
    EXPECT_LE(span, *expected + 200ms) << "heard more than the file holds";
    if (file.toneAtLevel) {
        const double loudest = std::max_element(heard.begin(), heard.end(), [](const auto &a, const auto &b) {
                                   return a.end - a.begin < b.end - b.begin;
                               })->left;
        const double wanted = heardAtLevel(level, amplitude);
        EXPECT_NEAR(loudest, wanted, 0.15 * wanted);
    }
}

// Played on the player alone and left open past its end, a file is heard
// whole and nothing after it while its stream runs on: PipeWire fills a
// stream run dry with zero bytes, full scale in 8-bit, A-law and mu-law.
TEST_P(HeardFormat, IsHeardWholeAndNothingPastItsEndWhileItsStreamRunsOn)
{
    const SoundFile &file = GetParam();
    const QString path = prepare(file);
    if (HasFailure())
        return;
    if (!QFile::exists(path))
        GTEST_SKIP() << path.toStdString() << " is not installed";
    constexpr int level = 6;
    const std::optional<milliseconds> expected = audibleSpan(path, MonitorRecorder::gain(levelToChannel(level)));
    ASSERT_TRUE(expected && *expected > 0ms) << "ffmpeg hears nothing in " << path.toStdString();
    // Far less than the 300 ms the stream runs on after the end.
    constexpr milliseconds beyondTheEnd = 100ms;
    volume.set({levelToChannel(level), levelToChannel(level)});

    GstMediaPlayer player;
    QSignalSpy ended(&player, &MediaPlayer::ended);
    MonitorRecorder ear;
    ear.start();
    player.open(path);
    player.play();
    const bool over = ended.wait(int(milliseconds(*expected + 20s).count()));
    QTest::qWait(300);
    ear.stop();
    ASSERT_TRUE(over) << "never ended";
    const auto heard = MonitorRecorder::stretches(ear.levels(), monitorSilence);
    ASSERT_FALSE(heard.empty()) << "nothing heard";
    const milliseconds span = heard.back().end - heard.front().begin;
    EXPECT_GE(span + MonitorRecorder::window, *expected * 9 / 10)
        << "heard " << span.count() << " of " << expected->count() << " ms";
    EXPECT_LE(span, *expected + beyondTheEnd)
        << "heard " << span.count() << " ms of a file of " << expected->count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, HeardFormat,
    testing::Values(
        SoundFile{"pcm8", "u8.wav", "sox $src -b 8 $out"},
        SoundFile{"pcm16", "s16.wav", "sox $src -b 16 $out"},
        SoundFile{"pcm24", "s24.wav", "sox $src -b 24 $out"},
        SoundFile{"pcm32", "s32.wav", "sox $src -b 32 $out"},
        SoundFile{"float", "float.wav", "sox $src -e floating-point -b 32 $out"},
        SoundFile{"muLaw", "ulaw.wav", "sox $src -e u-law $out"},
        SoundFile{"aLaw", "alaw.wav", "sox $src -e a-law $out"},
        SoundFile{"imaAdpcm", "ima.wav", "sox $src -e ima-adpcm $out"},
        SoundFile{"msAdpcm", "ms.wav", "sox $src -e ms-adpcm $out"},
        SoundFile{"gsm610", "gsm.wav", "sox $src -r 8000 -c 1 -e gsm-full-rate $out"},
        SoundFile{"sixChannels", "six.wav", "sox $src -c 6 $out", false},
        SoundFile{"192kHz", "hires.wav", "sox $src -r 192000 $out"},
        SoundFile{"aiff", "bell.aiff", "sox $src $out"},
        SoundFile{"sunAu", "bell.au", "sox $src -e signed -b 16 $out"},
        SoundFile{"mp3", "tagged.mp3",
                  "ffmpeg -v error -i $src -metadata title=Bell -id3v2_version 3 -write_id3v1 1 $out"},
        SoundFile{"mp3NoTags", "bare.mp3", "ffmpeg -v error -i $src -id3v2_version 0 -write_id3v1 0 $out"},
        SoundFile{"flac", "bell.flac", "ffmpeg -v error -i $src $out"},
        SoundFile{"vorbis", "bell.ogg", "ffmpeg -v error -i $src -c:a libvorbis $out"},
        SoundFile{"opus", "bell.opus", "ffmpeg -v error -i $src -c:a libopus $out"},
        SoundFile{"aacM4a", "phone.m4a", "ffmpeg -v error -i $src -c:a aac $out"},
        SoundFile{"wma", "music.wma", "ffmpeg -v error -i $src -c:a wmav2 $out"},
        SoundFile{"alsaUtilsSpeech", "/usr/share/sounds/alsa/Front_Center.wav", "", false},
        SoundFile{"alsaUtilsNoise", "/usr/share/sounds/alsa/Noise.wav", "", false},
        // 0.14 s long.
        SoundFile{"freedesktopBell", "/usr/share/sounds/freedesktop/stereo/bell.oga", "", false},
        SoundFile{"freedesktopComplete", "/usr/share/sounds/freedesktop/stereo/complete.oga", "", false}),
    [](const testing::TestParamInfo<SoundFile> &info) { return std::string(info.param.label); });

// 20 ms windows with one channel loud and the other silent.
struct OneSided {
    int left = 0;
    int right = 0;
};

OneSided oneSided(const std::vector<MonitorLevel> &levels)
{
    OneSided count;
    for (const MonitorLevel &level : levels) {
        count.left += level.left > 0.05 && level.right < monitorSilence;
        count.right += level.right > 0.05 && level.left < monitorSilence;
    }
    return count;
}

TEST_F(Heard, TheFirstAndLastTenthOfASecondAreHeardAsGStreamersOwnPlayerPlaysThem)
{
    // A tenth of a second on the left alone, a quiet second on both, and a
    // tenth on the right alone: each edge is told apart by its channel.
    const QString path = startDir.file("edges.wav");
    const CommandResult made = ::run(
        "cd " + quoted(startDir.path())
        + " && sox -n -r 44100 -c 2 -b 16 start.wav synth 0.1 sine 1000 vol 0.5 remix 1 0"
          " && sox -n -r 44100 -c 2 -b 16 middle.wav synth 1 sine 440 vol 0.05"
          " && sox -n -r 44100 -c 2 -b 16 end.wav synth 0.1 sine 1500 vol 0.5 remix 0 1"
          " && sox start.wav middle.wav end.wav edges.wav");
    ASSERT_EQ(made.status, 0) << made.output;
    volume.set({levelToChannel(8), levelToChannel(8)});

    recorder.start();
    const CommandResult reference =
        ::run("gst-launch-1.0 -q playbin uri=" + quoted(QStringLiteral("file://") + path));
    ASSERT_EQ(reference.status, 0) << reference.output;
    QTest::qWait(300);
    recorder.stop();
    const OneSided theirs = oneSided(recorder.levels());

    MonitorRecorder ours;
    ours.start();
    runHandler(messages, [&] { run.play(path); });
    ASSERT_TRUE(waitUntil([&] { return !run.playbackPoll().isRunning(); }, 10s));
    QTest::qWait(300);
    ours.stop();
    const OneSided mine = oneSided(ours.levels());

    // Four whole windows fit in a tenth of a second however it falls.
    EXPECT_GE(theirs.left, 4);
    EXPECT_GE(theirs.right, 4);
    EXPECT_GE(mine.left, std::max(4, theirs.left - 1)) << "the start was cut";
    EXPECT_GE(mine.right, std::max(4, theirs.right - 1)) << "the end was cut";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(Heard, AFileNamedInWindows1251BytesIsListedDraggedPlayedInARunAndKept)
{
    // Made under a plain name by sox, then given the bytes of "звонок.wav" in
    // Windows-1251, as an archive made on Windows leaves it.
    const QByteArray folder = QFile::encodeName(startDir.path());
    const QByteArray bytes = folder + "/\xE7\xE2\xEE\xED\xEE\xEA.wav";
    const CommandResult made = ::run("sox -n -r 44100 -c 2 -b 16 " + quoted(startDir.file("made.wav"))
                                   + " synth 0.6 sine 440 vol 0.5");
    ASSERT_EQ(made.status, 0) << made.output;
    const RawName named(bytes);
    ASSERT_EQ(std::rename(folder + "/made.wav", bytes), 0);
    const QString name = startDir.file(QStringLiteral("звонок.wav"));

    ui().fileBrowser->enterFolder(startDir.path());
    const QList<QListWidgetItem *> listed = ui().fileList->findItems(QStringLiteral("звонок.wav"), Qt::MatchExactly);
    ASSERT_EQ(listed.size(), 1) << "not listed";
    listed.front()->setSelected(true);

    volume.set({levelToChannel(6), levelToChannel(6)});
    recorder.start();
    ui().playButton->click();
    ASSERT_TRUE(waitUntil([&] { return !run.playbackPoll().isRunning(); }, 10s));
    for (int i = 0; i < RingSetup::slotCount; ++i) {
        setup.setFile(i, ui().fileBrowser->fileName());
        ASSERT_EQ(ui().slotFileFields[i]->text(), name);
    }
    for (int i = 0; i < RingSetup::slotCount; ++i)
        ui().slotPauseFields[i]->setValue(0);
    ui().startDelayField->setValue(0);
    ui().startButton->click();
    ASSERT_TRUE(waitUntil([&] { return run.playbackPoll().isRunning(); }, 10s)) << messages.shown.join('|').toStdString();
    ASSERT_TRUE(waitUntil([&] { return !run.playbackPoll().isRunning(); }, 10s));
    ui().stopButton->click();
    QTest::qWait(300);
    recorder.stop();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
    EXPECT_GE(MonitorRecorder::stretches(recorder.levels(), monitorSilence).size(), 2u) << "listened to, then played in the run";

    writeSettingsFile(startDir.path(), setupLines(setup));
    const std::optional<QByteArray> saved = readFile(startDir.file("ZT.cfg"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->contains(bytes + "\r\n")) << "kept in the code page's bytes";
    for (QLineEdit *field : ui().slotFileFields)
        field->clear();
    loadSetup(setup, *readSettingsFile(startDir.path()));
    EXPECT_EQ(ui().slotFileFields[0]->text(), name);
}

} // namespace
