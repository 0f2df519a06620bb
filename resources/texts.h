// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// Every text the program shows, in one place. \r breaks a line as the
// message boxes have always broken them. Each is asked of Qt's translations
// (context "texts") with the Russian text, the program's own language, as
// its source; without a translation the Russian text is shown.
namespace texts {

// Window and controls.
// The product's name and version read alike in every language.
inline QString windowCaption() { return QStringLiteral("  Velmora v2.1"); }
// An empty slot's name field shows the placeholder in the user's language,
// but the settings file keeps it in the program's own, so that a set-up
// reads the same whatever language wrote it.
inline constexpr char placeholderSource[] = QT_TRANSLATE_NOOP("texts", "перетащите сюда имя файла");
inline QString placeholder() { return QCoreApplication::translate("texts", placeholderSource); }
inline QString storedPlaceholder() { return QString::fromUtf8(placeholderSource); }
inline QString programRunning() { return QCoreApplication::translate("texts", "Программа запущена"); }
inline QString startAfter() { return QCoreApplication::translate("texts", "Запустить через              часов"); }
inline QString timer() { return QCoreApplication::translate("texts", "Timer"); }
inline QString delayLeft() { return QCoreApplication::translate("texts", "До старта осталось  %1:%2:%3"); }
inline QString play() { return QCoreApplication::translate("texts", "Play"); }
inline QString stop() { return QCoreApplication::translate("texts", "Стоп"); }
inline QString start() { return QCoreApplication::translate("texts", "Старт"); }
inline QString next() { return QCoreApplication::translate("texts", "Следующий"); }
inline QString muteInPausesDesigned()
{
    return QCoreApplication::translate("texts", "В паузах устанавливать громкость на минимум");
}
inline QString muteInPauses() { return QCoreApplication::translate("texts", "Выключать звук в паузах"); }
inline QString keepSoundInPauses() { return QCoreApplication::translate("texts", "НЕ выключать звук в паузах"); }
inline QString displayOn() { return QCoreApplication::translate("texts", "Индикация включена"); }
inline QString displayOff() { return QCoreApplication::translate("texts", "Индикация выключена"); }
// The designer's name of the box, clipped by its width to nothing a reader
// reads.
inline QString checkBoxIn() { return QStringLiteral("CheckBoxIn"); }
// The name and version, as in the caption.
inline QString aboutTitle() { return QStringLiteral("Velmora v2.1"); }
inline QString aboutAuthors() { return QCoreApplication::translate("texts", "Авторы: команда Velmora"); }
inline QString aboutRights() { return QCoreApplication::translate("texts", "2026, GPL 3 или новее"); }
// Addresses, the same in every language.
inline QString aboutWeb() { return QStringLiteral("www.velmora.example"); }
inline QString aboutMail() { return QStringLiteral("velmora@velmora.example"); }

// Hints.
inline QString fileListHint()
{
    return QCoreApplication::translate("texts", "Перетащите в правую панель  или дублеклик для того что бы прослушать.");
}
inline QString playHint() { return QCoreApplication::translate("texts", "Играть выбранный файл"); }
inline QString startHint() { return QCoreApplication::translate("texts", "Запуск Velmora"); }
inline QString nextHint() { return QCoreApplication::translate("texts", "Перейти к следующая установке"); }
inline QString levelHint() { return QCoreApplication::translate("texts", "Уровень громкости воспроизведения"); }
inline QString pauseHint() { return QCoreApplication::translate("texts", "Пауза (в минутах)"); }
inline QString playerGaugeHint() { return QCoreApplication::translate("texts", " Индикатор плеера"); }
inline QString timerGaugeHint() { return QCoreApplication::translate("texts", " Индикатор таймера"); }
inline QString muteBoxHint()
{
    return QCoreApplication::translate("texts", "Если Вы будете использовать CD или MP3 плеер - # флажек следует снять.");
}
inline QString bannerHint() { return QCoreApplication::translate("texts", "Открыть справочную информацию"); }
// Kept by the adjuster, which never shows hints.
inline QString pauseAdjusterHint() { return QCoreApplication::translate("texts", "Длительность задержки "); }
inline QString levelAdjusterHint() { return QCoreApplication::translate("texts", "Уровень громкости "); }

// Messages.
inline QString alreadyRunning()
{
    return QCoreApplication::translate("texts", "программа уже запущена\rесли это не так - удалите в директории программы файл \"flag.zt\"");
}
inline QString fileNotFound() { return QCoreApplication::translate("texts", "Файл \"%1\" не найден."); }
inline QString fileDamaged() { return QCoreApplication::translate("texts", "Файл %1 испорчен. Операция остановлена."); }
inline QString replacePlaceholders()
{
    return QCoreApplication::translate("texts", "Замените все надписи \"перетащите сюда имя файла\"\r на имена файлов или сотрите.");
}
inline QString slotFileNotFound()
{
    return QCoreApplication::translate("texts", "Файл \"%1\" не найден. Операция остановлена.");
}
inline QString settingsMissing() { return QCoreApplication::translate("texts", "Файл zt.cfg не найден"); }
inline QString helpNotOpened()
{
    return QCoreApplication::translate("texts", "Не получилось. Похоже - нет нужного файла.");
}
inline QString helpMissing()
{
    return QCoreApplication::translate("texts", "Не получилось. Похоже - нет файла \"2.htm\"");
}
inline QString webAddressClicked()
{
    return QCoreApplication::translate("texts", "Получилось! Попал! - Молодец! 8)\r\nможет мануал почитаешь?");
}
inline QString mailAddressClicked() { return QCoreApplication::translate("texts", "А не работает... 8("); }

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
// The message boxes: the error box's icon, and the row of buttons of each.
inline QString errorIcon() { return QCoreApplication::translate("texts", "Ошибка"); }
inline QString boxButtons() { return QCoreApplication::translate("texts", "Кнопки"); }
// The panels, each a group of the controls on it.
inline QString statusPanel() { return QCoreApplication::translate("texts", "Состояние и задержка старта"); }
inline QString gaugePanel() { return QCoreApplication::translate("texts", "Индикаторы"); }
inline QString optionsPanel() { return QCoreApplication::translate("texts", "Параметры"); }
inline QString aboutPanel() { return QCoreApplication::translate("texts", "О программе"); }
inline QString aboutLinksPanel() { return QCoreApplication::translate("texts", "Адреса"); }
// The banner picture's words. The build draws them in the program's own
// language; the window draws them afresh only in another.
inline constexpr char bannerWordSource[] = QT_TRANSLATE_NOOP("texts", "СПРАВОЧНИК");
inline QString bannerWord() { return QCoreApplication::translate("texts", bannerWordSource); }
inline constexpr char bannerSubtitleSource[] = QT_TRANSLATE_NOOP("texts", "2 в 1");
inline QString bannerSubtitle() { return QCoreApplication::translate("texts", bannerSubtitleSource); }
// The file list's menu: a file reaches a slot without dragging.
inline QString putIntoSlotMenu() { return QCoreApplication::translate("texts", "Поместить в ячейку"); }
inline QString putIntoSlot(int slot) { return QCoreApplication::translate("texts", "Поместить в ячейку &%1").arg(slot); }

// The window's own menu: where the bells are heard.
inline QString soundMenu() { return QCoreApplication::translate("texts", "Звук сигналов"); }
inline QString outputMenu() { return QCoreApplication::translate("texts", "&Куда звучат сигналы"); }
inline QString desktopDefaultOutput() { return QCoreApplication::translate("texts", "Как на рабочем столе"); }
inline QString outputNotThere(const QString &name)
{
    return QCoreApplication::translate("texts", "%1 (сейчас нет)").arg(name);
}
inline QString ducking() { return QCoreApplication::translate("texts", "&Приглушать другие звуки во время сигнала"); }
inline QString muteOffWhileDucking()
{
    return QCoreApplication::translate("texts", "Пока другие звуки приглушаются во время сигнала, паузы не заглушаются");
}

// The command line's help and refusals, on a terminal. Option names are
// never translated.
inline QString commandUsage(const QString &nameWord)
{
    return QCoreApplication::translate("texts", "Использование: velmora [--run] [--output %1]\n"
                                                "               velmora --list-outputs | --help | --version")
        .arg(nameWord);
}
inline QString commandSummary()
{
    return QCoreApplication::translate("texts", "Проигрывает по кругу шесть звуковых файлов с паузами между ними.");
}
// What stands for an output's name in the usage.
inline QString outputNameWord() { return QCoreApplication::translate("texts", "ИМЯ"); }
inline QString runOptionHelp()
{
    return QCoreApplication::translate("texts", "начинает работу после загрузки настроек, как кнопка «%1»")
        .arg(start());
}
inline QString outputOptionHelp()
{
    return QCoreApplication::translate("texts", "сигналы звучат на выходе с этим именем, только в этот запуск\n"
                                                "(имена показывает --list-outputs)");
}
inline QString listOutputsOptionHelp()
{
    return QCoreApplication::translate("texts", "выводит выходы звукового сервера, по одному в строке:\n"
                                                "имя, табуляция, описание");
}
inline QString helpOptionHelp() { return QCoreApplication::translate("texts", "выводит эту справку"); }
inline QString versionOptionHelp() { return QCoreApplication::translate("texts", "выводит название и версию программы"); }
// A fault in the arguments, told in one line that points at the help.
inline QString refusal(const QString &fault)
{
    return QCoreApplication::translate("texts", "%1; список параметров: velmora --help.").arg(fault);
}
inline QString unknownOption(const QString &option)
{
    return QCoreApplication::translate("texts", "неизвестный параметр «%1»").arg(option);
}
inline QString outputNameMissing(const QString &option)
{
    return QCoreApplication::translate("texts", "после «%1» нужно имя выхода").arg(option);
}
inline QString repeatedOption(const QString &option)
{
    return QCoreApplication::translate("texts", "«%1» указан больше одного раза").arg(option);
}
inline QString strayArgument(const QString &argument)
{
    return QCoreApplication::translate("texts", "лишний аргумент «%1»").arg(argument);
}
inline QString conflictingOptions(const QString &option, const QString &other)
{
    return QCoreApplication::translate("texts", "«%1» не сочетается с «%2»").arg(option, other);
}
inline QString unknownOutput(const QString &name)
{
    return QCoreApplication::translate("texts", "нет звукового выхода с именем \"%1\" (их показывает velmora --list-outputs)")
        .arg(name);
}
inline QString noSoundServer() { return QCoreApplication::translate("texts", "не ответил ни один звуковой сервер."); }

} // namespace texts
