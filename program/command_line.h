// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <variant>

// What the program is asked to do as it starts.
struct CommandLine {
    enum class Task {
        showWindow,
        // Print the sound server's outputs and end, with no window.
        listOutputs,
        printHelp,
        printVersion,
    };
    Task task = Task::showWindow;
    // Start the run once the set-up is loaded, as a click on "Старт" does.
    bool run = false;
    // The output the bells go to for this start only; nothing is saved.
    std::optional<QString> output = {};
};

// What was wrong with the arguments: the argument at fault, and for two
// options that do not go together the one it met.
struct UsageError {
    enum class Kind {
        unknownOption,
        missingValue,
        repeatedOption,
        strayArgument,
        conflictingOptions,
        // Found once the arguments are read: an output the sound server
        // does not list.
        unknownOutput,
    };
    Kind kind;
    QString argument = {};
    QString other = {};
};

// Read from argv before any application object is made, so that the help,
// the version, the outputs and a refusal need no display. --help and
// --version answer as they are met, whatever follows them. Qt's own options
// are let through for the application object to take.
std::variant<CommandLine, UsageError> readCommandLine(int argc, const char *const argv[]);

// The texts below are in the user's language: asked for once the
// translations are installed.

// The help --help prints: the usage, what the program does, its options.
QString helpText();

// The one line a usage error prints on standard error, pointing at --help.
QString refusalLine(const UsageError &error);
