#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

struct SlotRotation : FormFixture {
    void fill()
    {
        for (int i = 0; i < TForm1::SlotCount; ++i) {
            form->EF[i]->setText(QStringLiteral("/sounds/%1.wav").arg(i + 1));
            form->ET[i]->setValue(10 + i);
            form->SEv[i]->setValue(i + 1);
        }
    }

    QStringList rows() const
    {
        QStringList result;
        for (int i = 0; i < TForm1::SlotCount; ++i)
            result << form->EF[i]->text() + u'|' + form->ET[i]->text() + u'|' + form->SEv[i]->text();
        return result;
    }
};

TEST_F(SlotRotation, MovesEveryRowUpAndTheFirstToTheEnd)
{
    fill();
    form->Button4->click();
    EXPECT_EQ(rows(), (QStringList{"/sounds/2.wav|11|2", "/sounds/3.wav|12|3", "/sounds/4.wav|13|4",
                                   "/sounds/5.wav|14|5", "/sounds/6.wav|15|6", "/sounds/1.wav|10|1"}));
}

TEST_F(SlotRotation, SixRotationsBringEverySlotBack)
{
    fill();
    const QStringList start = rows();
    for (int i = 0; i < TForm1::SlotCount; ++i)
        form->RotateSlots();
    EXPECT_EQ(rows(), start);
}

TEST_F(SlotRotation, ValuesTravelThroughTheFieldRulesAndNamesUnchanged)
{
    form->EF[1]->setText("");
    form->ET[1]->setText("");      // emptied pause
    form->SEv[1]->setText("9");    // typed, focus not yet lost
    form->ET[2]->setText("+5");
    form->EF[2]->setText("  odd name ");
    form->RotateSlots();
    EXPECT_EQ(form->EF[5]->text(), "перетащите сюда имя файла");
    EXPECT_EQ(form->EF[0]->text(), "");
    EXPECT_EQ(form->ET[0]->text(), "0");
    EXPECT_EQ(form->SEv[0]->text(), "8");
    EXPECT_EQ(form->ET[1]->text(), "5");
    EXPECT_EQ(form->EF[1]->text(), "  odd name ");
}

} // namespace
