// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application_title.h"

// Turns a file name into a title: "ABC.tar.gz" gives "Abc", ".abc" gives empty text.
QString applicationTitle(const QString &programFileName)
{
    const QString base = programFileName.section(u'.', 0, 0);
    if (base.isEmpty())
        return base;
    return base.left(1) + base.mid(1).toLower();
}
