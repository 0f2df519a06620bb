#include "app/file_existence.h"
#include "tests/support/scratch_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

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
    const Case cases[] = {
        {"bell.wav", true},     {"Bell.wav", false},  {"b*.wav", true},   {"?ell.wav", true},
        {"*", true},            {"nope*.wav", false}, {"folder.wav", false}, {"fold*.w?v", false},
        {"a #1?.wav", true},    {"[x].wav", true},    {"[y].wav", false}, {"", false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QString path = name.isEmpty() ? name : dir.file(name);
        EXPECT_EQ(fileExists(path), c.exists) << c.name;
    }
}

} // namespace
