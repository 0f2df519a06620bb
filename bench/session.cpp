// SPDX-License-Identifier: GPL-3.0-or-later
// Velmora's window on the real services, wired as the program wires them,
// that once activated either starts a run or plays one file, as a user's
// click would. A box it would show ends it with an error instead, so that
// a measurement never sits on a box unnoticed.
//
//   bench_session --start        run from the settings in the working directory
//   bench_session --play FILE    play FILE the way a double-click on a slot does
#include "platform/display_connection.h"
#include "testkit/real_services_window.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "bench_session: %s\n", qUtf8Printable(why));
    std::_Exit(2);
}

} // namespace

int main(int argc, char *argv[])
{
    repaintWithoutRoundTrips();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool start = args.size() == 2 && args[1] == QLatin1String("--start");
    const bool play = args.size() == 3 && args[1] == QLatin1String("--play");
    if (!start && !play)
        fail(QStringLiteral("usage: bench_session --start | --play FILE"));

    RealServicesWindow real;
    RecordingMessages &messages = real.messages;
    messages.whileShown = [](const QString &text) { fail(QStringLiteral("the window showed a box: ") + text); };
    QObject::connect(&real.window, &MainWindow::activated, &real.window, [&] {
        if (start) {
            real.ui().startButton->click();
            if (!real.run.isRunning())
                fail(QStringLiteral("the run did not start"));
        } else {
            real.run.play(args[2]);
            if (!real.run.playbackPoll().isRunning())
                fail(QStringLiteral("the file is not playing"));
        }
    });
    real.program.show();
    return app.exec();
}
