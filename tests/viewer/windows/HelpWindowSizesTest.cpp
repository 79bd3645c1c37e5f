// The viewer's windows at the four screen sizes: every control inside its window, the column and
// the text view side by side, and the page buttons clear of each other.
#include "TECButton.h"
#include "THelpFile.h"
#include "TfmHelpNavItem.h"
#include "TfmHelpNavigator.h"
#include "TfmHelpView.h"
#include "TfrmMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

QRect InWindow(const QWidget *w, const QWidget *window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

TEST(HelpWindowSizes, MainWindowFitsEveryScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray content = "content\r\n1;One;one.rtf\r\n";
    for (int i = 1; i <= 30; ++i)
        content += "1." + QByteArray::number(i) + ";Sub " + QByteArray::number(i) + ";one.rtf\r\n";
    content += "content_end\r\nquestions\r\nquestions_end\r\n";
    QFile f(dir.filePath(QStringLiteral("englisch.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        TfrmMain w({dir.filePath(QStringLiteral("englisch.txt")), QStringLiteral("1.1")});
        w.resize(size);
        w.show();
        w.HelpNavigator->ShowTexts(FindHelpText(QStringLiteral("1.1"), w.Content));
        const QRect window(QPoint(0, 0), size);
        for (TECButton *b : {w.ECBClose, w.ECBPrint, w.ECBContent, w.ECBIndex, w.ECBFAQ, w.HelpView->ECBScrollUp,
                             w.HelpView->ECBScrollDown, w.HelpView->ECBPrevText, w.HelpView->ECBNextText,
                             w.HelpView->ECBVideo, w.HelpNavigator->ECBScrollUp, w.HelpNavigator->ECBScrollDown}) {
            EXPECT_TRUE(window.contains(InWindow(b, &w))) << b->objectName().toStdString();
        }
        // The column keeps its designed 361 pixels up to 1444 and takes a quarter of wider screens.
        const int column = size.width() >= 1444 ? size.width() / 4 : 361;
        EXPECT_EQ(TfrmMain::ColumnWidthFor(size.width()), column);
        EXPECT_EQ(InWindow(w.HelpView, &w), QRect(column, 0, size.width() - column, size.height()));
        EXPECT_EQ(InWindow(w.HelpNavigator, &w).bottom(), size.height() - 1);
        const QRect prev = InWindow(w.HelpView->ECBPrevText, &w);
        const QRect video = InWindow(w.HelpView->ECBVideo, &w);
        const QRect next = InWindow(w.HelpView->ECBNextText, &w);
        EXPECT_FALSE(prev.intersects(video));
        EXPECT_FALSE(video.intersects(next));
        // The list rows that show lie between the scroll panels.
        const QRect list = InWindow(w.HelpNavigator->panList, &w);
        int shown = 0;
        for (TfmHelpNavItem *row : w.HelpNavigator->ListRows) {
            if (!row->isHidden()) {
                ++shown;
                EXPECT_TRUE(list.contains(InWindow(row, &w)));
            }
        }
        EXPECT_EQ(shown, std::min(25, list.height() / 48));
        // The page stands between title and bottom panel, as wide as the view allows.
        EXPECT_EQ(w.HelpView->RxRichEdit->width(), size.width() - column - 63 - 8);
    }
}

} // namespace
