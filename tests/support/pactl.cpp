// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pactl.h"

#include "tests/support/child_process.h"

#include <stdexcept>

// Runs pactl as a command, turning a non-zero status into an exception that carries its output;
// the volume reader picks its numbers out of that text.
std::string pactl(const std::string &arguments)
{
    const CommandResult result = run("pactl " + arguments);
    if (result.status != 0)
        throw std::runtime_error("pactl " + arguments + ": " + result.output);
    return result.output;
}

std::vector<std::uint32_t> sinkVolumeSeenByPactl(const std::string &sink)
{
    const std::string output = pactl("get-sink-volume " + sink);
    std::vector<std::uint32_t> volumes;
    for (const std::string channel : {"front-left: ", "front-right: "}) {
        const std::size_t at = output.find(channel);
        // stoul stops at the first non-digit, so "40000 / 61%" gives 40000. A channel not named
        // adds no entry, so the result may be shorter than two.
        if (at != std::string::npos)
            volumes.push_back(std::uint32_t(std::stoul(output.substr(at + channel.size()))));
    }
    return volumes;
}
