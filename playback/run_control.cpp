// Run control: "Старт" and "Стоп", the start-delay countdown and the pause
// countdown that plays slot 1 when it ends. Both countdowns count one shared
// TickCount in one-second ticks.
#include "ui/main_window.h"

#include "app/file_existence.h"
#include "platform/messages.h"
#include "platform/sleep_inhibitor.h"
#include "playback/rounding.h"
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
    Running = 1;
    // A run waits its pauses unattended: a machine that suspended on idle
    // would ring nothing.
    m_services.sleep.hold();
    StaticText1->hide();
    SEzad->hide();
    Label3->show();
    TickCount = 0;
    Timer2.setInterval(secondMs);
}

void TForm1::Timer2Timer()
{
    ++TickCount;
    // 64-bit: a pasted start delay may hold any 32-bit number.
    const qint64 hours = SEzad->value();
    if (TickCount < hours * 3600) {
        const qint64 remaining = hours * 3600 - TickCount;
        const qint64 h = remaining / 3600;
        const qint64 m = remaining / 60 - h * 60;
        const qint64 s = remaining - h * 3600 - m * 60;
        if (!CheckBox2->isChecked()) {
            Label3->setText(texts::delayLeft.arg(h).arg(m).arg(s));
            Gauge2->setProgress(int(roundHalfEven(TickCount, hours * 36)));
        }
        return;
    }
    TickCount = 0;
    Timer1.setInterval(secondMs);
    Gauge2->setProgress(0);
    Timer2.setInterval(0);
}

void TForm1::Timer1Timer()
{
    ++TickCount;
    const qint64 pause = ET[0]->value();
    const qint64 remaining = pause * 60 - TickCount;
    const qint64 m = remaining / 60;
    const qint64 s = remaining - m * 60;
    setLabelText(Label1, QStringLiteral("%1:%2").arg(m).arg(s));
    // A pause field holding no number cannot end the pause: the countdown
    // runs on into negative figures until the field holds a number again.
    if (!ET[0]->holdsInteger())
        return;
    if (remaining <= 0) {
        setLabelText(Label1, texts::play);
        Timer1.setInterval(0);
        ApplyLevel(SEv[0]->value());
        CurrentFile = EF[0]->text();
        PlayFile();
        TickCount = 0;
    }
    if (pause > 0)
        Gauge2->setProgress(int(roundHalfEven(qint64(TickCount) * 10, pause * 6)));
}

void TForm1::Button2Click()
{
    Gauge1->setProgress(0);
    Gauge2->setProgress(0);
    Running = 0;
    m_services.sleep.release();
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
