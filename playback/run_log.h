// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/output_volume.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>

#include <optional>

// The record of what the program played: one line per event on standard
// error, in the logging category "velmora.run", on at the info level unless
// the user's QT_LOGGING_RULES turn it off. The README describes the format;
// a line is a record that scripts read, not a text for the user, so its
// words are fixed and never translated.
Q_DECLARE_LOGGING_CATEGORY(runLogCategory)

namespace runLog {

// How a play's watch ended.
enum class PlayEnd {
    End,      // played to its end
    Stalled,  // no sound within a second of its file being ready, nor once more after opening it afresh
    Error,    // the media system could not open it, or broke off its play
    Missing,  // no such file: nothing was opened
    Stopped,  // "Стоп" cut it short
    Replaced, // another file was played over it
    Closed,   // the program closed while it played
};

// A run's own play: the slot as the ring stands when it starts, and the
// level it plays at. A file the user listens to belongs to no slot.
struct SlotPlay {
    int slot = 0;
    int level = 0;
};

// Each event's line without its time: its keyword, then name=value fields.
QString open(const QString &startDir);
QString start(qint64 delayHours);
QString stop();
QString play(const std::optional<SlotPlay> &slotPlay, const QString &file);
QString ended(std::optional<int> slot, const QString &file, PlayEnd how, const QString &error = {});
QString volume(int slot, int level);
QString giveBackMute();
QString giveBackOwn(ChannelLevels levels);
QString close();
// A settings file that did not load is kept under this name before the
// set-up is saved over it.
QString kept(const QString &name);
// The output chosen for the bells is not there: they play on the desktop's
// default until it is back.
QString outputGone(const QString &output);
QString outputBack(const QString &output);

// The line's weight for whoever reads the journal: a bell that failed to
// sound (its play stalled, broke or had no file, or its output was gone) is
// a warning, any other line is information.
QtMsgType level(const QString &line);

// A line with the local time in front, as it is written.
QString stamped(const QDateTime &at, const QString &line);
// Writes the line, stamped with the time now, at its level.
void write(const QString &line);

} // namespace runLog
