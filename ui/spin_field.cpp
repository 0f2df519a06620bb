// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spin_field.h"

#include "app/integer_rule.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

constexpr int arrowWidth = 13;
constexpr int repeatDelayMs = 400;
constexpr int repeatIntervalMs = 100;

bool isTypedText(const QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    return std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

SpinEdit::SpinEdit(int maxTypedChars, QWidget *parent)
    : QLineEdit(parent), m_maxTypedChars(maxTypedChars)
{
    // The edit menu opens on the right button's release, after whoever
    // watches the release has seen it; Linux desktops would open it on the
    // press and so swallow the release.
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool SpinEdit::acceptsTyped(const QString &typed) const
{
    const QString decimal = QLocale::system().decimalPoint();
    for (QChar c : typed) {
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != u'+' && c != u'-' && !decimal.contains(c))
            return false;
    }
    const qsizetype lengthAfter = text().size() - selectedText().size() + typed.size();
    return lengthAfter <= m_maxTypedChars;
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        emit stepRequested(+1);
        return;
    case Qt::Key_Down:
        emit stepRequested(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        return;
    default:
        break;
    }
    if (isTypedText(event) && !acceptsTyped(event->text())) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton || !rect().contains(event->position().toPoint()))
        return;
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPosition().toPoint());
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move to another control of the window counts: switching to
    // another application, a menu or a message box takes the focus for a
    // while and hands it back to this field.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        emit focusLost();
}

SpinField::SpinField(int maximum, int value, int maxTypedChars, QWidget *parent)
    : QWidget(parent),
      m_maximum(maximum),
      m_edit(new SpinEdit(maxTypedChars, this)),
      m_up(new QToolButton(this)),
      m_down(new QToolButton(this))
{
    // Ordered in the tab chain as one control: the field takes Tab as its
    // text box does, and hands the focus on to it.
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    m_edit->setTextMargins(0, 0, arrowWidth, 0);
    for (auto [button, arrow, delta] : {std::tuple{m_up, Qt::UpArrow, +1}, std::tuple{m_down, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        // Held down, an arrow steps after 400 ms and then every 100 ms; the
        // release over the button steps once more, as a plain click does.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(repeatDelayMs);
        button->setAutoRepeatInterval(repeatIntervalMs);
        connect(button, &QToolButton::clicked, this, [this, d = delta] { step(d); });
    }
    connect(m_edit, &SpinEdit::stepRequested, this, &SpinField::step);
    connect(m_edit, &SpinEdit::focusLost, this, &SpinField::bringIntoRangeOnFocusLoss);
    setValue(value);
}

int SpinField::value() const
{
    return parseInteger(m_edit->text()).value_or(0);
}

void SpinField::setValue(int value)
{
    m_edit->setText(QString::number(std::clamp(value, 0, m_maximum)));
}

bool SpinField::holdsInteger() const
{
    return parseInteger(m_edit->text()).has_value();
}

QString SpinField::text() const
{
    return m_edit->text();
}

void SpinField::setText(const QString &text)
{
    m_edit->setText(text);
}

void SpinField::step(int delta)
{
    // Widened first: stepping past the 32-bit limits must not overflow.
    setValue(int(std::clamp<long long>(static_cast<long long>(value()) + delta, 0, m_maximum)));
}

void SpinField::bringIntoRangeOnFocusLoss()
{
    const std::optional<int> typed = parseInteger(m_edit->text());
    if (typed && (*typed < 0 || *typed > m_maximum))
        setValue(*typed);
}

void SpinField::resizeEvent(QResizeEvent *)
{
    m_edit->setGeometry(rect());
    const int half = height() / 2;
    m_up->setGeometry(width() - arrowWidth - 1, 1, arrowWidth, half - 1);
    m_down->setGeometry(width() - arrowWidth - 1, half, arrowWidth, height() - half - 1);
}
