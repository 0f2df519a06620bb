// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test writes to the form's slot rows, triggers a rotation with the button or by calling
// rotate() on the set-up, and then reads the fields back as text. rows() joins file, pause and
// level of each row with '|', so a single comparison covers both the values and their order.
struct SlotRotation : FormFixture {
    void fill()
    {
        for (int i = 0; i < RingSetup::slotCount; ++i) {
            // Row i gets pause 10 + i and level i + 1, so no two rows share a value and a
            // misplaced one shows; row 0 reads "/sounds/1.wav|10|1".
            ui().slotFileFields[i]->setText(QStringLiteral("/sounds/%1.wav").arg(i + 1));
            ui().slotPauseFields[i]->setValue(10 + i);
            ui().slotLevelFields[i]->setValue(i + 1);
        }
    }

    QStringList rows() const
    {
        QStringList result;
        for (int i = 0; i < RingSetup::slotCount; ++i)
            result << ui().slotFileFields[i]->text() + u'|' + ui().slotPauseFields[i]->text() + u'|' + ui().slotLevelFields[i]->text();
        return result;
    }
};

TEST_F(SlotRotation, MovesEveryRowUpAndTheFirstToTheEnd)
{
    fill();
    ui().nextButton->click();
    EXPECT_EQ(rows(), (QStringList{"/sounds/2.wav|11|2", "/sounds/3.wav|12|3", "/sounds/4.wav|13|4",
                                   "/sounds/5.wav|14|5", "/sounds/6.wav|15|6", "/sounds/1.wav|10|1"}));
}

// What the fields hold reaches the set-up as typed, and its rotation comes
// back to the fields.
TEST_F(SlotRotation, ValuesTravelThroughTheFieldRulesAndNamesUnchanged)
{
    ui().slotFileFields[1]->setText("");
    ui().slotPauseFields[1]->setText("");      // emptied pause
    ui().slotLevelFields[1]->setText("9");    // typed, focus not yet lost
    ui().slotPauseFields[2]->setText("+5");
    ui().slotFileFields[2]->setText("  odd name ");
    setup().rotate();
    // Row 0 was left untouched, so the text it started with arrives in the last row.
    EXPECT_EQ(ui().slotFileFields[5]->text(), "перетащите сюда имя файла");
    EXPECT_EQ(ui().slotFileFields[0]->text(), "");
    EXPECT_EQ(ui().slotPauseFields[0]->text(), "0");
    // The typed 9 is above the largest level and comes back as 8.
    EXPECT_EQ(ui().slotLevelFields[0]->text(), "8");
    EXPECT_EQ(ui().slotPauseFields[1]->text(), "5");
    EXPECT_EQ(ui().slotFileFields[1]->text(), "  odd name ");
}

} // namespace
