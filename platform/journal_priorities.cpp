// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/journal_priorities.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The stream JOURNAL_STREAM names ("device:inode") is standard error's own.
// A child whose standard error went elsewhere inherits the variable, and
// its prefixes would then reach a terminal or a file: only the same device
// and inode count.
bool standardErrorIsJournal()
{
    const QList<QByteArray> named = qgetenv("JOURNAL_STREAM").split(':');
    if (named.size() != 2)
        return false;
    bool deviceRead = false;
    bool inodeRead = false;
    const qulonglong device = named[0].toULongLong(&deviceRead);
    const qulonglong inode = named[1].toULongLong(&inodeRead);
    struct stat standardError {};
    return deviceRead && inodeRead && ::fstat(STDERR_FILENO, &standardError) == 0
        && standardError.st_dev == device && standardError.st_ino == inode;
}

} // namespace

void prefixPrioritiesOnJournal()
{
    if (standardErrorIsJournal())
        qSetMessagePattern(QStringLiteral("%{if-debug}<7>%{endif}%{if-info}<6>%{endif}%{if-warning}<4>%{endif}"
                                          "%{if-critical}<3>%{endif}%{if-fatal}<2>%{endif}"
                                          "%{if-category}%{category}: %{endif}%{message}"));
}
