// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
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

// The output whose volume a run drives, as the window's thread drives it:
// calls return at once and are carried out elsewhere, in the order asked,
// so that a hung sound server delays a level change, never the caller. With
// no sound server reachable they do nothing, within a bounded time.
class OutputVolume : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Which output the later calls address: a sound server's output by its
    // name, the desktop's default when empty. An output that is not there
    // is read as nothing and not set.
    virtual void setOutput(const QString &name) = 0;
    // Reads the levels as they stand after every call asked before it;
    // levelsRead follows, queued, with nothing when no server answered.
    virtual void read() = 0;
    virtual void set(ChannelLevels levels) = 0;
    // Every other program's stream on the output dips by 20 dB, ramped over
    // about 0.3 s, and so does one that starts before raiseOthers(); this
    // process's own streams are left as they are.
    virtual void lowerOthers() = 0;
    // The dipped streams come back over about a second to exactly the level
    // each had; one whose level was changed meanwhile keeps that change.
    virtual void raiseOthers() = 0;

signals:
    void levelsRead(std::optional<ChannelLevels> levels);
};
