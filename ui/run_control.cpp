// Run control: "Старт", "Стоп" and "Следующий" drive the run, the window
// shows what the run reports, and the run reads the slots from the fields.
#include "ui/main_window.h"

#include "platform/messages.h"
#include "ui/gauge.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

void TForm1::Button3Click()
{
    const QString refusal = m_run.start();
    if (!refusal.isEmpty())
        m_services.messages.showMessage(refusal);
}

void TForm1::Button2Click()
{
    m_run.stop();
}

void TForm1::Button4Click()
{
    m_run.next();
}

void TForm1::connectRun()
{
    connect(&m_run, &Run::runningChanged, this, [this](bool running) {
        StaticText1->setVisible(!running);
        SEzad->setVisible(!running);
        Label3->setVisible(running);
    });
    connect(&m_run, &Run::delayTextChanged, Label3, &QLabel::setText);
    connect(&m_run, &Run::pauseTextChanged, this, [this](const QString &text) { setLabelText(Label1, text); });
    connect(&m_run, &Run::playProgressChanged, Gauge1, &Gauge::setProgress);
    connect(&m_run, &Run::countdownProgressChanged, Gauge2, &Gauge::setProgress);
    connect(&m_run, &Run::messageToShow, this, [this](const QString &text) { m_services.messages.showMessage(text); });
    connect(&m_run, &Run::errorToShow, this, [this](const QString &text) { m_services.messages.showError(text); });
    connect(&m_run, &Run::slotsToRotate, this, &TForm1::RotateSlots);
}

QStringList TForm1::slotFiles() const
{
    QStringList names;
    for (const QLineEdit *field : EF)
        names << field->text();
    return names;
}

QString TForm1::firstFile() const
{
    return EF[0]->text();
}

RunInputs::Pause TForm1::firstPause() const
{
    return {ET[0]->value(), ET[0]->holdsInteger()};
}

int TForm1::firstLevel() const
{
    return SEv[0]->value();
}

qint64 TForm1::startDelayHours() const
{
    return SEzad->value();
}

bool TForm1::muteInPauses() const
{
    return CheckBox1->isChecked();
}

bool TForm1::delayDisplayHidden() const
{
    return CheckBox2->isChecked();
}
