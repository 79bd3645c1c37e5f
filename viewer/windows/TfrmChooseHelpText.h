#pragma once

#include <QDialog>
#include <array>

class THelpItem;
class THelpText;
class TfmHelpNavItem;

// The small window that offers the texts of an index keyword that leads to several texts.
class TfrmChooseHelpText : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxRows = 10;
    static constexpr int Width = 640;

    explicit TfrmChooseHelpText(QWidget *parent = nullptr);

    // Offers the first ten texts of Items as rows and returns the one picked, or none when the
    // window was closed without a pick.
    THelpText *Execute(THelpItem *Items);
    void TextChosen(THelpText *Text);

    std::array<TfmHelpNavItem *, MaxRows> Rows{};
    THelpText *Chosen = nullptr;

private:
    // Fills the rows and sizes and centres the window; Execute then shows it.
    void Prepare(THelpItem *Items);
    void ClearRows();
};

// The process's chooser, created at start by the main program; null before that.
extern TfrmChooseHelpText *frmChooseHelpText;
