// SPDX-License-Identifier: GPL-3.0-or-later
// The built program driven from outside its window, as a script or an
// administrator's ssh session drives it: started with --run, by itself and
// through its launcher, and over the session bus, whose client the test is.
// Each program runs in its own process on a private X display, sound server
// and session bus, with a stand-in of the screen saver to hold the machine
// awake for its runs.
#include "resources/texts.h"
#include "testkit/file_bytes.h"
#include "testkit/output_level_hand.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_sleep_services.h"
#include "tests/support/private_bus.h"
#include "tests/support/qt_printers.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <iostream>

// Runs the program as a separate process and checks what it answers, announces, prints and saves
// when driven over D-Bus or from the command line. A test writes a ZT.cfg, starts the program
// through launch() or launchIn(), and waits with waitForName() before it uses call(), properties()
// or setProperty(), since until then nobody answers at that name. The fixture owns the display,
// the buses and the processes, and its TearDown() ends whatever still runs and checks each exit
// code. This printer, outside the unnamed namespace, makes failed comparisons of QVariant
// readable.
void PrintTo(const QVariant &value, std::ostream *os)
{
    *os << value.toString().toStdString();
}

namespace {

using namespace std::chrono_literals;

const QString service = QStringLiteral("org.velmora.Velmora");
const QString objectPath = QStringLiteral("/org/velmora/Velmora");
const QString interfaceName = QStringLiteral("org.velmora.Velmora");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString clientName = QStringLiteral("test client");
// Every box of the program is captioned with the application's title.
const std::string boxTitle = "velmora";
const std::string mainTitle = "  Velmora v2.1";
// Compared whole with the calls the fake service has noted, so the reason the program gives for
// holding the machine awake must match to the letter.
const QString runHeld = QStringLiteral("screensaver Inhibit Программа запущена");
const QString runReleased = QStringLiteral("screensaver UnInhibit 7");

constexpr int slotCount = 6;

// A set-up as the program writes it: the start delay in hours, then each
// slot's file, a pause of 0 and level 4.
QByteArray setUp(int delayHours, const QStringList &files)
{
    // Six files make 19 lines: the delay, then three for each slot. Lines end in CR LF, and tests
    // compare a file saved by the program with these bytes.
    QByteArray settings = QByteArray::number(delayHours) + "\r\n";
    for (const QString &file : files)
        settings += file.toUtf8() + "\r\n0\r\n4\r\n";
    return settings;
}

// Six tones in the directory, each as long as given (half a second else).
QStringList ringIn(const QDir &dir, const QList<double> &seconds = {})
{
    // Slots count from 0 here but the files from slot1.wav. Each tone is 110 Hz above the one
    // before, from 440 to 990 Hz, and a slot past the end of seconds gets the 0.5 s default.
    QStringList files;
    for (int slot = 0; slot < slotCount; ++slot) {
        files << dir.filePath(QStringLiteral("slot%1.wav").arg(slot + 1));
        writeToneWav(files.back(), seconds.value(slot, 0.5), 440 + 110 * slot);
    }
    return files;
}

using Change = std::pair<QString, QVariant>;

// Every property change the program announces on the bus, in order.
class PropertyChanges : public QObject {
    Q_OBJECT
public:
    PropertyChanges(QDBusConnection bus, const QString &from)
    {
        // Only signals sent after this call are recorded, so a test makes this object before it
        // asks for the first change. Delivery needs the test's event loop to run, which is why the
        // tests wait for changes instead of reading them at once.
        bus.connect(from, objectPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(changed(QString, QVariantMap, QStringList)));
    }

    QList<Change> changes;

private slots:
    void changed(const QString &interface, const QVariantMap &changed, const QStringList &invalidated)
    {
        EXPECT_EQ(interface, interfaceName);
        EXPECT_TRUE(invalidated.isEmpty());
        // One signal may carry several properties. The map is walked in key order, so changes
        // announced together are recorded alphabetically, and only separate signals keep the order
        // in which they were sent.
        for (auto it = changed.begin(); it != changed.end(); ++it)
            changes.append({it.key(), it.value()});
    }
};

// Members are built from top to bottom and destroyed in reverse. The display and buses therefore
// exist before anything that takes their address, and the processes, declared last, go first.
struct DrivenFromOutside : testing::Test {
    VirtualDisplay display;
    PrivateBus sessionBus;
    PrivateBus systemBus;
    FakeSleepServices sleepServices{sessionBus.address(), systemBus.address(), {"screensaver"}};
    // A connection of the test's own, kept by Qt under clientName. The environment of the test
    // process plays no part in which bus it reaches.
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(sessionBus.address()), clientName);
    QTemporaryDir startDir;
    QTemporaryDir logs;
    std::vector<std::unique_ptr<ChildProcess>> programs;

    // Qt hands back an existing connection when asked for the same name again. Without this, the
    // next test would get the connection to this test's bus, which is gone by then.
    ~DrivenFromOutside() override { QDBusConnection::disconnectFromBus(clientName); }

    // Every program ends cleanly when the desktop asks it to, whatever the
    // bus asked of it (a sanitizer's finding ends it otherwise).
    void TearDown() override
    {
        for (const auto &program : programs) {
            // A program the test has already waited for is not signalled again, but its exit code
            // is still checked below. A program meant to end with another code has to be taken out
            // of the list first.
            if (!program->exitCode())
                ::kill(program->pid(), SIGTERM);
            EXPECT_EQ(program->waitForExit(60s), 0) << "program " << program->pid();
        }
        if (HasFailure())
            std::cerr << "--- the programs' output ---\n"
                      << readFile(logs.filePath("velmora.log")).value_or(QByteArray()).toStdString();
    }

    // The program, or its launcher, started in a directory with arguments;
    // the environment given goes over the private display's and buses'.
    ChildProcess &launch(const std::vector<std::string> &arguments, const QString &dir,
                         const std::vector<std::string> &environment = {})
    {
        // The caller's entries come first, and a default is added only when its variable was not
        // given, so a test can replace the session bus address, for instance, without it appearing
        // twice.
        std::vector<std::string> full = environment;
        for (const std::string &entry : {"DISPLAY=" + display.name(), std::string("QT_QPA_PLATFORM=xcb"),
                                         "DBUS_SESSION_BUS_ADDRESS=" + sessionBus.address(),
                                         "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus.address()}) {
            // The equals sign is kept in the compared prefix, so DISPLAY= does not match a longer
            // variable name that merely begins with DISPLAY.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(full.begin(), full.end(), [&](const std::string &given) { return given.starts_with(name); }))
                full.push_back(entry);
        }
        // The programs of one test all write to the same velmora.log, so a test that wants the
        // output of a later one has to note the size of the file first.
        programs.push_back(std::make_unique<ChildProcess>(ChildProcess::Options{
            .arguments = arguments,
            .workingDirectory = QFile::encodeName(dir).toStdString(),
            .environment = full,
            .outputFile = QFile::encodeName(logs.filePath("velmora.log")).toStdString()}));
        // The vector holds pointers, so this reference stays good when later launches make it
        // grow. It ends when the entry is removed.
        return *programs.back();
    }

    ChildProcess &launchIn(const QString &dir, const std::vector<std::string> &arguments = {})
    {
        std::vector<std::string> full{VELMORA_BINARY};
        full.insert(full.end(), arguments.begin(), arguments.end());
        return launch(full, dir);
    }

    // True once the program holds the name on the bus.
    bool waitForName(const ChildProcess &program, const QString &name)
    {
        // Comparing the process id, not just whether the name is taken, tells this program from
        // another copy. It also means that a program started by the launcher must run under the
        // process id the launcher was started with. An unowned name gives 0, and the wait goes on.
        return waitUntil([&] { return bus.interface()->servicePid(name).value() == uint(program.pid()); }, 30s);
    }

    QDBusMessage call(const QString &method)
    {
        // Blocks until the reply or an error comes. It goes to the first copy's name, so a program
        // that took a .Copy name is not reached.
        return bus.call(QDBusMessage::createMethodCall(service, objectPath, interfaceName, method));
    }

    QVariantMap properties(const QString &from = service)
    {
        QDBusMessage getAll = QDBusMessage::createMethodCall(from, objectPath, propertiesInterface,
                                                             QStringLiteral("GetAll"));
        getAll << interfaceName;
        const QDBusMessage reply = bus.call(getAll);
        // An error reply becomes an empty map, so a test that polls keeps polling, and a
        // comparison with expected values fails with a readable difference.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }

    // A missing property gives an invalid QVariant, which is not equal to true, so no answer
    // counts as not running.
    bool running() { return properties().value("Running") == QVariant(true); }

    QDBusMessage setProperty(const QString &name, const QVariant &value)
    {
        QDBusMessage set = QDBusMessage::createMethodCall(service, objectPath, propertiesInterface, QStringLiteral("Set"));
        // The Set method of the properties interface takes its value as a D-Bus variant. Without
        // the QDBusVariant wrapper the argument would go out as a plain boolean or string, and the
        // signature would not match.
        set << interfaceName << name << QVariant::fromValue(QDBusVariant(value));
        return bus.call(set);
    }

    // A box shows up in a moment if it shows at all.
    bool noBoxFor(const ChildProcess &program)
    {
        // The condition is never true, so this waits out the full 1.5 s before looking for boxes;
        // looking at once would miss one still on its way.
        waitUntil([] { return false; }, 1500ms);
        return display.windows(program.pid(), boxTitle).empty();
    }
};

TEST_F(DrivenFromOutside, TheMethodsDriveTheRunAndEveryChangeOfItsPropertiesIsAnnounced)
{
    // Slot 3 sounds long enough to be stopped while it plays.
    const QStringList ring = ringIn(startDir.path(), {0.5, 0.5, 60});
    writeFile(startDir.filePath("ZT.cfg"), setUp(0, ring));
    ChildProcess &program = launchIn(startDir.path());
    ASSERT_TRUE(waitForName(program, service));
    // Made once the program is on the bus and before the first call, so that the list starts with
    // the change made by Next.
    PropertyChanges announced(bus, service);
    EXPECT_EQ(properties(),
              (QVariantMap{{"Running", false}, {"CurrentSlotFile", ring[0]}, {"Playing", QString()}, {"Output", QString()},
                           {"Ducking", false}}));

    // As "Следующий", then "Старт": slot 2 plays, the ring moves on and
    // slot 3 plays; then "Стоп" while it sounds.
    EXPECT_EQ(call("Next").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call("Start").type(), QDBusMessage::ReplyMessage);
    // Slot 3 playing is the sign that slot 2 sounded to its end and the ring moved on by itself,
    // so no fixed sleep is needed. Stop then falls inside the 60 s tone.
    ASSERT_TRUE(waitUntil([&] { return announced.changes.contains(Change{"Playing", ring[2]}); }, 60s))
        << testing::PrintToString(announced.changes);
    EXPECT_EQ(call("Stop").type(), QDBusMessage::ReplyMessage);
    // Stop leaves the ring where it is: Running goes false and Playing empties, but
    // CurrentSlotFile remains slot 3's file.
    const QList<Change> expected{
        {"CurrentSlotFile", ring[1]}, {"Running", true},  {"Playing", ring[1]},  {"Playing", QString()},
        {"CurrentSlotFile", ring[2]}, {"Playing", ring[2]}, {"Running", false}, {"Playing", QString()},
    };
    // The reply to Stop may arrive before the last signals are handled. Waiting for at least eight
    // lets a surplus change reach the comparison below and fail it there.
    ASSERT_TRUE(waitUntil([&] { return announced.changes.size() >= expected.size(); }, 30s))
        << testing::PrintToString(announced.changes);
    EXPECT_EQ(announced.changes, expected);
    EXPECT_EQ(properties(),
              (QVariantMap{{"Running", false}, {"CurrentSlotFile", ring[2]}, {"Playing", QString()}, {"Output", QString()},
                           {"Ducking", false}}));
    // One hold and one release for the whole run, though two slots played.
    ASSERT_TRUE(sleepServices.waitForCalls(2));
    EXPECT_EQ(sleepServices.calls(), (QStringList{runHeld, runReleased})) << "a run like any other";
}

TEST_F(DrivenFromOutside, AStartWithAnUnfilledSlotIsRefusedWithTheBoxsTextAndNoBoxIsShown)
{
    const QString tone = startDir.filePath("tone.wav");
    writeToneWav(tone, 0.5, 440);
    struct Case {
        const char *name;
        int slot;
        QString text;
        QString expected;
    };
    // The slot numbers are indices from 0, so 2 is the third slot. An empty slot is reported as a
    // file not found, with an empty name in the text.
    const Case cases[] = {
        {"a slot that still asks for a file", 2, texts::storedPlaceholder(), texts::replacePlaceholders()},
        {"an empty slot", 3, QString(), texts::slotFileNotFound().arg(QString())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QStringList files(slotCount, tone);
        files[c.slot] = c.text;
        writeFile(dir.filePath("ZT.cfg"), setUp(0, files));
        ChildProcess &program = launchIn(dir.path());
        ASSERT_TRUE(waitForName(program, service));

        // The refusal comes back as a D-Bus error with the text in it, so the caller learns the
        // reason without anyone at the screen.
        const QDBusMessage reply = call("Start");
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), "org.velmora.Velmora.Error.Refused");
        EXPECT_EQ(reply.errorMessage(), c.expected);
        EXPECT_EQ(properties().value("Running"), QVariant(false));
        EXPECT_TRUE(noBoxFor(program));
        ::kill(program.pid(), SIGTERM);
        // The next case expects the same bus name. If this program still held it, the next one
        // would come up as a second copy and waitForName() would fail.
        ASSERT_EQ(program.waitForExit(60s), 0);
    }
    EXPECT_TRUE(sleepServices.calls().isEmpty()) << "no run began";
}

// The program speaks the user's language: English when their languages ask
// for it before Russian, its own Russian otherwise. The settings file keeps
// an empty slot's placeholder in Russian, and every language refuses it.
TEST_F(DrivenFromOutside, TheRefusalOfAStartComesInTheUsersLanguage)
{
    // Spelt out here, because the texts functions are used in this test for the Russian wording.
    const QString english = QStringLiteral("Replace every \"drag a file here\"\rwith a file name, or clear it.");
    struct Case {
        const char *name;
        std::vector<std::string> environment;
        QString expected;
    };
    // Empty entries override what the test's own environment may hold, and an empty LC_ALL or
    // LC_MESSAGES counts as unset, which leaves LANG to decide. LANGUAGE goes before LANG: in
    // de:en:ru German is passed over and English is met before Russian.
    const Case cases[] = {
        {"English", {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"}, english},
        {"English before Russian", {"LANGUAGE=de:en:ru", "LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"}, english},
        {"Russian", {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG=ru_RU.UTF-8"}, texts::replacePlaceholders()},
        {"the C locale", {"LANGUAGE=", "LC_ALL=C", "LC_MESSAGES=", "LANG="}, texts::replacePlaceholders()},
    };
    const QStringList ring = ringIn(startDir.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QStringList files = ring;
        files[1] = texts::storedPlaceholder();
        writeFile(dir.filePath("ZT.cfg"), setUp(0, files));
        // launchIn() takes no environment, hence launch() with the binary named.
        ChildProcess &program = launch({VELMORA_BINARY}, dir.path(), c.environment);
        ASSERT_TRUE(waitForName(program, service));
        const QDBusMessage reply = call("Start");
        EXPECT_EQ(reply.errorName(), "org.velmora.Velmora.Error.Refused");
        EXPECT_EQ(reply.errorMessage(), c.expected);
        ::kill(program.pid(), SIGTERM);
        ASSERT_EQ(program.waitForExit(60s), 0);
    }
}

TEST_F(DrivenFromOutside, ACopyInAnotherDirectoryTakesTheLowestFreeNameOfItsOwn)
{
    const QString copy2 = service + QStringLiteral(".Copy2");
    // Three directories, because each copy needs a set-up of its own. The mine.wav files are never
    // created: their paths only show which copy answered.
    std::vector<QTemporaryDir> dirs(3);
    ChildProcess *copies[3];
    for (int i = 0; i < 3; ++i)
        writeFile(dirs[i].filePath("ZT.cfg"), setUp(0, QStringList(slotCount, dirs[i].filePath("mine.wav"))));

    copies[0] = &launchIn(dirs[0].path());
    // The second copy starts only after the first holds its name; started together, either could
    // get it.
    ASSERT_TRUE(waitForName(*copies[0], service));
    copies[1] = &launchIn(dirs[1].path());
    ASSERT_TRUE(waitForName(*copies[1], copy2));
    EXPECT_EQ(properties(service).value("CurrentSlotFile"), dirs[0].filePath("mine.wav"));
    EXPECT_EQ(properties(copy2).value("CurrentSlotFile"), dirs[1].filePath("mine.wav"));

    // The first copy goes: its name is the lowest free one again.
    ::kill(copies[0]->pid(), SIGTERM);
    // The name is free for certain once the process has gone. The second copy still runs under
    // .Copy2, so the third shows that the gap is filled and no .Copy3 is made.
    ASSERT_EQ(copies[0]->waitForExit(60s), 0);
    copies[2] = &launchIn(dirs[2].path());
    ASSERT_TRUE(waitForName(*copies[2], service));
    EXPECT_EQ(properties(service).value("CurrentSlotFile"), dirs[2].filePath("mine.wav"));
}

// The launcher and the program beside it, in a folder of the test's own, as
// an installation lays them out.
struct InstalledLauncher {
    // Declared first, since the two paths below are built from it as they are initialized.
    QTemporaryDir root;
    QString path = root.filePath("bin/velmora-launch");
    QString startDir = root.filePath("data/velmora");

    InstalledLauncher()
    {
        // Both folders must be there first, because neither QFile::copy nor QFile::link creates a
        // missing one.
        QDir(root.path()).mkpath("bin");
        QDir(root.path()).mkpath("data/velmora");
        QFile::copy(QStringLiteral(VELMORA_LAUNCHER), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        QFile::link(QStringLiteral(VELMORA_BINARY), root.filePath("bin/velmora"));
    }

    // Points the launcher at this folder: with XDG_DATA_HOME at root/data its start directory is
    // root/data/velmora, the same as startDir, and the real home of whoever runs the tests is left
    // alone.
    std::vector<std::string> environment() const
    {
        const std::string home = QFile::encodeName(root.path()).toStdString();
        return {"HOME=" + home, "XDG_DATA_HOME=" + home + "/data"};
    }
};

TEST_F(DrivenFromOutside, RunOnTheCommandLineStartsTheRunAsStartDoesOnceTheSetUpIsLoaded)
{
    struct Case {
        const char *name;
        bool throughLauncher;
        bool slotsFilled;
    };
    const Case cases[] = {
        {"velmora --run", false, true},
        {"velmora-launch --run", true, true},
        {"velmora --run with an empty slot shows the box and starts nothing", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        InstalledLauncher launcher;
        // The fake service lives through all the cases and its list keeps growing, so each case
        // counts from here: one more call for the hold, two for the release.
        const qsizetype sleepCalls = sleepServices.calls().size();
        // Through the launcher the program is started from dir, while the set-up lies in startDir.
        // The run can begin only if the launcher moves to its own directory.
        const QString start = c.throughLauncher ? launcher.startDir : dir.path();
        QStringList files = ringIn(start);
        if (!c.slotsFilled)
            files[slotCount - 1].clear();
        // An hour's delay: the run waits silently.
        const QByteArray settings = setUp(1, files);
        writeFile(start + QStringLiteral("/ZT.cfg"), settings);
        ChildProcess &program = c.throughLauncher
                                    ? launch({QFile::encodeName(launcher.path).toStdString(), "--run"}, dir.path(),
                                             launcher.environment())
                                    : launchIn(start, {"--run"});
        ASSERT_TRUE(waitForName(program, service));

        if (!c.slotsFilled) {
            // Nobody is calling over the bus here, so the refusal is shown as a box, unlike the
            // refusal of the Start method.
            const auto box = display.waitForWindow(program.pid(), boxTitle);
            EXPECT_TRUE(box) << "the box a click shows";
            EXPECT_EQ(properties().value("Running"), QVariant(false));
        } else {
            ASSERT_TRUE(waitUntil([&] { return running(); }, 30s));
            EXPECT_TRUE(noBoxFor(program));
            ASSERT_TRUE(sleepServices.waitForCalls(sleepCalls + 1)) << "the machine is held awake";
            // To see the set-up saved as the program ends.
            QFile::remove(start + QStringLiteral("/ZT.cfg"));
        }
        ::kill(program.pid(), SIGTERM);
        ASSERT_EQ(program.waitForExit(60s), 0);
        if (c.slotsFilled) {
            // The file was removed during the run, so it is there again only if the program saved
            // it on its way out, byte for byte as setUp() wrote it.
            EXPECT_EQ(readFile(start + QStringLiteral("/ZT.cfg")), settings);
            EXPECT_TRUE(sleepServices.waitForCalls(sleepCalls + 2)) << "and let go";
        }
    }
}

// The outputs from a terminal: listed with no window, one given for a start
// only, an unknown one refused before any window opens.
TEST_F(DrivenFromOutside, TheOutputsAreListedAndOneIsGivenForThisStartOnly)
{
    InstalledLauncher launcher;
    const std::string launcherPath = QFile::encodeName(launcher.path).toStdString();
    for (const std::string &lister : {std::string(VELMORA_BINARY), launcherPath}) {
        SCOPED_TRACE(lister);
        // No display at all: it needs none.
        const CommandResult listed = run("env -u DISPLAY QT_QPA_PLATFORM= '" + lister + "' --list-outputs 2>&1");
        EXPECT_EQ(listed.status, 0);
        // Each output is one line: the name to pass to --output, a tab, then its description.
        EXPECT_NE(listed.output.find("velmora_null\tVelmora-null\n"), std::string::npos) << listed.output;
    }

    QTemporaryDir dir;
    // The hour's delay matters for the start further down, where the run has to be going without a
    // sound; here the program ends before it would count.
    writeFile(dir.filePath("ZT.cfg"), setUp(1, ringIn(dir.path())));
    ChildProcess &refused = launchIn(dir.path(), {"--output", "no-such-output"});
    EXPECT_EQ(refused.waitForExit(60s), 2);
    EXPECT_TRUE(display.windows(refused.pid(), mainTitle).empty());
    programs.pop_back(); // ended as it should, not by the desktop's request
    // The reference refused is dead by now, but the log outlives the process. The message has to
    // quote the name that was not found.
    EXPECT_NE(readFile(logs.filePath("velmora.log")).value_or(QByteArray()).indexOf("\"no-such-output\""), -1);

    writeFile(launcher.startDir + QStringLiteral("/ZT.cfg"), setUp(1, ringIn(launcher.startDir)));
    ChildProcess &given = launch({launcherPath, "--output", "velmora_null", "--run"}, dir.path(), launcher.environment());
    ASSERT_TRUE(waitForName(given, service));
    ASSERT_TRUE(waitUntil([&] { return running(); }, 30s));
    EXPECT_EQ(properties().value("Output"), "velmora_null");
    EXPECT_FALSE(QFile::exists(launcher.startDir + QStringLiteral("/velmora-output.cfg"))) << "nothing is kept";
}

TEST_F(DrivenFromOutside, WithoutASessionBusTheProgramRunsAsBeforeAndSaysNothing)
{
    OutputLevelHand volume;
    // Ends the test here when no server answers, since the wait for silence below could then never
    // succeed.
    ASSERT_TRUE(volume.read()) << "no sound server reachable";
    // A level well above zero first, so that the zeros seen later can only come from a change made
    // after this.
    volume.set({40000, 40000});
    writeFile(startDir.filePath("ZT.cfg"), setUp(1, ringIn(startDir.path())));
    // The address given replaces the fixture's and leads to a socket that does not exist. With no
    // name to wait for on the bus, the test watches the window and the sound level instead.
    ChildProcess &program = launch({VELMORA_BINARY, "--run"}, startDir.path(),
                                   {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + QFile::encodeName(startDir.filePath("no-bus")).toStdString()});
    ASSERT_TRUE(display.waitForWindow(program.pid(), mainTitle));
    // A run's start silences the output.
    EXPECT_TRUE(waitUntil([&] { return volume.read() == ChannelLevels{0, 0}; }, 30s));
    EXPECT_TRUE(noBoxFor(program));
}

// The lines of the program's record in what it printed from `from` bytes
// on, each without its time, whose form is checked.
QStringList recordIn(const QByteArray &printed, qsizetype from = 0)
{
    static const QRegularExpression recordLine(
        QStringLiteral("^velmora\\.run: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)$"));
    QStringList lines;
    for (const QByteArray &line : printed.mid(from).split('\n')) {
        const QString text = QString::fromUtf8(line);
        // Other output of the program may stand between the record's lines and is passed over. A
        // line that mentions the category but has another form fails the test and adds an empty
        // entry.
        if (!text.contains(QStringLiteral("velmora.run")))
            continue;
        const QRegularExpressionMatch match = recordLine.match(text);
        EXPECT_TRUE(match.hasMatch()) << "a line of another form: " << line.toStdString();
        lines << match.captured(1);
    }
    return lines;
}

TEST_F(DrivenFromOutside, TheRecordOnStandardErrorFollowsARealRunFromItsStartToTheClose)
{
    // Slot 1 plays at once, at level 5; slot 2 then waits an hour. The name
    // of slot 1's file holds quotes, as a user's may.
    const QStringList ring = ringIn(startDir.path());
    const QString bell = startDir.filePath(QStringLiteral("bell \"one\".wav"));
    writeToneWav(bell, 0.5, 660);
    // Written by hand because setUp() gives all slots the same pause and level. The pause of 60 is
    // in minutes, so slot 2 does not begin to play during the test.
    QByteArray settings = "0\r\n" + bell.toUtf8() + "\r\n0\r\n5\r\n";
    for (int slot = 1; slot < slotCount; ++slot)
        settings += ring[slot].toUtf8() + "\r\n60\r\n4\r\n";
    writeFile(startDir.filePath("ZT.cfg"), settings);
    const QString log = logs.filePath("velmora.log");
    const auto printed = [&] { return readFile(log).value_or(QByteArray()); };

    ChildProcess &program = launchIn(startDir.path(), {"--run"});
    ASSERT_TRUE(waitForName(program, service));
    // Five lines are open, start, volume, play and ended. Stopping earlier would cut slot 1 short,
    // and the record would not say how=end.
    ASSERT_TRUE(waitUntil([&] { return printed().contains("velmora.run: ") && recordIn(printed()).size() >= 5; }, 60s))
        << "slot 1 played and ended: " << printed().toStdString();
    EXPECT_EQ(call("Stop").type(), QDBusMessage::ReplyMessage);
    ::kill(program.pid(), SIGTERM);
    ASSERT_EQ(program.waitForExit(60s), 0);

    // In the record the quotes within a file name are escaped with a backslash, so bell "one".wav
    // appears as bell \"one\".wav between the outer quotes.
    const QString file = QStringLiteral("file=\"") + startDir.filePath(QStringLiteral("bell \\\"one\\\".wav")) + '"';
    EXPECT_EQ(recordIn(printed()), (QStringList{
        "open dir=\"" + startDir.path() + '"',
        "start delay_hours=0",
        "volume slot=1 level=5",
        "play slot=1 level=5 " + file,
        "ended slot=1 how=end " + file,
        "giveback to=mute",
        "stop",
        "close",
    }));

    // The user's logging rules silence it, as any category of Qt's.
    const qsizetype before = printed().size();
    // This program adds to the same log, so only what follows the size noted above is read for it.
    ChildProcess &quiet = launch({VELMORA_BINARY, "--run"}, startDir.path(), {"QT_LOGGING_RULES=velmora.run=false"});
    ASSERT_TRUE(waitForName(quiet, service));
    // With the record silenced, the bus is the way to know that a run really began. Without this
    // wait an empty record would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return running(); }, 30s));
    EXPECT_EQ(call("Stop").type(), QDBusMessage::ReplyMessage);
    ::kill(quiet.pid(), SIGTERM);
    ASSERT_EQ(quiet.waitForExit(60s), 0);
    EXPECT_EQ(recordIn(printed(), before), QStringList{});
}

TEST_F(DrivenFromOutside, TheOutputAndDuckingAreSetAsInTheMenuAndAnUnknownOutputIsRefused)
{
    QStringList files = ringIn(startDir.path());
    files[0] = texts::storedPlaceholder();
    writeFile(startDir.filePath("ZT.cfg"), setUp(0, files));
    ChildProcess &program = launchIn(startDir.path());
    ASSERT_TRUE(waitForName(program, service));
    // The properties are set one after the other, and the expected list holds them in that order,
    // each as a change of its own.
    PropertyChanges announced(bus, service);
    EXPECT_EQ(properties().value("CurrentSlotFile"), QString()) << "an empty slot, as Playing says nothing plays";

    EXPECT_EQ(setProperty("Ducking", true).type(), QDBusMessage::ReplyMessage);
    // The null output every test's sound server has.
    EXPECT_EQ(setProperty("Output", "velmora_null").type(), QDBusMessage::ReplyMessage);
    const QList<Change> expected{{"Ducking", true}, {"Output", QStringLiteral("velmora_null")}};
    ASSERT_TRUE(waitUntil([&] { return announced.changes.size() >= expected.size(); }, 30s));
    EXPECT_EQ(announced.changes, expected);
    const QByteArray kept = readFile(startDir.filePath("velmora-output.cfg")).value_or(QByteArray());
    // The choice is saved as it is made, while the program still runs. The same bytes are compared
    // again at the end to show that a refused output leaves the file alone.
    EXPECT_EQ(kept, "output=velmora_null\nducking=on\n");

    // The property cannot answer with an error; the call says why.
    EXPECT_EQ(setProperty("Output", "no-such-output").type(), QDBusMessage::ReplyMessage);
    // A Set with an unknown name gets an ordinary reply, so only reading the property back shows
    // that the earlier output was kept.
    EXPECT_EQ(properties().value("Output"), "velmora_null");
    // Built by hand, because call() sends no arguments.
    QDBusMessage choose = QDBusMessage::createMethodCall(service, objectPath, interfaceName, "ChooseOutput");
    choose << QStringLiteral("no-such-output");
    const QDBusMessage refused = bus.call(choose);
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), "org.velmora.Velmora.Error.UnknownOutput");
    EXPECT_TRUE(refused.errorMessage().contains("no-such-output")) << refused.errorMessage().toStdString();
    EXPECT_EQ(properties().value("Output"), "velmora_null");
    EXPECT_EQ(readFile(startDir.filePath("velmora-output.cfg")).value_or(QByteArray()), kept);
}

} // namespace

#include "bus_control_test.moc"
