// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/form_fixture.h"
#include "ui/spin_field.h"

#include <QLineEdit>
#include <QStringList>

// The window with every slot holding a name, a pause and a level, read back
// row by row as "name|pause|level": for tests that put a file into one slot
// and check that nothing else moved.
struct SlotRowsFixture : FormFixture {
    QStringList before; // the rows as filled

    void fillSlots()
    {
        for (int i = 0; i < RingSetup::slotCount; ++i) {
            ui().slotFileFields[i]->setText(QStringLiteral("/sounds/%1.wav").arg(i + 1));
            ui().slotPauseFields[i]->setValue(10 + i);
            ui().slotLevelFields[i]->setValue(i + 1);
        }
        before = rows();
    }

    QStringList rows() const
    {
        QStringList result;
        for (int i = 0; i < RingSetup::slotCount; ++i)
            result << ui().slotFileFields[i]->text() + u'|' + ui().slotPauseFields[i]->text() + u'|' + ui().slotLevelFields[i]->text();
        return result;
    }

    // The rows as filled, with one row's name replaced.
    QStringList named(int row, const QString &name) const
    {
        QStringList expected = before;
        expected[row] = name + u'|' + before[row].section(u'|', 1);
        return expected;
    }
};
