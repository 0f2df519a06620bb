// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QWidget>

class QToolButton;

// The text box of a spin field: accepts digits, signs and the decimal
// separator as typed keys, up to the field's typed-character limit; other
// printable keys and Enter beep. Up and Down step the value.
class SpinEdit : public QLineEdit {
    Q_OBJECT
public:
    SpinEdit(int maxTypedChars, QWidget *parent);

signals:
    void stepRequested(int delta);
    void focusLost(); // to another control of the window

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool acceptsTyped(const QString &typed) const;
    int m_maxTypedChars;
};

// A spin field: a text box with up and down arrow buttons holding an integer
// 0..maximum. Its value is its text read by the integer rule, or 0 when the
// text is none; setting a value brings it into range first. The text itself
// may hold anything (pasting is allowed).
class SpinField : public QWidget {
    Q_OBJECT
public:
    SpinField(int maximum, int value, int maxTypedChars, QWidget *parent);

    int value() const;
    void setValue(int value);
    bool holdsInteger() const;
    int maximum() const { return m_maximum; }

    QString text() const;
    void setText(const QString &text);

    SpinEdit *edit() const { return m_edit; }
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(int delta);
    void bringIntoRangeOnFocusLoss();

    int m_maximum;
    SpinEdit *m_edit;
    QToolButton *m_up;
    QToolButton *m_down;
};
