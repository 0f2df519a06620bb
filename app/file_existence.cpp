// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_existence.h"

#include "platform/disk_name.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Answers whether a path leads to an ordinary file: first by the literal name, then, if the last
// component holds a wildcard, by matching that component against the files listed in its
// directory. Wildcards in the directory part are not expanded.
bool isPattern(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Only "*" and "?" are wildcards; everything else, "[" included, is literal.
QRegularExpression patternExpression(const QString &pattern)
{
    QString expression;
    for (QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole name: "a?.wav" matches "ab.wav" but not
    // "xab.wav".
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The literal name goes first, so a file really named "a*.wav" is found without a listing.
    if (isOrdinaryFile(diskName(path)))
        return true;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!isPattern(name))
        return false;
    const QRegularExpression pattern = patternExpression(name);
    for (const QString &entry : filesIn(info.path())) {
        if (pattern.match(entry).hasMatch())
            return true;
    }
    return false;
}
