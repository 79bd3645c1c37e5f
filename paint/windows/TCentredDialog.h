#pragma once

#include <QDialog>

// A dialog that stands in the middle of the screen it is shown on and lays itself out afresh
// each time it becomes the active window (the save and open dialogs).
class TCentredDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // Centres the dialog on the given screen area.
    void FitTo(const QRect &screen);
    virtual void FormActivate() = 0;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
