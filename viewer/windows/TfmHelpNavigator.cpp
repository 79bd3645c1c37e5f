/*
 * Fills a fixed set of reusable rows from one of two linked structures, the text tree or the
 * keyword index. ShowTexts and ShowIndex choose the panels and lay them out, then ShowTextRows or
 * ShowIndexRows puts as many entries into the list as fit. TopText or TopEntry remembers the first
 * listed entry, and scrolling and resizing start again from it. Stares on the rows come back
 * through DoShowText and RowNavigateTo. The layout has to be done before rows are filled, because
 * their number and width are read from the panels.
 */
#include "TfmHelpNavigator.h"

#include "TControlUnit.h"
#include "TECButton.h"
#include "THelpFile.h"
#include "TKbrd.h"
#include "TfmHelpNavItem.h"

#include <QLineEdit>
#include <QResizeEvent>
#include <algorithm>
#include <vector>

namespace {

// An invalid colour, the default, leaves the panel's palette alone.
QFrame *NavPanel(QWidget *parent, const QColor &colour = QColor())
{
    auto *panel = new QFrame(parent);
    if (colour.isValid()) {
        panel->setAutoFillBackground(true);
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, colour);
        panel->setPalette(pal);
    }
    return panel;
}

TECButton *GlyphButton(QWidget *parent, const QString &glyph, const QString &name)
{
    auto *button = new TECButton(parent);
    button->setObjectName(name);
    button->CursorStyle = ecsHand;
    button->WatchButton = false;
    const QPixmap picture(glyph);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(84, 30));
    return button;
}

} // namespace

TfmHelpNavigator::TfmHelpNavigator(QWidget *parent) : QFrame(parent)
{
    KeyboardExecute = [](QWidget *owner) { return TKbrd::Execute(owner); };

    panTop = NavPanel(this);
    panSearch = NavPanel(panTop);
    txtIndexWord = new QLineEdit(panSearch);
    txtIndexWord->setObjectName(QStringLiteral("txtIndexWord"));
    QFont font = txtIndexWord->font();
    font.setPixelSize(19);
    txtIndexWord->setFont(font);
    // setText fires this signal too, so words from the on-screen keyboard are searched like typed
    // ones.
    connect(txtIndexWord, &QLineEdit::textChanged, this, [this](const QString &t) { txtIndexWordChange(t); });
    ECBKeyboard = new TECButton(panSearch);
    ECBKeyboard->setObjectName(QStringLiteral("ECBKeyboard"));
    ECBKeyboard->setText(tr("KeyB"));
    ECBKeyboard->setFont(font);
    ECBKeyboard->OnStare = [this](QObject *s) { ECBKeyboardStare(s); };
    panPath = NavPanel(panTop, palette().color(QPalette::Dark));

    panFill = NavPanel(this);
    panScrollUp = NavPanel(panFill);
    ECBScrollUp = GlyphButton(panScrollUp, QStringLiteral(":/glyphs/scroll_up_wide.png"), QStringLiteral("ECBScrollUp"));
    ECBScrollUp->OnStare = [this](QObject *s) { ECBScrollUpStare(s); };
    panList = NavPanel(panFill);
    panScrollDown = NavPanel(panFill);
    ECBScrollDown =
        GlyphButton(panScrollDown, QStringLiteral(":/glyphs/scroll_down_wide.png"), QStringLiteral("ECBScrollDown"));
    ECBScrollDown->OnStare = [this](QObject *s) { ECBScrollDownStare(s); };
    // For assistive technology: the glyphs and "KeyB" say too little, and no label shows the
    // field's name.
    ECBScrollUp->setAccessibleName(tr("Scroll list up"));
    ECBScrollDown->setAccessibleName(tr("Scroll list down"));
    ECBKeyboard->setAccessibleName(tr("Keyboard"));
    txtIndexWord->setAccessibleName(tr("Keyword"));

    panTop->hide();
    panScrollUp->hide();
    panScrollDown->hide();
    Arrange();
}

// Works from the top down and asks isHidden, which tells whether a panel was hidden explicitly and
// so gives the right answer even before the window is shown. FTopHeight has to be set before the
// call whenever panTop is in use.
void TfmHelpNavigator::Arrange()
{
    const int w = width();
    int top = 0;
    if (!panTop->isHidden()) {
        panTop->setGeometry(0, 0, w, FTopHeight);
        int pathTop = 0;
        if (!panSearch->isHidden()) {
            panSearch->setGeometry(0, 0, w, SearchHeight);
            // Border of 3 pixels around the field and the keyboard button. The button is as wide
            // as its caption needs ("Tastatur" is longer than "KeyB"); the field takes the rest.
            const int inner = SearchHeight - 6;
            const int keyWidth = std::max(64, ECBKeyboard->sizeHint().width());
            ECBKeyboard->setGeometry(w - 3 - keyWidth, 3, keyWidth, inner);
            // With w = 300 and a 64-pixel button, the field spans 3 to 230 and the button 233 to
            // 297.
            txtIndexWord->setGeometry(3, 3, std::max(0, w - 6 - keyWidth - 3), inner);
            pathTop = SearchHeight;
        }
        panPath->setGeometry(0, pathTop, w, std::max(0, FTopHeight - pathTop));
        top = FTopHeight;
    }
    const int fillHeight = std::max(0, height() - top);
    panFill->setGeometry(0, top, w, fillHeight);
    int listTop = 0;
    int listBottom = fillHeight;
    if (!panScrollUp->isHidden()) {
        panScrollUp->setGeometry(0, 0, w, ScrollUpHeight);
        ECBScrollUp->setGeometry(0, 0, w, ScrollUpHeight);
        listTop = ScrollUpHeight;
    }
    if (!panScrollDown->isHidden()) {
        listBottom = fillHeight - ScrollDownHeight;
        panScrollDown->setGeometry(0, listBottom, w, ScrollDownHeight);
        ECBScrollDown->setGeometry(0, 0, w, ScrollDownHeight);
    }
    // In a fill area 600 pixels high with both scroll panels, the list runs from 49 to 552 and is
    // 503 high.
    panList->setGeometry(0, listTop, w, std::max(0, listBottom - listTop));
}

void TfmHelpNavigator::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Comes before the refill, which counts rows from panList's new height.
    Arrange();
    // The path and the scroll panels stay; the list is filled again for the new height.
    if (TopText)
        ShowTextRows(TopText);
    else if (TopEntry)
        ShowIndexRows(TopEntry);
}

// Runs once, before the first display; a null PathRows[0] is the sign that it has not run yet.
// Afterwards the rows are only refilled, shown and hidden.
void TfmHelpNavigator::CreateRows()
{
    for (size_t i = 0; i < PathRows.size(); ++i) {
        auto *row = new TfmHelpNavItem(panPath, true);
        row->setObjectName(QStringLiteral("PathRow%1").arg(i));
        PathRows[i] = row;
    }
    for (size_t i = 0; i < ListRows.size(); ++i) {
        auto *row = new TfmHelpNavItem(panList, false);
        row->setObjectName(QStringLiteral("ListRow%1").arg(i));
        ListRows[i] = row;
    }
    // A child that was not hidden explicitly would appear, still empty, as soon as its parent is
    // shown.
    for (TfmHelpNavItem *row : PathRows)
        row->hide();
    for (TfmHelpNavItem *row : ListRows)
        row->hide();
    auto wire = [this](TfmHelpNavItem *row) {
        row->OnShowText = [this](THelpText *t) { DoShowText(t); };
        row->OnNavigateTo = [this](THelpText *t) { RowNavigateTo(t); };
    };
    std::for_each(PathRows.begin(), PathRows.end(), wire);
    std::for_each(ListRows.begin(), ListRows.end(), wire);
}

// Stores where keyword searches start; the display does not change until ShowIndex is called.
void TfmHelpNavigator::SetIndex(TIndex *Root)
{
    IndexRoot = Root;
}

// Makes Text the first listed row, followed by its next siblings, with its ancestors above. Null
// hides the search panel and leaves the listed rows as they were.
void TfmHelpNavigator::ShowTexts(THelpText *Text)
{
    if (!PathRows[0])
        CreateRows();
    panSearch->hide();
    if (!Text) {
        Arrange();
        return;
    }
    // The enclosing texts, outermost first. Counted from the parents rather than from the level,
    // so that a text more than one level below its parent still gets a sound path.
    std::vector<THelpText *> ancestors;
    for (THelpText *p = Text->Parent; p; p = p->Parent)
        ancestors.insert(ancestors.begin(), p);
    // The outermost ancestors are dropped when there are more than path rows: of 8, the first 2 go
    // and the nearest 6 stay.
    if (ancestors.size() > PathRows.size())
        ancestors.erase(ancestors.begin(), ancestors.end() - PathRows.size());

    const bool path = !ancestors.empty();
    if (ControlUnit)
        ControlUnit->AwaitFreshLook(panPath);
    panPath->setVisible(path);
    panTop->setVisible(path);
    for (TfmHelpNavItem *row : PathRows)
        row->hide();
    // Two ancestors give 2 * 48 + 5 = 101, which leaves a 5-pixel strip of the dark panel below
    // the last path row.
    if (path)
        FTopHeight = int(ancestors.size()) * TfmHelpNavItem::RowHeight + 5;
    Arrange();
    if (path) {
        for (size_t i = 0; i < ancestors.size(); ++i) {
            TfmHelpNavItem *row = PathRows[i];
            row->setGeometry(0, TfmHelpNavItem::RowHeight * int(i), panPath->width(), TfmHelpNavItem::RowHeight);
            row->ShowText(ancestors[i]);
            row->show();
        }
    }

    // The height is measured without the scroll panels, which take 97 pixels themselves. A list
    // area of 400 holds 8 rows (384) and needs no scrolling, but with the panels still shown it
    // would measure 303 and seem too small.
    panScrollUp->hide();
    panScrollDown->hide();
    Arrange();
    if (panList->height() < CountSiblings(Text) * TfmHelpNavItem::RowHeight) {
        panScrollUp->show();
        panScrollDown->show();
        Arrange();
    }
    ShowTextRows(Text);
}

// The search panel alone makes up the top area here, so the path is hidden and FTopHeight is just
// SearchHeight. Both scroll panels are shown whatever the number of entries.
void TfmHelpNavigator::ShowIndex(TIndex *Entry)
{
    if (!PathRows[0])
        CreateRows();
    panTop->show();
    panSearch->show();
    panPath->hide();
    FTopHeight = SearchHeight;
    panScrollUp->show();
    panScrollDown->show();
    Arrange();
    ShowIndexRows(Entry);
}

// Counts whole rows: a list 503 pixels high takes 503 / 48 = 10, and the rest stays blank. The cap
// at ListRowCount keeps the callers' indexes inside ListRows.
int TfmHelpNavigator::RowsThatFit(int count) const
{
    if (panList->height() < count * TfmHelpNavItem::RowHeight)
        count = panList->height() / TfmHelpNavItem::RowHeight;
    return std::min(count, ListRowCount);
}

// Setting TopText and clearing TopEntry switches scrolling and resizing to the text tree; exactly
// one of the two should lead. The loop ends at the row count or at the last sibling, whichever
// comes first.
void TfmHelpNavigator::ShowTextRows(THelpText *Text)
{
    TopText = Text;
    TopEntry = nullptr;
    const int n = RowsThatFit(CountSiblings(Text));
    // The rows that come next lie under a look that was aimed at the old ones.
    if (ControlUnit)
        ControlUnit->AwaitFreshLook(panList);
    for (TfmHelpNavItem *row : ListRows)
        row->hide();
    for (int i = 0; i < n && Text; ++i, Text = Text->NextSibling) {
        TfmHelpNavItem *row = ListRows[size_t(i)];
        row->setGeometry(0, TfmHelpNavItem::RowHeight * i, panFill->width(), TfmHelpNavItem::RowHeight);
        row->ShowText(Text);
        row->show();
    }
}

// The counterpart for the index: entries are walked along Next, and TopEntry takes over from
// TopText.
void TfmHelpNavigator::ShowIndexRows(TIndex *Entry)
{
    TopEntry = Entry;
    TopText = nullptr;
    const int n = RowsThatFit(CountIndexEntries(Entry));
    // The rows that come next lie under a look that was aimed at the old ones.
    if (ControlUnit)
        ControlUnit->AwaitFreshLook(panList);
    for (TfmHelpNavItem *row : ListRows)
        row->hide();
    for (int i = 0; i < n && Entry; ++i, Entry = Entry->Next) {
        TfmHelpNavItem *row = ListRows[size_t(i)];
        row->setGeometry(0, TfmHelpNavItem::RowHeight * i, panFill->width(), TfmHelpNavItem::RowHeight);
        row->ShowIndexEntry(Entry);
        row->show();
    }
}

// Moves the list by one entry, and does nothing when the first entry is already at the top.
void TfmHelpNavigator::ECBScrollUpStare(QObject *)
{
    if (TopText && TopText->PrevSibling)
        ShowTextRows(TopText->PrevSibling);
    else if (TopEntry && TopEntry->Prev)
        ShowIndexRows(TopEntry->Prev);
}

// Stops only when the top entry has no successor, so the last entry can end up alone at the top.
void TfmHelpNavigator::ECBScrollDownStare(QObject *)
{
    if (TopText && TopText->NextSibling)
        ShowTextRows(TopText->NextSibling);
    else if (TopEntry && TopEntry->Next)
        ShowIndexRows(TopEntry->Next);
}

// OnShowText is looked up at each call, so it can be set or changed after the rows were wired.
void TfmHelpNavigator::DoShowText(THelpText *Text)
{
    if (OnShowText)
        OnShowText(Text);
}

// Goes through ShowTexts rather than ShowTextRows because the path and the need for scroll panels
// change with the level.
void TfmHelpNavigator::RowNavigateTo(THelpText *Text)
{
    ShowTexts(Text);
}

// A match becomes the top row of the list; without one the list stays where it was.
void TfmHelpNavigator::txtIndexWordChange(const QString &text)
{
    if (TIndex *e = FindIndexEntry(HelpTextToBytes(text), IndexRoot))
        ShowIndex(e);
}

// An empty result leaves the search word untouched. Other text replaces the whole word, and the
// field's change signal then starts the search.
void TfmHelpNavigator::ECBKeyboardStare(QObject *)
{
    const QString typed = KeyboardExecute ? KeyboardExecute(this) : QString();
    if (!typed.isEmpty())
        txtIndexWord->setText(typed);
}
