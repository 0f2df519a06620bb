// SPDX-License-Identifier: GPL-3.0-or-later
// Every input the settings fuzzer ever crashed on, and a few seeds, replayed.
#include "tests/fuzz/settings_reader_check.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzRegressions, EveryKeptInputReadsWithoutFault)
{
    const QDir dir(QStringLiteral(VELMORA_FUZZ_REGRESSIONS));
    const QStringList names = dir.entryList(QDir::Files);
    // Without this check a missing or empty directory would let the loop run zero times and the
    // test pass.
    ASSERT_FALSE(names.isEmpty()) << "no inputs in " << dir.path().toStdString();
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(name.toStdString());
        // The bytes are passed on unchanged with their exact length, so zero bytes inside an input
        // do not cut it short.
        checkSettingsReader(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
}
