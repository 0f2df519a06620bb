// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/output_volume.h"

#include <deque>
#include <map>
#include <vector>

// Outputs whose levels are just remembered; every set is kept in order. A
// read takes the levels as they stand when asked, and is answered only when
// the test says so, oldest first.
class FakeOutputVolume : public OutputVolume {
public:
    void setOutput(const QString &name) override
    {
        otherOutputs[output] = current;
        output = name;
        const auto known = otherOutputs.find(name);
        current = known != otherOutputs.end() ? known->second : ChannelLevels{40000, 30000};
    }
    void read() override { m_unanswered.push_back(reachable ? std::optional(current) : std::nullopt); }
    void set(ChannelLevels levels) override
    {
        if (!reachable)
            return;
        current = levels;
        history.push_back(levels);
    }
    void lowerOthers() override { othersLowered = true; }
    void raiseOthers() override { othersLowered = false; }

    bool readPending() const { return !m_unanswered.empty(); }
    void answerRead()
    {
        const std::optional<ChannelLevels> levels = m_unanswered.front();
        m_unanswered.pop_front();
        emit levelsRead(levels);
    }
    void answerReads()
    {
        while (readPending())
            answerRead();
    }

    ChannelLevels current{40000, 30000};
    std::vector<ChannelLevels> history;
    bool reachable = true;
    // The output addressed, whose levels current holds, and the others'.
    QString output;
    std::map<QString, ChannelLevels> otherOutputs;
    bool othersLowered = false;

private:
    std::deque<std::optional<ChannelLevels>> m_unanswered;
};
