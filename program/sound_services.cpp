#include "program/sound_services.h"

#include "platform/media_warm_up.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Notices the window's first paint. The window's contents reach the screen
// at the end of the pass that paints it, so the warm-up is queued behind it.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget &window, GstMediaPlayer &media, PulseOutputVolume &volume)
        : QObject(&window), m_media(media), m_volume(volume)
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
                m_volume.connectAhead();
                deleteLater();
            });
        }
        return false;
    }

private:
    GstMediaPlayer &m_media;
    PulseOutputVolume &m_volume;
};

} // namespace

SoundServices::~SoundServices()
{
    finish();
}

void SoundServices::warmUpAfterFirstPaint(QWidget &window)
{
    new FirstPaint(window, media, volume);
}

bool SoundServices::finish()
{
    // One deadline for both: the volume's worker, whose calls are bounded,
    // first, and the media's meanwhile working through its own queue.
    const auto deadline = WorkerThread::Clock::now() + finishBound;
    const bool volumeDone = volume.finish(deadline);
    const bool mediaDone = media.finish(deadline);
    return volumeDone && mediaDone;
}
