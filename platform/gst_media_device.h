#pragma once

#include "platform/media_device.h"

#include <QElapsedTimer>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

// Plays one local file at a time through a GStreamer playbin, audio only, on
// the default audio sink; with no sound server to reach, that sink falls back
// to a silent one that keeps time, so a file still plays to its end.
// open() waits 5 s at most and stop() 2 s. Position and length calls read the
// bus and ask the pipeline, so no main loop is needed; calls that follow
// within a few milliseconds share one look. A file name that is not found as
// UTF-8 is looked for in Windows-1251 bytes. A file readied by prepare()
// waits in a pipeline of its own, its stream made and set going silently, so
// that its play needs only to be started: on PipeWire, making a stream took
// longer than the end of a pause should wait.
//
// GStreamer is initialised by the first open() of the process, on whichever
// thread comes first, never before: a window can be shown without it. When it
// cannot be initialised, every open() throws PlatformError with the reason.
class GstMediaDevice : public MediaDevice {
public:
    GstMediaDevice() = default;
    ~GstMediaDevice() override;
    GstMediaDevice(const GstMediaDevice &) = delete;
    GstMediaDevice &operator=(const GstMediaDevice &) = delete;

    // The name is always a local file path, relative to the working directory
    // unless absolute: "http://x/y.wav" names a file in the folder "http:/x".
    void open(const QString &fileName) override;
    bool isOpen() const override { return m_pipeline != nullptr; }
    void prepare(const QString &fileName) override;
    void cancelPrepared() override;
    void play() override;
    void stop() override;
    void close() override;
    qint64 position() override;
    qint64 length() override;

private:
    struct Pipeline {
        GstElement *element = nullptr;
        GstBus *bus = nullptr;
    };
    void closePipeline();
    bool adoptPrepared(const QString &fileName);
    void primeStream();
    void openPipeline(const QString &fileName);
    void waitForPreroll();
    void abandonPipeline();
    void release();
    void update();
    void readBus();
    void handle(GstMessage *message);
    void markEnded();
    qint64 queryDuration();

    GstElement *m_pipeline = nullptr;
    GstBus *m_bus = nullptr;
    bool m_ended = false;
    bool m_atStart = false;
    qint64 m_lastPosition = 0;
    qint64 m_length = 0;
    QElapsedTimer m_lookedAt; // when position and length were last asked of the pipeline
    Pipeline m_prepared;
    QString m_preparedName;
};
