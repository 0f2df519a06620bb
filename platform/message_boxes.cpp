#include "platform/message_boxes.h"

#include <QMessageBox>

namespace {

// The texts break lines with CR (and CR LF), as the program's own texts were
// written; Qt's plain-text rendering breaks only at LF.
QString displayed(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, displayed(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void MessageBoxes::showMessage(const QString &text)
{
    showBox(m_parent, QMessageBox::NoIcon, m_title, text);
}

void MessageBoxes::showError(const QString &text)
{
    showBox(m_parent, QMessageBox::Critical, m_title, errorBoxText(text));
}
