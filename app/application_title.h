// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The title every box carries: the program file's name cut at its first dot,
// every letter after the first in lower case ("velmora" for "velmora").
QString applicationTitle(const QString &programFileName);
