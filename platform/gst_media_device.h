#pragma once

#include "platform/media_device.h"

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

// Plays one local file at a time through a GStreamer playbin, audio only, on
// the default audio sink; with no sound server to reach, that sink falls back
// to a silent one that keeps time, so a file still plays to its end.
// open() waits 5 s at most and stop() 2 s. The bus is read on each position
// or length call, so no main loop is needed. A file name that is not found
// as UTF-8 is looked for in Windows-1251 bytes.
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
    bool m_atStart = false;
    qint64 m_lastPosition = 0;
    qint64 m_length = 0;
};
