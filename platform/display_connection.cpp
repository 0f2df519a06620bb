// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_connection.h"

#include <QByteArray>
#include <QtGlobal>

void repaintWithoutRoundTrips()
{
    // Read by the X platform plugin when it connects; left as it is when
    // the user has set it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}
