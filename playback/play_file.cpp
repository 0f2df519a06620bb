// Playing one file through the media device and watching its progress.
#include "ui/main_window.h"

#include "app/file_existence.h"
#include "platform/messages.h"
#include "playback/rounding.h"
#include "resources/texts.h"
#include "ui/file_browser.h"
#include "ui/gauge.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// More than ten seconds of polls without progress: the file never got going.
constexpr int stalledAfterTicks = 100;
constexpr int pollIntervalMs = 100;

} // namespace

void TForm1::PlayFile()
{
    if (!fileExists(CurrentFile)) {
        m_services.messages.showMessage(texts::fileNotFound.arg(CurrentFile));
        return;
    }
    MediaDevice &device = MediaPlayer1.device;
    if (device.isOpen())
        device.close();
    MediaPlayer1.FileName = CurrentFile;
    try {
        device.open(MediaPlayer1.FileName);
    } catch (...) {
        // The file watched so far is closed already: its poll has nothing
        // left to ask.
        Timer3.setInterval(0);
        throw;
    }
    device.play();
    PlayTicks = 0;
    Timer3.setInterval(pollIntervalMs);
}

void TForm1::Button1Click()
{
    const QString name = FileBrowser1->fileName();
    if (name.isEmpty())
        return;
    CurrentFile = name;
    PlayFile();
}

void TForm1::EF1DblClick(QLineEdit *field)
{
    if (field->text().isEmpty())
        return;
    CurrentFile = field->text();
    PlayFile();
}

void TForm1::Timer3Timer()
{
    ++PlayTicks;
    if (MediaPlayer1.FileName.isEmpty())
        return;
    MediaDevice &device = MediaPlayer1.device;
    // Position and length are asked afresh at each use: the file plays on
    // between the questions.
    const qint64 length = device.length();
    if (length > 0)
        Gauge1->setProgress(int(std::clamp<qint64>(roundHalfEven(device.position() * 100, length), 0, 100)));

    if (device.position() == 0 && PlayTicks > stalledAfterTicks) {
        Timer3.setInterval(0);
        if (Running == 0)
            m_services.messages.showMessage(texts::fileDamaged.arg(MediaPlayer1.FileName));
        Gauge1->setProgress(0);
        if (Running == 1) {
            RotateSlots();
            Timer1.setInterval(1000);
            Gauge1->setProgress(0);
        }
    }

    if (device.position() == device.length()) {
        Timer3.setInterval(0);
        device.stop();
        MediaPlayer1.FileName.clear();
        device.close();
        Gauge1->setProgress(0);
        if (Running == 1) {
            PauseVolume();
            RotateSlots();
            Timer1.setInterval(1000);
        }
    }
}

void TForm1::StopPlayback()
{
    MediaDevice &device = MediaPlayer1.device;
    if (!device.isOpen())
        return;
    device.stop();
    device.close();
}
