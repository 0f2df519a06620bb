#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What a run reads of the slots and the options, which live in the window's
// controls and nowhere else. Each answer is read afresh when asked: the user
// may change a field at any moment of a run.
class RunInputs {
public:
    virtual ~RunInputs() = default;

    // All six slots' file names, slot 1 first.
    virtual QStringList slotFiles() const = 0;
    virtual QString firstFile() const = 0;
    struct Pause {
        qint64 minutes = 0;
        // A pause field that holds no number counts as 0 and cannot end a pause.
        bool holdsNumber = true;
    };
    virtual Pause firstPause() const = 0;
    virtual int firstLevel() const = 0;
    virtual qint64 startDelayHours() const = 0;
    // The first option box: silence in the pauses rather than the user's level.
    virtual bool muteInPauses() const = 0;
    // The second option box: the start delay's countdown is not shown.
    virtual bool delayDisplayHidden() const = 0;
};
