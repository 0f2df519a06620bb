// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A path exists when an ordinary file of that name can be found. The last
// component is matched as a pattern, so "*" and "?" in it match any entry.
// Names in Windows-1251 bytes are found too.
bool fileExists(const QString &path);
