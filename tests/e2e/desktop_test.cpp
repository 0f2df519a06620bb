// SPDX-License-Identifier: GPL-3.0-or-later
// The built program as a person uses it: its own process in a real X window
// on a private display, driven by real clicks and keys, playing through the
// real sound server and heard on the default sink's monitor. Its desktop
// buses are private ones, with stand-ins of the sleep services where a test
// needs them.
#include "playback/level_mapping.h"
#include "testkit/file_bytes.h"
#include "testkit/heard_tone.h"
#include "testkit/monitor_recorder.h"
#include "testkit/output_level_hand.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_sleep_services.h"
#include "tests/support/private_bus.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/session_manager.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

void PrintTo(const ChannelLevels &levels, std::ostream *os)
{
    *os << '(' << levels.left << ", " << levels.right << ')';
}

namespace {

using namespace std::chrono_literals;
using Window = VirtualDisplay::Window;

const std::string mainTitle = "  Velmora v2.1";
// Every box of the program is captioned with the application's title.
const std::string boxTitle = "velmora";

// Middles of the controls in the window's designed layout.
constexpr VirtualDisplay::Point startButton{261 + 43, 97 + 10};
constexpr VirtualDisplay::Point stopButton{352 + 43, 97 + 10};
// The box's indicator sits at its left end, inside optionsPanel at 3,323.
constexpr VirtualDisplay::Point muteBox{3 + 31 + 7, 323 + 11 + 8};
constexpr VirtualDisplay::Point banner{260 + 183, 5 + 27};


ChannelLevels channelsAt(int level)
{
    return {levelToChannel(level), levelToChannel(level)};
}

constexpr int slotCount = 6;
// Slot i plays at level firstLevel + i, so each sound tells its slot.
constexpr int firstLevel = 3;
// Long enough to be stopped while it sounds.
constexpr double slot1Seconds = 3;

// A busy machine may leave the sound server short of samples for a moment:
// the gap splits one sound in two at the same level. Two plays in turn are
// told apart by their levels, so only a short gap between equal levels is
// such a dropout.
std::vector<SoundStretch> withoutDropouts(const std::vector<SoundStretch> &heard)
{
    using namespace std::chrono_literals;
    std::vector<SoundStretch> joined;
    for (const SoundStretch &s : heard) {
        if (!joined.empty() && s.begin - joined.back().end < 200ms && heardNear(s.left, joined.back().left)
            && heardNear(s.right, joined.back().right)) {
            joined.back().end = s.end;
            continue;
        }
        joined.push_back(s);
    }
    return joined;
}

// A settings file with no file in any slot, so the window starts without a
// message.
QByteArray emptySlots()
{
    QByteArray settings = "0\r\n";
    for (int i = 0; i < slotCount; ++i)
        settings += "\r\n6\r\n4\r\n";
    return settings;
}

// A ring that plays at once: start delay 0, every pause 0, levels 3..8, each
// slot a tone of its own in the start directory. Slot 2's name is Russian,
// stored in Windows-1251 as the program stores it. Returns the settings file
// as the program writes it back for these slots.
QByteArray prepareRing(const QString &dir)
{
    QByteArray settings = "0\r\n";
    for (int i = 0; i < slotCount; ++i) {
        const bool russian = i == 1;
        const QString name = russian ? QStringLiteral("звонок.wav") : QStringLiteral("slot%1.wav").arg(i + 1);
        writeToneWav(dir + u'/' + name, i == 0 ? slot1Seconds : 0.6, 440 + 110 * i);
        const QByteArray stored = russian ? QByteArray("\xE7\xE2\xEE\xED\xEE\xEA.wav") : name.toLatin1();
        settings += QFile::encodeName(dir) + '/' + stored + "\r\n0\r\n" + QByteArray::number(firstLevel + i) + "\r\n";
    }
    writeFile(dir + QStringLiteral("/ZT.cfg"), settings);
    return settings;
}

// The sink's level each time it changes, as another client of the sound
// server sees it. Every state of a run lasts far longer than one look.
class LevelTrail {
public:
    // Returns once the level as it stands is on the trail: a change made
    // before the first look (the connection takes a while on a loaded
    // server) would be missed.
    LevelTrail() : m_thread([this] { follow(); })
    {
        waitUntil([this] { return !changes().empty(); }, 30s);
    }
    ~LevelTrail() { stop(); }

    void stop()
    {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    std::vector<ChannelLevels> changes() const
    {
        std::lock_guard lock(m_mutex);
        return m_changes;
    }

private:
    void follow()
    {
        // Made here, so that its answers come to this thread's own waits.
        OutputLevelHand volume;
        while (!m_stopping) {
            if (const auto level = volume.read()) {
                std::lock_guard lock(m_mutex);
                if (m_changes.empty() || m_changes.back() != *level)
                    m_changes.push_back(*level);
            }
            std::this_thread::sleep_for(10ms);
        }
    }

    std::atomic<bool> m_stopping = false;
    mutable std::mutex m_mutex;
    std::vector<ChannelLevels> m_changes;
    std::thread m_thread;
};

// A ring whose start delay is an hour: a run that stays in its delay.
QByteArray prepareWaitingRing(const QString &dir)
{
    QByteArray settings = prepareRing(dir);
    settings[0] = '1';
    writeFile(dir + QStringLiteral("/ZT.cfg"), settings);
    return settings;
}

const QString runHeld = QStringLiteral("screensaver Inhibit Программа запущена");

struct Desktop : testing::Test {
    VirtualDisplay display;
    PrivateBus sessionBus;
    PrivateBus systemBus;
    QTemporaryDir startDir;
    QTemporaryDir logs;
    std::vector<std::unique_ptr<ChildProcess>> programs;

    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "--- the program's output ---\n" << readFile(logs.filePath("velmora.log")).value_or(QByteArray()).toStdString();
    }

    ChildProcess &launch(const QString &dir, const std::vector<std::string> &environment = {})
    {
        std::vector<std::string> full = {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb",
                                         "DBUS_SESSION_BUS_ADDRESS=" + sessionBus.address(),
                                         "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus.address()};
        full.insert(full.end(), environment.begin(), environment.end());
        programs.push_back(std::make_unique<ChildProcess>(ChildProcess::Options{
            .arguments = {VELMORA_BINARY},
            .workingDirectory = QFile::encodeName(dir).toStdString(),
            .environment = full,
            .outputFile = QFile::encodeName(logs.filePath("velmora.log")).toStdString()}));
        return *programs.back();
    }

    // The shown window with its marker. Activation, which loads the
    // settings, is queued as the window is shown, before it reaches the
    // screen: it runs before any input the test sends.
    std::optional<Window> readyWindow(ChildProcess &program, const QString &dir)
    {
        const auto window = display.waitForWindow(program.pid(), mainTitle);
        if (!window || !waitUntil([&] { return QFile::exists(dir + QStringLiteral("/flag.zt")); }, 30s))
            return std::nullopt;
        return window;
    }

    // Return on the box, as a person reads it and goes on; pressed again
    // only if the box had not taken the key yet.
    bool closeBox(Window box)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            display.pressKey(box, "Return");
            if (waitUntil([&] { return !display.isShown(box); }, 10s))
                return true;
        }
        return false;
    }
};

TEST_F(Desktop, ASecondStartInTheSameDirectoryShowsTheMessageAndEndsWhileTheFirstGoesOn)
{
    prepareRing(startDir.path());
    ChildProcess &first = launch(startDir.path());
    const auto firstWindow = readyWindow(first, startDir.path());
    ASSERT_TRUE(firstWindow);

    ChildProcess &second = launch(startDir.path());
    const auto message = display.waitForWindow(second.pid(), boxTitle);
    ASSERT_TRUE(message) << "the second copy shows its message";
    EXPECT_TRUE(display.windows(second.pid(), mainTitle).empty()) << "and no main window";
    EXPECT_FALSE(second.exitCode()) << "it waits for the message to be read";
    ASSERT_TRUE(closeBox(*message));
    EXPECT_EQ(second.waitForExit(30s), 0);

    EXPECT_TRUE(display.isShown(*firstWindow));
    EXPECT_FALSE(first.exitCode());
    EXPECT_TRUE(QFile::exists(startDir.filePath("flag.zt")));
}

TEST_F(Desktop, AStartDirectoryTurnedReadOnlyKeepsTheWindowOpenUntilTheDesktopEndsTheProgram)
{
    // Before anything of the test runs a thread: the private mount needs a
    // process of one thread.
    ScratchMount scratch;
    if (!scratch.mounted())
        GTEST_SKIP() << "no private mounts here (they need root)";
    const QByteArray settings = emptySlots();
    writeFile(scratch.filePath("ZT.cfg"), settings);
    ChildProcess &program = launch(scratch.path());
    const auto window = readyWindow(program, scratch.path());
    ASSERT_TRUE(window);
    ASSERT_TRUE(scratch.makeReadOnly());

    for (int close = 1; close <= 2; ++close) {
        display.requestClose(*window);
        const auto error = display.waitForWindow(program.pid(), boxTitle);
        ASSERT_TRUE(error) << "close " << close << ": the failed save is reported";
        ASSERT_TRUE(closeBox(*error));
        EXPECT_TRUE(display.isShown(*window)) << "close " << close;
        EXPECT_FALSE(program.exitCode()) << "close " << close;
    }

    // A log-out cannot be refused: the program ends, and the settings file
    // the failed save could not replace is still whole.
    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.waitForExit(30s), 0);
    EXPECT_EQ(readFile(scratch.filePath("ZT.cfg")), settings);
}

// A close that a full disk refused leaves no trace on the next: once there
// is room, the first close request runs the close steps and ends the program.
TEST_F(Desktop, AFullDiskKeepsTheWindowOpenAndTheFirstCloseAfterRoomIsMadeEndsTheProgram)
{
    ScratchMount scratch;
    if (!scratch.mounted())
        GTEST_SKIP() << "no private mounts here (they need root)";
    writeFile(scratch.filePath("ZT.cfg"), emptySlots());
    ChildProcess &program = launch(scratch.path());
    const auto window = readyWindow(program, scratch.path());
    ASSERT_TRUE(window);
    const QString filler = scratch.filePath("filler");
    {
        QFile fill(filler);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }

    display.requestClose(*window);
    const auto error = display.waitForWindow(program.pid(), boxTitle);
    ASSERT_TRUE(error) << "the failed save is reported";
    ASSERT_TRUE(closeBox(*error));
    EXPECT_TRUE(display.isShown(*window));
    ASSERT_TRUE(QFile::remove(filler));
    // The refused close removed the marker; one made again shows whether
    // the next close runs its steps.
    writeFile(scratch.filePath("flag.zt"), {});

    display.requestClose(*window);
    EXPECT_EQ(program.waitForExit(30s), 0) << "the first close with room again ends the program";
    EXPECT_FALSE(QFile::exists(scratch.filePath("flag.zt")));
    EXPECT_EQ(readFile(scratch.filePath("ZT.cfg")), emptySlots());
}

TEST_F(Desktop, ARunHoldsOneRequestToKeepTheMachineAwakeUntilStop)
{
    prepareWaitingRing(startDir.path());
    const FakeSleepServices services(sessionBus.address(), systemBus.address(), {"screensaver"});
    ChildProcess &program = launch(startDir.path());
    const auto window = readyWindow(program, startDir.path());
    ASSERT_TRUE(window);

    display.click(*window, startButton);
    ASSERT_TRUE(services.waitForCalls(1));
    display.click(*window, startButton);
    display.click(*window, stopButton);
    ASSERT_TRUE(services.waitForCalls(2));
    EXPECT_EQ(services.calls(), (QStringList{runHeld, "screensaver UnInhibit 7"}));
}

// What a log-out, a shutdown, a closed terminal and Ctrl+C send: the close
// steps run, over an open box too, and the program ends with code 0.
TEST_F(Desktop, AskedToEndBySignalTheProgramRunsTheCloseStepsEvenOverAnOpenBox)
{
    struct Case {
        int signal;
        bool boxOpen;
    };
    for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.boxOpen ? ", a box open" : ", during a run"));
        QTemporaryDir dir;
        const FakeSleepServices services(sessionBus.address(), systemBus.address(), {"screensaver"});
        const QByteArray settings = c.boxOpen ? QByteArray() : prepareWaitingRing(dir.path());
        ChildProcess &program = launch(dir.path());
        const auto window = readyWindow(program, dir.path());
        ASSERT_TRUE(window);
        if (c.boxOpen) {
            ASSERT_TRUE(display.waitForWindow(program.pid(), boxTitle)) << "no settings file: the load says so";
        } else {
            display.click(*window, startButton);
            ASSERT_TRUE(services.waitForCalls(1)) << "the run has begun";
            QFile::remove(dir.filePath("ZT.cfg"));
        }

        ::kill(program.pid(), c.signal);
        EXPECT_EQ(program.waitForExit(30s), 0);
        EXPECT_FALSE(QFile::exists(dir.filePath("flag.zt")));
        if (c.boxOpen)
            EXPECT_TRUE(QFile::exists(dir.filePath("ZT.cfg")));
        else
            EXPECT_EQ(readFile(dir.filePath("ZT.cfg")), settings);
    }
}

TEST_F(Desktop, AnXServerGoingAwayFirstStillLetsTheCloseStepsRun)
{
    const QByteArray settings = prepareWaitingRing(startDir.path());
    const FakeSleepServices services(sessionBus.address(), systemBus.address(), {"screensaver"});
    ChildProcess &program = launch(startDir.path());
    const auto window = readyWindow(program, startDir.path());
    ASSERT_TRUE(window);
    display.click(*window, startButton);
    ASSERT_TRUE(services.waitForCalls(1)) << "the run has begun";
    QFile::remove(startDir.filePath("ZT.cfg"));

    display.endServer();
    EXPECT_TRUE(program.waitForExit(30s)) << "the program ends with its display";
    EXPECT_FALSE(QFile::exists(startDir.filePath("flag.zt")));
    EXPECT_EQ(readFile(startDir.filePath("ZT.cfg")), settings);
    // Written as the process exits, the record's last line keeps its form.
    const QString printed = QString::fromUtf8(readFile(logs.filePath("velmora.log")).value_or(QByteArray()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|\\n)velmora\\.run: [-0-9]{10} [0-9:]{8} close\\n")).match(printed).hasMatch())
        << printed.toStdString();
}

// The desktop's session manager asks for a save before a log-out the user
// may still cancel, and on a plain "save session": the set-up is saved and
// the run goes on. Only the session's end ends the program, with the close
// steps.
TEST_F(Desktop, ASessionManagersSaveKeepsTheRunGoingAndOnlyItsEndRunsTheCloseSteps)
{
    SessionManager manager;
    const QByteArray settings = prepareWaitingRing(startDir.path());
    const FakeSleepServices services(sessionBus.address(), systemBus.address(), {"screensaver"});
    ChildProcess &program = launch(startDir.path(), {manager.environmentEntry()});
    // The program registers while it starts, and waits for the answer.
    ASSERT_TRUE(manager.waitForClient(30s));
    const auto window = readyWindow(program, startDir.path());
    ASSERT_TRUE(window);
    display.click(*window, startButton);
    ASSERT_TRUE(services.waitForCalls(1)) << "the run has begun";

    for (const bool shutdown : {false, true}) {
        SCOPED_TRACE(shutdown ? "a log-out, cancelled" : "a checkpoint");
        QFile::remove(startDir.filePath("ZT.cfg"));
        ASSERT_TRUE(manager.saveYourself(shutdown, 30s));
        EXPECT_EQ(readFile(startDir.filePath("ZT.cfg")), settings) << "the set-up is saved";
        if (shutdown)
            manager.cancelShutdown();
        ASSERT_TRUE(manager.clientAnswers(30s)) << "the program runs on";
        EXPECT_TRUE(QFile::exists(startDir.filePath("flag.zt")));
        EXPECT_EQ(services.calls(), QStringList{runHeld}) << "the run goes on";
    }

    QFile::remove(startDir.filePath("ZT.cfg"));
    manager.die();
    EXPECT_TRUE(manager.waitForClientGone(30s));
    EXPECT_EQ(program.waitForExit(30s), 0);
    EXPECT_FALSE(QFile::exists(startDir.filePath("flag.zt")));
    EXPECT_EQ(readFile(startDir.filePath("ZT.cfg")), settings);
}

// Qt would close the window on the session's end, and a failed save would
// keep it open behind its box: the session ends all the same.
TEST_F(Desktop, TheSessionsEndEndsTheProgramThoughItsSaveFails)
{
    // Before anything of the test runs a thread: the private mount needs a
    // process of one thread.
    ScratchMount scratch;
    if (!scratch.mounted())
        GTEST_SKIP() << "no private mounts here (they need root)";
    const QByteArray settings = emptySlots();
    writeFile(scratch.filePath("ZT.cfg"), settings);
    SessionManager manager;
    ChildProcess &program = launch(scratch.path(), {manager.environmentEntry()});
    ASSERT_TRUE(manager.waitForClient(30s));
    ASSERT_TRUE(readyWindow(program, scratch.path()));
    ASSERT_TRUE(scratch.makeReadOnly());

    ASSERT_TRUE(manager.saveYourself(false, 30s)) << "a failed save does not hold up the desktop";
    ASSERT_TRUE(manager.clientAnswers(30s));
    manager.die();
    EXPECT_TRUE(manager.waitForClientGone(30s));
    EXPECT_EQ(program.waitForExit(30s), 0);
    EXPECT_EQ(readFile(scratch.filePath("ZT.cfg")), settings);
}

// A kill or a power cut leaves the marker, but nobody holds it any more.
TEST_F(Desktop, AKilledProgramsMarkerDoesNotStopTheNextStart)
{
    writeFile(startDir.filePath("ZT.cfg"), emptySlots());
    ChildProcess &killed = launch(startDir.path());
    ASSERT_TRUE(readyWindow(killed, startDir.path()));
    ::kill(killed.pid(), SIGKILL);
    EXPECT_EQ(killed.waitForExit(30s), 128 + SIGKILL);
    ASSERT_TRUE(QFile::exists(startDir.filePath("flag.zt")));

    ChildProcess &next = launch(startDir.path());
    ASSERT_TRUE(readyWindow(next, startDir.path())) << "the next start opens its window";
    EXPECT_TRUE(display.windows(next.pid(), boxTitle).empty());

    ChildProcess &third = launch(startDir.path());
    const auto message = display.waitForWindow(third.pid(), boxTitle);
    ASSERT_TRUE(message) << "the marker is the next start's own now";
    EXPECT_TRUE(display.windows(third.pid(), mainTitle).empty());
    ASSERT_TRUE(closeBox(*message));
    EXPECT_EQ(third.waitForExit(30s), 0);
}

TEST_F(Desktop, TwoCopiesStartedAtOnceInOneDirectoryOpenOneWindow)
{
    writeFile(startDir.filePath("ZT.cfg"), emptySlots());
    ChildProcess *copies[] = {&launch(startDir.path()), &launch(startDir.path())};
    const auto boxOf = [&](ChildProcess *copy) { return display.windows(copy->pid(), boxTitle); };
    ASSERT_TRUE(waitUntil([&] { return !boxOf(copies[0]).empty() || !boxOf(copies[1]).empty(); }, 60s))
        << "one of them says a copy runs there";
    const bool firstRefused = !boxOf(copies[0]).empty();
    ChildProcess &refused = *copies[firstRefused ? 0 : 1];
    ChildProcess &running = *copies[firstRefused ? 1 : 0];

    const auto window = readyWindow(running, startDir.path());
    ASSERT_TRUE(window);
    EXPECT_TRUE(display.windows(refused.pid(), mainTitle).empty()) << "and opens no window";
    EXPECT_TRUE(boxOf(&running).empty());
    ASSERT_TRUE(closeBox(boxOf(&refused).front()));
    EXPECT_EQ(refused.waitForExit(30s), 0);
    EXPECT_TRUE(display.isShown(*window));
    EXPECT_FALSE(running.exitCode());
}

// The desktop's applications as GIO finds them through the XDG directories:
// a private set, the system's MIME database (which tells an .htm file's
// type) and nothing else. With a handler, the default application for HTML
// is a script that notes each document it is asked to open.
class PrivateApplications {
public:
    explicit PrivateApplications(bool htmlHandler)
    {
        QDir root(m_root.path());
        for (const char *dir : {"data/applications", "config", "system"})
            root.mkpath(QString::fromLatin1(dir));
        QFile::link(QStringLiteral("/usr/share/mime"), root.filePath("system/mime"));
        if (!htmlHandler)
            return;
        const QString script = root.filePath("record-open");
        writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + QFile::encodeName(openedLog()) + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(root.filePath("data/applications/velmora-test-recorder.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + QFile::encodeName(script)
                      + " %f\nMimeType=text/html;\n");
        writeFile(root.filePath("config/mimeapps.list"),
                  "[Default Applications]\ntext/html=velmora-test-recorder.desktop\n");
    }

    std::vector<std::string> environment() const
    {
        const std::string root = QFile::encodeName(m_root.path()).toStdString();
        return {"XDG_DATA_HOME=" + root + "/data", "XDG_CONFIG_HOME=" + root + "/config",
                "XDG_DATA_DIRS=" + root + "/system"};
    }

    QStringList opened() const
    {
        return QString::fromLocal8Bit(readFile(openedLog()).value_or(QByteArray())).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString openedLog() const { return m_root.filePath("opened"); }

    QTemporaryDir m_root;
};

struct DesktopHelp : Desktop {
    // The program in a start directory holding the help document, on the
    // given applications.
    ChildProcess &launchWithHelp(const PrivateApplications &applications)
    {
        writeFile(startDir.filePath("ZT.cfg"), emptySlots());
        writeFile(startDir.filePath("2.htm"), "<html><body>help</body></html>\n");
        return launch(startDir.path(), applications.environment());
    }
};

TEST_F(DesktopHelp, ABannerClickHandsTheHelpDocumentTwiceToTheDesktopsApplicationForHtml)
{
    PrivateApplications applications(true);
    ChildProcess &program = launchWithHelp(applications);
    const auto window = readyWindow(program, startDir.path());
    ASSERT_TRUE(window);
    display.click(*window, banner);
    ASSERT_TRUE(waitUntil([&] { return applications.opened().size() == 2; }, 30s)) << applications.opened().size();
    EXPECT_EQ(applications.opened(), QStringList(2, startDir.filePath("2.htm")));
    EXPECT_TRUE(display.windows(program.pid(), boxTitle).empty()) << "no failure is reported";
}

TEST_F(DesktopHelp, WithNoApplicationForHtmlABannerClickReportsBothRequestsFailed)
{
    PrivateApplications applications(false);
    ChildProcess &program = launchWithHelp(applications);
    const auto window = readyWindow(program, startDir.path());
    ASSERT_TRUE(window);
    display.click(*window, banner);
    for (int request = 1; request <= 2; ++request) {
        const auto message = display.waitForWindow(program.pid(), boxTitle);
        ASSERT_TRUE(message) << "request " << request << " is reported";
        ASSERT_TRUE(closeBox(*message));
    }
    EXPECT_TRUE(display.isShown(*window));
}

struct DesktopSound : Desktop {
    OutputLevelHand volume;
    std::optional<ChannelLevels> userLevel = volume.read();
    MonitorRecorder recorder;

    void SetUp() override { ASSERT_TRUE(userLevel) << "no sound server reachable"; }
    void TearDown() override
    {
        recorder.stop();
        if (userLevel)
            volume.set(*userLevel);
        Desktop::TearDown();
    }
};

TEST_F(DesktopSound, APreparedRingPlaysInOrderAtEachLevelSilentBetweenStopsAtOnceAndIsSavedOnClose)
{
    const QByteArray settings = prepareRing(startDir.path());
    const ChannelLevels before{40000, 40000};
    volume.set(before);
    ChildProcess &program = launch(startDir.path());
    const auto window = readyWindow(program, startDir.path());
    ASSERT_TRUE(window);

    recorder.start();
    LevelTrail trail;
    display.click(*window, startButton);
    // Once round the ring, then slot 1 again, stopped while it sounds, once
    // it has sounded long enough to be measured.
    const auto heardSoFar = [&] {
        return withoutDropouts(MonitorRecorder::stretches(recorder.levels(), monitorSilence));
    };
    ASSERT_TRUE(waitUntil([&] {
        const auto heard = heardSoFar();
        return heard.size() == slotCount + 1 && heard.back().end - heard.back().begin >= 500ms;
    }, 120s)) << heardSoFar().size() << " sounds heard";
    display.click(*window, stopButton);
    const auto stopped = recorder.elapsed();
    ASSERT_TRUE(waitUntil([&] {
        const auto levels = recorder.levels();
        return !levels.empty() && levels.back().at > stopped + 1s;
    }, 30s));
    recorder.stop();
    trail.stop();

    const auto heard = heardSoFar();
    std::string told;
    for (const SoundStretch &s : heard)
        told += " [" + std::to_string(s.begin.count()) + ", " + std::to_string(s.end.count()) + "] ms at " + std::to_string(s.left);
    ASSERT_EQ(heard.size(), std::size_t(slotCount + 1)) << "heard:" << told;
    std::vector<ChannelLevels> expectedTrail{before, {0, 0}};
    for (int play = 0; play <= slotCount; ++play) {
        const int level = firstLevel + play % slotCount;
        EXPECT_TRUE(heardNear(heard[play].left, heardAtLevel(level))) << "play " << play + 1 << ": " << heard[play].left;
        EXPECT_TRUE(heardNear(heard[play].right, heardAtLevel(level))) << "play " << play + 1 << ": " << heard[play].right;
        expectedTrail.push_back(channelsAt(level));
        if (play < slotCount)
            expectedTrail.push_back({0, 0});
    }
    EXPECT_EQ(trail.changes(), expectedTrail) << "silent from the start and in every pause";
    EXPECT_LE(heard.back().end, stopped + 500ms) << "\"Стоп\" silences at once";

    display.requestClose(*window);
    EXPECT_EQ(program.waitForExit(30s), 0);
    EXPECT_FALSE(QFile::exists(startDir.filePath("flag.zt")));
    EXPECT_EQ(readFile(startDir.filePath("ZT.cfg")), settings)
        << "the slots loaded, and after a whole round saved back in their order";
}

TEST_F(DesktopSound, WithTheMuteBoxClearedThePausesGetBackTheLevelFromBeforeStart)
{
    prepareRing(startDir.path());
    const ChannelLevels before{98303, 131071}; // the user's own 150 % and 200 %
    volume.set(before);
    ChildProcess &program = launch(startDir.path());
    const auto window = readyWindow(program, startDir.path());
    ASSERT_TRUE(window);

    display.click(*window, muteBox);
    LevelTrail trail;
    display.click(*window, startButton);
    const std::vector<ChannelLevels> expected{before, {0, 0}, channelsAt(firstLevel), before,
                                              channelsAt(firstLevel + 1), before};
    ASSERT_TRUE(waitUntil([&] { return trail.changes().size() >= expected.size(); }, 120s));
    display.click(*window, stopButton);
    trail.stop();
    auto changes = trail.changes();
    changes.resize(expected.size());
    EXPECT_EQ(changes, expected);
}

} // namespace

