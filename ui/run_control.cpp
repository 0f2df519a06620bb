// Run control: "Старт" and "Стоп", the start-delay countdown and the pause
// countdown that plays slot 1 when it ends; the arithmetic is the run
// clock's.
#include "ui/main_window.h"

#include "app/file_existence.h"
#include "platform/messages.h"
#include "platform/sleep_inhibitor.h"
#include "resources/texts.h"
#include "ui/gauge.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int secondMs = 1000;

} // namespace

void TForm1::Button3Click()
{
    for (QLineEdit *field : EF) {
        const QString name = field->text();
        if (name == texts::placeholder) {
            m_services.messages.showMessage(texts::replacePlaceholders);
            return;
        }
        if (!fileExists(name)) {
            m_services.messages.showMessage(texts::slotFileNotFound.arg(name));
            return;
        }
    }
    SaveAndMute();
    Run.Running = 1;
    // A run waits its pauses unattended: a machine that suspended on idle
    // would ring nothing.
    m_services.sleep.hold();
    StaticText1->hide();
    SEzad->hide();
    Label3->show();
    Run.restartCount();
    Timer2.setInterval(secondMs);
}

void TForm1::Timer2Timer()
{
    const RunClock::DelayTick tick = Run.delayTick(SEzad->value());
    if (!tick.over) {
        if (!CheckBox2->isChecked()) {
            Label3->setText(texts::delayLeft.arg(tick.left.hours).arg(tick.left.minutes).arg(tick.left.seconds));
            Gauge2->setProgress(tick.gauge);
        }
        return;
    }
    Timer1.setInterval(secondMs);
    Gauge2->setProgress(0);
    Timer2.setInterval(0);
    prepareIfNextTickPlays();
}

void TForm1::Timer1Timer()
{
    const qint64 pause = ET[0]->value();
    const bool holdsNumber = ET[0]->holdsInteger();
    const RunClock::PauseTick tick = Run.pauseTick(pause, holdsNumber);
    setLabelText(Label1, QStringLiteral("%1:%2").arg(tick.left.minutes).arg(tick.left.seconds));
    if (!holdsNumber)
        return;
    if (tick.playNow) {
        setLabelText(Label1, texts::play);
        Timer1.setInterval(0);
        ApplyLevel(SEv[0]->value());
        CurrentFile = EF[0]->text();
        PlayFile();
        // Only a play that got this far starts the next count: a device
        // error leaves the count where it stood.
        Run.restartCount();
    } else {
        prepareIfNextTickPlays();
    }
    if (const std::optional<int> gauge = Run.pauseGauge(pause))
        Gauge2->setProgress(*gauge);
}

// Slot 1's file is readied a second before its pause ends, so that it
// sounds the moment the pause is over: on PipeWire, opening a file took
// longer than the listener should wait.
void TForm1::prepareIfNextTickPlays()
{
    if (Run.nextTickPlays(ET[0]->value(), ET[0]->holdsInteger()) && fileExists(EF[0]->text()))
        MediaPlayer1.device.prepare(EF[0]->text());
}

void TForm1::Button2Click()
{
    Gauge1->setProgress(0);
    Gauge2->setProgress(0);
    Run.Running = 0;
    m_services.sleep.release();
    MediaPlayer1.device.cancelPrepared();
    if (Timer3.isRunning()) {
        Timer3.setInterval(0);
        StopPlayback();
    }
    Timer1.setInterval(0);
    Timer2.setInterval(0);
    StaticText1->show();
    SEzad->show();
    Label3->hide();
    setLabelText(Label1, texts::timer);
}
