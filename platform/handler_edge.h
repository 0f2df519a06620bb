// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/messages.h"

#include <functional>

// The edge of every event handler: a platform failure inside it abandons the
// rest of the handler and is shown in the error box; nothing crosses into
// the Qt event loop.
void runHandler(Messages &messages, const std::function<void()> &handler);
