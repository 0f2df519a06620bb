#include "platform/sound_services.h"

#include "platform/media_warm_up.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Notices the window's first paint. The window's contents reach the screen
// at the end of the pass that paints it, so the warm-up is queued behind it.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget &window, ThreadedMediaControl &media, ThreadedVolumeControl &volume,
               std::shared_ptr<PulseOutputVolume> output)
        : QObject(&window), m_media(media), m_volume(volume), m_output(std::move(output))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                // Each in its turn on the worker, behind whatever the
                // window asked before it was painted.
                m_media.runInTurn(warmUpMedia);
                m_volume.runInTurn([output = m_output] { output->connectAhead(); });
                deleteLater();
            });
        }
        return false;
    }

private:
    ThreadedMediaControl &m_media;
    ThreadedVolumeControl &m_volume;
    std::shared_ptr<PulseOutputVolume> m_output;
};

} // namespace

SoundServices::~SoundServices()
{
    finish();
}

void SoundServices::warmUpAfterFirstPaint(QWidget &window)
{
    new FirstPaint(window, m_mediaControl, m_volumeControl, m_volume);
}

bool SoundServices::finish()
{
    // One deadline for both: the volume's worker, whose calls are bounded,
    // first, and the media's meanwhile working through its own queue.
    const auto deadline = WorkerThread::Clock::now() + finishBound;
    const bool volumeDone = m_volumeControl.finish(deadline);
    const bool mediaDone = m_mediaControl.finish(deadline);
    return volumeDone && mediaDone;
}
