#pragma once

#include "platform/output_volume.h"

#include <vector>

// An output whose level is just remembered; every set is kept in order.
class FakeOutputVolume : public OutputVolume {
public:
    std::optional<ChannelLevels> read() override
    {
        if (!reachable)
            return std::nullopt;
        return current;
    }
    void set(ChannelLevels levels) override
    {
        if (!reachable)
            return;
        current = levels;
        history.push_back(levels);
    }

    ChannelLevels current{40000, 30000};
    std::vector<ChannelLevels> history;
    bool reachable = true;
};
