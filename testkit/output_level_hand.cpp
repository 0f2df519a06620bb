// SPDX-License-Identifier: GPL-3.0-or-later
#include "testkit/output_level_hand.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Far beyond any call limit: a call that outlasts it waits on the server
// however long it takes.
constexpr std::chrono::seconds answerBound{30};

} // namespace

OutputLevelHand::OutputLevelHand(std::chrono::milliseconds callLimit)
    : m_volume(callLimit)
{
}

std::optional<ChannelLevels> OutputLevelHand::read()
{
    std::optional<ChannelLevels> answer;
    QEventLoop loop;
    QObject::connect(&m_volume, &OutputVolume::levelsRead, &loop, [&](std::optional<ChannelLevels> levels) {
        answer = levels;
        loop.quit();
    });
    QTimer::singleShot(answerBound, &loop, &QEventLoop::quit);
    m_volume.read();
    loop.exec();
    return answer;
}

void OutputLevelHand::set(ChannelLevels levels)
{
    m_volume.set(levels);
    // Answered only once every call before it is done.
    read();
}

void OutputLevelHand::setOutput(const QString &name)
{
    m_volume.setOutput(name);
    read();
}

void OutputLevelHand::lowerOthers()
{
    m_volume.lowerOthers();
    read();
}

void OutputLevelHand::raiseOthers()
{
    m_volume.raiseOthers();
    read();
}
