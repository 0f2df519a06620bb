// The value adjuster: SB1 moves whichever pause or volume field the mouse was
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

void TForm1::connectValueAdjuster()
{
    connect(SB1, &QScrollBar::valueChanged, this, [this] { handle(&TForm1::SB1Change); });
    // Only the text box attaches: a release on an arrow button steps the
    // field and leaves the adjuster where it is.
    for (int i = 0; i < SlotCount; ++i) {
        watchMouse(ET[i]->edit(), {.mouseUp = [this, field = ET[i]] { handle([&] { ET1MouseUp(field); }); }});
        watchMouse(SEv[i]->edit(), {.mouseUp = [this, field = SEv[i]] { handle([&] { SEv1MouseUp(field); }); }});
    }
}

void TForm1::ET1MouseUp(SpinField *sender)
{
    attachAdjuster(sender, pauseLargeStep, texts::pauseAdjusterHint());
}

void TForm1::SEv1MouseUp(SpinField *sender)
{
    attachAdjuster(sender, levelLargeStep, texts::levelAdjusterHint());
}

void TForm1::attachAdjuster(SpinField *field, int largeStep, const QString &hint)
{
    AttachedField = field->objectName();
    const int maximum = field->maximum();
    {
        // Attaching moves no field: SB1Change must not see the old position
        // cut down to the new maximum, nor the thumb brought into range for
        // a value the field holds outside it.
        const QSignalBlocker quiet(SB1);
        SB1->setMaximum(maximum);
        // Widened: a pasted value may be as low as the 32-bit minimum.
        SB1->setValue(int(std::clamp<long long>(maximum - static_cast<long long>(field->value()), 0, maximum)));
    }
    SB1->setPageStep(largeStep);
    SB1->setSingleStep(1);
    // Stored for the adjuster, which shows no hints.
    SB1->setProperty("hint", hint);
}

void TForm1::SB1Change()
{
    if (AttachedField.isEmpty())
        return;
    findChild<SpinField *>(AttachedField)->setValue(SB1->maximum() - SB1->value());
}
