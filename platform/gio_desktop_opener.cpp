// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gio_desktop_opener.h"

#include <QFile>

// GIO names struct members "signals", which Qt defines as a keyword; this
// file uses no Qt signals.
#undef signals
#include <gio/gio.h>

#include <memory>

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, Unref>;

} // namespace

bool GioDesktopOpener::open(const QString &absolutePath)
{
    const GObjectPtr<GFile> document(g_file_new_for_path(QFile::encodeName(absolutePath).constData()));
    // Fails for a missing document as well as for a type no application
    // is registered for: either way nothing opens it.
    const GObjectPtr<GAppInfo> application(g_file_query_default_handler(document.get(), nullptr, nullptr));
    if (!application)
        return false;
    GList documents{document.get(), nullptr, nullptr};
    return g_app_info_launch(application.get(), &documents, nullptr, nullptr) != FALSE;
}
