// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media_player.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PlaybinPipeline;
typedef struct _GstMessage GstMessage;

// The synchronous half of GstMediaPlayer, called only on its worker thread:
// one local file at a time through a GStreamer playbin, audio only, on the
// output its destination names, its stream at the destination's level. On
// the default output, with no sound server to reach, the sink falls back to
// a silent one that keeps time, so a file still plays to its end. open()
// waits 5 s at most, stop() 2 s, and letting go of a pipeline 2 s. A file
// name that is not found as UTF-8 is looked for in Windows-1251 bytes.
//
// What becomes of a play is read off the pipeline's bus: news() is called,
// on whichever thread posts to the bus, when there is something to read,
// and readBus() then gives what happened since it was last called.
//
// GStreamer is initialised by the first open() of the process, on whichever
// thread comes first, never before: a window can be shown without it. When it
// cannot be initialised, every open() throws PlatformError with the reason.
class GstMediaDevice {
public:
    explicit GstMediaDevice(std::function<void()> news = [] {});
    ~GstMediaDevice();
    GstMediaDevice(const GstMediaDevice &) = delete;
    GstMediaDevice &operator=(const GstMediaDevice &) = delete;

    // The name is always a local file path, relative to the working directory
    // unless absolute: "http://x/y.wav" names a file in the folder "http:/x".
    // Throws PlatformError with the media system's text.
    void open(const QString &fileName, const PlayDestination &destination = {});
    bool isOpen() const { return m_pipeline != nullptr; }
    // Calls without a file do nothing; a refused play, stop or close is not
    // reported. A file played before is opened afresh for its next play.
    void play();
    void stop(); // returns once stopped
    void close();

    struct Event {
        enum Kind { Started, Ended, Failed } kind;
        QString error; // Failed's text
    };
    std::vector<Event> readBus();

    // Both 0 with nothing open; the length is unknownLength while the stream
    // has not told it.
    static constexpr qint64 unknownLength = -1;
    qint64 position() const;
    qint64 length() const;

private:
    void handle(GstMessage *message, std::vector<Event> &events);
    void awaitSound();

    std::function<void()> m_news;
    std::unique_ptr<PlaybinPipeline> m_pipeline;
    PlayDestination m_destination;
    QString m_fileName;
    bool m_atStart = false;
    // What happened outside the bus, told with the bus's next reading.
    std::vector<Event> m_pending;
    // Each play's number, which the sound's first moment is posted with: a
    // moment from an earlier play is not this one's start.
    int m_play = 0;
    bool m_awaitingSound = false;
};
