// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology meets of the window besides the names
// (accessible_names.cpp): the window is the program's frame, a panel is a
// group of the controls on it, and a spin field is its text box alone.
#include "ui/accessible_interfaces.h"

#include "ui/main_window.h"
#include "ui/panel.h"
#include "ui/spin_field.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The arrows are there for the mouse and take no focus; the text box, whose
// name is read, steps with Up and Down, as the arrows do. Twenty-six more
// buttons would only be more to pass over, so a screen reader meets each
// field as one object holding its text box, as Qt's own spin box is met.
class AccessibleSpinField : public QAccessibleWidget {
public:
    explicit AccessibleSpinField(SpinField *field) : QAccessibleWidget(field) {}

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(edit()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == edit() ? 0 : -1;
    }

private:
    SpinEdit *edit() const { return static_cast<SpinField *>(widget())->edit(); }
};

bool isClass(const QString &className, const QMetaObject &meta)
{
    return className == QLatin1String(meta.className());
}

// Qt asks its factories by each class name of the object, its own first.
QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    // A plain top-level widget is read as a filler; the program's only
    // window is its frame, as a main window is.
    if (isClass(className, MainWindow::staticMetaObject))
        return new QAccessibleWidget(static_cast<MainWindow *>(object), QAccessible::Window);
    if (isClass(className, Panel::staticMetaObject))
        return new QAccessibleWidget(static_cast<Panel *>(object), QAccessible::Grouping);
    if (isClass(className, SpinField::staticMetaObject))
        return new AccessibleSpinField(static_cast<SpinField *>(object));
    return nullptr;
}

} // namespace

void useAccessibleInterfaces()
{
    QAccessible::installFactory(accessibleInterface);
}
