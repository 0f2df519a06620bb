#include "platform/xdg_desktop_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool XdgDesktopOpener::open(const QString &absolutePath)
{
    // The launcher is started without waiting for it, so it reports success
    // even for a file it will then fail to find.
    if (!QFileInfo::exists(absolutePath))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}
