// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sound_choice.h"

#include "app/whole_file_save.h"
#include "platform/platform_error.h"

#include <QDir>
#include <QFile>

namespace {

// Keeps the output name and the ducking switch as two "key=value" lines in the start directory,
// the name in UTF-8. A missing file gives the default choice, but one that cannot be opened or
// read throws PlatformError. Unknown lines are skipped, and of a repeated key the last line wins.
const QByteArray outputKey = "output=";
const QByteArray duckingKey = "ducking=";
const QByteArray on = "on";

QString pathIn(const QString &directory)
{
    return QDir(directory).filePath(QString::fromLatin1(soundChoiceFileName));
}

PlatformError readError(const QFile &file)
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
        throw readError(file);
    // Two short lines: whatever a larger file holds past this is not the
    // program's.
    constexpr qint64 sizeLimit = 64 * 1024;
    const QByteArray content = file.read(sizeLimit);
    // An empty file is no failure, so a null result counts as one only when the file reports an
    // error.
    if (content.isNull() && file.error() != QFileDevice::NoError)
        throw readError(file);
    for (const QByteArray &rawLine : content.split('\n')) {
        // Trimming drops the CR of a CR LF ending; otherwise "on\r" would not equal "on" and
        // ducking would read as off.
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
    SaveCalls calls;
    saveWholeFile(QFile::encodeName(pathIn(directory)),
                  outputKey + choice.output.toUtf8() + '\n' + duckingKey + (choice.ducking ? on : "off") + '\n',
                  calls);
}
