// The navigator: path rows above the list, how many rows fit, scrolling, what a dwell on a row
// does, and the index with its search word and keyboard. Headless; rows are fired directly.
#include "TECButton.h"
#include "THelpFile.h"
#include "TfmHelpNavItem.h"
#include "TfmHelpNavigator.h"
#include "TfrmChooseHelpText.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Two chapters with a deep branch, ten siblings under chapter 3, and a keyword index.
const QByteArray kContent = "content\r\n"
                            "1;Basics\r\n"
                            "1.1;Drawing;draw.rtf;[draw,pen]\r\n"
                            "1.1.1;Lines;lines.rtf;[line,draw]\r\n"
                            "1.1.2;Circles;circles.rtf\r\n"
                            "1.2;Colours;colours.rtf;[colour]\r\n"
                            "2;Heading only\r\n"
                            "2.1;Sub heading only\r\n"
                            "3;Ten;ten.rtf\r\n"
                            "3.1;T1;t1.rtf\r\n3.2;T2\r\n3.3;T3\r\n3.4;T4\r\n3.5;T5\r\n"
                            "3.6;T6\r\n3.7;T7\r\n3.8;T8\r\n3.9;T9\r\n3.10;T10;t10.rtf\r\n"
                            "4;Last heading\r\n"
                            "content_end\r\nquestions\r\n1;Why;why.rtf\r\nquestions_end\r\n";

class Navigator : public ::testing::Test {
protected:
    void SetUp() override
    {
        File = ParseHelpFile(kContent, QStringLiteral("pages"), [](const QString &m) { FAIL() << m.toStdString(); });
        Nav.resize(353, 600);
        Nav.show();
        Nav.SetIndex(File.Index);
        Nav.OnShowText = [this](THelpText *t) { Shown.push_back(t); };
    }
    THelpText *Text(const QString &number) const { return FindHelpText(number, File.Content); }
    // The texts of the visible list rows, top to bottom.
    std::vector<THelpText *> ListTexts() const
    {
        std::vector<THelpText *> texts;
        for (TfmHelpNavItem *row : Nav.ListRows)
            if (row && !row->isHidden())
                texts.push_back(row->ShownText);
        return texts;
    }
    std::vector<QString> ListCaptions() const
    {
        std::vector<QString> captions;
        for (TfmHelpNavItem *row : Nav.ListRows)
            if (row && !row->isHidden())
                captions.push_back(row->lblTitle->text());
        return captions;
    }
    std::vector<THelpText *> PathTexts() const
    {
        std::vector<THelpText *> texts;
        for (TfmHelpNavItem *row : Nav.PathRows)
            if (row && !row->isHidden())
                texts.push_back(row->ShownText);
        return texts;
    }

    THelpFile File;
    TfmHelpNavigator Nav;
    std::vector<THelpText *> Shown;
};

TEST_F(Navigator, LevelOneHasNoPathAndStartsAtTheTop)
{
    Nav.ShowTexts(File.Content);
    EXPECT_TRUE(Nav.panTop->isHidden());
    EXPECT_TRUE(Nav.panScrollUp->isHidden());
    EXPECT_EQ(Nav.panFill->y(), 0);
    EXPECT_EQ(Nav.panList->mapTo(&Nav, QPoint(0, 0)).y(), 0);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("1"), Text("2"), Text("3"), Text("4")}));
    EXPECT_EQ(ListCaptions()[0], QStringLiteral("1. Basics"));
    EXPECT_EQ(Nav.ListRows[1]->geometry(), QRect(0, 48, 353, 48));
}

TEST_F(Navigator, PathRowsShowTheEnclosingTextsFromTheTop)
{
    Nav.ShowTexts(Text("1.1.1"));
    EXPECT_FALSE(Nav.panTop->isHidden());
    EXPECT_EQ(Nav.panTop->height(), 101);
    EXPECT_EQ(PathTexts(), std::vector<THelpText *>({Text("1"), Text("1.1")}));
    EXPECT_EQ(Nav.PathRows[1]->y(), 48);
    EXPECT_EQ(Nav.PathRows[0]->lblSpace->width(), 5);
    EXPECT_EQ(Nav.PathRows[1]->lblSpace->width(), 10);
    EXPECT_EQ(Nav.panFill->y(), 101);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("1.1.1"), Text("1.1.2")}));
    EXPECT_EQ(Nav.ListRows[0]->lblSpace->width(), 15);

    // Back up to a level one deep: the path shortens.
    Nav.ShowTexts(Text("1.2"));
    EXPECT_EQ(Nav.panTop->height(), 53);
    EXPECT_EQ(PathTexts(), std::vector<THelpText *>({Text("1")}));
    Nav.ShowTexts(Text("2"));
    EXPECT_TRUE(Nav.panTop->isHidden());
    EXPECT_TRUE(PathTexts().empty());
}

TEST_F(Navigator, ListFillsWhatFitsAndShowsScrollPanelsWhenNeeded)
{
    struct Case {
        int height;
        bool scroll;
        int listHeight;
        size_t rows;
    };
    // Chapter 3 has ten children; one path row (53 pixels) stands above them.
    const std::vector<Case> cases = {
        {53 + 300, true, 203, 4},  // 300 left for the list: panels take 97, four rows fit
        {53 + 480, false, 480, 10}, // exactly ten rows: no scrolling
        {53 + 479, true, 382, 7},
        {53 + 40, true, 0, 0},      // no room at all: the panels overlap, no row shows
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        Nav.resize(353, c.height);
        Nav.ShowTexts(Text("3.1"));
        EXPECT_EQ(Nav.panScrollUp->isHidden(), !c.scroll);
        EXPECT_EQ(Nav.panScrollDown->isHidden(), !c.scroll);
        if (c.scroll) {
            EXPECT_EQ(Nav.panScrollUp->height(), 49);
            EXPECT_EQ(Nav.panScrollDown->height(), 48);
        }
        EXPECT_EQ(Nav.panList->height(), c.listHeight);
        EXPECT_EQ(ListTexts().size(), c.rows);
    }
}

TEST_F(Navigator, ScrollingMovesOneRowUntilTheLastStandsAlone)
{
    Nav.resize(353, 53 + 300);
    Nav.ShowTexts(Text("3.1"));
    Nav.ECBScrollUpStare(nullptr);
    EXPECT_EQ(Nav.TopText, Text("3.1")) << "nothing above the first text";
    for (int i = 0; i < 20; ++i)
        Nav.ECBScrollDownStare(nullptr);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("3.10")}));
    EXPECT_FALSE(Nav.panScrollUp->isHidden()) << "scrolling leaves the panels as they are";
    Nav.ECBScrollUpStare(nullptr);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("3.9"), Text("3.10")}));

    // A resize fills the list again from the same first row.
    Nav.resize(353, 53 + 600);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("3.9"), Text("3.10")}));
    EXPECT_EQ(Nav.ListRows[0]->width(), 353);
}

TEST_F(Navigator, DwellOnRows)
{
    // A chapter without a page: the children are listed, the first page after it is shown.
    Nav.ShowTexts(File.Content);
    Nav.ListRows[0]->ECBGoStare(nullptr);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("1.1"), Text("1.2")}));
    EXPECT_EQ(Shown, std::vector<THelpText *>({Text("1.1")}));

    // A text with children and a page: down a level and its own page.
    Shown.clear();
    Nav.ListRows[0]->ECBGoStare(nullptr);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("1.1.1"), Text("1.1.2")}));
    EXPECT_EQ(Shown, std::vector<THelpText *>({Text("1.1")}));

    // A leaf: only its page.
    Shown.clear();
    Nav.ListRows[1]->ECBGoStare(nullptr);
    EXPECT_EQ(Shown, std::vector<THelpText *>({Text("1.1.2")}));
    EXPECT_EQ(Nav.TopText, Text("1.1.1"));

    // A path row: that ancestor's level from its first text; no page.
    Shown.clear();
    Nav.PathRows[0]->ECBGoStare(nullptr);
    EXPECT_EQ(ListTexts(), std::vector<THelpText *>({Text("1"), Text("2"), Text("3"), Text("4")}));
    EXPECT_TRUE(Shown.empty());

    // A heading with no page anywhere after it: moves down, shows nothing.
    Nav.ShowTexts(Text("4"));
    Nav.ListRows[0]->ECBGoStare(nullptr);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(Nav.TopText, Text("4"));
}

TEST_F(Navigator, GlyphsTellWhatARowLeadsTo)
{
    Nav.ShowTexts(Text("1.1"));
    const QImage down = Nav.ListRows[0]->imDown.toImage();
    const QImage right = Nav.ListRows[0]->imRight.toImage();
    const QImage up = Nav.ListRows[0]->imUp.toImage();
    auto shown = [](TfmHelpNavItem *row) { return row->ECBGo->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(shown(Nav.ListRows[0]), down.convertToFormat(QImage::Format_ARGB32)) << "1.1 has children";
    EXPECT_EQ(shown(Nav.ListRows[1]), right.convertToFormat(QImage::Format_ARGB32)) << "1.2 has none";
    EXPECT_EQ(shown(Nav.PathRows[0]), up.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Navigator, SearchWordMovesTheIndexList)
{
    Nav.ShowIndex(File.Index);
    EXPECT_FALSE(Nav.panSearch->isHidden());
    EXPECT_EQ(Nav.panTop->height(), 41);
    EXPECT_FALSE(Nav.panScrollUp->isHidden()) << "the index always scrolls";
    EXPECT_EQ(ListCaptions(), std::vector<QString>({"colour", "draw", "line", "pen"}));

    struct Case {
        QString word;
        QString first; // caption of the first row afterwards
    };
    const std::vector<Case> cases = {
        {"d", "draw"}, {"lz", "pen"}, {"zzz", "pen"} /* beyond every keyword: no move */, {"", "colour"},
        {"Pen", "colour"} /* capitals sort before small letters */,
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        Nav.txtIndexWord->setText(c.word);
        ASSERT_FALSE(ListCaptions().empty());
        EXPECT_EQ(ListCaptions()[0], c.first);
    }
}

TEST_F(Navigator, KeyboardTypesTheSearchWord)
{
    QString typed;
    Nav.KeyboardExecute = [&typed](QWidget *) { return typed; };
    Nav.ShowIndex(File.Index);
    typed = QStringLiteral("li");
    Nav.ECBKeyboardStare(nullptr);
    EXPECT_EQ(Nav.txtIndexWord->text(), QStringLiteral("li"));
    EXPECT_EQ(ListCaptions()[0], QStringLiteral("line"));
    typed.clear(); // cancelled
    Nav.ECBKeyboardStare(nullptr);
    EXPECT_EQ(Nav.txtIndexWord->text(), QStringLiteral("li"));
    EXPECT_EQ(ListCaptions()[0], QStringLiteral("line"));
}

TEST_F(Navigator, ShowTextsWithNoneOnlyHidesTheSearchLine)
{
    Nav.ShowIndex(File.Index);
    const auto before = ListCaptions();
    Nav.ShowTexts(nullptr);
    EXPECT_TRUE(Nav.panSearch->isHidden());
    EXPECT_EQ(ListCaptions(), before);
}

TEST_F(Navigator, IndexRowsShowTheirTextOrOpenTheChooser)
{
    Nav.ShowIndex(File.Index);
    // "colour" has one text.
    Nav.ListRows[0]->ECBGoStare(nullptr);
    EXPECT_EQ(Shown, std::vector<THelpText *>({Text("1.2")}));

    // "draw" has two: the chooser offers both; pick the second.
    TfrmChooseHelpText chooser;
    frmChooseHelpText = &chooser;
    int offered = -1;
    QTimer::singleShot(0, &chooser, [&] {
        offered = 0;
        for (TfmHelpNavItem *row : chooser.Rows)
            offered += row != nullptr;
        chooser.Rows[1]->ECBGoStare(nullptr);
    });
    Shown.clear();
    Nav.ListRows[1]->ECBGoStare(nullptr);
    frmChooseHelpText = nullptr;
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(Shown, std::vector<THelpText *>({Text("1.1.1")}));
}

} // namespace
