/*
 * Draws one row of the navigator and turns a stare at its arrow into navigation. ShowText or
 * ShowIndexEntry stores what the row stands for, sets caption, indent and glyph, and lays the row
 * out again. ECBGoStare later reads the stored pointer and calls OnNavigateTo, OnShowText or both.
 * A row can be refilled again and again, and each refill clears the pointer of the other kind.
 */
#include "TfmHelpNavItem.h"

#include "TECButton.h"
#include "THelpFile.h"
#include "TfrmChooseHelpText.h"

#include "ButtonLook.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

constexpr int kTitlePixels = 19;

} // namespace

TfmHelpNavItem::TfmHelpNavItem(QWidget *parent, bool pathItem) : QFrame(parent), PathItem(pathItem)
{
    setFixedHeight(RowHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    panFill = new QFrame(this);
    lblSpace = new QLabel(panFill);
    lblSpace->setAutoFillBackground(true);
    lblSpace->setPalette(pal);
    lblTitle = new QLabel(panFill);
    lblTitle->setAutoFillBackground(true);
    lblTitle->setPalette(pal);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A title longer than the row goes on in a second line rather than being cut.
    lblTitle->setWordWrap(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(kTitlePixels);
    lblTitle->setFont(font);
    lblTitle->setTextFormat(Qt::PlainText);
    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("QFrame { border: 1px solid palette(button); background: transparent; }"));
    // The frame is created after panFill and lies over the caption, so mouse events have to pass
    // through it.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    panRight = new QFrame(this);
    ECBGo = new TECButton(panRight);
    ECBGo->setObjectName(QStringLiteral("ECBGo"));
    ECBGo->CursorStyle = ecsHand;
    ECBGo->WatchButton = false;
    ECBGo->OnStare = [this](QObject *sender) { ECBGoStare(sender); };
    ECBGo->setIconSize(QSize(33, 33));

    imDown = QPixmap(QStringLiteral(":/glyphs/nav_arrow_down.png"));
    imUp = QPixmap(QStringLiteral(":/glyphs/nav_arrow_up.png"));
    imRight = QPixmap(QStringLiteral(":/glyphs/nav_arrow_right.png"));
    Arrange();
}

void TfmHelpNavItem::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Arrange();
}

// Splits the row into the caption area at the left and a square button at the right: a width of
// 300 gives 252 and 48. The indent is whatever width lblSpace was given, cut to the caption area,
// and the title takes the rest.
void TfmHelpNavItem::Arrange()
{
    const int w = width();
    panRight->setGeometry(w - RowHeight, 0, RowHeight, RowHeight);
    ECBGo->setGeometry(0, 0, RowHeight, RowHeight); // square
    panFill->setGeometry(0, 0, std::max(0, w - RowHeight), RowHeight);
    lblSpace->setGeometry(0, 0, std::min(lblSpace->width(), panFill->width()), RowHeight);
    lblTitle->setGeometry(lblSpace->width(), 0, std::max(0, panFill->width() - lblSpace->width()), RowHeight);
    Shape1->setGeometry(0, 0, std::max(0, w - ECBGo->width()), RowHeight);
    // Where even two lines do not hold it, the title takes a smaller size.
    if (!lblTitle->text().isEmpty())
        ButtonLook::FitCaption(lblTitle, kTitlePixels);
}

void TfmHelpNavItem::SetGlyph(const QPixmap &glyph)
{
    ECBGo->setIcon(QIcon(glyph));
    ECBGo->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

// Null clears both pointers but leaves the old caption and glyph, so the caller has to hide such a
// row.
void TfmHelpNavItem::ShowText(THelpText *Text)
{
    ShownText = Text;
    ShownEntry = nullptr;
    if (!Text)
        return;
    // Five pixels of indent per level, so the title of a level 3 text starts at 15.
    lblSpace->resize(Text->Level * 5, RowHeight);
    lblTitle->setText(Text->Number() + QStringLiteral(". ") + Text->Title());
    // The row's arrow goes where its title says.
    ECBGo->setAccessibleName(lblTitle->text());
    if (PathItem)
        SetGlyph(imUp);
    else
        SetGlyph(Text->FirstChild ? imDown : imRight);
    // Resizing lblSpace does not move the title, so the row is laid out again, which also fits the
    // new caption.
    Arrange();
}

void TfmHelpNavItem::ShowIndexEntry(TIndex *Entry)
{
    ShownEntry = Entry;
    ShownText = nullptr;
    if (!Entry)
        return;
    lblSpace->resize(5, RowHeight);
    lblTitle->setText(Entry->KeywordText());
    ECBGo->setAccessibleName(lblTitle->text());
    SetGlyph(imRight);
    Arrange();
}

// A path row lists its ancestor's level and shows no page. A list row first lists its children, if
// it has any, then shows the page FindPageText finds for it, so one stare can do both.
void TfmHelpNavItem::ECBGoStare(QObject *)
{
    if (ShownText) {
        THelpText *shown = ShownText; // the rows may be refilled by OnNavigateTo
        if (PathItem) {
            if (OnNavigateTo)
                OnNavigateTo(FirstSibling(shown));
            return;
        }
        if (shown->FirstChild && OnNavigateTo)
            OnNavigateTo(shown->FirstChild);
        if (THelpText *page = FindPageText(shown, true); page && OnShowText)
            OnShowText(page);
    } else if (ShownEntry && ShownEntry->Items) {
        const THelpItem *items = ShownEntry->Items;
        THelpText *text = nullptr;
        // A keyword with a single item opens it directly; with several the chooser decides, and a
        // null result shows nothing.
        if (!items->Next)
            text = items->HelpText;
        else if (frmChooseHelpText)
            text = frmChooseHelpText->Execute(ShownEntry->Items);
        if (text && OnShowText)
            OnShowText(text);
    }
}
