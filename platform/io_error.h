// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform_error.h"

// File input/output failures speak the program's historical error codes:
// 2 "File not found", 3 "Invalid filename", 4 "Too many open files",
// 5 "File access denied", 100 "Read beyond end of file", 101 "Disk full",
// 106 "Invalid numeric input", anything else "I/O error N".
// ioErrorCode gives 0 for a system error with no code of its own.
int ioErrorCode(int errnoValue);
QString ioErrorText(int code);

// The error to throw for a failed system call that left errnoValue behind.
PlatformError ioError(int errnoValue);
