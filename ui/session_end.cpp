// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session_end.h"

#include "ui/main_window.h"

#include <QGuiApplication>

#include <cstdlib>

namespace {

// The window whose close steps are still owed if the process ends now. Qt
// ends the program with exit(1) when the X server goes away first (a log-out
// that no session manager announces), past the event loop and aboutToQuit.
MainWindow *owedWindow = nullptr;

void endSessionOfOwedWindow()
{
    if (owedWindow)
        owedWindow->endSession();
}

} // namespace

SessionEnd::SessionEnd(QGuiApplication &application, MainWindow &window) : m_requests(application)
{
    QObject::connect(&m_requests, &EndRequests::requested, &application, [] { QCoreApplication::exit(0); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window, &MainWindow::saveSession);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &window, &MainWindow::endSession);
    Q_ASSERT(!owedWindow);
    owedWindow = &window;
    static const bool registered = std::atexit(endSessionOfOwedWindow) == 0;
    Q_UNUSED(registered);
}

SessionEnd::~SessionEnd()
{
    owedWindow = nullptr;
}
