// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk_name.h"

#include "platform/program_text.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace {

// Finds the bytes on disk for a path given as text, and lists folders as text. diskName tries the
// whole path as UTF-8 before it looks part by part; namesIn opens the folder it finds and keeps
// the names that pass its caller's test. Looking up a name does not follow links, so a dangling
// link still counts as there, while the tests for files and folders do follow them.
bool entryExists(const QByteArray &name)
{
    struct stat info {};
    return ::lstat(name.constData(), &info) == 0;
}

struct DirClose {
    void operator()(DIR *dir) const { ::closedir(dir); }
};

} // namespace

QByteArray diskName(const QString &path)
{
    const QByteArray utf8 = QFile::encodeName(path);
    if (entryExists(utf8))
        return utf8;
    // For "a/b/c" the leaf is "c" and "a/b" is looked up by the same rule, so one path may mix
    // both encodings.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString leaf = path.mid(slash + 1);
    QByteArray folder;
    if (slash == 0)
        folder = "/";
    else if (slash > 0)
        folder = diskName(path.left(slash)) + '/';
    // UTF-8 comes first and wins when both spellings exist.
    for (const QByteArray &candidate : {QFile::encodeName(leaf), encodeProgramText(leaf)}) {
        if (entryExists(folder + candidate))
            return folder + candidate;
    }
    return utf8;
}

namespace {

// The names in a folder whose full bytes pass the test, read as the program
// reads its own strings.
template <typename Keep>
QStringList namesIn(const QString &folder, Keep keep)
{
    const QByteArray where = diskName(folder.isEmpty() ? QStringLiteral(".") : folder) + '/';
    const std::unique_ptr<DIR, DirClose> dir(::opendir(where.constData()));
    QStringList names;
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != ".." && keep(where + name))
            names << decodeProgramText(name);
    }
    return names;
}

} // namespace

QStringList filesIn(const QString &folder)
{
    return namesIn(folder, isOrdinaryFile);
}

QStringList foldersIn(const QString &folder)
{
    return namesIn(folder, [](const QByteArray &name) {
        struct stat info {};
        return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
    });
}

bool isOrdinaryFile(const QByteArray &name)
{
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode);
}
