#pragma once

#include <QtGlobal>
#include <optional>

// The two channels of the machine's sound output, 0 (silent) .. 65535 (full,
// the output's 100 %), and its mute flag: a muted output keeps its levels but
// is not heard. Levels above full are an output the user boosted past 100 %;
// they are kept so that it is given back as loud as it was.
struct ChannelLevels {
    static constexpr quint32 full = 65535;
    quint32 left = 0;
    quint32 right = 0;
    bool muted = false;
    friend bool operator==(const ChannelLevels &, const ChannelLevels &) = default;
};

// The output whose volume a run drives. Calls wait a bounded time at most;
// with no sound server reachable they do nothing (read gives nothing).
class OutputVolume {
public:
    virtual ~OutputVolume() = default;
    virtual std::optional<ChannelLevels> read() = 0;
    virtual void set(ChannelLevels levels) = 0;
};
