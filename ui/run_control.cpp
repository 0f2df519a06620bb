// SPDX-License-Identifier: GPL-3.0-or-later
// Run control: "Старт", "Стоп" and "Следующий" drive the run, and the window
// shows what the run reports.
#include "ui/main_window.h"

#include "platform/messages.h"
#include "playback/run.h"
#include "ui/gauge.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QLabel>

// Passes the buttons on to the run and carries its reports back by signals. The handlers set no
// control themselves; the window follows the run's signals, so it shows nothing of a run until
// connectRun has been called. A refused start is the exception: it comes back as text, empty when
// there is nothing to show.
void MainWindow::startClicked()
{
    const QString refusal = m_run.start();
    if (!refusal.isEmpty())
        m_messages.showMessage(refusal);
}

void MainWindow::stopClicked()
{
    m_run.stop();
}

void MainWindow::nextClicked()
{
    m_run.next();
}

void MainWindow::connectRun()
{
    connect(&m_run, &Run::runningChanged, this, [this](bool running) {
        // The delay's label and field give way to the status label while running.
        startAfterLabel->setVisible(!running);
        startDelayField->setVisible(!running);
        runStatusLabel->setVisible(running);
    });
    connect(&m_run, &Run::delayTextChanged, runStatusLabel, &QLabel::setText);
    // QLabel::setText alone would not resize the label.
    connect(&m_run, &Run::pauseTextChanged, this, [this](const QString &text) { setLabelText(pauseCountdownLabel, text); });
    connect(&m_run, &Run::playProgressChanged, playGauge, &Gauge::setProgress);
    connect(&m_run, &Run::countdownProgressChanged, countdownGauge, &Gauge::setProgress);
    connect(&m_run, &Run::messageToShow, this, [this](const QString &text) { m_messages.showMessage(text); });
    connect(&m_run, &Run::errorToShow, this, [this](const QString &text) { m_messages.showError(text); });
}
