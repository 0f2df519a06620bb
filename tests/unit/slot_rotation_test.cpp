#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

struct SlotRotation : FormFixture {
    void fill()
    {
        for (int i = 0; i < MainWindow::SlotCount; ++i) {
            form->slotFileFields[i]->setText(QStringLiteral("/sounds/%1.wav").arg(i + 1));
            form->slotPauseFields[i]->setValue(10 + i);
            form->slotLevelFields[i]->setValue(i + 1);
        }
    }

    QStringList rows() const
    {
        QStringList result;
        for (int i = 0; i < MainWindow::SlotCount; ++i)
            result << form->slotFileFields[i]->text() + u'|' + form->slotPauseFields[i]->text() + u'|' + form->slotLevelFields[i]->text();
        return result;
    }
};

TEST_F(SlotRotation, MovesEveryRowUpAndTheFirstToTheEnd)
{
    fill();
    form->nextButton->click();
    EXPECT_EQ(rows(), (QStringList{"/sounds/2.wav|11|2", "/sounds/3.wav|12|3", "/sounds/4.wav|13|4",
                                   "/sounds/5.wav|14|5", "/sounds/6.wav|15|6", "/sounds/1.wav|10|1"}));
}

TEST_F(SlotRotation, SixRotationsBringEverySlotBack)
{
    fill();
    const QStringList start = rows();
    for (int i = 0; i < MainWindow::SlotCount; ++i)
        form->rotateSlots();
    EXPECT_EQ(rows(), start);
}

TEST_F(SlotRotation, ValuesTravelThroughTheFieldRulesAndNamesUnchanged)
{
    form->slotFileFields[1]->setText("");
    form->slotPauseFields[1]->setText("");      // emptied pause
    form->slotLevelFields[1]->setText("9");    // typed, focus not yet lost
    form->slotPauseFields[2]->setText("+5");
    form->slotFileFields[2]->setText("  odd name ");
    form->rotateSlots();
    EXPECT_EQ(form->slotFileFields[5]->text(), "перетащите сюда имя файла");
    EXPECT_EQ(form->slotFileFields[0]->text(), "");
    EXPECT_EQ(form->slotPauseFields[0]->text(), "0");
    EXPECT_EQ(form->slotLevelFields[0]->text(), "8");
    EXPECT_EQ(form->slotPauseFields[1]->text(), "5");
    EXPECT_EQ(form->slotFileFields[1]->text(), "  odd name ");
}

} // namespace
