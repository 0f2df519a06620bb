// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application_title.h"
#include "app/instance_marker.h"
#include "platform/dbus_sleep_inhibitor.h"
#include "platform/display_connection.h"
#include "platform/gio_desktop_opener.h"
#include "platform/handler_edge.h"
#include "platform/journal_priorities.h"
#include "platform/message_boxes.h"
#include "platform/pulse_sound_outputs.h"
#include "playback/run_log.h"
#include "program/bus_control.h"
#include "program/command_line.h"
#include "program/program.h"
#include "program/translations.h"
#include "resources/texts.h"
#include "ui/session_end.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <variant>

namespace {

// Long enough for a server busy starting up with the session.
constexpr std::chrono::milliseconds listingLimit{2000};

int printSoundOutputs()
{
    const std::optional<SoundOutputList> outputs = listSoundOutputs(listingLimit);
    if (!outputs) {
        std::fprintf(stderr, "velmora: %s\n", texts::noSoundServer().toLocal8Bit().constData());
        return 1;
    }
    for (const SoundOutput &output : *outputs)
        std::printf("%s\t%s\n", output.name.toLocal8Bit().constData(), output.description.toLocal8Bit().constData());
    return 0;
}

// What is asked for on a terminal alone: no display, and no sound server
// but for the outputs.
int answerWithoutWindow(const std::variant<CommandLine, UsageError> &commandLine)
{
    if (const auto *error = std::get_if<UsageError>(&commandLine)) {
        std::fputs(refusalLine(*error).toLocal8Bit().constData(), stderr);
        return 2;
    }
    switch (std::get<CommandLine>(commandLine).task) {
    case CommandLine::Task::printHelp:
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Task::printVersion:
        std::puts("velmora " VELMORA_VERSION);
        return 0;
    case CommandLine::Task::listOutputs:
        return printSoundOutputs();
    case CommandLine::Task::showWindow:
        break;
    }
    Q_UNREACHABLE();
}

// An output the server does not list is refused as the arguments' mistake,
// before any display is asked for. With no server answering, none can be
// checked: the bells then play on the desktop's default until it is there.
bool serverListsNo(const QString &output)
{
    if (output.isEmpty())
        return false;
    const std::optional<SoundOutputList> outputs = listSoundOutputs(listingLimit);
    return outputs && !hasOutputNamed(*outputs, output);
}

} // namespace

int main(int argc, char *argv[])
{
    // One heap for every thread, before there is a second one (the output's
    // check below starts the sound server's). Each worker would otherwise get
    // a heap of its own, and what GStreamer frees on the media worker after
    // loading its plugins stays resident there, of no use to the window;
    // small blocks still come from each thread's own cache.
    mallopt(M_ARENA_MAX, 1);
    prefixPrioritiesOnJournal();
    // Read before any application object is made: one for the window
    // connects to the display, and the terminal's answers need none.
    std::variant<CommandLine, UsageError> read = readCommandLine(argc, argv);
    if (const auto *asked = std::get_if<CommandLine>(&read); asked && asked->output && serverListsNo(*asked->output))
        read = UsageError{.kind = UsageError::Kind::unknownOutput, .argument = *asked->output};
    const auto *wanted = std::get_if<CommandLine>(&read);
    if (!wanted || wanted->task != CommandLine::Task::showWindow) {
        QCoreApplication app(argc, argv);
        installTranslations(app);
        return answerWithoutWindow(read);
    }
    const CommandLine &commandLine = *wanted;
    repaintWithoutRoundTrips();
    QApplication app(argc, argv);
    // A Wayland compositor finds the window's menu entry, and with it the
    // window's name and icon, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    // Before the first text is asked for: a box may be the first thing shown.
    installTranslations(app);
    MessageBoxes messages(applicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));

    MarkerLock marker;
    if (!mayStartIn(QDir::currentPath(), marker, messages))
        return 0;
    // The record's first line, before the close steps are set to run as the
    // process exits: what Qt makes to write it (the category, the message
    // format, the time's formatting) then outlives them, and a close at exit
    // is still recorded in full.
    runLog::write(runLog::open(QDir::currentPath()));

    GioDesktopOpener desktop;
    DBusSleepInhibitor sleepInhibitor(texts::programRunning());
    Program program(messages, desktop, sleepInhibitor);
    if (commandLine.output)
        program.setup.useOutputThisStart(*commandLine.output);
    messages.setParentWindow(&program.window);
    SessionEnd sessionEnd(app, program.window);
    // Driven from outside once the set-up is loaded, never before.
    BusControl bus(program.run, program.setup);
    QObject::connect(&program.window, &MainWindow::activated, &bus, [&] {
        bus.publish(QDBusConnection::sessionBus());
        // As "Старт" does, with the same box when the checks refuse.
        if (commandLine.run) {
            runHandler(messages, [&] {
                if (const QString refusal = program.run.start(); !refusal.isEmpty())
                    messages.showMessage(refusal);
            });
        }
    });
    program.show();
    app.exec();
    // A sound server that stopped answering holds a worker inside one of its
    // calls; the close steps are done, and the session's end must not wait
    // on it, nor may GStreamer's and libpulse's own shutdown run under it.
    if (!program.sound.finish()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
