// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Tests the scroll bar that adjusts the pause and level fields. A mouse click on a field's edit
// attaches the bar to it, and later bar moves change that field alone. The bar runs upside down:
// its position is the maximum minus the value, so the top stands for the largest value. SetUp()
// gives the rows known values, values() takes a snapshot to compare against, and moveTo() moves
// the bar.
struct ValueAdjuster : FormFixture {
    void SetUp() override
    {
        showAndActivate();
        for (int i = 0; i < RingSetup::slotCount; ++i) {
            ui().slotPauseFields[i]->setValue(10 + i);
            ui().slotLevelFields[i]->setValue(i + 1);
        }
    }

    QStringList values() const
    {
        QStringList result;
        // Pause and level alternate, so row i sits at indexes 2i and 2i + 1; the mid() calls below
        // depend on this.
        for (int i = 0; i < RingSetup::slotCount; ++i)
            result << ui().slotPauseFields[i]->text() << ui().slotLevelFields[i]->text();
        return result;
    }

    // triggerAction() takes the path of a user's slider action, unlike a plain setValue() on the
    // bar.
    void moveTo(QAbstractSlider::SliderAction action) { ui().valueAdjuster->triggerAction(action); }
};

TEST_F(ValueAdjuster, AReleaseOnAFieldAttachesWithoutChangingAnyField)
{
    struct Case {
        SpinField *field;
        const char *shows;
        int maximum;
        int position;
        int largeStep;
        const char *hint;
    };
    // The position is worked out from the value brought into range: 6 of 60 gives 54, 75 counts as
    // 60 and gives 0, and -2147483648 counts as 0 and gives 8. Subtracting that last number as it
    // stands would overflow.
    const Case cases[] = {
        {ui().slotPauseFields[1], "6", 60, 54, 20, "Длительность задержки "},
        {ui().slotLevelFields[4], "4", 8, 4, 2, "Уровень громкости "},
        {ui().slotPauseFields[3], "0", 60, 60, 20, "Длительность задержки "},
        {ui().slotLevelFields[0], "8", 8, 0, 2, "Уровень громкости "},
        {ui().slotPauseFields[5], "75", 60, 0, 20, "Длительность задержки "},
        {ui().slotLevelFields[2], "-2147483648", 8, 8, 2, "Уровень громкости "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " showing " + c.shows);
        // Focused first: the field left behind brings its value into range.
        c.field->edit()->setFocus();
        // Set through setText() so that an out-of-range number stays in the field as it would
        // after typing.
        c.field->setText(QString::fromLatin1(c.shows));
        const QStringList before = values();
        QTest::mouseClick(c.field->edit(), Qt::LeftButton);
        EXPECT_EQ(ui().valueAdjuster->property("attachedField").toString(), c.field->objectName());
        EXPECT_EQ(ui().valueAdjuster->maximum(), c.maximum);
        EXPECT_EQ(ui().valueAdjuster->value(), c.position);
        EXPECT_EQ(ui().valueAdjuster->pageStep(), c.largeStep);
        EXPECT_EQ(ui().valueAdjuster->singleStep(), 1);
        EXPECT_EQ(ui().valueAdjuster->property("hint").toString(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(ui().valueAdjuster->toolTip().isEmpty());
        // Attaching moves the bar, and that move must not be written back: a field showing 75
        // still shows 75.
        EXPECT_EQ(values(), before);
    }
}

TEST_F(ValueAdjuster, ARightClickAttachesBeforeTheEditMenuOpens)
{
    QString attachedWhenMenuOpened;
    QTimer menuCloser;
    QObject::connect(&menuCloser, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            attachedWhenMenuOpened = ui().valueAdjuster->property("attachedField").toString();
            popup->close();
        }
    });
    // With an interval of 0 the timer fires whenever the event loop has nothing else to do, so it
    // finds the menu soon after it opens, notes the attached field and closes the menu.
    menuCloser.start(0);
    QTest::mouseClick(ui().slotPauseFields[2]->edit(), Qt::RightButton);
    // Object names count from 1, so index 2 is "slotPauseField3".
    EXPECT_EQ(ui().valueAdjuster->property("attachedField").toString(), "slotPauseField3");
    EXPECT_EQ(attachedWhenMenuOpened, "slotPauseField3");
}

TEST_F(ValueAdjuster, TheTopOfTheBarIsTheFieldsLargestValue)
{
    ui().slotPauseFields[1]->setValue(6);
    QTest::mouseClick(ui().slotPauseFields[1]->edit(), Qt::MiddleButton);
    moveTo(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "60");
    moveTo(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "0");
    // From position 60 a large step of 20 goes to 40, which is the value 20; the single step after
    // it goes to 39, which is 21.
    moveTo(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "20");
    moveTo(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "21");

    ui().slotLevelFields[4]->setValue(4);
    QTest::mouseClick(ui().slotLevelFields[4]->edit(), Qt::LeftButton);
    // Level 4 sits at position 4 of 8; a large step of 2 goes to position 2, the value 6. The
    // pause attached earlier keeps its 21.
    moveTo(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(ui().slotLevelFields[4]->text(), "6");
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "21");
}

TEST_F(ValueAdjuster, AFieldOutsideItsRangeKeepsItsValueUntilTheBarMoves)
{
    ui().slotPauseFields[2]->setText("75");
    QTest::mouseClick(ui().slotPauseFields[2]->edit(), Qt::LeftButton);
    EXPECT_EQ(ui().slotPauseFields[2]->text(), "75");
    // 75 puts the bar at position 0 like 60 does, so one step down the bar gives 59, not 74.
    moveTo(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ui().slotPauseFields[2]->text(), "59");
}

TEST_F(ValueAdjuster, NothingMovesBeforeTheFirstAttachmentNorOnTheArrowButtons)
{
    const QStringList before = values();
    moveTo(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(values(), before);

    // The button raises the pause from 10 to 11 but does not attach the field, so the bar move
    // that follows leaves it at 11.
    QTest::mouseClick(ui().slotPauseFields[0]->upButton(), Qt::LeftButton);
    EXPECT_EQ(ui().valueAdjuster->property("attachedField").toString(), "");
    moveTo(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(ui().slotPauseFields[0]->text(), "11");
    // Index 0 is the pause the button has just changed; everything after it must be as before.
    EXPECT_EQ(values().mid(1), before.mid(1));
}

TEST_F(ValueAdjuster, AfterARotationItMovesTheSameRowsField)
{
    QTest::mouseClick(ui().slotPauseFields[1]->edit(), Qt::LeftButton);
    // The rotation moves values between fields while the bar stays attached to the field itself,
    // now holding another row's pause.
    setup().rotate();
    const QStringList rotated = values();
    moveTo(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(ui().valueAdjuster->property("attachedField").toString(), "slotPauseField2");
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "60");
    // Index 2 is the attached pause, the one value the bar may change; the two comparisons cover
    // everything around it.
    EXPECT_EQ(values().mid(3), rotated.mid(3));
    EXPECT_EQ(values().mid(0, 2), rotated.mid(0, 2));
}

} // namespace
