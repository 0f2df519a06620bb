<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>texts</name>
    <message>
        <source>перетащите сюда имя файла</source>
        <translation>drag a file here</translation>
    </message>
    <message>
        <source>Программа запущена</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>Запустить через              часов</source>
        <translation>Start the ring in                 hours</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>До старта осталось  %1:%2:%3</source>
        <translation>Starts in %1:%2:%3</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Следующий</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>В паузах устанавливать громкость на минимум</source>
        <translation>Set the volume to minimum in pauses</translation>
    </message>
    <message>
        <source>Выключать звук в паузах</source>
        <translation>Mute in pauses</translation>
    </message>
    <message>
        <source>НЕ выключать звук в паузах</source>
        <translation>Do NOT mute in pauses</translation>
    </message>
    <message>
        <source>Индикация включена</source>
        <translation>Countdown shown</translation>
    </message>
    <message>
        <source>Индикация выключена</source>
        <translation>Countdown hidden</translation>
    </message>
    <message>
        <source>Авторы: команда Velmora</source>
        <translation>Authors: the Velmora team</translation>
    </message>
    <message>
        <source>Перетащите в правую панель  или дублеклик для того что бы прослушать.</source>
        <translation>Drag a file to the slots on the right, or double-click it to listen.</translation>
    </message>
    <message>
        <source>Играть выбранный файл</source>
        <translation>Play the selected file</translation>
    </message>
    <message>
        <source>Запуск Velmora</source>
        <translation>Start Velmora</translation>
    </message>
    <message>
        <source>Перейти к следующая установке</source>
        <translation>Go to the next slot</translation>
    </message>
    <message>
        <source>Уровень громкости воспроизведения</source>
        <translation>Playback volume</translation>
    </message>
    <message>
        <source>Пауза (в минутах)</source>
        <translation>Pause (minutes)</translation>
    </message>
    <message>
        <source> Индикатор плеера</source>
        <translation> Playback progress</translation>
    </message>
    <message>
        <source> Индикатор таймера</source>
        <translation> Timer progress</translation>
    </message>
    <message>
        <source>Если Вы будете использовать CD или MP3 плеер - # флажек следует снять.</source>
        <translation>Clear this box if you play a CD or MP3 player in the pauses.</translation>
    </message>
    <message>
        <source>Открыть справочную информацию</source>
        <translation>Open the help</translation>
    </message>
    <message>
        <source>Длительность задержки </source>
        <translation>Pause length </translation>
    </message>
    <message>
        <source>Уровень громкости </source>
        <translation>Volume </translation>
    </message>
    <message>
        <source>программа уже запущена<byte value="xd"/>если это не так - удалите в директории программы файл &quot;flag.zt&quot;</source>
        <translation>Velmora is already running here.<byte value="xd"/>If it is not, delete the file &quot;flag.zt&quot; in its folder.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не найден.</source>
        <translation>Cannot find the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Файл %1 испорчен. Операция остановлена.</source>
        <translation>The file %1 is damaged. Playback stopped.</translation>
    </message>
    <message>
        <source>Замените все надписи &quot;перетащите сюда имя файла&quot;<byte value="xd"/> на имена файлов или сотрите.</source>
        <translation>Replace every &quot;drag a file here&quot;<byte value="xd"/>with a file name, or clear it.</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не найден. Операция остановлена.</source>
        <translation>Cannot find the file &quot;%1&quot;. Nothing was started.</translation>
    </message>
    <message>
        <source>Файл zt.cfg не найден</source>
        <translation>Cannot find the file zt.cfg</translation>
    </message>
    <message>
        <source>Не получилось. Похоже - нет нужного файла.</source>
        <translation>That didn&apos;t work. A file it needs seems to be missing.</translation>
    </message>
    <message>
        <source>Не получилось. Похоже - нет файла &quot;2.htm&quot;</source>
        <translation>That didn&apos;t work. The file &quot;2.htm&quot; seems to be missing.</translation>
    </message>
    <message>
        <source>Получилось! Попал! - Молодец! 8)<byte value="xd"/>
может мануал почитаешь?</source>
        <translation>It worked! Spot on - well done! 8)<byte value="xd"/>
How about reading the manual now?</translation>
    </message>
    <message>
        <source>А не работает... 8(</source>
        <translation>Nope, that one doesn&apos;t work... 8(</translation>
    </message>
    <message>
        <source>Ячейка %1: звуковой файл</source>
        <translation>Slot %1: sound file</translation>
    </message>
    <message>
        <source>Ячейка %1: пауза в минутах</source>
        <translation>Slot %1: pause in minutes</translation>
    </message>
    <message>
        <source>Ячейка %1: уровень громкости</source>
        <translation>Slot %1: volume level</translation>
    </message>
    <message>
        <source>Задержка старта в часах</source>
        <translation>Start delay in hours</translation>
    </message>
    <message>
        <source>Диск</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>Папки</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Звуковые файлы</source>
        <translation>Sound files</translation>
    </message>
    <message>
        <source>Регулятор выбранной паузы или громкости</source>
        <translation>Adjuster for the chosen pause or level</translation>
    </message>
    <message>
        <source>Ход воспроизведения</source>
        <translation>Playback progress</translation>
    </message>
    <message>
        <source>Ход отсчёта времени</source>
        <translation>Countdown progress</translation>
    </message>
    <message>
        <source>Отсчёт паузы</source>
        <translation>Pause countdown</translation>
    </message>
    <message>
        <source>Состояние и отсчёт до старта</source>
        <translation>Status and countdown to the start</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Состояние и задержка старта</source>
        <translation>Status and start delay</translation>
    </message>
    <message>
        <source>Индикаторы</source>
        <translation>Gauges</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Адреса</source>
        <translation>Addresses</translation>
    </message>
    <message>
        <source>Поместить в ячейку</source>
        <translation>Put into a slot</translation>
    </message>
    <message>
        <source>Поместить в ячейку &amp;%1</source>
        <translation>Put into slot &amp;%1</translation>
    </message>
    <message>
        <source>Звук сигналов</source>
        <translation>Bell sound</translation>
    </message>
    <message>
        <source>&amp;Куда звучат сигналы</source>
        <translation>&amp;Output</translation>
    </message>
    <message>
        <source>Как на рабочем столе</source>
        <translation>The desktop&apos;s default</translation>
    </message>
    <message>
        <source>%1 (сейчас нет)</source>
        <translation>%1 (not there now)</translation>
    </message>
    <message>
        <source>&amp;Приглушать другие звуки во время сигнала</source>
        <translation>&amp;Lower other sounds during a bell</translation>
    </message>
    <message>
        <source>Пока другие звуки приглушаются во время сигнала, паузы не заглушаются</source>
        <translation>While other sounds are lowered during a bell, the pauses are not silenced</translation>
    </message>
    <message>
        <source>СПРАВОЧНИК</source>
        <translation>REFERENCE</translation>
    </message>
    <message>
        <source>2 в 1</source>
        <translation>2 in 1</translation>
    </message>
    <message>
        <source>2026, GPL 3 или новее</source>
        <translation>2026, GPL 3 or later licence</translation>
    </message>
    <message>
        <source>Использование: velmora [--run] [--output %1]
               velmora --list-outputs | --help | --version</source>
        <translation>Usage: velmora [--run] [--output %1]
       velmora --list-outputs | --help | --version</translation>
    </message>
    <message>
        <source>Проигрывает по кругу шесть звуковых файлов с паузами между ними.</source>
        <translation>Plays a ring of six sound files with pauses between them.</translation>
    </message>
    <message>
        <source>ИМЯ</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>начинает работу после загрузки настроек, как кнопка «%1»</source>
        <translation>starts the ring once the set-up is loaded, as &quot;%1&quot; does</translation>
    </message>
    <message>
        <source>сигналы звучат на выходе с этим именем, только в этот запуск
(имена показывает --list-outputs)</source>
        <translation>plays the bells on that output, for this start only
(--list-outputs shows the names)</translation>
    </message>
    <message>
        <source>выводит выходы звукового сервера, по одному в строке:
имя, табуляция, описание</source>
        <translation>prints the sound server&apos;s outputs, one a line: its name,
a tab, its description</translation>
    </message>
    <message>
        <source>выводит эту справку</source>
        <translation>prints this help</translation>
    </message>
    <message>
        <source>выводит название и версию программы</source>
        <translation>prints the program&apos;s name and version</translation>
    </message>
    <message>
        <source>%1; список параметров: velmora --help.</source>
        <translation>%1; velmora --help lists the options.</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>после «%1» нужно имя выхода</source>
        <translation>&apos;%1&apos; needs the name of an output</translation>
    </message>
    <message>
        <source>«%1» указан больше одного раза</source>
        <translation>&apos;%1&apos; is given more than once</translation>
    </message>
    <message>
        <source>лишний аргумент «%1»</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>«%1» не сочетается с «%2»</source>
        <translation>&apos;%1&apos; cannot be combined with &apos;%2&apos;</translation>
    </message>
    <message>
        <source>нет звукового выхода с именем &quot;%1&quot; (их показывает velmora --list-outputs)</source>
        <translation>no sound output is named &quot;%1&quot; (velmora --list-outputs shows them)</translation>
    </message>
    <message>
        <source>не ответил ни один звуковой сервер.</source>
        <translation>no sound server answered.</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Кнопки</source>
        <translation>Buttons</translation>
    </message>
</context>
</TS>
