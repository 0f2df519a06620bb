// SPDX-License-Identifier: GPL-3.0-or-later
// Fills a start directory with the ready demo set-up.
#include "platform/platform_error.h"
#include "demo/demo_setup.h"

#include <QCoreApplication>

#include <cstdio>

// Runs makeDemo on the two paths given, read in the locale's encoding, and tells the outcome by
// exit status: 0 when done, 2 for a wrong argument count, 1 for a PlatformError.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s START_DIRECTORY HELP_DOCUMENT\n", argv[0]);
        return 2;
    }
    try {
        makeDemo(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const PlatformError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
