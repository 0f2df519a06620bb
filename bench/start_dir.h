// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <array>

// A fresh start directory as a user would have it: a valid settings file
// whose six slots name sound files lying beside it. Without one the program
// stops at its "settings not found" box, which is not what is measured.
class startDir {
public:
    // Every slot waits pauseMinutes and plays a tone of soundSeconds at level 8.
    startDir(int pauseMinutes, double soundSeconds);
    // Slot i waits pausesMinutes[i].
    startDir(const std::array<int, 6> &pausesMinutes, double soundSeconds);

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
