// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settings_file.h"

#include "platform/io_error.h"
#include "app/integer_rule.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray joinPath(const QByteArray &directory, const QByteArray &name)
{
    if (directory.isEmpty())
        return name;
    if (directory.endsWith('/'))
        return directory + name;
    return directory + '/' + name;
}

bool isSettingsFileName(QByteArrayView name)
{
    return name.size() == qsizetype(sizeof settingsFileName - 1)
           && name.compare(settingsFileName, Qt::CaseInsensitive) == 0;
}

bool isRegularFile(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A start directory that is not there holds no settings file either, which
// the caller reports as such; any other failure to look is an error.
std::optional<QByteArray> findIn(const QByteArray &directory)
{
    DIR *dir = ::opendir(directory.isEmpty() ? "." : directory.constData());
    if (!dir) {
        if (errno == ENOENT)
            return std::nullopt;
        throw ioError(errno);
    }
    QList<QByteArray> found;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        const QByteArray name(entry->d_name);
        if (isSettingsFileName(name) && isRegularFile(joinPath(directory, name)))
            found.append(name);
    }
    // readdir tells its end from a failure only by errno.
    const int error = errno;
    ::closedir(dir);
    if (error != 0)
        throw ioError(error);
    if (found.isEmpty())
        return std::nullopt;
    if (found.contains(settingsFileName))
        return joinPath(directory, settingsFileName);
    return joinPath(directory, *std::min_element(found.begin(), found.end()));
}

// Keeps of the bytes just read what the settings lines need: line ends up
// to the last line's, each line's first longestKeptLine bytes, and nothing
// from byte 26 on. Tells whether everything needed is in.
class SettingsBytes {
public:
    explicit SettingsBytes(char lineEnd) : m_lineEnd(lineEnd) {}

    bool take(QByteArrayView chunk)
    {
        while (!chunk.isEmpty()) {
            // An LF right after a CR belongs to the line end, not to the
            // next line's length.
            if (m_lineJustEnded && m_lineEnd == SettingsLineEnd::carriageReturn
                && chunk.front() == SettingsLineEnd::lineFeed) {
                m_bytes.append(SettingsLineEnd::lineFeed);
                chunk = chunk.sliced(1);
            }
            m_lineJustEnded = false;
            const auto stop = std::find_if(chunk.begin(), chunk.end(), [this](char c) {
                return c == m_lineEnd || c == SettingsLineEnd::endOfFile;
            });
            const qsizetype length = stop - chunk.begin();
            const qsizetype kept = std::min(length, longestKeptLine - m_lineLength);
            m_bytes.append(chunk.first(kept));
            m_lineLength += kept;
            if (stop == chunk.end())
                return false;
            if (*stop == SettingsLineEnd::endOfFile)
                return true;
            m_bytes.append(m_lineEnd);
            m_lineLength = 0;
            m_lineJustEnded = true;
            if (++m_linesEnded == settingsLineCount)
                return true;
            chunk = chunk.sliced(length + 1);
        }
        return false;
    }

    const QByteArray &bytes() const { return m_bytes; }

private:
    // More than any name field can hold (32767 characters, three bytes each
    // at most); a runaway line (a file with no line end at all) must not
    // take the machine's memory with it.
    static constexpr qsizetype longestKeptLine = 128 * 1024;

    char m_lineEnd;
    QByteArray m_bytes;
    qsizetype m_lineLength = 0;
    bool m_lineJustEnded = false;
    int m_linesEnded = 0;
};

// Hands the file's bytes from its start to `take` until it says it has
// what it needs or the file ends.
template <typename Take>
void readFrom(int fd, Take take)
{
    if (::lseek(fd, 0, SEEK_SET) < 0)
        throw ioError(errno);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0 || (got > 0 && take(QByteArrayView(buffer, got))))
            return;
        if (got < 0 && errno != EINTR)
            throw ioError(errno);
    }
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { ::close(m_fd); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    operator int() const { return m_fd; }

private:
    int m_fd;
};

// Reads no further than the settings lines reach, so a huge file (a wrong
// file renamed, a runaway script appending to it) costs neither memory nor
// the time to read it. The line end is settled first, within the first line
// for every file that ends its lines with CR.
std::optional<QByteArray> readSettingsBytes(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Gone between finding and opening: as missing as never there.
        if (errno == ENOENT)
            return std::nullopt;
        throw ioError(errno);
    }
    const FileDescriptor file(fd);
    SettingsLineEnd lineEnd;
    std::optional<char> settled;
    readFrom(file, [&](QByteArrayView chunk) { return (settled = lineEnd.take(chunk)).has_value(); });
    SettingsBytes kept(settled.value_or(SettingsLineEnd::atEnd));
    readFrom(file, [&](QByteArrayView chunk) { return kept.take(chunk); });
    return kept.bytes();
}

// The whole file, however long, for a copy that must miss nothing.
QByteArray readWholeFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ioError(errno);
    const FileDescriptor file(fd);
    QByteArray whole;
    readFrom(file, [&](QByteArrayView chunk) {
        whole.append(chunk);
        return false;
    });
    return whole;
}

} // namespace

std::optional<QString> findSettingsFile(const QString &directory)
{
    const auto path = findIn(QFile::encodeName(directory));
    if (!path)
        return std::nullopt;
    return QFile::decodeName(*path);
}

std::optional<SettingsLines> readSettingsFile(const QString &directory)
{
    const auto path = findIn(QFile::encodeName(directory));
    if (!path)
        return std::nullopt;
    const auto bytes = readSettingsBytes(*path);
    if (!bytes)
        return std::nullopt;
    return decodeSettings(*bytes);
}

void writeSettingsFile(const QString &directory, const SettingsLines &lines)
{
    SaveCalls calls;
    writeSettingsFile(directory, lines, calls);
}

void writeSettingsFile(const QString &directory, const SettingsLines &lines, SaveCalls &calls)
{
    const QByteArray directoryPath = QFile::encodeName(directory);
    const auto existing = findIn(directoryPath);
    saveWholeFile(existing ? *existing : joinPath(directoryPath, settingsFileName), encodeSettings(lines), calls);
}

std::optional<QString> keepUnreadSettingsFile(const QString &directory)
{
    const auto existing = findIn(QFile::encodeName(directory));
    if (!existing)
        return std::nullopt;
    const QByteArray kept = *existing + ".unread";
    SaveCalls calls;
    saveWholeFile(kept, readWholeFile(*existing), calls);
    return QFile::decodeName(kept.mid(kept.lastIndexOf('/') + 1));
}

PlatformError conversionError(const QString &text)
{
    return PlatformError(u'\'' + text + QStringLiteral("' is not a valid integer value"));
}

int settingsInteger(const QString &line)
{
    if (const auto value = parseInteger(line))
        return *value;
    throw conversionError(line);
}
