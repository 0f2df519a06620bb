// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/message_boxes.h"

#include "resources/texts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace {

// The texts break lines with CR (and CR LF), as the program's own texts were
// written; Qt's plain-text rendering breaks only at LF.
QString displayed(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Where the compositor leaves the title bar to the program (Wayland), Qt
// draws it: the title centred across the whole box, clipped by the icon on
// the left and three buttons on the right. A box sized to its short text
// alone cuts the title, so it is made wide enough for the title to clear a
// title bar's worth of buttons on both sides.
void fitTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int buttons = 3 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 2 * buttons;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Qt's box gives assistive technology its icon, the one label that shows a
// picture, and its row of buttons without a name: a screen reader would
// read them as a bare picture and a bare panel.
void nameForScreenReaders(QMessageBox &box, const QString &iconMeaning)
{
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            label->setAccessibleName(iconMeaning);
    }
    box.findChild<QDialogButtonBox *>()->setAccessibleName(texts::boxButtons());
}

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &iconMeaning, const QString &title,
             const QString &text)
{
    QMessageBox box(icon, title, displayed(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    fitTitle(box);
    nameForScreenReaders(box, iconMeaning);
    box.exec();
}

} // namespace

void MessageBoxes::showMessage(const QString &text)
{
    showBox(m_parent, QMessageBox::NoIcon, {}, m_title, text);
}

void MessageBoxes::showError(const QString &text)
{
    showBox(m_parent, QMessageBox::Critical, texts::errorIcon(), m_title, errorBoxText(text));
}
