// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

// The lines the program writes to its record of what played while the
// object lives, without their time, which is checked for its form only.
class RecordedLines {
public:
    RecordedLines()
    {
        lines.clear();
        m_previous = qInstallMessageHandler(&RecordedLines::take);
    }
    ~RecordedLines() { qInstallMessageHandler(m_previous); }
    RecordedLines(const RecordedLines &) = delete;
    RecordedLines &operator=(const RecordedLines &) = delete;

    static inline QStringList lines;

private:
    static void take(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "velmora.run") != 0)
            return;
        static const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "));
        EXPECT_TRUE(time.match(message).hasMatch()) << message.toStdString();
        lines << message.mid(20);
    }

    QtMessageHandler m_previous = nullptr;
};
