// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Messages;

// The empty file "flag.zt" in a start directory. A copy of the program that
// runs there holds a lock on it; the marker alone, with nobody holding it,
// was left by a copy that died (a kill, a power cut).
QString markerPath(const QString &directory);
// Creates or truncates the marker; throws PlatformError on failure.
void createMarker(const QString &directory);
// A missing marker is no error, and failures are not reported.
void deleteMarker(const QString &directory);

// A running copy's hold on its start directory's marker, from program entry
// to the program's end. The lock is an flock, which the kernel lets go of
// when the process ends, however it ends.
class MarkerLock {
public:
    MarkerLock() = default;
    ~MarkerLock();
    MarkerLock(const MarkerLock &) = delete;
    MarkerLock &operator=(const MarkerLock &) = delete;

    // Makes the marker when it is missing and locks it, as one step: of two
    // copies started at once, exactly one gets it. False when a running copy
    // holds it. Where no marker can be made (a read-only directory) there is
    // nothing to hold, and true: the window's activation reports it.
    bool take(const QString &directory);

private:
    int m_fd = -1;
};

// At program entry: when a copy already runs in the directory, says so and
// returns false, leaving the marker as it is. Otherwise `lock` holds the
// marker for this copy.
bool mayStartIn(const QString &directory, MarkerLock &lock, Messages &messages);
