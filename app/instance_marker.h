#pragma once

#include <QString>

class Messages;

// The empty file "flag.zt" whose presence in a start directory means a copy
// of the program runs there. Only its existence counts.
QString markerPath(const QString &directory);
bool markerExists(const QString &directory);
// Creates or truncates the marker; throws PlatformError on failure.
void createMarker(const QString &directory);
// A missing marker is no error, and failures are not reported.
void deleteMarker(const QString &directory);

// At program entry: when a copy already runs in the directory, says so and
// returns false; the marker is left as it is.
bool mayStartIn(const QString &directory, Messages &messages);
