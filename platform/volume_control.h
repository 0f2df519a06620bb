#pragma once

#include "platform/output_volume.h"

#include <QObject>
#include <optional>

// The output volume as the window's thread drives it: calls return at once
// and are carried out elsewhere, in the order asked, so that a hung sound
// server delays a level change, never the caller.
class VolumeControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Reads the levels as they stand after every call asked before it;
    // levelsRead follows, queued, with nothing when no server answered.
    virtual void read() = 0;
    virtual void set(ChannelLevels levels) = 0;

signals:
    void levelsRead(std::optional<ChannelLevels> levels);
};
