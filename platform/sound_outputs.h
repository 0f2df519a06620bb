// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <algorithm>
#include <optional>

// One output of the sound server: the name it is addressed by, and the
// description its users know it by.
struct SoundOutput {
    QString name;
    QString description;
    friend bool operator==(const SoundOutput &, const SoundOutput &) = default;
};
using SoundOutputList = QList<SoundOutput>;

inline bool hasOutputNamed(const SoundOutputList &outputs, const QString &name)
{
    return std::any_of(outputs.begin(), outputs.end(), [&](const SoundOutput &output) { return output.name == name; });
}

// The sound server's outputs as they come and go, followed on a thread of
// their own so that the caller never waits on the server.
class SoundOutputs : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts following: listed follows, queued, with the outputs as they
    // stand, and again whenever one comes, goes or is renamed.
    virtual void follow() = 0;

signals:
    // Nothing while no sound server answers.
    void listed(const std::optional<SoundOutputList> &outputs);
};
