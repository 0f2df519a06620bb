#include "platform/sound_services.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Notices the window's first paint. The window's contents reach the screen
// at the end of the pass that paints it, so the warm-up is queued behind it.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget &window, MediaWarmUp &media, PulseOutputVolume &volume)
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
                m_media.start();
                m_volume.connectAhead();
                deleteLater();
            });
        }
        return false;
    }

private:
    MediaWarmUp &m_media;
    PulseOutputVolume &m_volume;
};

} // namespace

void SoundServices::warmUpAfterFirstPaint(QWidget &window)
{
    new FirstPaint(window, warmUp, volume);
}
