#pragma once

#include <QString>
#include <QtGlobal>

// The media device a file is played through: open by name (the media system
// picks the decoder from the file), play asynchronously from the start, stop,
// close, and ask position and length in milliseconds.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;

    // Returns once the file is ready to play; throws PlatformError with the
    // media system's own text when it cannot be opened, within bounded time.
    virtual void open(const QString &fileName) = 0;
    virtual bool isOpen() const = 0;
    // Readies a file that is to be opened and played soon, so that the
    // open() of the same name returns at once and its play is heard without
    // delay. Nothing is reported: a file that cannot be readied is left for
    // open() to meet. Nothing is readied while a file is open. The next
    // prepare, open or close lets go of it, as does cancelPrepared().
    virtual void prepare(const QString &fileName) = 0;
    virtual void cancelPrepared() = 0;
    // A refused play, stop or close is not reported.
    virtual void play() = 0;
    virtual void stop() = 0; // returns once stopped
    virtual void close() = 0;
    // Both 0 with nothing open. Position equals length only once the stream
    // has ended, and then stays so; while the length is not known yet it is
    // unknownLength. A stream that fails while playing counts as ended.
    // Neither call blocks.
    static constexpr qint64 unknownLength = -1;
    virtual qint64 position() = 0;
    virtual qint64 length() = 0;
};
