// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

const QString listOutputsName = QStringLiteral("list-outputs");

} // namespace

CommandLine readCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption run(QStringLiteral("run"),
                                 QStringLiteral("Starts the run once the set-up is loaded, as \"Старт\" does."));
    const QCommandLineOption listOutputs(listOutputsName,
                                         QStringLiteral("Prints the sound server's outputs, one a line: its name, "
                                                        "a tab, its description."));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Plays the bells on the output of that name, for this start "
                                                   "only (--list-outputs shows the names)."),
                                    QStringLiteral("NAME"));
    parser.addOptions({run, listOutputs, output});
    parser.process(app);
    return {.run = parser.isSet(run),
            .listOutputs = parser.isSet(listOutputs),
            .output = parser.isSet(output) ? std::optional(parser.value(output)) : std::nullopt};
}

bool asksForOutputList(int argc, char *argv[])
{
    const QByteArray option = "--" + listOutputsName.toLatin1();
    for (int i = 1; i < argc; ++i)
        if (option == argv[i])
            return true;
    return false;
}
