#include "app/instance_marker.h"

#include "app/file_existence.h"
#include "platform/io_error.h"
#include "platform/messages.h"
#include "resources/texts.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QString markerPath(const QString &directory)
{
    return directory + QStringLiteral("/flag.zt");
}

bool markerExists(const QString &directory)
{
    return fileExists(markerPath(directory));
}

void createMarker(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(markerPath(directory)).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw ioError(errno);
    ::close(fd);
}

void deleteMarker(const QString &directory)
{
    ::unlink(QFile::encodeName(markerPath(directory)).constData());
}

bool mayStartIn(const QString &directory, Messages &messages)
{
    if (!markerExists(directory))
        return true;
    messages.showMessage(texts::alreadyRunning);
    return false;
}
