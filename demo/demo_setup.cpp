// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/demo_setup.h"

#include "app/settings_file.h"
#include "platform/platform_error.h"
#include "demo/demo_sounds.h"
#include "resources/wav_encoding.h"

#include <QDir>
#include <QFile>

namespace {

// Writes the sounds first, then the settings that name them by absolute path, then the help
// document. Each step leaves an existing file alone, so a second run only fills gaps. A sound's
// slot in the settings is its index in the list demoSounds returns, counted from 0.
void writeIfMissing(const QString &path, const QByteArray &bytes)
{
    if (QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw PlatformError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

void makeDemo(const QString &directory, const QString &helpDocument)
{
    if (!QDir().mkpath(directory))
        throw PlatformError(QStringLiteral("cannot create %1").arg(directory));
    const QDir dir(directory);
    SettingsLines lines;
    lines[startDelayLine] = QStringLiteral("0");
    const std::vector<DemoSound> sounds = demoSounds();
    for (int slot = 0; slot < int(sounds.size()); ++slot) {
        const DemoSound &sound = sounds[std::size_t(slot)];
        const QString path = dir.absoluteFilePath(sound.fileName);
        writeIfMissing(path, wavBytes(sound.samples));
        lines[settingsLine(slot, SlotLine::Name)] = path;
        lines[settingsLine(slot, SlotLine::Pause)] = QString::number(sound.pauseMinutes);
        lines[settingsLine(slot, SlotLine::Volume)] = QString::number(sound.level);
    }
    // The lines are gathered on every run but dropped whole when a settings file is found; nothing
    // is merged into it.
    if (!findSettingsFile(directory))
        writeSettingsFile(directory, lines);
    // A help document that cannot be read is passed over without an error.
    QFile help(helpDocument);
    if (help.open(QIODevice::ReadOnly))
        writeIfMissing(dir.absoluteFilePath(QStringLiteral("2.htm")), help.readAll());
}
