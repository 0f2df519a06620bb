#pragma once

#include "platform/media_device.h"

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

// Plays one local file at a time through a GStreamer playbin, audio only, on
// the default audio sink. Every call runs on the caller's thread and returns
// within a bounded time; the bus is read on demand, no main loop is needed.
class GstMediaDevice : public MediaDevice {
public:
    // Throws PlatformError when GStreamer cannot be initialised.
    GstMediaDevice();
    ~GstMediaDevice() override;
    GstMediaDevice(const GstMediaDevice &) = delete;
    GstMediaDevice &operator=(const GstMediaDevice &) = delete;

    // The name is always a local file path, relative to the working directory
    // unless absolute: "http://x/y.wav" names a file in the folder "http:/x".
    void open(const QString &fileName) override;
    bool isOpen() const override { return m_pipeline != nullptr; }
    void play() override;
    void stop() override;
    void close() override;
    qint64 position() override;
    qint64 length() override;

private:
    void openPipeline(const QString &fileName);
    void waitForPreroll();
    void abandonPipeline();
    void release();
    void readBus();
    void handle(GstMessage *message);
    void markEnded();
    qint64 queryDuration();

    GstElement *m_pipeline = nullptr;
    GstBus *m_bus = nullptr;
    bool m_ended = false;
    qint64 m_lastPosition = 0;
    qint64 m_length = 0;
};
