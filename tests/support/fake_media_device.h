#pragma once

#include "platform/media_device.h"
#include "platform/platform_error.h"

#include <QMap>
#include <QStringList>

// A media device that plays nothing: tests set its position and length and
// read back what it was asked to do.
class FakeMediaDevice : public MediaDevice {
public:
    void open(const QString &fileName) override
    {
        calls << "open " + fileName;
        prepared.clear();
        if (failures.contains(fileName))
            throw PlatformError(failures.value(fileName));
        opened = fileName;
        m_open = true;
        positionMs = 0;
        lengthMs = lengthOnOpen;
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
    qint64 position() override { return positionMs; }
    qint64 length() override { return lengthMs; }

    // Plays on to the end, as the real device reports it then.
    void finish() { positionMs = lengthMs; }

    QStringList calls;
    QString opened;
    QString prepared; // the file readied and not let go of since
    QMap<QString, QString> failures; // file name → the device's error text
    qint64 lengthOnOpen = 5000;
    qint64 positionMs = 0;
    qint64 lengthMs = 0;

private:
    bool m_open = false;
};
