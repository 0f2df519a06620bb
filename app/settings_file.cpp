#include "app/settings_file.h"

#include "platform/io_error.h"
#include "app/integer_rule.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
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
    bool take(QByteArrayView chunk)
    {
        while (!chunk.isEmpty()) {
            // An LF right after a CR belongs to the line end, not to the
            // next line's length.
            if (m_lineJustEnded && chunk.front() == lineFeed) {
                m_bytes.append(lineFeed);
                chunk = chunk.sliced(1);
            }
            m_lineJustEnded = false;
            const auto stop = std::find_if(chunk.begin(), chunk.end(),
                                           [](char c) { return c == lineEnd || c == endOfFile; });
            const qsizetype length = stop - chunk.begin();
            const qsizetype kept = std::min(length, longestKeptLine - m_lineLength);
            m_bytes.append(chunk.first(kept));
            m_lineLength += kept;
            if (stop == chunk.end())
                return false;
            if (*stop == endOfFile)
                return true;
            m_bytes.append(lineEnd);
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
    static constexpr char lineEnd = '\r';
    static constexpr char lineFeed = '\n';
    static constexpr char endOfFile = 26;
    // More than any name field can hold (32767 characters, three bytes each
    // at most); a runaway line (a file with LF-only line ends reads as one)
    // must not take the machine's memory with it.
    static constexpr qsizetype longestKeptLine = 128 * 1024;

    QByteArray m_bytes;
    qsizetype m_lineLength = 0;
    bool m_lineJustEnded = false;
    int m_linesEnded = 0;
};

// Reads no further than the settings lines reach, so a huge file (a wrong
// file renamed, a runaway script appending to it) costs neither memory nor
// the time to read it.
std::optional<QByteArray> readSettingsBytes(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Gone between finding and opening: as missing as never there.
        if (errno == ENOENT)
            return std::nullopt;
        throw ioError(errno);
    }
    SettingsBytes kept;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0 || (got > 0 && kept.take(QByteArrayView(buffer, got))))
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw ioError(error);
        }
    }
    ::close(fd);
    return kept.bytes();
}

// The file being written until it takes the settings file's name; whatever
// ends its life early removes it.
class TemporaryFile {
public:
    // Whether it could be made tells created(); why not, error().
    explicit TemporaryFile(const QByteArray &directory)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = QByteArray(".") + settingsFileName + '.'
                                    + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_path = joinPath(directory, name);
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_created = true;
                return;
            }
            m_error = errno;
            if (m_error != EEXIST)
                return;
        }
    }

    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_renamed)
            ::unlink(m_path.constData());
    }

    bool created() const { return m_created; }
    int error() const { return m_error; }

    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return m_fd; }

    void close()
    {
        // Some file systems report a failed write back only here.
        const int rc = ::close(m_fd);
        m_fd = -1;
        if (rc != 0)
            throw ioError(errno);
    }

    void renameTo(const QByteArray &target, SaveCalls &calls)
    {
        if (calls.rename(m_path.constData(), target.constData()) != 0)
            throw ioError(errno);
        m_renamed = true;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_created = false;
    bool m_renamed = false;
};

void writeAll(SaveCalls &calls, int fd, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const ssize_t written = calls.write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw ioError(errno);
        }
        // A regular file that takes nothing has no room left.
        if (written == 0)
            throw ioError(ENOSPC);
        bytes = bytes.sliced(written);
    }
}

// Opened for writing and closed untouched: a settings file the user may not
// write is "File access denied", though its directory would let a new file
// take its name.
void checkWritable(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw ioError(errno);
    ::close(fd);
}

// Where no temporary file can be made beside it; a crash part-way leaves a
// short file, which the next load reports.
void writeInPlace(const QByteArray &path, QByteArrayView content, SaveCalls &calls)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        throw ioError(errno);
    try {
        writeAll(calls, fd, content);
        if (calls.fsync(fd) != 0)
            throw ioError(errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw ioError(errno);
}

// Saving through a symbolic link keeps the link and replaces what it
// points at.
QByteArray resolvedPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.constData(), resolved))
        return QByteArray(resolved);
    return path;
}

QByteArray directoryOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray();
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// Makes the new name itself last a crash; the content is safe already, so a
// directory that cannot be synced is no reason to report the save failed.
void syncDirectory(const QByteArray &directory)
{
    const int fd = ::open(directory.isEmpty() ? "." : directory.constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

ssize_t SaveCalls::write(int fd, const void *data, size_t size)
{
    return ::write(fd, data, size);
}

int SaveCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int SaveCalls::rename(const char *from, const char *to)
{
    return ::rename(from, to);
}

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
    const QByteArray target = existing ? resolvedPath(*existing)
                                       : joinPath(directoryPath, settingsFileName);
    const QByteArray content = encodeSettings(lines);

    if (existing)
        checkWritable(target);
    TemporaryFile temporary(directoryOf(target));
    if (!temporary.created()) {
        const bool directoryRefuses = temporary.error() == EACCES || temporary.error() == EPERM;
        if (!existing || !directoryRefuses)
            throw ioError(temporary.error());
        writeInPlace(target, content, calls);
        return;
    }
    struct stat old;
    if (existing && ::stat(target.constData(), &old) == 0)
        ::fchmod(temporary.fd(), old.st_mode & 07777);
    writeAll(calls, temporary.fd(), content);
    if (calls.fsync(temporary.fd()) != 0)
        throw ioError(errno);
    temporary.close();
    temporary.renameTo(target, calls);
    syncDirectory(directoryOf(target));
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
