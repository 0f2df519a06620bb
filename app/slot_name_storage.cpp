// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/slot_name_storage.h"

#include "resources/texts.h"

// Exchanges the placeholder's shown and stored texts, matching the whole name exactly, letter case
// included.
QString storedSlotName(const QString &shown)
{
    return shown == texts::placeholder() ? texts::storedPlaceholder() : shown;
}

QString shownSlotName(const QString &stored)
{
    return stored == texts::storedPlaceholder() ? texts::placeholder() : stored;
}
