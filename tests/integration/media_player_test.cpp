// SPDX-License-Identifier: GPL-3.0-or-later
// The media player on the real sound server, driven as the window drives
// it: every call returns at once, and what becomes of a play is waited for
// on its signals, within a bound.
#include "platform/gst_media_player.h"
#include "platform/media_warm_up.h"
#include "testkit/file_bytes.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_scope.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing::AnyOf;
using testing::HasSubstr;

// Generous: the machine is shared, and a null sink plays in large blocks.
constexpr auto patience = 10s;

bool processHoldsOpen(const QString &path)
{
    const std::filesystem::path wanted = QFile::encodeName(path).constData();
    std::error_code error;
    for (const auto &fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        if (std::filesystem::read_symlink(fd.path(), error) == wanted)
            return true;
    }
    return false;
}

// The media players' workers in this process, running or left behind.
int mediaWorkers()
{
    int count = 0;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator("/proc/self/task", error))
        count += readFile(QString::fromStdString((task.path() / "comm").string())).value_or("").trimmed() == "velmora-media";
    return count;
}

class GstPlayer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString tone(const QString &name, double seconds)
    {
        const QString path = dir.filePath(name);
        writeToneWav(path, seconds, 440);
        return path;
    }

    // A one-second tone in Sun .au, made by sox beside its WAV "tone.wav": a
    // stream that tells its length only once it plays, and cannot go back.
    QString sunAudioTone()
    {
        writeToneWav(dir.filePath("tone.wav"), 1.0, 440);
        const QString path = dir.filePath("tone.au");
        const CommandResult made = run("sox " + dir.filePath("tone.wav").toStdString() + " " + path.toStdString());
        EXPECT_EQ(made.status, 0) << made.output;
        return path;
    }

    // Opens the file and waits until its length is known: true when it is.
    bool openReady(const QString &fileName)
    {
        player.open(fileName);
        return waitUntil([&] { return player.length() != MediaPlayer::unknownLength || failures.count() > 0; },
                         patience)
            && failures.isEmpty();
    }

    // Opens the file and plays it, expecting it to fail: the failure's text.
    std::string failureOf(const QString &fileName)
    {
        failures.clear();
        player.open(fileName);
        player.play();
        if (!waitUntil([&] { return failures.count() > 0; }, patience))
            return "no failure reported";
        EXPECT_EQ(failures.count(), 1);
        EXPECT_EQ(failures.at(0).at(0).toString(), fileName);
        return failures.at(0).at(1).toString().toStdString();
    }

    struct Played {
        std::vector<qint64> positions; // as the gauge would have drawn them
        std::chrono::milliseconds took{};
    };
    // Plays from the start and waits for the end: the sound flows first,
    // then the end comes, once each.
    Played playToEnd()
    {
        Played played;
        started.clear();
        ended.clear();
        QElapsedTimer clock;
        clock.start();
        player.play();
        const bool over = waitUntil([&] {
            played.positions.push_back(player.position());
            return ended.count() > 0 || failures.count() > 0;
        }, patience);
        played.took = std::chrono::milliseconds(clock.elapsed());
        EXPECT_TRUE(over) << "stuck at " << played.positions.back() << " of " << player.length() << " ms";
        EXPECT_EQ(started.count(), 1) << "the sound's start was not told once";
        EXPECT_EQ(ended.count(), 1);
        EXPECT_TRUE(failures.isEmpty()) << (failures.isEmpty() ? "" : failures.at(0).at(1).toString().toStdString());
        return played;
    }

    void expectClosed()
    {
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(player.position(), 0);
        EXPECT_EQ(player.length(), 0);
    }

    QTemporaryDir dir;
    GstMediaPlayer player;
    QSignalSpy started{&player, &MediaPlayer::started};
    QSignalSpy ended{&player, &MediaPlayer::ended};
    QSignalSpy failures{&player, &MediaPlayer::failed};
};

TEST_F(GstPlayer, PlaysAToneFromStartToEndTellingWhenItsSoundFlowsAndWhenItEnds)
{
    const QString path = tone("tone.wav", 1.0);
    ASSERT_TRUE(openReady(path));
    EXPECT_NEAR(player.length(), 1000, 20);
    EXPECT_EQ(player.position(), 0);

    const Played played = playToEnd();
    EXPECT_EQ(started.at(0).at(0).toString(), path);
    EXPECT_EQ(ended.at(0).at(0).toString(), path);
    EXPECT_TRUE(std::is_sorted(played.positions.begin(), played.positions.end()));
    EXPECT_TRUE(std::any_of(played.positions.begin(), played.positions.end(),
                            [&](qint64 p) { return p > 0 && p < player.length(); }))
        << "no position between start and end was seen";
    EXPECT_GE(played.took, 900ms) << "ended before its sound could have";
    EXPECT_TRUE(waitUntil([&] { return player.position() == player.length(); }, patience));
}

TEST_F(GstPlayer, AFileThatTellsItsLengthOnlyWhilePlayingPlaysToItsLastSample)
{
    player.open(sunAudioTone());
    const Played played = playToEnd();
    EXPECT_GE(played.took, 900ms) << "ended early";
    EXPECT_TRUE(waitUntil([&] { return std::abs(player.length() - 1000) <= 50; }, patience)) << player.length();
}

// AIFF's parser once lost a race with the pipeline's linking in about one
// open in five, and the file never became ready; twenty opens in a row
// would almost surely meet it.
TEST_F(GstPlayer, AnAiffFileIsReadyEveryTimeItIsOpened)
{
    writeToneWav(dir.filePath("tone.wav"), 0.2, 440);
    for (const char *encoding : {"-e signed -b 16 tone.aiff", "-e floating-point -b 32 tone.aifc"}) {
        const CommandResult made =
            run("cd " + dir.path().toStdString() + " && sox tone.wav " + encoding);
        ASSERT_EQ(made.status, 0) << made.output;
        const QString path = dir.filePath(QString::fromLatin1(encoding).section(' ', -1));
        for (int open = 0; open < 20; ++open) {
            ASSERT_TRUE(openReady(path)) << encoding << ", open " << open + 1;
            EXPECT_NEAR(player.length(), 200, 20);
        }
        playToEnd();
    }
}

TEST_F(GstPlayer, PlayingAgainStartsOver)
{
    ASSERT_TRUE(openReady(tone("tone.wav", 0.5)));
    playToEnd();
    EXPECT_GE(playToEnd().took, 400ms) << "the end of the last play was taken for this one's";
}

TEST_F(GstPlayer, StopHoldsThePositionUntilPlayStartsOver)
{
    ASSERT_TRUE(openReady(tone("tone.wav", 3.0)));
    player.play();
    ASSERT_TRUE(waitUntil([&] { return player.position() >= 1000; }, patience));

    player.stop();
    // Long enough for the stop, and then for a gauge's worth of answers.
    waitUntil([] { return false; }, 300ms);
    const qint64 stoppedAt = player.position();
    waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(player.position(), stoppedAt);
    EXPECT_LT(stoppedAt, player.length());
    EXPECT_TRUE(ended.isEmpty());

    player.play();
    EXPECT_TRUE(waitUntil([&] { return player.position() < stoppedAt; }, patience));
}

TEST_F(GstPlayer, LetsGoOfTheFileWhenClosedOrReplaced)
{
    const QString first = tone("first.wav", 0.5);
    const QString second = tone("second.wav", 1.0);
    ASSERT_TRUE(openReady(first));
    player.play();
    ASSERT_TRUE(processHoldsOpen(first));

    ASSERT_TRUE(openReady(second));
    EXPECT_FALSE(processHoldsOpen(first));
    EXPECT_NEAR(player.length(), 1000, 20);

    player.close();
    expectClosed();
    EXPECT_TRUE(waitUntil([&] { return !processHoldsOpen(second); }, patience));

    // Calls without a file do nothing, and nothing of the first file's play
    // is told after it was let go of.
    player.play();
    player.stop();
    player.close();
    EXPECT_FALSE(waitUntil([&] { return ended.count() + failures.count() > 0; }, 1s));
    expectClosed();
}

// The warm-up may run beside a play on a device of its own: the play does
// not fail for it, and the warm-up leaves no file behind.
TEST_F(GstPlayer, PlaysBesideTheWarmUpWhichLeavesNothingBehind)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const EnvironmentScope temporaryFiles("TMPDIR", QFile::encodeName(scratch.path()).toStdString());
    {
        std::thread warmUp(warmUpMedia);
        player.open(tone("tone.wav", 0.3));
        playToEnd();
        warmUp.join();
    }
    EXPECT_TRUE(QDir(scratch.path()).isEmpty()) << QDir(scratch.path()).entryList().join(' ').toStdString();
}

struct BadFile {
    const char *label;
    // Gives the name to open, or nothing when this user cannot arrange it.
    std::function<QString(const QDir &)> make;
    testing::Matcher<std::string> error;
};

void PrintTo(const BadFile &bad, std::ostream *os) { *os << bad.label; }

class GstPlayerRefuses : public GstPlayer, public testing::WithParamInterface<BadFile> {};

TEST_P(GstPlayerRefuses, WithTheMediaSystemsTextAndStaysUsable)
{
    const QString name = GetParam().make(QDir(dir.path()));
    if (HasFailure())
        return;
    if (name.isEmpty())
        GTEST_SKIP() << "this user cannot arrange it";
    EXPECT_THAT(failureOf(name), GetParam().error);
    expectClosed();
    EXPECT_TRUE(started.isEmpty());

    failures.clear();
    player.open(tone("good.wav", 0.2));
    playToEnd();
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, GstPlayerRefuses,
    testing::Values(
        BadFile{"missing", [](const QDir &d) { return d.filePath("missing.wav"); }, "Resource not found."},
        BadFile{"empty",
                [](const QDir &d) {
                    writeFile(d.filePath("empty.wav"), {});
                    return d.filePath("empty.wav");
                },
                "Stream contains no data."},
        BadFile{"text",
                [](const QDir &d) {
                    writeFile(d.filePath("text.wav"), "Not a sound at all,\njust two lines of text.\n");
                    return d.filePath("text.wav");
                },
                "Could not determine type of stream."},
        BadFile{"random",
                [](const QDir &d) {
                    std::mt19937 noise(7);
                    QByteArray bytes(64 * 1024, '\0');
                    std::generate(bytes.begin(), bytes.end(), [&] { return char(noise()); });
                    writeFile(d.filePath("random.wav"), bytes);
                    return d.filePath("random.wav");
                },
                "Could not determine type of stream."},
        BadFile{"cutInHeader",
                [](const QDir &d) {
                    writeFile(d.filePath("cut.wav"), toneWavBytes(0.5, 440).left(20));
                    return d.filePath("cut.wav");
                },
                // The parser's complaint, or the decoder's if it comes first.
                AnyOf(std::string("The stream is of a different type than handled by this element."),
                      std::string("GStreamer encountered a general stream error."))},
        BadFile{"truncatedM4a",
                [](const QDir &d) {
                    // The index of an .m4a file comes after its sound: the
                    // first half of the file has none.
                    writeToneWav(d.filePath("tone.wav"), 1.0, 440);
                    const CommandResult made =
                        run("ffmpeg -v error -i " + d.filePath("tone.wav").toStdString() + " -c:a aac "
                            + d.filePath("whole.m4a").toStdString());
                    EXPECT_EQ(made.status, 0) << made.output;
                    const QByteArray whole = readFile(d.filePath("whole.m4a")).value_or(QByteArray());
                    EXPECT_FALSE(whole.isEmpty());
                    writeFile(d.filePath("cut.m4a"), whole.left(whole.size() / 2));
                    return d.filePath("cut.m4a");
                },
                // The demuxer's complaint; on a loaded machine reading the
                // MP4 plugins for the first time may outlast the open's bound,
                // which is a clear message too and never a hang.
                AnyOf(std::string("This file contains no playable streams."),
                      std::string("The media file did not become ready to play within 5 seconds."))},
        BadFile{"lyingHeader",
                [](const QDir &d) {
                    // PCM samples under a header that calls them MPEG audio.
                    QByteArray bytes = toneWavBytes(0.5, 440);
                    bytes[20] = 0x55;
                    writeFile(d.filePath("lying.wav"), bytes);
                    return d.filePath("lying.wav");
                },
                "No valid frames found before end of stream"},
        BadFile{"undecodable",
                [](const QDir &d) {
                    // An experimental codec of ffmpeg's that nothing in
                    // GStreamer decodes.
                    writeToneWav(d.filePath("tone.wav"), 0.5, 440);
                    const CommandResult made =
                        run("ffmpeg -v error -i " + d.filePath("tone.wav").toStdString()
                            + " -strict -2 -c:a sonic " + d.filePath("sonic.mkv").toStdString());
                    EXPECT_EQ(made.status, 0) << made.output;
                    return d.filePath("sonic.mkv");
                },
                "This file's format needs a part of the media system that is not installed: "
                "audio/x-unknown decoder."},
        BadFile{"folder",
                [](const QDir &d) {
                    d.mkdir("folder.wav");
                    return d.filePath("folder.wav");
                },
                HasSubstr("is a directory.")},
        BadFile{"fifo",
                [](const QDir &d) {
                    const QString path = d.filePath("fifo.wav");
                    EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << std::strerror(errno);
                    return path;
                },
                "Could not open resource for reading."},
        BadFile{"unreadable",
                [](const QDir &d) {
                    const QString path = d.filePath("locked.wav");
                    writeToneWav(path, 0.2, 440);
                    chmod(QFile::encodeName(path).constData(), 0);
                    return access(QFile::encodeName(path).constData(), R_OK) == 0 ? QString() : path;
                },
                HasSubstr("Could not open file")}),
    [](const testing::TestParamInfo<BadFile> &info) { return std::string(info.param.label); });

// A machine without the decoder a file needs, as a fresh system lacks the
// plugin packages: the element is set aside for the test.
class WithoutElement {
public:
    explicit WithoutElement(const char *name)
        : m_feature(gst_registry_lookup_feature(gst_registry_get(), name))
    {
        EXPECT_TRUE(m_feature) << name << " is not installed";
        if (m_feature) {
            m_rank = gst_plugin_feature_get_rank(m_feature);
            gst_plugin_feature_set_rank(m_feature, GST_RANK_NONE);
        }
    }
    ~WithoutElement()
    {
        if (m_feature) {
            gst_plugin_feature_set_rank(m_feature, m_rank);
            gst_object_unref(m_feature);
        }
    }
    WithoutElement(const WithoutElement &) = delete;
    WithoutElement &operator=(const WithoutElement &) = delete;

private:
    GstPluginFeature *m_feature;
    guint m_rank = 0;
};

TEST_F(GstPlayer, AMissingDecoderIsNamedInPlainWords)
{
    writeToneWav(dir.filePath("tone.wav"), 0.5, 440);
    const CommandResult made = run("sox " + dir.filePath("tone.wav").toStdString() + " -e ima-adpcm "
                                   + dir.filePath("ima.wav").toStdString());
    ASSERT_EQ(made.status, 0) << made.output;
    {
        const WithoutElement missing("adpcmdec");
        EXPECT_EQ(failureOf(dir.filePath("ima.wav")),
                  "This file's format needs a part of the media system that is not installed: "
                  "DVI ADPCM decoder.");
        expectClosed();
    }
    failures.clear();
    ASSERT_TRUE(openReady(dir.filePath("ima.wav")));
    EXPECT_NEAR(player.length(), 500, 20);
}

// Files GStreamer still plays although they are not whole: they simply end.
class GstPlayerPlaysWhatIsThere : public GstPlayer, public testing::WithParamInterface<int> {};

TEST_P(GstPlayerPlaysWhatIsThere, UpToItsEnd)
{
    const QString path = dir.filePath("short.wav");
    writeFile(path, toneWavBytes(0.5, 440).left(GetParam()));
    ASSERT_TRUE(openReady(path));
    EXPECT_LT(player.length(), 500);
    started.clear();
    ended.clear();
    player.play();
    EXPECT_TRUE(waitUntil([&] { return ended.count() == 1; }, patience));
    EXPECT_TRUE(failures.isEmpty());
}

// The header promises half a second: no data at all, then a fifth of it.
INSTANTIATE_TEST_SUITE_P(CutWavFiles, GstPlayerPlaysWhatIsThere, testing::Values(44, 44 + 35280),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == 44 ? "headerOnly" : "partOfTheData";
                         });

// Names are local paths as they stand, relative ones against the working
// folder, whatever they look like.
class GstPlayerName : public GstPlayer, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        GstPlayer::SetUp();
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(m_oldCurrent); }

private:
    QString m_oldCurrent;
};

TEST_P(GstPlayerName, IsAFileThatPlays)
{
    const QString name = QString::fromUtf8(GetParam());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(name).path()));
    writeToneWav(name, 0.3, 440);

    ASSERT_TRUE(openReady(name));
    EXPECT_NEAR(player.length(), 300, 20);
    playToEnd();
}

INSTANTIATE_TEST_SUITE_P(OddNames, GstPlayerName,
                         testing::Values("plain.wav", " spaced  out .wav", "#1 chime.wav", "why?.wav",
                                         "it's \"quoted\".wav", "звонок.wav", "100%20.wav", "a&b=c;d.wav",
                                         "http://host/x.wav", "sub/../up.wav"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string label = std::to_string(info.index) + "_";
                             for (const char *c = info.param; *c; ++c)
                                 label += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return label;
                         });

// Listens and never answers, as a hung sound server would.
class SilentSocket {
public:
    explicit SilentSocket(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << std::strerror(errno);
        EXPECT_EQ(listen(m_fd, 8), 0) << std::strerror(errno);
    }
    // Whether a client is waiting to be answered.
    bool called() const
    {
        pollfd waiting{m_fd, POLLIN, 0};
        return m_fd >= 0 && ::poll(&waiting, 1, 0) > 0;
    }
    // Closing refuses the waiting connections, which frees their clients.
    ~SilentSocket() { close(); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

TEST_F(GstPlayer, WithoutASoundServerPlaysToTheEndInSilence)
{
    const EnvironmentScope server("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("nobody-here")).toStdString());
    ASSERT_TRUE(openReady(tone("tone.wav", 0.5)));
    EXPECT_NEAR(player.length(), 500, 20);
    playToEnd();
}

TEST_F(GstPlayer, ASoundServerThatNeverAnswersCannotHoldOpenLong)
{
    const QString path = tone("tone.wav", 0.5);
    SilentSocket silent(dir.filePath("silent"));
    const EnvironmentScope server("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("silent")).toStdString());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(failureOf(path), HasSubstr("ready to play within"));
    // Far above the player's own bound, far below the sound library's 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    expectClosed();

    // The pipeline left behind is shut down once the server lets go.
    silent.close();
    EXPECT_TRUE(waitUntil([&] { return !processHoldsOpen(path); }, patience));
}

// The player may go while its worker is inside a call that waits on a hung
// server: the worker is left to it, and when the call ends at last, what the
// worker found goes nowhere and nothing of the player is touched. The
// sanitizers' run catches a worker that reaches into the player gone.
TEST_F(GstPlayer, APlayerGoneWhileItsWorkerWaitsIsNotTouchedWhenTheWaitEnds)
{
    const QString path = tone("tone.wav", 0.5);
    SilentSocket silent(dir.filePath("silent"));
    const EnvironmentScope server("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("silent")).toStdString());
    const int workersBefore = mediaWorkers();

    auto gone = std::make_unique<GstMediaPlayer>();
    gone->open(path);
    ASSERT_TRUE(waitUntil([&] { return silent.called(); }, patience)) << "the open never reached the server";
    gone.reset();
    EXPECT_EQ(mediaWorkers(), workersBefore + 1) << "left inside the open";
    // The server refuses at last: the open fails, the worker reports what it
    // found, and ends.
    silent.close();
    EXPECT_TRUE(waitUntil([&] { return mediaWorkers() == workersBefore; }, patience));
}

// Letting go of a pipeline whose stream waits on a held server is bounded:
// the player's next calls get through while the server still stands
// still, and what was left behind is shut down once it goes on.
TEST_F(GstPlayer, LetsGoOfItsPipelineOnAHeldServer)
{
    const QString path = tone("tone.wav", 3.0);
    player.open(path);
    player.play();
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }, patience));
    ASSERT_TRUE(processHoldsOpen(path));

    std::optional<HeldSoundServer> held;
    try {
        held.emplace();
    } catch (const std::runtime_error &) {
        GTEST_SKIP() << "not on a sound server of the test's own";
    }
    // Long enough for the sink to fill the server's buffer and wait on it.
    std::this_thread::sleep_for(500ms);
    player.close();
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> behindTheClose = reached->get_future();
    player.runInTurn([reached] { reached->set_value(); });
    const bool through = behindTheClose.wait_for(patience) == std::future_status::ready;
    held.reset();
    EXPECT_TRUE(through) << "held until the server went on";
    expectClosed();
    EXPECT_TRUE(waitUntil([&] { return !processHoldsOpen(path); }, patience));

    ASSERT_TRUE(openReady(path));
    EXPECT_NEAR(player.length(), 3000, 20);
}

} // namespace
