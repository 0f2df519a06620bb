#include "program/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

CommandLine readCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption run(QStringLiteral("run"),
                                 QStringLiteral("Starts the run once the set-up is loaded, as \"Старт\" does."));
    parser.addOption(run);
    parser.process(app);
    return {.run = parser.isSet(run)};
}
