#include "platform/gst_media_device.h"
#include "platform/gst_pipeline.h"
#include "platform/media_warm_up.h"
#include "platform/platform_error.h"
#include "testkit/file_bytes.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/environment_scope.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

class GstDevice : public testing::Test {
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

    // Plays from the start and waits for the end; gives the positions seen.
    std::vector<qint64> playToEnd()
    {
        std::vector<qint64> seen;
        device.play();
        const bool ended = waitUntil([&] {
            seen.push_back(device.position());
            return seen.back() == device.length();
        }, patience);
        EXPECT_TRUE(ended) << "stuck at " << seen.back() << " of " << device.length() << " ms";
        return seen;
    }

    void expectClosed()
    {
        EXPECT_FALSE(device.isOpen());
        EXPECT_EQ(device.position(), 0);
        EXPECT_EQ(device.length(), 0);
    }

    QTemporaryDir dir;
    GstMediaDevice device;
};

TEST_F(GstDevice, PlaysAToneFromStartToEndAndStaysThere)
{
    device.open(tone("tone.wav", 1.0));
    ASSERT_TRUE(device.isOpen());
    EXPECT_NEAR(device.length(), 1000, 20);
    EXPECT_EQ(device.position(), 0);

    const std::vector<qint64> seen = playToEnd();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](qint64 p) { return p > 0 && p < device.length(); }))
        << "no position between start and end was seen";

    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(device.position(), device.length());
}

TEST_F(GstDevice, AFileThatTellsItsLengthOnlyWhilePlayingPlaysToItsLastSample)
{
    device.open(sunAudioTone());
    EXPECT_NE(device.position(), device.length()) << "taken for ended before it began";
    const std::vector<qint64> seen = playToEnd();
    EXPECT_GE(seen.size(), 5u) << "ended at once";
    EXPECT_NEAR(device.length(), 1000, 50);
    EXPECT_EQ(device.position(), device.length());
}

// A file readied ahead plays muted for a moment to set its stream going:
// none of that may be heard, and the play that follows is the whole file.
TEST_F(GstDevice, AFileReadiedAheadIsSilentUntilPlayedAndThenPlaysWhole)
{
    const QString path = tone("tone.wav", 0.5);
    MonitorRecorder recorder;
    recorder.start();
    device.prepare(path);
    EXPECT_FALSE(device.isOpen());
    std::this_thread::sleep_for(300ms);
    device.open(path);
    EXPECT_NEAR(device.length(), 500, 20);
    const std::vector<qint64> seen = playToEnd();
    EXPECT_GE(seen.size(), 3u) << "ended at once";
    device.close();
    std::this_thread::sleep_for(100ms);
    recorder.stop();

    const auto heard = MonitorRecorder::stretches(recorder.levels(), monitorSilence);
    ASSERT_EQ(heard.size(), 1u) << "the readying was heard, or the play was not";
    EXPECT_NEAR(double((heard[0].end - heard[0].begin).count()), 500, 60);
}

// What cannot be readied, or is not what open() asks for, is opened afresh
// as if nothing had been readied.
TEST_F(GstDevice, OpensAfreshWhatWasNotReadiedForIt)
{
    const QString sunAudio = sunAudioTone();
    // Its parser ends the stream when sought back to the start.
    device.prepare(sunAudio);
    device.open(sunAudio);
    EXPECT_GE(playToEnd().size(), 5u) << "ended at once";
    EXPECT_NEAR(device.length(), 1000, 50);
    device.close();

    device.prepare(tone("other.wav", 0.3));
    device.open(dir.filePath("tone.wav"));
    playToEnd();
    EXPECT_NEAR(device.length(), 1000, 20);
    device.close();

    const QString missing = dir.filePath("missing.wav");
    device.prepare(missing);
    EXPECT_THROW(device.open(missing), PlatformError);
    expectClosed();
}

// Readied ahead, a file is heard from its start only when it stands at its
// start with its stream's clock stopped and something left to play; short
// of that it is opened afresh.
TEST_F(GstDevice, OnlyAFileBackAtItsStartWithItsClockStoppedCountsAsReadied)
{
    const QString path = tone("tone.wav", 0.5);
    device.prepare(path);
    device.open(path);
    EXPECT_TRUE(device.lastOpenWasReadied());
    playToEnd();
    device.open(path);
    EXPECT_FALSE(device.lastOpenWasReadied()) << "nothing was readied for this open";

    // A file the sink takes in whole while it is readied runs to its end
    // there, and its stream, run dry, did not always start again.
    const QString blip = tone("blip.wav", 0.1);
    device.close();
    device.prepare(blip);
    device.open(blip);
    EXPECT_FALSE(device.lastOpenWasReadied());
    playToEnd();

    // Sought back to 0, the Sun .au parser gives a stream with nothing left.
    const QString sunAudio = sunAudioTone();
    device.close();
    device.prepare(sunAudio);
    device.open(sunAudio);
    EXPECT_FALSE(device.lastOpenWasReadied());
    device.close();

    // Without a sound server the silent sink keeps time by the system's
    // clock, which no pause stops.
    const EnvironmentScope server("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("nobody-here")).toStdString());
    device.prepare(path);
    device.open(path);
    EXPECT_FALSE(device.lastOpenWasReadied());
    EXPECT_GE(playToEnd().size(), 3u) << "ended at once";
}

// No local file was found whose seek GStreamer refuses once it is ready to
// play, so the refusal is met on a pipeline taken back to READY, where the
// sink's pads no longer pass events: a real refusal, at the pipeline's seam.
TEST_F(GstDevice, APipelineReturnsToItsStartOnlyWhenItsSeekIsTaken)
{
    gst_init(nullptr, nullptr);
    gchar *uri = gst_filename_to_uri(QFile::encodeName(tone("tone.wav", 0.5)).constData(), nullptr);
    ASSERT_TRUE(uri);
    PlaybinPipeline pipeline(uri);
    g_free(uri);
    gst_element_set_state(pipeline.element(), GST_STATE_PAUSED);
    ASSERT_EQ(gst_element_get_state(pipeline.element(), nullptr, nullptr, 10 * GST_SECOND), GST_STATE_CHANGE_SUCCESS);
    EXPECT_TRUE(pipeline.returnToStart(5000));

    gst_element_set_state(pipeline.element(), GST_STATE_READY);
    EXPECT_FALSE(pipeline.returnToStart(5000));
}

// AIFF's parser once lost a race with the pipeline's linking in about one
// open in five, and the file never became ready; twenty opens in a row
// would almost surely meet it.
TEST_F(GstDevice, AnAiffFileIsReadyEveryTimeItIsOpened)
{
    writeToneWav(dir.filePath("tone.wav"), 0.2, 440);
    for (const char *encoding : {"-e signed -b 16 tone.aiff", "-e floating-point -b 32 tone.aifc"}) {
        const CommandResult made =
            run("cd " + dir.path().toStdString() + " && sox tone.wav " + encoding);
        ASSERT_EQ(made.status, 0) << made.output;
        const QString path = dir.filePath(QString::fromLatin1(encoding).section(' ', -1));
        for (int open = 0; open < 20; ++open) {
            ASSERT_NO_THROW(device.open(path)) << encoding << ", open " << open + 1;
            EXPECT_NEAR(device.length(), 200, 20);
        }
        playToEnd();
    }
}

TEST_F(GstDevice, PlayingAgainStartsOver)
{
    device.open(tone("tone.wav", 0.5));
    playToEnd();

    device.play();
    EXPECT_LT(device.position(), device.length()) << "the end of the last run was taken for this one's";
    playToEnd();
}

TEST_F(GstDevice, StopHoldsThePositionUntilPlayStartsOver)
{
    device.open(tone("tone.wav", 3.0));
    device.play();
    ASSERT_TRUE(waitUntil([&] { return device.position() >= 1000; }, patience));

    device.stop();
    const qint64 stoppedAt = device.position();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(device.position(), stoppedAt);
    EXPECT_LT(stoppedAt, device.length());

    device.play();
    EXPECT_LT(device.position(), stoppedAt);
}

TEST_F(GstDevice, LetsGoOfTheFileWhenClosedOrReplaced)
{
    const QString first = tone("first.wav", 0.5);
    const QString second = tone("second.wav", 1.0);
    device.open(first);
    device.play();
    ASSERT_TRUE(processHoldsOpen(first));

    device.open(second);
    EXPECT_FALSE(processHoldsOpen(first));
    EXPECT_NEAR(device.length(), 1000, 20);

    device.close();
    EXPECT_FALSE(processHoldsOpen(second));
    expectClosed();

    // Calls without a file do nothing.
    device.play();
    device.stop();
    device.close();
    expectClosed();
}

// The warm-up may run beside a play on a device of its own: the play does
// not fail for it, and the warm-up leaves no file behind.
TEST_F(GstDevice, PlaysBesideTheWarmUpWhichLeavesNothingBehind)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const EnvironmentScope temporaryFiles("TMPDIR", QFile::encodeName(scratch.path()).toStdString());
    {
        std::thread warmUp(warmUpMedia);
        device.open(tone("tone.wav", 0.3));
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

class GstDeviceRefuses : public GstDevice, public testing::WithParamInterface<BadFile> {};

TEST_P(GstDeviceRefuses, WithTheMediaSystemsTextAndStaysUsable)
{
    const QString name = GetParam().make(QDir(dir.path()));
    if (HasFailure())
        return;
    if (name.isEmpty())
        GTEST_SKIP() << "this user cannot arrange it";
    try {
        device.open(name);
        FAIL() << "opened";
    } catch (const PlatformError &e) {
        EXPECT_THAT(e.text().toStdString(), GetParam().error);
    }
    expectClosed();

    device.open(tone("good.wav", 0.2));
    EXPECT_TRUE(device.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, GstDeviceRefuses,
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

TEST_F(GstDevice, AMissingDecoderIsNamedInPlainWords)
{
    writeToneWav(dir.filePath("tone.wav"), 0.5, 440);
    const CommandResult made = run("sox " + dir.filePath("tone.wav").toStdString() + " -e ima-adpcm "
                                   + dir.filePath("ima.wav").toStdString());
    ASSERT_EQ(made.status, 0) << made.output;
    {
        const WithoutElement missing("adpcmdec");
        try {
            device.open(dir.filePath("ima.wav"));
            FAIL() << "opened";
        } catch (const PlatformError &e) {
            EXPECT_EQ(e.text().toStdString(),
                      "This file's format needs a part of the media system that is not installed: "
                      "DVI ADPCM decoder.");
        }
        expectClosed();
    }
    device.open(dir.filePath("ima.wav"));
    EXPECT_NEAR(device.length(), 500, 20);
}

// Files GStreamer still plays although they are not whole: they simply end.
class GstDevicePlaysWhatIsThere : public GstDevice, public testing::WithParamInterface<int> {};

TEST_P(GstDevicePlaysWhatIsThere, UpToItsEnd)
{
    const QString path = dir.filePath("short.wav");
    writeFile(path, toneWavBytes(0.5, 440).left(GetParam()));
    device.open(path);
    EXPECT_LT(device.length(), 500);
    playToEnd();
}

// The header promises half a second: no data at all, then a fifth of it.
INSTANTIATE_TEST_SUITE_P(CutWavFiles, GstDevicePlaysWhatIsThere, testing::Values(44, 44 + 35280),
                         [](const testing::TestParamInfo<int> &info) {
                             return info.param == 44 ? "headerOnly" : "partOfTheData";
                         });

// Names are local paths as they stand, relative ones against the working
// folder, whatever they look like.
class GstDeviceName : public GstDevice, public testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        GstDevice::SetUp();
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }
    void TearDown() override { QDir::setCurrent(m_oldCurrent); }

private:
    QString m_oldCurrent;
};

TEST_P(GstDeviceName, IsAFileThatPlays)
{
    const QString name = QString::fromUtf8(GetParam());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(name).path()));
    writeToneWav(name, 0.3, 440);

    device.open(name);
    EXPECT_NEAR(device.length(), 300, 20);
    playToEnd();
}

INSTANTIATE_TEST_SUITE_P(OddNames, GstDeviceName,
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

TEST_F(GstDevice, WithoutASoundServerPlaysToTheEndInSilence)
{
    const EnvironmentScope server("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("nobody-here")).toStdString());
    device.open(tone("tone.wav", 0.5));
    EXPECT_NEAR(device.length(), 500, 20);
    playToEnd();
}

TEST_F(GstDevice, ASoundServerThatNeverAnswersCannotHoldOpenLong)
{
    const QString path = tone("tone.wav", 0.5);
    SilentSocket silent(dir.filePath("silent"));
    const EnvironmentScope server("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("silent")).toStdString());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(device.open(path), PlatformError);
    // Far above the device's own bound, far below the sound library's 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    expectClosed();

    // The pipeline left behind is shut down once the server lets go.
    silent.close();
    EXPECT_TRUE(waitUntil([&] { return !processHoldsOpen(path); }, patience));
}

// Every daemon of the test's own sound server held still with SIGSTOP, as
// a hung server holds; resumed when the test ends, however it ends.
class StoppedSoundServer {
public:
    StoppedSoundServer()
    {
        const char *folder = std::getenv("VELMORA_SOUND_DIR");
        if (!folder)
            return;
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".pid")
                continue;
            pid_t pid = 0;
            if (std::ifstream(entry.path()) >> pid && pid > 0 && ::kill(pid, SIGSTOP) == 0)
                m_stopped.push_back(pid);
        }
    }
    ~StoppedSoundServer() { resume(); }
    StoppedSoundServer(const StoppedSoundServer &) = delete;
    StoppedSoundServer &operator=(const StoppedSoundServer &) = delete;

    bool stoppedAny() const { return !m_stopped.empty(); }
    void resume()
    {
        for (const pid_t pid : m_stopped)
            ::kill(pid, SIGCONT);
        m_stopped.clear();
    }

private:
    std::vector<pid_t> m_stopped;
};

// Letting go of a pipeline whose stream waits on a stopped server returns:
// the device's bound is two seconds, a stopped server holds a caller for
// good. What was left behind is shut down once the server goes on.
class GstDeviceOnAStoppedServer : public GstDevice, public testing::WithParamInterface<bool> {};

TEST_P(GstDeviceOnAStoppedServer, LetsGoOfItsPipelineAnyway)
{
    const bool readied = GetParam();
    const QString path = tone("tone.wav", 3.0);
    if (readied) {
        device.prepare(path);
    } else {
        device.open(path);
        device.play();
        ASSERT_TRUE(waitUntil([&] { return device.position() >= 200; }, patience));
    }
    ASSERT_TRUE(processHoldsOpen(path));

    StoppedSoundServer stopped;
    if (!stopped.stoppedAny())
        GTEST_SKIP() << "not on a sound server of the test's own";
    // Long enough for the sink to fill the server's buffer and wait on it.
    std::this_thread::sleep_for(500ms);
    std::future<void> letGo = std::async(std::launch::async, [&] { device.close(); });
    const bool returned = letGo.wait_for(patience) == std::future_status::ready;
    stopped.resume();
    letGo.get();
    EXPECT_TRUE(returned) << "held until the server went on";
    expectClosed();
    EXPECT_TRUE(waitUntil([&] { return !processHoldsOpen(path); }, patience));

    device.open(path);
    EXPECT_NEAR(device.length(), 3000, 20);
}

INSTANTIATE_TEST_SUITE_P(OpenOrReadied, GstDeviceOnAStoppedServer, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) { return info.param ? "readied" : "open"; });

} // namespace
