#pragma once

#include "platform/media_device.h"

#include <QElapsedTimer>

#include <memory>

class PlaybinPipeline;
typedef struct _GstMessage GstMessage;

// Plays one local file at a time through a GStreamer playbin, audio only, on
// the default audio sink; with no sound server to reach, that sink falls back
// to a silent one that keeps time, so a file still plays to its end.
// open() waits 5 s at most, stop() 2 s, and letting go of a pipeline, as
// close() does, 2 s. Position and length calls read the
// bus and ask the pipeline, so no main loop is needed; calls that follow
// within a few milliseconds share one look. A file name that is not found as
// UTF-8 is looked for in Windows-1251 bytes. A file readied by prepare()
// waits in a pipeline of its own, its stream made and set going silently, so
// that its play needs only to be started: on PipeWire, making a stream took
// longer than the end of a pause should wait. Only a file back at its start
// with its stream's clock stopped, and that did not run to its end while it
// was readied, counts as readied; any other is opened afresh.
//
// GStreamer is initialised by the first open() of the process, on whichever
// thread comes first, never before: a window can be shown without it. When it
// cannot be initialised, every open() throws PlatformError with the reason.
class GstMediaDevice : public MediaDevice {
public:
    GstMediaDevice();
    ~GstMediaDevice() override;
    GstMediaDevice(const GstMediaDevice &) = delete;
    GstMediaDevice &operator=(const GstMediaDevice &) = delete;

    // The name is always a local file path, relative to the working directory
    // unless absolute: "http://x/y.wav" names a file in the folder "http:/x".
    void open(const QString &fileName) override;
    bool isOpen() const override { return m_pipeline != nullptr; }
    // Whether the last open() took the file readied ahead for it, rather
    // than opening it afresh.
    bool lastOpenWasReadied() const { return m_openWasReadied; }
    void prepare(const QString &fileName) override;
    void cancelPrepared() override;
    void play() override;
    void stop() override;
    void close() override;
    qint64 position() override;
    qint64 length() override;

private:
    void closePipeline();
    bool adoptPrepared(const QString &fileName);
    void update();
    void readBus();
    void handle(GstMessage *message);
    void markEnded();
    qint64 queryDuration();

    std::unique_ptr<PlaybinPipeline> m_pipeline;
    bool m_openWasReadied = false;
    bool m_ended = false;
    bool m_atStart = false;
    qint64 m_lastPosition = 0;
    qint64 m_length = 0;
    QElapsedTimer m_lookedAt; // when position and length were last asked of the pipeline
    std::unique_ptr<PlaybinPipeline> m_prepared;
    QString m_preparedName;
};
