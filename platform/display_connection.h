// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// To be called before the application object is made. On an X display Qt
// hands each repaint over in shared memory, and before it may draw into that
// memory again it asks the server whether the last one was taken: a round
// trip that wakes the program twice more at every countdown tick. Sent over
// the connection instead, a repaint needs no answer; the window is small, so
// what it costs in copying is little.
void repaintWithoutRoundTrips();
