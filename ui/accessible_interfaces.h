// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Has Qt's accessibility read the window, its panels and its spin fields
// through the interfaces below instead of as bare widgets. Qt keeps the
// interface it first makes for a widget, so this comes before any of them
// is made; calling it again does nothing.
void useAccessibleInterfaces();
