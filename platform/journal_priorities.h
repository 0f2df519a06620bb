// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When standard error is the journal's stream, each of Qt's message lines
// begins with its priority as journald reads it and takes off again (<7>
// debug, <6> info, <4> warning, <3> critical, <2> fatal), so that the
// journal can be asked for the warnings alone; the rest of the line stays in
// Qt's own format. A terminal or a file gets Qt's format as it is. Called
// before the first message.
void prefixPrioritiesOnJournal();
