// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Readies the media system while the program is idle: GStreamer
// initialised, and a short silent file opened once through a media device
// of its own, so that the plugins a play needs are loaded and the audio sink
// has been made once. The process's first play then costs what later ones
// do. Run on the thread the media device's calls run on, it holds up a play
// asked for meanwhile by what it still has to do, no more: that play would
// have done the same itself. Any failure is left for the play to meet and
// report.
void warmUpMedia();
