#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// The media device as the window's thread drives it: every call returns at
// once and its work is done elsewhere, in the order asked, so that a slow or
// hung sound server never holds up the caller. What an open comes to is
// reported by signal, queued; an open() or close() supersedes all that an
// earlier file still had to report.
class MediaControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts opening the file. A file that cannot be opened, or is not ready
    // within 5 s, is reported once by openFailed with the media system's
    // text, and the control is closed again.
    virtual void open(const QString &fileName) = 0;
    // True from open() until close() or the open's failure is reported.
    virtual bool isOpen() const = 0;
    // Readies a file that is to be opened and played soon (see
    // MediaDevice::prepare); nothing is reported.
    virtual void prepare(const QString &fileName) = 0;
    virtual void cancelPrepared() = 0;
    // Plays the open file from its start; asked while the file is still
    // opening, the play starts as soon as it is ready.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    // As MediaDevice's, from the device's latest report: they never wait,
    // and may lag the sound by a moment. Until the open file is ready, the
    // position is 0 and the length unknownLength.
    static constexpr qint64 unknownLength = -1;
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;

signals:
    void openFailed(const QString &fileName, const QString &error);
};
