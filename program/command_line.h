// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class QCoreApplication;

// What the program is asked to do as it starts, besides showing its window.
struct CommandLine {
    // Start the run once the set-up is loaded, as a click on "Старт" does.
    bool run = false;
    // Print the sound server's outputs and end, with no window.
    bool listOutputs = false;
    // The output the bells go to for this start only; nothing is saved.
    std::optional<QString> output;
};

// Reads the arguments Qt has left over. --help prints the options and ends
// the program; an unknown option is named on the error stream and ends it.
CommandLine readCommandLine(const QCoreApplication &app);

// Asked before any window may open: --list-outputs needs no display.
bool asksForOutputList(int argc, char *argv[]);
