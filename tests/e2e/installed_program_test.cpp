// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a package installed it: started through its launcher as
// the desktop entry does, for a user with a fresh home, in a real X window on
// a private display; it shows its window and a close request ends it cleanly.
//
//   installed_program_test LAUNCHER
#include "tests/support/child_process.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait.h"
#include "testkit/file_bytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace std::chrono_literals;

std::string launcher;

TEST(InstalledProgram, StartsInTheUsersStartDirectoryShowsItsWindowAndClosesCleanly)
{
    VirtualDisplay display;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString startDir = home.filePath(QStringLiteral(".local/share/velmora"));
    const std::string log = QFile::encodeName(home.filePath(QStringLiteral("velmora.log"))).toStdString();
    ChildProcess program({.arguments = {launcher},
                          .workingDirectory = QFile::encodeName(home.path()).toStdString(),
                          .environment = {"DISPLAY=" + display.name(), "QT_QPA_PLATFORM=xcb",
                                          "DBUS_SESSION_BUS_ADDRESS=disabled:",
                                          "HOME=" + QFile::encodeName(home.path()).toStdString(),
                                          "XDG_DATA_HOME=relative/is/ignored"},
                          .outputFile = log});

    // The launcher hands its process over to the program.
    const auto window = display.waitForWindow(program.pid(), "  Velmora v2.1");
    ASSERT_TRUE(window) << "no window";
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(startDir + QStringLiteral("/flag.zt")); }, 30s));
    EXPECT_TRUE(QFile::exists(startDir + QStringLiteral("/2.htm"))) << "the help document is copied in";
    // A first start has no settings yet, and says so in a box.
    const auto box = display.waitForWindow(program.pid(), "velmora");
    ASSERT_TRUE(box) << "no box about the missing settings";
    display.pressKey(*box, "Return");
    ASSERT_TRUE(waitUntil([&] { return !display.isShown(*box); }, 10s));

    display.requestClose(*window);
    EXPECT_EQ(program.waitForExit(30s), 0);
    EXPECT_FALSE(QFile::exists(startDir + QStringLiteral("/flag.zt")));
    EXPECT_TRUE(QFile::exists(startDir + QStringLiteral("/ZT.cfg"))) << "the settings are saved";
    if (testing::Test::HasFailure()) {
        if (const auto output = readFile(QString::fromStdString(log)))
            std::cerr << "--- the program's output ---\n" << output->toStdString();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: installed_program_test LAUNCHER\n";
        return 2;
    }
    launcher = argv[1];
    return RUN_ALL_TESTS();
}
