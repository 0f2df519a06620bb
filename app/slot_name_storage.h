// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A slot's name as the settings file keeps it and as its field shows it.
// They differ only for an empty slot's placeholder, which the field shows in
// the user's language and the file keeps in the program's own, so that one
// file reads alike under every language. Any other name is kept as it is.
QString storedSlotName(const QString &shown);
QString shownSlotName(const QString &stored);
