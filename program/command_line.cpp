// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/command_line.h"

#include "resources/texts.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Turns the program's arguments into a CommandLine or the first UsageError met, and composes the
// help and refusal texts. readCommandLine makes strings of argv, and read walks them once,
// stepping over Qt's options, then checks which options may stand together. Reading asks for no
// translated text, so it can run before translations are installed; helpText and refusalLine do
// ask. The parser and the help share the option names below, which keeps their spelling the same.
const QString helpOption = QStringLiteral("--help");
const QString versionOption = QStringLiteral("--version");
const QString runOption = QStringLiteral("--run");
const QString listOutputsOption = QStringLiteral("--list-outputs");
const QString outputOption = QStringLiteral("--output");

// Qt's own options on Linux (qt6options(7), and those of its X platform),
// which the application object takes out of the arguments as it is made,
// in the form with one dash or two; those that take a value have it in the
// next argument or after '='. A session manager restarts the program with
// -session.
struct QtOption {
    const char *name;
    bool takesValue;
};
// Names stand here with one dash, the form qtArguments brings an argument to. An option left out
// would be refused by read as unknown; a wrong takesValue would make read skip an argument of the
// program's own or treat Qt's value as a stray one.
constexpr QtOption qtOptions[] = {
    {"-platform", true}, {"-platformpluginpath", true}, {"-platformtheme", true}, {"-plugin", true},
    {"-qwindowgeometry", true}, {"-geometry", true}, {"-qwindowtitle", true}, {"-title", true},
    {"-qwindowicon", true}, {"-icon", true}, {"-session", true}, {"-display", true}, {"-name", true},
    {"-visual", true}, {"-style", true}, {"-stylesheet", true}, {"-reverse", false}, {"-testability", false},
    {"-nograb", false}, {"-dograb", false}, {"-widgetcount", false}, {"-qmljsdebugger", false},
};

// How many arguments from this one on are Qt's: none, or the option and
// perhaps its value.
qsizetype qtArguments(const QString &argument)
{
    // Both spellings end up alike: --style=fusion loses one dash and then everything from '=',
    // leaving -style.
    const QString name = (argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument).section(u'=', 0, 0);
    const auto option = std::find_if(std::begin(qtOptions), std::end(qtOptions),
                                     [&](const QtOption &qt) { return name == QLatin1String(qt.name); });
    if (option == std::end(qtOptions))
        return 0;
    // "-style fusion" counts as 2, "-style=fusion" as 1, and a plain flag such as -reverse as 1.
    return option->takesValue && !argument.contains(u'=') ? 2 : 1;
}

std::variant<CommandLine, UsageError> read(const QStringList &arguments)
{
    CommandLine commandLine;
    QStringList given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // Errors return as they are met, so "--help --bad" prints the help while "--bad --help" is
        // refused.
        if (argument == helpOption || argument == versionOption)
            return CommandLine{.task = argument == helpOption ? CommandLine::Task::printHelp
                                                               : CommandLine::Task::printVersion};
        if (const qsizetype qt = qtArguments(argument)) {
            // The loop's own step adds the last one: for a count of 2, i moves by 1 here and by 1
            // there. If Qt's value is missing at the end, i passes the size and the loop simply
            // stops.
            i += qt - 1;
            continue;
        }
        // Only --output may carry a value after '='. The other options are compared whole, so
        // --run=yes ends as an unknown option.
        const QString option = argument.section(u'=', 0, 0);
        if (option == outputOption) {
            if (argument == outputOption && i + 1 == arguments.size())
                return UsageError{.kind = UsageError::Kind::missingValue, .argument = outputOption};
            // Only the first '=' separates, so --output=a=b names "a=b". --output= gives an empty
            // name, which is still a set value, unlike leaving the option out.
            commandLine.output = argument == outputOption ? arguments[++i] : argument.section(u'=', 1);
        } else if (argument == runOption) {
            commandLine.run = true;
        } else if (argument == listOutputsOption) {
            commandLine.task = CommandLine::Task::listOutputs;
        } else if (argument.startsWith(u'-')) {
            return UsageError{.kind = UsageError::Kind::unknownOption, .argument = argument};
        } else {
            return UsageError{.kind = UsageError::Kind::strayArgument, .argument = argument};
        }
        // The name is compared without its value, so "--output=a --output b" counts as a repeat.
        if (given.contains(option))
            return UsageError{.kind = UsageError::Kind::repeatedOption, .argument = option};
        given.append(option);
    }
    // Checked after the walk, so the order of the options does not matter. With both others given,
    // --run is the one reported, being tried first.
    if (commandLine.task == CommandLine::Task::listOutputs) {
        for (const QString &other : {runOption, outputOption})
            if (given.contains(other))
                return UsageError{.kind = UsageError::Kind::conflictingOptions,
                                  .argument = listOutputsOption,
                                  .other = other};
    }
    return commandLine;
}

QString describe(const UsageError &error)
{
    // There is no default label, so a compiler can warn when a new Kind has no text here.
    switch (error.kind) {
    case UsageError::Kind::unknownOption:
        return texts::unknownOption(error.argument);
    case UsageError::Kind::missingValue:
        return texts::outputNameMissing(error.argument);
    case UsageError::Kind::repeatedOption:
        return texts::repeatedOption(error.argument);
    case UsageError::Kind::strayArgument:
        return texts::strayArgument(error.argument);
    case UsageError::Kind::conflictingOptions:
        return texts::conflictingOptions(error.argument, error.other);
    case UsageError::Kind::unknownOutput:
        return texts::unknownOutput(error.argument);
    }
    Q_UNREACHABLE();
}

} // namespace

std::variant<CommandLine, UsageError> readCommandLine(int argc, const char *const argv[])
{
    QStringList arguments;
    // argv[0] is the program's own name and is skipped; with nothing after it the list is empty
    // and read returns the defaults, a window and no run.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return read(arguments);
}

QString helpText()
{
    const std::pair<QString, QString> options[] = {
        {runOption, texts::runOptionHelp()},
        {outputOption + u' ' + texts::outputNameWord(), texts::outputOptionHelp()},
        {listOutputsOption, texts::listOutputsOptionHelp()},
        {helpOption, texts::helpOptionHelp()},
        {versionOption, texts::versionOptionHelp()},
    };
    // Each description starts in one column, three spaces past the longest
    // option in the user's language, its further lines under it.
    const QString margin = QStringLiteral("  ");
    qsizetype longest = 0;
    for (const auto &[option, description] : options)
        longest = std::max(longest, option.size());
    // If --list-outputs is the longest, the column starts after 2 + 14 + 3 = 19 characters, and
    // --run is padded with 12 spaces to reach it.
    const QString indent(margin.size() + longest + 3, u' ');
    QString text = texts::commandUsage(texts::outputNameWord()) + u'\n' + texts::commandSummary() + u'\n' + u'\n';
    // replace changes the string it is called on, so it works on a copy of the const description.
    for (const auto &[option, description] : options)
        text += (margin + option).leftJustified(indent.size()) + QString(description).replace(u'\n', u'\n' + indent)
            + u'\n';
    return text;
}

QString refusalLine(const UsageError &error)
{
    return QStringLiteral("velmora: ") + texts::refusal(describe(error)) + u'\n';
}
