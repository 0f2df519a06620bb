// SPDX-License-Identifier: GPL-3.0-or-later
// The built program as a screen reader meets it: its own process in a real X
// window on a private display, with Qt's accessibility bridge on and the
// desktop's accessibility bus (at-spi-bus-launcher) on a private session
// bus. A script reads the window over AT-SPI with pyatspi, as assistive
// technology does (accessibility_tree.py says what it checks).
#include "testkit/file_bytes.h"
#include "testkit/wav_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/private_bus.h"
#include "tests/support/virtual_display.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace {

using namespace std::chrono_literals;

const std::string mainTitle = "  Velmora v2.1";
// Drive, folders, files, "Play", the three buttons, the six slots' name,
// pause and level, the adjuster, the start delay and the two option boxes.
constexpr int tabStops = 7 + 6 * 3 + 4;

TEST(Accessibility, EveryObjectOnScreenIsNamedAndTheCountdownIsHeardAsItChanges)
{
    VirtualDisplay display;
    PrivateBus sessionBus;
    QTemporaryDir startDir;
    QTemporaryDir logs;
    const std::vector<std::string> desktop = {"DISPLAY=" + display.name(),
                                              "DBUS_SESSION_BUS_ADDRESS=" + sessionBus.address()};
    ChildProcess accessibilityBus({.arguments = {"/usr/libexec/at-spi-bus-launcher"},
                                   .environment = desktop,
                                   .outputFile = QFile::encodeName(logs.filePath("bus.log")).toStdString()});

    // Slot 1 waits a minute: long enough for its countdown to be watched.
    QByteArray settings = "0\r\n";
    for (int slot = 1; slot <= 6; ++slot) {
        const QString file = QDir(startDir.path()).filePath(QStringLiteral("slot%1.wav").arg(slot));
        writeToneWav(file, 0.5, 440 + 110 * slot);
        settings += QFile::encodeName(file) + (slot == 1 ? "\r\n1\r\n4\r\n" : "\r\n0\r\n4\r\n");
    }
    writeFile(QDir(startDir.path()).filePath("ZT.cfg"), settings);
    // First and second in the file list: played, one is no sound, which an
    // error box says, and the other gone, which an information box says.
    const QString noSound = QDir(startDir.path()).filePath("a-no-sound.wav");
    const QString gone = QDir(startDir.path()).filePath("b-gone.wav");
    writeFile(noSound, "no sound");
    writeFile(gone, {});

    std::vector<std::string> environment = desktop;
    environment.insert(environment.end(), {"QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
    ChildProcess program({.arguments = {VELMORA_BINARY},
                          .workingDirectory = QFile::encodeName(startDir.path()).toStdString(),
                          .environment = environment,
                          .outputFile = QFile::encodeName(logs.filePath("velmora.log")).toStdString()});
    const auto window = display.waitForWindow(program.pid(), mainTitle);
    ASSERT_TRUE(window) << "the window never showed";
    // The list is filled before the window shows.
    ASSERT_TRUE(QFile::remove(gone));

    const std::string scriptLog = QFile::encodeName(logs.filePath("script.log")).toStdString();
    const std::optional<int> status = runCommand(
        {.arguments = {"/usr/bin/python3", ACCESSIBILITY_SCRIPT, std::to_string(program.pid()),
                       std::to_string(*window), std::to_string(tabStops)},
         .environment = desktop,
         .outputFile = scriptLog},
        3min);
    std::cout << readFile(QString::fromStdString(scriptLog)).value_or(QByteArray()).toStdString();
    EXPECT_EQ(status, 0);

    ::kill(program.pid(), SIGTERM);
    EXPECT_EQ(program.waitForExit(60s), 0);
    if (HasFailure()) {
        for (const char *log : {"velmora.log", "bus.log"})
            std::cerr << "--- " << log << " ---\n"
                      << readFile(logs.filePath(log)).value_or(QByteArray()).toStdString();
    }
}

} // namespace
