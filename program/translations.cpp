// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The source language of every text: it needs no translation of the
// program's own, only Qt's.
const QString ownLanguage = QStringLiteral("ru");

// Beside the program in the build tree, and the installed data folder as
// seen from the installed program, wherever the installation was moved.
QStringList translationFolders()
{
    const QString bin = QCoreApplication::applicationDirPath();
    return {bin + QStringLiteral("/translations"),
            bin + QStringLiteral("/" VELMORA_DATA_FROM_BIN "/velmora/translations")};
}

void install(QCoreApplication &app, const QString &name, const QStringList &folders)
{
    auto *translator = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (translator->load(name, folder)) {
            app.installTranslator(translator);
            return;
        }
    }
    delete translator;
}

} // namespace

QString chosenLanguage(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        switch (QLocale(name).language()) {
        case QLocale::English:
            return QStringLiteral("en");
        case QLocale::Russian:
            return ownLanguage;
        default:
            break;
        }
    }
    return {};
}

void installTranslations(QCoreApplication &app)
{
    const QString language = chosenLanguage(QLocale::system().uiLanguages());
    if (language.isEmpty())
        return;
    install(app, QStringLiteral("qtbase_") + language, {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    if (language != ownLanguage)
        install(app, QStringLiteral("velmora_") + language, translationFolders());
}
