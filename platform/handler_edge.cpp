// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/handler_edge.h"

#include "platform/platform_error.h"

#include <exception>

// Runs the handler and shows what it throws. PlatformError derives from std::exception, so its
// clause comes first, keeping its QString unconverted.
void runHandler(Messages &messages, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const PlatformError &error) {
        messages.showError(error.text());
    } catch (const std::exception &error) {
        messages.showError(QString::fromLocal8Bit(error.what()));
    }
}
