#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

struct ValueAdjuster : FormFixture {
    void SetUp() override
    {
        showAndActivate();
        for (int i = 0; i < MainWindow::SlotCount; ++i) {
            form->slotPauseFields[i]->setValue(10 + i);
            form->slotLevelFields[i]->setValue(i + 1);
        }
    }

    QStringList values() const
    {
        QStringList result;
        for (int i = 0; i < MainWindow::SlotCount; ++i)
            result << form->slotPauseFields[i]->text() << form->slotLevelFields[i]->text();
        return result;
    }

    void moveTo(QAbstractSlider::SliderAction action) { form->valueAdjuster->triggerAction(action); }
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
    const Case cases[] = {
        {form->slotPauseFields[1], "6", 60, 54, 20, "Длительность задержки "},
        {form->slotLevelFields[4], "4", 8, 4, 2, "Уровень громкости "},
        {form->slotPauseFields[3], "0", 60, 60, 20, "Длительность задержки "},
        {form->slotLevelFields[0], "8", 8, 0, 2, "Уровень громкости "},
        {form->slotPauseFields[5], "75", 60, 0, 20, "Длительность задержки "},
        {form->slotLevelFields[2], "-2147483648", 8, 8, 2, "Уровень громкости "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " showing " + c.shows);
        // Focused first: the field left behind brings its value into range.
        c.field->edit()->setFocus();
        c.field->setText(QString::fromLatin1(c.shows));
        const QStringList before = values();
        QTest::mouseClick(c.field->edit(), Qt::LeftButton);
        EXPECT_EQ(form->adjustedFieldName, c.field->objectName());
        EXPECT_EQ(form->valueAdjuster->maximum(), c.maximum);
        EXPECT_EQ(form->valueAdjuster->value(), c.position);
        EXPECT_EQ(form->valueAdjuster->pageStep(), c.largeStep);
        EXPECT_EQ(form->valueAdjuster->singleStep(), 1);
        EXPECT_EQ(form->valueAdjuster->property("hint").toString(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(form->valueAdjuster->toolTip().isEmpty());
        EXPECT_EQ(values(), before);
    }
}

TEST_F(ValueAdjuster, ARightClickAttachesBeforeTheEditMenuOpens)
{
    QString attachedWhenMenuOpened;
    QTimer menuCloser;
    QObject::connect(&menuCloser, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            attachedWhenMenuOpened = form->adjustedFieldName;
            popup->close();
        }
    });
    menuCloser.start(0);
    QTest::mouseClick(form->slotPauseFields[2]->edit(), Qt::RightButton);
    EXPECT_EQ(form->adjustedFieldName, "slotPauseField3");
    EXPECT_EQ(attachedWhenMenuOpened, "slotPauseField3");
}

TEST_F(ValueAdjuster, TheTopOfTheBarIsTheFieldsLargestValue)
{
    form->slotPauseFields[1]->setValue(6);
    QTest::mouseClick(form->slotPauseFields[1]->edit(), Qt::MiddleButton);
    moveTo(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(form->slotPauseFields[1]->text(), "60");
    moveTo(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(form->slotPauseFields[1]->text(), "0");
    moveTo(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(form->slotPauseFields[1]->text(), "20");
    moveTo(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(form->slotPauseFields[1]->text(), "21");

    form->slotLevelFields[4]->setValue(4);
    QTest::mouseClick(form->slotLevelFields[4]->edit(), Qt::LeftButton);
    moveTo(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(form->slotLevelFields[4]->text(), "6");
    EXPECT_EQ(form->slotPauseFields[1]->text(), "21");
}

TEST_F(ValueAdjuster, AFieldOutsideItsRangeKeepsItsValueUntilTheBarMoves)
{
    form->slotPauseFields[2]->setText("75");
    QTest::mouseClick(form->slotPauseFields[2]->edit(), Qt::LeftButton);
    EXPECT_EQ(form->slotPauseFields[2]->text(), "75");
    moveTo(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form->slotPauseFields[2]->text(), "59");
}

TEST_F(ValueAdjuster, NothingMovesBeforeTheFirstAttachmentNorOnTheArrowButtons)
{
    const QStringList before = values();
    moveTo(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(values(), before);

    QTest::mouseClick(form->slotPauseFields[0]->upButton(), Qt::LeftButton);
    EXPECT_EQ(form->adjustedFieldName, "");
    moveTo(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(form->slotPauseFields[0]->text(), "11");
    EXPECT_EQ(values().mid(1), before.mid(1));
}

TEST_F(ValueAdjuster, AfterARotationItMovesTheSameRowsField)
{
    QTest::mouseClick(form->slotPauseFields[1]->edit(), Qt::LeftButton);
    form->rotateSlots();
    const QStringList rotated = values();
    moveTo(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(form->adjustedFieldName, "slotPauseField2");
    EXPECT_EQ(form->slotPauseFields[1]->text(), "60");
    EXPECT_EQ(values().mid(3), rotated.mid(3));
    EXPECT_EQ(values().mid(0, 2), rotated.mid(0, 2));
}

} // namespace
