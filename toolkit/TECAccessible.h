#pragma once

#include <QAccessibleWidget>

class IEyeControl;

// What assistive technology (a screen reader, switch access, desktop automation over AT-SPI)
// sees of a dwell control: a button with a name and the press action, which fires the control
// as a completed dwell does; the number slider as a slider with its value. A control whose
// dwell acts on the place looked at (the picture, the colour palette) has no place-less press.
class TECAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    TECAccessible(QWidget *widget, IEyeControl *control);

    // Every dwell control asked for from now on answers through this class; called by the
    // controls' constructors, so it is in place before any of them is asked for.
    static void Install();
    // Fires the control as a completed dwell does, the press shown for the detector's press
    // time, then its OnStare with the detector as sender. Nothing happens where a dwell could
    // not fire it either: hidden, disabled, under a modal window, or in watch mode unless it
    // is a watch button.
    static void Fire(QWidget *widget);
    // Whether a dwell could reach the control now.
    static bool Reachable(QWidget *widget);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString &action) override;
    QStringList keyBindingsForAction(const QString &action) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    IEyeControl *FControl;
};
