// SPDX-License-Identifier: GPL-3.0-or-later
// The record's lines as journald reads them: each with its priority in
// front on the stream JOURNAL_STREAM names, and as they are on any other.
#include "platform/journal_priorities.h"
#include "playback/run_log.h"
#include "tests/support/environment_scope.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "device:inode", as systemd names a stream.
std::string streamName(int fd)
{
    // The keyword struct is needed because stat is also the name of a function.
    struct stat status {};
    EXPECT_EQ(::fstat(fd, &status), 0);
    return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

// A socket in standard error's place while the object lives, as journald's
// stream is a service's: what was written to it reads back.
class SocketAsStandardError {
public:
    SocketAsStandardError()
    {
        // The first end takes the place of standard error and the second is where the test reads.
        // The second is made non-blocking so that reading an empty socket returns at once.
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_ends), 0);
        ::fcntl(m_ends[1], F_SETFL, O_NONBLOCK);
        // Text still in the buffer belongs to the old stream and has to leave before the
        // descriptor changes.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_ends[0], STDERR_FILENO);
    }
    ~SocketAsStandardError()
    {
        // The buffer is emptied while the socket is still in place, so that nothing meant for it
        // reaches the real standard error.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        for (int fd : {m_saved, m_ends[0], m_ends[1]})
            ::close(fd);
        // The message pattern holds for the whole process, so one case's prefixes would otherwise
        // show up in the next.
        qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}")); // Qt's own
    }
    // A copy would close the same descriptors a second time.
    SocketAsStandardError(const SocketAsStandardError &) = delete;
    SocketAsStandardError &operator=(const SocketAsStandardError &) = delete;

    // After dup2 this end and standard error are the same socket, so both give the same device and
    // inode.
    std::string name() const { return streamName(m_ends[0]); }

    QString written() const
    {
        std::fflush(stderr);
        std::string text;
        char buffer[4096];
        // The loop ends when read returns -1 because the socket is empty. What has been read is
        // gone from the socket, so a second call gives only newer text.
        for (ssize_t got; (got = ::read(m_ends[1], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(got));
        return QString::fromStdString(text);
    }

private:
    int m_ends[2] = {-1, -1};
    int m_saved = -1;
};

// Each record line written, its time checked for its form and left out.
QStringList recordLines(const QString &written)
{
    // The time changes from run to run, so only its form can be checked, and it is cut out before
    // the lines are compared.
    static const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "));
    QStringList lines = written.split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines) {
        const QRegularExpressionMatch match = time.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        line.remove(match.capturedStart(), match.capturedLength());
    }
    return lines;
}

TEST(JournalPriorities, OnlyTheStreamJournalStreamNamesGetsThePrioritiesInFront)
{
    const QString bell = QStringLiteral("/home/shop/bell.wav");
    const QString play = runLog::play(runLog::SlotPlay{1, 5}, bell);
    const QString stalled = runLog::ended(1, bell, runLog::PlayEnd::Stalled);
    const QString gone = runLog::outputGone(QStringLiteral("usb-speakers"));

    // This pair is never written to. It only lends the name of a stream that exists but is not
    // standard error.
    int other[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, other), 0);
    struct Case {
        const char *name;
        bool named; // JOURNAL_STREAM names standard error itself
        std::string otherwise;
        QStringList expected;
    };
    // In syslog's numbering 6 is informational and 4 a warning, so a play that starts is
    // information, while a stalled one and a lost output are warnings.
    const Case cases[] = {
        {"standard error is the stream named",
         true,
         {},
         {"<6>velmora.run: " + play, "<4>velmora.run: " + stalled, "<4>velmora.run: " + gone}},
        {"another stream is named, as a child inherits it",
         false,
         streamName(other[0]),
         {"velmora.run: " + play, "velmora.run: " + stalled, "velmora.run: " + gone}},
        {"none is named", false, "", {"velmora.run: " + play, "velmora.run: " + stalled, "velmora.run: " + gone}},
        {"a name of another form", false, "journal", {"velmora.run: " + play, "velmora.run: " + stalled, "velmora.run: " + gone}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        {
            SocketAsStandardError standardError;
            // The socket has to exist before it can be named, and the variable has to be set
            // before prefixPrioritiesOnJournal() is called.
            EnvironmentScope stream("JOURNAL_STREAM", c.named ? standardError.name() : c.otherwise);
            prefixPrioritiesOnJournal();
            for (const QString &line : {play, stalled, gone})
                runLog::write(line);
            // The lines are read inside the scope because the socket closes at its end.
            lines = recordLines(standardError.written());
        }
        EXPECT_EQ(lines, c.expected);
    }
    ::close(other[0]);
    ::close(other[1]);
}

} // namespace
