// SPDX-License-Identifier: GPL-3.0-or-later
// The value adjuster: valueAdjuster moves whichever pause or volume field the mouse was
// last released on. The top of the bar is the field's largest value.
#include "ui/main_window.h"

#include "resources/texts.h"
#include "ui/mouse_events.h"
#include "ui/spin_field.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int pauseLargeStep = 20;
constexpr int levelLargeStep = 2;

} // namespace

void MainWindow::connectValueAdjuster()
{
    connect(valueAdjuster, &QScrollBar::valueChanged, this, [this] { handle(&MainWindow::adjusterMoved); });
    // Only the text box attaches: a release on an arrow button steps the
    // field and leaves the adjuster where it is.
    for (int i = 0; i < slotCount; ++i) {
        watchMouse(slotPauseFields[i]->edit(), {.mouseUp = [this, field = slotPauseFields[i]] { handle([&] { pauseFieldReleased(field); }); }});
        watchMouse(slotLevelFields[i]->edit(), {.mouseUp = [this, field = slotLevelFields[i]] { handle([&] { levelFieldReleased(field); }); }});
    }
}

void MainWindow::pauseFieldReleased(SpinField *sender)
{
    attachAdjuster(sender, pauseLargeStep, texts::pauseAdjusterHint());
}

void MainWindow::levelFieldReleased(SpinField *sender)
{
    attachAdjuster(sender, levelLargeStep, texts::levelAdjusterHint());
}

void MainWindow::attachAdjuster(SpinField *field, int largeStep, const QString &hint)
{
    // Kept on the bar, as its hint is: the bar is what the user moves.
    valueAdjuster->setProperty("attachedField", field->objectName());
    const int maximum = field->maximum();
    {
        // Attaching moves no field: adjusterMoved must not see the old position
        // cut down to the new maximum, nor the thumb brought into range for
        // a value the field holds outside it.
        const QSignalBlocker quiet(valueAdjuster);
        valueAdjuster->setMaximum(maximum);
        // Widened: a pasted value may be as low as the 32-bit minimum.
        valueAdjuster->setValue(int(std::clamp<long long>(maximum - static_cast<long long>(field->value()), 0, maximum)));
    }
    valueAdjuster->setPageStep(largeStep);
    valueAdjuster->setSingleStep(1);
    // Stored for the adjuster, which shows no hints.
    valueAdjuster->setProperty("hint", hint);
}

void MainWindow::adjusterMoved()
{
    const QString attached = valueAdjuster->property("attachedField").toString();
    if (attached.isEmpty())
        return;
    findChild<SpinField *>(attached)->setValue(valueAdjuster->maximum() - valueAdjuster->value());
}
