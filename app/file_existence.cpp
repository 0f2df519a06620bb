#include "app/file_existence.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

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
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isFile())
        return true;
    const QString name = info.fileName();
    if (!isPattern(name))
        return false;
    const QRegularExpression pattern = patternExpression(name);
    const QFileInfoList entries =
        info.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (pattern.match(entry.fileName()).hasMatch())
            return true;
    }
    return false;
}
