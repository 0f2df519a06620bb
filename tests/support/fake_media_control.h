#pragma once

#include "platform/media_control.h"

#include <QStringList>

// A media control that plays nothing and reports only when the test says:
// an open stays pending (position 0, length unknown) until completeOpen()
// or failOpen(). Tests read back what it was asked, in order.
class FakeMediaControl : public MediaControl {
public:
    void open(const QString &fileName) override
    {
        calls << "open " + fileName;
        prepared.clear();
        opened = fileName;
        m_open = true;
        positionMs = 0;
        lengthMs = unknownLength;
    }
    bool isOpen() const override { return m_open; }
    // Readied files are noted apart from the calls: a play's calls read the
    // same whether or not its file was readied.
    void prepare(const QString &fileName) override { prepared = fileName; }
    void cancelPrepared() override { prepared.clear(); }
    void play() override { calls << "play"; }
    void stop() override { calls << "stop"; }
    void close() override
    {
        calls << "close";
        prepared.clear();
        m_open = false;
        positionMs = lengthMs = 0;
    }
    qint64 position() const override { return positionMs; }
    qint64 length() const override { return lengthMs; }

    // The open file is ready: its length is known.
    void completeOpen(qint64 length = 5000) { lengthMs = length; }
    // The open of the file asked last fails, as the media system reports it.
    void failOpen(const QString &error)
    {
        m_open = false;
        positionMs = lengthMs = 0;
        emit openFailed(opened, error);
    }
    // Plays on to the end, as the device reports it then.
    void finish() { positionMs = lengthMs; }

    QStringList calls;
    QString opened;
    QString prepared; // the file readied and not let go of since
    qint64 positionMs = 0;
    qint64 lengthMs = 0;

private:
    bool m_open = false;
};
