#pragma once

#include "THelpText.h"

#include <QFrame>
#include <QString>
#include <array>
#include <functional>

class QLineEdit;
class TECButton;
class TIndex;
class TfmHelpNavItem;

// The left-hand list of the viewer: one level of the contents or questions tree with the path of
// enclosing texts above it, or the keyword index with a search word; scrolled row by row.
class TfmHelpNavigator : public QFrame {
    Q_OBJECT
public:
    static constexpr int PathRowCount = 6;
    static constexpr int ListRowCount = 25;
    static constexpr int SearchHeight = 41;
    static constexpr int ScrollUpHeight = 49;
    static constexpr int ScrollDownHeight = 48;

    explicit TfmHelpNavigator(QWidget *parent = nullptr);

    // Asks for a text's page to be shown.
    THelpTextEvent OnShowText;
    // Opens the on-screen keyboard and returns the typed text; the real keyboard by default.
    std::function<QString(QWidget *owner)> KeyboardExecute;

    void SetIndex(TIndex *Root);
    void ShowTexts(THelpText *Text);
    void ShowIndex(TIndex *Entry);

    void ECBScrollUpStare(QObject *sender);
    void ECBScrollDownStare(QObject *sender);
    void ECBKeyboardStare(QObject *sender);

    std::array<TfmHelpNavItem *, PathRowCount> PathRows{};
    std::array<TfmHelpNavItem *, ListRowCount> ListRows{};
    THelpText *TopText = nullptr;
    TIndex *TopEntry = nullptr;
    TIndex *IndexRoot = nullptr;

    QFrame *panTop;
    QFrame *panSearch;
    QLineEdit *txtIndexWord;
    TECButton *ECBKeyboard;
    QFrame *panPath;
    QFrame *panFill;
    QFrame *panScrollUp;
    TECButton *ECBScrollUp;
    QFrame *panList;
    QFrame *panScrollDown;
    TECButton *ECBScrollDown;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateRows();
    void ShowTextRows(THelpText *Text);
    void ShowIndexRows(TIndex *Entry);
    void DoShowText(THelpText *Text);
    void RowNavigateTo(THelpText *Text);
    void txtIndexWordChange(const QString &text);
    // Places the panels as their alignment would: top panel, then the list area with the
    // scroll panels at its ends.
    void Arrange();
    // How many rows of `count` fit into the list panel.
    int RowsThatFit(int count) const;

    int FTopHeight = 0;
};
