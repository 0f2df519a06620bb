// Run control: "Старт", "Стоп" and "Следующий" drive the run, the window
// shows what the run reports, and the run reads the slots from the fields.
#include "ui/main_window.h"

#include "platform/messages.h"
#include "ui/gauge.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

void MainWindow::startClicked()
{
    const QString refusal = m_run.start();
    if (!refusal.isEmpty())
        m_services.messages.showMessage(refusal);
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
        startAfterLabel->setVisible(!running);
        startDelayField->setVisible(!running);
        runStatusLabel->setVisible(running);
    });
    connect(&m_run, &Run::delayTextChanged, runStatusLabel, &QLabel::setText);
    connect(&m_run, &Run::pauseTextChanged, this, [this](const QString &text) { setLabelText(pauseCountdownLabel, text); });
    connect(&m_run, &Run::playProgressChanged, playGauge, &Gauge::setProgress);
    connect(&m_run, &Run::countdownProgressChanged, countdownGauge, &Gauge::setProgress);
    connect(&m_run, &Run::messageToShow, this, [this](const QString &text) { m_services.messages.showMessage(text); });
    connect(&m_run, &Run::errorToShow, this, [this](const QString &text) { m_services.messages.showError(text); });
    connect(&m_run, &Run::slotsToRotate, this, &MainWindow::rotateSlots);
}

QStringList MainWindow::slotFiles() const
{
    QStringList names;
    for (const QLineEdit *field : slotFileFields)
        names << field->text();
    return names;
}

QString MainWindow::firstFile() const
{
    return slotFileFields[0]->text();
}

RunInputs::Pause MainWindow::firstPause() const
{
    return {slotPauseFields[0]->value(), slotPauseFields[0]->holdsInteger()};
}

int MainWindow::firstLevel() const
{
    return slotLevelFields[0]->value();
}

qint64 MainWindow::startDelayHours() const
{
    return startDelayField->value();
}

bool MainWindow::muteInPauses() const
{
    return muteInPausesBox->isChecked();
}

bool MainWindow::delayDisplayHidden() const
{
    return hideDelayBox->isChecked();
}
