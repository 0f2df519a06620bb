// SPDX-License-Identifier: GPL-3.0-or-later
// Listening to a file: "Play", a double-click on the file list or on a
// slot's name; the run plays it and watches its progress.
#include "ui/main_window.h"

#include "playback/run.h"
#include "ui/file_browser.h"

#include <QLineEdit>

void MainWindow::playClicked()
{
    m_run.play(fileBrowser->fileName());
}

void MainWindow::slotFileDoubleClicked(QLineEdit *field)
{
    m_run.play(field->text());
}
