// The pictures that carry words (the MENU and TOOLS banners, the pipettes' labels) come in the
// language of the texts, as the windows show them.
#include "ScopedDetector.h"
#include "ScopedLanguage.h"
#include "TECButton.h"
#include "TECCenteredImage.h"
#include "TfrmMain.h"
#include "TfrmTools.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const char *const kPicturesWithWords[] = {":/banners/menu.png", ":/banners/tools.png",
                                          ":/glyphs/tool_pipette_edge.png", ":/glyphs/tool_pipette_fill.png"};

QImage Load(const char *path)
{
    return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
}

TEST(PicturedWords, GermanHasPicturesOfItsOwnOfTheSameSize)
{
    for (const char *path : kPicturesWithWords) {
        SCOPED_TRACE(path);
        const QImage english = Load(path);
        QImage german;
        {
            ScopedLanguage language(QStringLiteral("de"));
            german = Load(path);
        }
        ASSERT_FALSE(english.isNull());
        ASSERT_FALSE(german.isNull());
        EXPECT_EQ(german.size(), english.size());
        EXPECT_NE(german, english) << "the German picture is the English one";
        // The banners' ground is what the main window paints its panels in.
        if (QString::fromLatin1(path).contains(QLatin1String("banners"))) {
            EXPECT_EQ(german.pixelColor(1, 1), english.pixelColor(1, 1));
        }
    }
}

TEST(PicturedWords, TheWindowsShowTheGermanPicturesInGerman)
{
    ScopedDetector detector;
    ScopedLanguage language(QStringLiteral("de"));
    TfrmMain main;
    EXPECT_EQ(main.ECIMenu->Picture().convertToFormat(QImage::Format_ARGB32), Load(":/banners/menu.png"));
    EXPECT_EQ(main.ECITools->Picture().convertToFormat(QImage::Format_ARGB32), Load(":/banners/tools.png"));
    TfrmTools tools;
    const QImage edge = tools.ECBForeColorTool->icon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ScopedLanguage english(QStringLiteral("en"));
    EXPECT_NE(edge, Load(":/glyphs/tool_pipette_edge.png")) << "the edge pipette shows its English label";
}

} // namespace
