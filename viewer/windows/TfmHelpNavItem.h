#pragma once

#include "THelpText.h"

#include <QFrame>
#include <QPixmap>

class QLabel;
class TECButton;
class TIndex;

// One 48-pixel row of the navigator (and of the chooser): an indented caption and an arrow
// button on the right that moves the navigator, shows a page, or both.
class TfmHelpNavItem : public QFrame {
    Q_OBJECT
public:
    static constexpr int RowHeight = 48;

    explicit TfmHelpNavItem(QWidget *parent = nullptr, bool pathItem = false);

    // A row of the path above the list: its arrow points up and leads to that ancestor's level.
    bool PathItem = false;
    // Asks for a text's page to be shown.
    THelpTextEvent OnShowText;
    // Asks for a text's level to be listed.
    THelpTextEvent OnNavigateTo;

    THelpText *ShownText = nullptr;
    TIndex *ShownEntry = nullptr;

    void ShowText(THelpText *Text);
    void ShowIndexEntry(TIndex *Entry);
    void ECBGoStare(QObject *sender);

    QFrame *panRight;
    TECButton *ECBGo;
    QPixmap imDown, imUp, imRight;
    QFrame *panFill;
    QLabel *lblSpace;
    QLabel *lblTitle;
    QFrame *Shape1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Arrange();
    void SetGlyph(const QPixmap &glyph);
};
