// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Fills a start directory with the ready demo set-up: six synthesised sounds,
// a settings file naming them and the help document. Only what is missing is
// written, so the user's changes to the demo survive the next run. Throws
// PlatformError when something cannot be written.
void makeDemo(const QString &directory, const QString &helpDocument);
