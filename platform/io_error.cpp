// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/io_error.h"

#include <cerrno>

int ioErrorCode(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return 2;
    case ENAMETOOLONG:
    case EINVAL:
    case EISDIR:
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
        return 5;
    // A used-up quota or a file past the size limit counts as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 101;
    default:
        return 0;
    }
}

QString ioErrorText(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("File not found");
    case 3:
        return QStringLiteral("Invalid filename");
    case 4:
        return QStringLiteral("Too many open files");
    case 5:
        return QStringLiteral("File access denied");
    // ioErrorCode never yields 100 or 106; these texts serve callers that pass the code
    // themselves.
    case 100:
        return QStringLiteral("Read beyond end of file");
    case 101:
        return QStringLiteral("Disk full");
    case 106:
        return QStringLiteral("Invalid numeric input");
    default:
        return QStringLiteral("I/O error %1").arg(code);
    }
}

PlatformError ioError(int errnoValue)
{
    // An unmapped system error keeps its own number, so that it cannot pose
    // as one of the codes above (EIO is 5, yet no access problem).
    const int code = ioErrorCode(errnoValue);
    // ENOENT becomes 2, "File not found"; EIO maps to 0, so it reads "I/O error 5".
    return PlatformError(code != 0 ? ioErrorText(code)
                                   : QStringLiteral("I/O error %1").arg(errnoValue));
}
