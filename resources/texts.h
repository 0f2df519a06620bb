#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the program shows, in one place. \r breaks a line as the
// message boxes have always broken them.
namespace texts {

// Window and controls.
inline const QString windowCaption = QStringLiteral("  Velmora v2.1");
inline const QString placeholder = QStringLiteral("перетащите сюда имя файла");
inline const QString programRunning = QStringLiteral("Программа запущена");
inline const QString startAfter = QStringLiteral("Запустить через              часов");
inline const QString timer = QStringLiteral("Timer");
inline const QString delayLeft = QStringLiteral("До старта осталось  %1:%2:%3");
inline const QString play = QStringLiteral("Play");
inline const QString stop = QStringLiteral("Стоп");
inline const QString start = QStringLiteral("Старт");
inline const QString next = QStringLiteral("Следующий");
inline const QString muteInPausesDesigned = QStringLiteral("В паузах устанавливать громкость на минимум");
inline const QString muteInPauses = QStringLiteral("Выключать звук в паузах");
inline const QString keepSoundInPauses = QStringLiteral("НЕ выключать звук в паузах");
inline const QString displayOn = QStringLiteral("Индикация включена");
inline const QString displayOff = QStringLiteral("Индикация выключена");
inline const QString checkBoxIn = QStringLiteral("CheckBoxIn");
inline const QString aboutTitle = QStringLiteral("Velmora v2.1");
inline const QString aboutAuthors = QStringLiteral("Авторы: команда Velmora");
inline const QString aboutRights = QStringLiteral("2026, все права защищены");
inline const QString aboutWeb = QStringLiteral("www.velmora.example");
inline const QString aboutMail = QStringLiteral("velmora@velmora.example");

// Hints.
inline const QString fileListHint =
    QStringLiteral("Перетащите в правую панель  или дублеклик для того что бы прослушать.");
inline const QString playHint = QStringLiteral("Играть выбранный файл");
inline const QString startHint = QStringLiteral("Запуск Velmora");
inline const QString nextHint = QStringLiteral("Перейти к следующая установке");
inline const QString levelHint = QStringLiteral("Уровень громкости воспроизведения");
inline const QString pauseHint = QStringLiteral("Пауза (в минутах)");
inline const QString playerGaugeHint = QStringLiteral(" Индикатор плеера");
inline const QString timerGaugeHint = QStringLiteral(" Индикатор таймера");
inline const QString muteBoxHint =
    QStringLiteral("Если Вы будете использовать CD или MP3 плеер - # флажек следует снять.");
inline const QString bannerHint = QStringLiteral("Открыть справочную информацию");
// Kept by the adjuster, which never shows hints.
inline const QString pauseAdjusterHint = QStringLiteral("Длительность задержки ");
inline const QString levelAdjusterHint = QStringLiteral("Уровень громкости ");

// Messages.
inline const QString alreadyRunning = QStringLiteral(
    "программа уже запущена\rесли это не так - удалите в директории программы файл \"flag.zt\"");
inline const QString fileNotFound = QStringLiteral("Файл \"%1\" не найден.");
inline const QString fileDamaged = QStringLiteral("Файл %1 испорчен. Операция остановлена.");
inline const QString replacePlaceholders =
    QStringLiteral("Замените все надписи \"перетащите сюда имя файла\"\r на имена файлов или сотрите.");
inline const QString slotFileNotFound = QStringLiteral("Файл \"%1\" не найден. Операция остановлена.");
inline const QString settingsMissing = QStringLiteral("Файл zt.cfg не найден");
inline const QString helpNotOpened = QStringLiteral("Не получилось. Похоже - нет нужного файла.");
inline const QString helpMissing = QStringLiteral("Не получилось. Похоже - нет файла \"2.htm\"");
inline const QString webAddressClicked =
    QStringLiteral("Получилось! Попал! - Молодец! 8)\r\nможет мануал почитаешь?");
inline const QString mailAddressClicked = QStringLiteral("А не работает... 8(");

// What assistive technology says each control is for.
inline QString slotFileName(int slot) { return QCoreApplication::translate("texts", "Ячейка %1: звуковой файл").arg(slot); }
inline QString slotPause(int slot) { return QCoreApplication::translate("texts", "Ячейка %1: пауза в минутах").arg(slot); }
inline QString slotLevel(int slot) { return QCoreApplication::translate("texts", "Ячейка %1: уровень громкости").arg(slot); }
inline QString startDelayHours() { return QCoreApplication::translate("texts", "Задержка старта в часах"); }
inline QString driveBox() { return QCoreApplication::translate("texts", "Диск"); }
inline QString folderList() { return QCoreApplication::translate("texts", "Папки"); }
inline QString fileList() { return QCoreApplication::translate("texts", "Звуковые файлы"); }
inline QString adjuster() { return QCoreApplication::translate("texts", "Регулятор выбранной паузы или громкости"); }
inline QString playProgress() { return QCoreApplication::translate("texts", "Ход воспроизведения"); }
inline QString countdownProgress() { return QCoreApplication::translate("texts", "Ход отсчёта времени"); }
inline QString pauseCountdown() { return QCoreApplication::translate("texts", "Отсчёт паузы"); }
inline QString runStatus() { return QCoreApplication::translate("texts", "Состояние и отсчёт до старта"); }
inline QString banner() { return QCoreApplication::translate("texts", "Справка"); }
// The file list's menu: a file reaches a slot without dragging.
inline QString putIntoSlot(int slot) { return QCoreApplication::translate("texts", "Поместить в ячейку &%1").arg(slot); }

} // namespace texts
