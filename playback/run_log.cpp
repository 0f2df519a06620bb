// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/run_log.h"

// Info and above: a record nobody asked to silence is written.
Q_LOGGING_CATEGORY(runLogCategory, "velmora.run", QtInfoMsg)

namespace runLog {

namespace {

// Characters that would end the line early, or hide in it: escaped even
// though a quoted field could carry them.
bool needsEscape(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: // only a lone one reaches here
        return true;
    default:
        return false;
    }
}

// A text as one quoted field, escaped as a JSON string is: a file name may
// hold quotes, backslashes and line breaks, and the record stays one line
// each.
QString quoted(const QString &text)
{
    QString out(u'"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        switch (c.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (needsEscape(c))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString slotField(std::optional<int> slot)
{
    return slot ? QString::number(*slot) : QStringLiteral("none");
}

QString howField(PlayEnd how)
{
    switch (how) {
    case PlayEnd::End:
        return QStringLiteral("end");
    case PlayEnd::Stalled:
        return QStringLiteral("stalled");
    case PlayEnd::Error:
        return QStringLiteral("error");
    case PlayEnd::Missing:
        return QStringLiteral("missing");
    case PlayEnd::Stopped:
        return QStringLiteral("stopped");
    case PlayEnd::Replaced:
        return QStringLiteral("replaced");
    case PlayEnd::Closed:
        return QStringLiteral("closed");
    }
    return {}; // never: the compiler names any value the switch leaves out
}

} // namespace

QString open(const QString &startDir)
{
    return QStringLiteral("open dir=") + quoted(startDir);
}

QString start(qint64 delayHours)
{
    return QStringLiteral("start delay_hours=%1").arg(delayHours);
}

QString stop()
{
    return QStringLiteral("stop");
}

QString play(const std::optional<SlotPlay> &slotPlay, const QString &file)
{
    const QString level = slotPlay ? QString::number(slotPlay->level) : QStringLiteral("none");
    return QStringLiteral("play slot=%1 level=%2 file=%3")
        .arg(slotField(slotPlay ? std::optional(slotPlay->slot) : std::nullopt), level, quoted(file));
}

QString ended(std::optional<int> slot, const QString &file, PlayEnd how, const QString &error)
{
    QString line = QStringLiteral("ended slot=%1 how=%2").arg(slotField(slot), howField(how));
    if (how == PlayEnd::Error)
        line += QStringLiteral(" error=") + quoted(error);
    return line + QStringLiteral(" file=") + quoted(file);
}

QString volume(int slot, int level)
{
    return QStringLiteral("volume slot=%1 level=%2").arg(slot).arg(level);
}

QString giveBackMute()
{
    return QStringLiteral("giveback to=mute");
}

QString giveBackOwn(ChannelLevels levels)
{
    return QStringLiteral("giveback to=own left=%1 right=%2 muted=%3")
        .arg(levels.left)
        .arg(levels.right)
        .arg(levels.muted ? QStringLiteral("yes") : QStringLiteral("no"));
}

QString close()
{
    return QStringLiteral("close");
}

QString kept(const QString &name)
{
    return QStringLiteral("kept name=") + quoted(name);
}

QString outputGone(const QString &output)
{
    return QStringLiteral("output gone name=%1 using=default").arg(quoted(output));
}

QString outputBack(const QString &output)
{
    return QStringLiteral("output back name=%1").arg(quoted(output));
}

QtMsgType level(const QString &line)
{
    if (line.startsWith(QStringLiteral("output gone ")))
        return QtWarningMsg;
    if (line.startsWith(QStringLiteral("ended "))) {
        // After the slot, which is a number or none: nothing quoted comes first.
        const QString how = line.section(u' ', 2, 2);
        for (PlayEnd failed : {PlayEnd::Stalled, PlayEnd::Error, PlayEnd::Missing}) {
            if (how == QStringLiteral("how=") + howField(failed))
                return QtWarningMsg;
        }
    }
    return QtInfoMsg;
}

QString stamped(const QDateTime &at, const QString &line)
{
    return at.toString(u"yyyy-MM-dd HH:mm:ss") + u' ' + line;
}

void write(const QString &line)
{
    const QString written = stamped(QDateTime::currentDateTime(), line);
    if (level(line) == QtWarningMsg)
        qCWarning(runLogCategory).noquote() << written;
    else
        qCInfo(runLogCategory).noquote() << written;
}

} // namespace runLog
