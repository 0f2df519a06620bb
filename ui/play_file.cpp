// Playing one file through the media device and watching its progress.
#include "ui/main_window.h"

#include "app/file_existence.h"
#include "platform/messages.h"
#include "resources/texts.h"
#include "ui/file_browser.h"
#include "ui/gauge.h"

#include <QLineEdit>


namespace {

constexpr int pollIntervalMs = 100;
constexpr int secondMs = 1000;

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
    Run.PlayTicks = 0;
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
    ++Run.PlayTicks;
    if (MediaPlayer1.FileName.isEmpty())
        return;
    MediaDevice &device = MediaPlayer1.device;
    const qint64 length = device.length();
    const RunClock::Poll poll = Run.poll(device.position(), length);
    if (poll.gauge)
        Gauge1->setProgress(*poll.gauge);

    if (poll.stalled) {
        Timer3.setInterval(0);
        if (Run.Running == 0)
            m_services.messages.showMessage(texts::fileDamaged.arg(MediaPlayer1.FileName));
        endWatch(false);
    }
    if (poll.ended) {
        Timer3.setInterval(0);
        device.stop();
        MediaPlayer1.FileName.clear();
        device.close();
        endWatch(true);
    }
}

void TForm1::endWatch(bool giveBackPauseVolume)
{
    Gauge1->setProgress(0);
    if (Run.Running != 1)
        return;
    if (giveBackPauseVolume)
        PauseVolume();
    RotateSlots();
    Timer1.setInterval(secondMs);
    prepareIfNextTickPlays();
}

void TForm1::StopPlayback()
{
    MediaDevice &device = MediaPlayer1.device;
    if (!device.isOpen())
        return;
    device.stop();
    device.close();
}
