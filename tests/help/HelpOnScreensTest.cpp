// The shipped help in the viewer as it is shown on each of the four screens: every caption of
// the window fits, whichever level of the contents or the questions the navigator lists, and
// every table of every page lies within the page, clear of the scroll buttons; in every language
// the programs speak (the window's own texts; the pages are the shipped English help).
#include "CaptionFit.h"
#include "ScopedLanguage.h"
#include "TECButton.h"
#include "TestScreens.h"
#include "TfmHelpNavigator.h"
#include "TfmHelpView.h"
#include "TfrmMain.h"

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

// A screen size and a language, with that language's help.
using TShowing = std::tuple<QSize, QString>;

class HelpOnScreens : public ::testing::TestWithParam<TShowing> {
protected:
    void SetUp() override
    {
        // Each language with its own help.
        const QString content = std::get<1>(GetParam()) == QLatin1String("de") ? QStringLiteral("deutsch.txt")
                                                                               : QStringLiteral("englisch.txt");
        viewer = std::make_unique<TfrmMain>(QStringList{QStringLiteral(DWELL_PROGRAM_DIR "/help/") + content});
        QScreen *screen = TestScreens::PutOn(*viewer, std::get<0>(GetParam()));
        ASSERT_NE(screen, nullptr);
        viewer->setGeometry(screen->geometry());
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        ASSERT_NE(viewer->Content, nullptr) << "the shipped help did not load";
    }

    ScopedLanguage language{std::get<1>(GetParam())};
    std::unique_ptr<TfrmMain> viewer;
};

// Every level of both trees in the navigator, each with its path rows: no title or question
// is cut, nor any other caption of the window.
TEST_P(HelpOnScreens, EveryCaptionFitsWithEveryLevelOfTheContentsAndTheQuestionsListed)
{
    for (THelpText *first : {viewer->Content, viewer->Questions}) {
        for (THelpText *text = first; text; text = text->Next) {
            if (text->PrevSibling)
                continue; // the level was listed with its first text
            viewer->HelpNavigator->ShowTexts(text);
            for (const QString &cut : CaptionFit::CutCaptions(*viewer))
                ADD_FAILURE() << text->Number().toStdString() << ": " << cut.toStdString();
        }
    }
}

// The index adds its search line: the field and the keyboard button beside it.
TEST_P(HelpOnScreens, EveryCaptionFitsWithTheIndexListed)
{
    viewer->ECBIndexStare(nullptr);
    ASSERT_TRUE(viewer->HelpNavigator->txtIndexWord->isVisible());
    for (const QString &cut : CaptionFit::CutCaptions(*viewer))
        ADD_FAILURE() << cut.toStdString();
}

// Each page in the text view: its tables and pictures lie within the page, clear of the scroll
// buttons, and its title path is not cut.
TEST_P(HelpOnScreens, EveryTableAndPictureOfEveryPageLiesWithinThePageUnderItsWholeTitle)
{
    TfmHelpView *view = viewer->HelpView;
    const int scrollButtons = view->ECBScrollUp->mapTo(view, QPoint(0, 0)).x();
    int tables = 0;
    int pictures = 0;
    for (THelpText *first : {viewer->Content, viewer->Questions}) {
        for (THelpText *text = first; text; text = text->Next) {
            if (text->PageFile().isEmpty())
                continue;
            view->SetHelpText(text);
            QTextDocument *doc = view->RxRichEdit->document();
            const qreal page = doc->textWidth();
            ASSERT_LE(view->RxRichEdit->geometry().right(), scrollButtons);
            for (const QString &cut : CaptionFit::CutCaptions(*view))
                ADD_FAILURE() << text->Number().toStdString() << ": " << cut.toStdString();
            for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
                for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
                    if (it.fragment().charFormat().isImageFormat()) {
                        ++pictures;
                        EXPECT_LE(it.fragment().charFormat().toImageFormat().width(), page)
                            << text->PageFile().toStdString();
                    }
            for (QTextFrame *frame : doc->rootFrame()->childFrames()) {
                if (!qobject_cast<QTextTable *>(frame))
                    continue;
                ++tables;
                const QRectF box = doc->documentLayout()->frameBoundingRect(frame);
                EXPECT_GE(box.left(), 0) << text->PageFile().toStdString();
                EXPECT_LE(box.right(), page) << text->PageFile().toStdString() << " on a page " << page << " wide";
            }
        }
    }
    EXPECT_GT(tables, 0) << "the shipped pages hold tables";
    EXPECT_GT(pictures, 0) << "the shipped pages hold pictures";
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpOnScreens,
                         ::testing::Combine(::testing::ValuesIn(TestScreens::Sizes()),
                                            ::testing::ValuesIn(ScopedLanguage::Checked())),
                         [](const ::testing::TestParamInfo<TShowing> &info) {
                             return TestScreens::Name(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).toStdString();
                         });

} // namespace
