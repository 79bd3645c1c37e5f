#pragma once

// What assistive technology cannot use in a shown window: every visible control that can be
// acted on must say what it is (a name) and how to act on it (the press action; the slider its
// value), and every edit field must be labelled. One line per fault, naming the control by its
// object name and class.
#include "IEyeControl.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace AccessibleAudit {

inline QString Describe(QAccessibleInterface *iface)
{
    QObject *o = iface->object();
    const QString name = o ? o->objectName() : QString();
    const QString cls = o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?");
    const QRect r = iface->rect();
    return QStringLiteral("%1 %2 at %3,%4 %5x%6 (role %7)")
        .arg(cls, name.isEmpty() ? QStringLiteral("(unnamed object)") : name)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(int(iface->role()));
}

inline void Walk(QAccessibleInterface *iface, QStringList &faults)
{
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    const QString name = iface->text(QAccessible::Name).trimmed();
    QAccessibleActionInterface *actions = iface->actionInterface();
    const QStringList actionNames = actions ? actions->actionNames() : QStringList();
    auto *widget = qobject_cast<QWidget *>(iface->object());
    const bool dwell = widget && dynamic_cast<IEyeControl *>(widget);
    const bool pressable = actionNames.contains(QAccessibleActionInterface::pressAction()) ||
                           actionNames.contains(QAccessibleActionInterface::toggleAction());

    if (dwell) {
        if (name.isEmpty())
            faults << QStringLiteral("no name: ") + Describe(iface);
        switch (iface->role()) {
        case QAccessible::Slider:
            if (!iface->valueInterface())
                faults << QStringLiteral("no value: ") + Describe(iface);
            break;
        case QAccessible::Canvas:
            // Acted on at the place looked at (the picture, a palette): no place-less press.
            break;
        default:
            if (iface->role() != QAccessible::Button)
                faults << QStringLiteral("not a button: ") + Describe(iface);
            if (!pressable)
                faults << QStringLiteral("no press action: ") + Describe(iface);
        }
    } else if (pressable && name.isEmpty()) {
        faults << QStringLiteral("no name: ") + Describe(iface);
    }
    // A field takes its name from the label linked to it, or, where none shows, its own.
    if (iface->role() == QAccessible::EditableText && name.isEmpty())
        faults << QStringLiteral("edit field without a label: ") + Describe(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        Walk(iface->child(i), faults);
}

// The faults of a shown window, empty when there are none.
inline QStringList Faults(QWidget &window)
{
    QStringList faults;
    Walk(QAccessible::queryAccessibleInterface(&window), faults);
    return faults;
}

} // namespace AccessibleAudit
