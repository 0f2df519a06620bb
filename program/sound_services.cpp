// SPDX-License-Identifier: GPL-3.0-or-later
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
    FirstPaint(QWidget &window, SoundServices &sound) : QObject(&window), m_sound(sound)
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
                m_sound.media.runInTurn(warmUpMedia);
                m_sound.volume.connectAhead();
                m_sound.outputs.follow();
                deleteLater();
            });
        }
        return false;
    }

private:
    SoundServices &m_sound;
};

} // namespace

SoundServices::~SoundServices()
{
    finish();
}

void SoundServices::warmUpAfterFirstPaint(QWidget &window)
{
    new FirstPaint(window, *this);
}

bool SoundServices::finish()
{
    // One deadline for all: the workers whose calls are bounded first, and
    // the media's meanwhile working through its own queue.
    const auto deadline = WorkerThread::Clock::now() + finishBound;
    const bool volumeDone = volume.finish(deadline);
    const bool outputsDone = outputs.finish(deadline);
    const bool mediaDone = media.finish(deadline);
    return volumeDone && outputsDone && mediaDone;
}
