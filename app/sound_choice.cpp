#include "app/sound_choice.h"

#include "platform/platform_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray outputKey = "output=";
const QByteArray duckingKey = "ducking=";
const QByteArray on = "on";

QString pathIn(const QString &directory)
{
    return QDir(directory).filePath(QString::fromLatin1(soundChoiceFileName));
}

PlatformError fileError(const QFileDevice &file)
{
    return PlatformError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

} // namespace

SoundChoice readSoundChoice(const QString &directory)
{
    QFile file(pathIn(directory));
    SoundChoice choice;
    if (!file.exists())
        return choice;
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(file);
    // Two short lines: whatever a larger file holds past this is not the
    // program's.
    constexpr qint64 sizeLimit = 64 * 1024;
    const QByteArray content = file.read(sizeLimit);
    if (content.isNull() && file.error() != QFileDevice::NoError)
        throw fileError(file);
    for (const QByteArray &rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith(outputKey))
            choice.output = QString::fromUtf8(line.mid(outputKey.size()));
        else if (line.startsWith(duckingKey))
            choice.ducking = line.mid(duckingKey.size()) == on;
    }
    return choice;
}

void writeSoundChoice(const QString &directory, const SoundChoice &choice)
{
    QSaveFile file(pathIn(directory));
    if (!file.open(QIODevice::WriteOnly))
        throw fileError(file);
    file.write(outputKey + choice.output.toUtf8() + '\n');
    file.write(duckingKey + (choice.ducking ? on : QByteArray("off")) + '\n');
    if (!file.commit())
        throw fileError(file);
}
