// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/media_player.h"

#include <QStringList>

#include <utility>

// A media player that plays nothing and reports only when the test says:
// an open stays pending (position 0, length unknown) until completeOpen(),
// which begins the play asked meanwhile; its sound flows at soundFlows(),
// it ends at finish(), and fail() reports a failure. Tests read back what
// it was asked, in order.
class FakeMediaPlayer : public MediaPlayer {
public:
    void open(const QString &fileName, const PlayDestination &to = {}) override
    {
        calls << "open " + fileName;
        opened = fileName;
        destination = to;
        m_open = true;
        m_playAsked = false;
        positionMs = 0;
        lengthMs = unknownLength;
    }
    bool isOpen() const override { return m_open; }
    void play() override
    {
        calls << "play";
        m_playAsked = true;
    }
    void stop() override { calls << "stop"; }
    void close() override
    {
        calls << "close";
        m_open = false;
        positionMs = lengthMs = 0;
    }
    qint64 position() const override { return positionMs; }
    qint64 length() const override { return lengthMs; }

    // The open file is ready: its length is known.
    void completeOpen(qint64 length = 5000)
    {
        lengthMs = length;
        if (std::exchange(m_playAsked, false))
            emit begun(opened);
    }
    void soundFlows() { emit started(opened); }
    // Plays on to the end.
    void finish()
    {
        positionMs = lengthMs;
        emit ended(opened);
    }
    // The file asked last fails, as the media system reports it.
    void fail(const QString &error)
    {
        m_open = false;
        positionMs = lengthMs = 0;
        emit failed(opened, error);
    }

    QStringList calls;
    QString opened;
    PlayDestination destination;
    qint64 positionMs = 0;
    qint64 lengthMs = 0;

private:
    bool m_open = false;
    bool m_playAsked = false;
};
