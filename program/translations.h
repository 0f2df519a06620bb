// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The language to show the program in, by the user's interface languages
// in their order of preference ("en-US", "ru", "C" ...): the first that is
// English or Russian wins, as "en" or "ru"; none of them gives no language,
// and the program speaks its own, Russian.
QString chosenLanguage(const QStringList &uiLanguages);

// Installs, for the language chosen by the system's interface languages,
// Qt's own translation (the standard buttons and menus) and, unless it is
// the program's own Russian, the program's translation. Looked for beside
// the program (the build tree) and in its installed data folder.
void installTranslations(QCoreApplication &app);
