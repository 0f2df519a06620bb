#pragma once

class QCoreApplication;

// What the program is asked to do as it starts, besides showing its window.
struct CommandLine {
    // Start the run once the set-up is loaded, as a click on "Старт" does.
    bool run = false;
};

// Reads the arguments Qt has left over. --help prints the options and ends
// the program; an unknown option is named on the error stream and ends it.
CommandLine readCommandLine(const QCoreApplication &app);
