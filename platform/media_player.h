// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Where a play is heard: a sound server's output by its name (the desktop's
// default when empty), and the level of the play's own stream, 0 (silent)
// .. full (as loud as the output is set), on the output volume's scale.
struct PlayDestination {
    static constexpr quint32 fullLevel = 65535;
    QString output;
    quint32 streamLevel = fullLevel;
    friend bool operator==(const PlayDestination &, const PlayDestination &) = default;
};

// The media player as the window's thread drives it: every call returns at
// once and its work is done elsewhere, in the order asked, so that a slow or
// hung sound server never holds up the caller. What becomes of a play is
// reported by queued signal, naming the file; an open() or close()
// supersedes all that an earlier open still had to report.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts opening the file, to be heard where destination says. A file
    // that cannot be opened, or is not ready within 5 s, is reported by
    // failed, and the player is closed again; so is an output that is not
    // there.
    virtual void open(const QString &fileName, const PlayDestination &destination = {}) = 0;
    // True from open() until close() or a failure is reported.
    virtual bool isOpen() const = 0;
    // Plays the open file from its start; asked while the file is still
    // opening, the play starts as soon as it is ready.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    // For a gauge only: the latest report, which may lag the sound by a
    // moment. 0 and unknownLength until the file is ready; some streams
    // tell their length only once they play.
    static constexpr qint64 unknownLength = -1;
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;

signals:
    // The play has begun: its file is ready and the output has been asked to
    // sound it. started follows once it does.
    void begun(const QString &fileName);
    // The play's sound is flowing: the output has played its first moment.
    void started(const QString &fileName);
    // The play has reached the end of its file.
    void ended(const QString &fileName);
    // The file could not be opened, or its play broke off, with the media
    // system's own text; the player is closed.
    void failed(const QString &fileName, const QString &error);
};
