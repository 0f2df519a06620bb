// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_existence.h"
#include "tests/support/raw_name.h"
#include "tests/support/scratch_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks fileExists against real files in a scratch folder, one table of names to each test. The
// last component of a path may be a pattern, a directory never counts as a file, and each
// component is found whether its bytes on disk are UTF-8 or Windows-1251.
TEST(FileExistence, OrdinaryFilesExistAndTheLastComponentMatchesAsAPattern)
{
    ScratchWorkingDir dir;
    for (const char *name : {"bell.wav", "a #1?.wav", "[x].wav"})
        QFile(dir.file(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    QDir().mkdir(dir.file("folder.wav"));

    struct Case {
        const char *name;
        bool exists;
    };
    // The pattern "fold*.w?v" fits only folder.wav, which is a directory, so the answer is false.
    // Brackets stand for themselves: "[x].wav" finds the file of that very name, which a character
    // class would not.
    const Case cases[] = {
        {"bell.wav", true},     {"Bell.wav", false},  {"b*.wav", true},   {"?ell.wav", true},
        {"*", true},            {"nope*.wav", false}, {"folder.wav", false}, {"fold*.w?v", false},
        {"a #1?.wav", true},    {"[x].wav", true},    {"[y].wav", false}, {"", false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // The empty name goes in as it is; joined to the folder it would no longer be an empty
        // path.
        const QString path = name.isEmpty() ? name : dir.file(name);
        EXPECT_EQ(fileExists(path), c.exists) << c.name;
    }
}

// Names written as raw bytes: a UTF-8 folder holding a Windows-1251 file,
// and a Windows-1251 folder holding a UTF-8 one.
TEST(FileExistence, NamesAreFoundAsUtf8OrWindows1251FolderByFolder)
{
    ScratchWorkingDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    const QByteArray music = QStringLiteral("Музыка").toUtf8();
    const QByteArray archive = "\xC0\xF0\xF5\xE8\xE2"; // "Архив"
    // Both folders are made before the files inside them. Each file is encoded unlike its folder,
    // so one encoding picked for the whole path would find neither.
    const RawName musicFolder(root + music, RawName::Folder);
    const RawName archiveFolder(root + archive, RawName::Folder);
    const RawName bell(root + music + "/\xE7\xE2\xEE\xED\xEE\xEA.wav");
    const RawName anthem(root + archive + '/' + QStringLiteral("гимн.wav").toUtf8());

    const struct {
        const char *name;
        bool exists;
    } cases[] = {
        {"Музыка/звонок.wav", true}, {"Архив/гимн.wav", true}, {"Архив/г*.wav", true},
        {"Музыка/зв?нок.wav", true}, {"Музыка/гимн.wav", false}, {"Архив/звонок.wav", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileExists(dir.file(QString::fromUtf8(c.name))), c.exists) << c.name;
}

} // namespace
