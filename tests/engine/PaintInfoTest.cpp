// The paint state: tool selection, figure closing, copies and the status line.
#include "EngineFixture.h"

#include <vector>

namespace {

// Records the reported styles in call order, so a test can check how many calls came as well as
// which style they carried. TPaintInfo holds the plain pointer to it, so the log is declared first
// and outlives the info.
struct CursorLog : ICurStyleChange {
    std::vector<TECCursorStyle> Styles;
    void ChangeCursorStyle(TECCursorStyle Style) override { Styles.push_back(Style); }
};

TEST(PaintInfo, StartsInWatchModeWithoutCallingItsTarget)
{
    CursorLog log;
    TPaintInfo info(&log);
    // Construction sets the watch state silently, whereas a later SetTool(ptWatch) does report
    // ecsEye.
    EXPECT_TRUE(log.Styles.empty());
    EXPECT_EQ(info.Tool, ptWatch);
    EXPECT_EQ(info.Needed, 0);
    EXPECT_EQ(info.Count, 0);
    EXPECT_FALSE(info.Hold);
    EXPECT_TRUE(info.Text.isEmpty());
    EXPECT_EQ(info.FontSize, 0);
    EXPECT_EQ(info.CursorTarget, &log);
    EXPECT_EQ(info.StatusText(), QStringLiteral("Selected tool: none -> watch mode          Linewidth: 1"));
}

struct ToolCase {
    // An int rather than TPaintTool, so that the table can also hold values without a tool name,
    // such as 13 and 200; the test casts it.
    int Tool;
    const char *Name;
    int Needed;
    TECCursorStyle Cursor;
};

class SetToolTable : public ::testing::TestWithParam<ToolCase> {};

TEST_P(SetToolTable, SetsNeededCursorAndStatusName)
{
    const ToolCase c = GetParam();
    CursorLog log;
    TPaintInfo info(&log);
    // Differs from the initial width of 1, so the status text has to take its number from the pen.
    info.Pen->Width = 12;
    info.Count = 1; // a figure under construction is dropped
    info.SetTool(TPaintTool(c.Tool));
    EXPECT_EQ(info.Needed, c.Needed);
    EXPECT_EQ(info.Count, 0);
    EXPECT_EQ(info.PrevTool, ptWatch);
    // One selection makes exactly one call. ASSERT ends the test here if there was none, before
    // Styles[0] would read an empty vector.
    ASSERT_EQ(log.Styles.size(), 1u);
    EXPECT_EQ(log.Styles[0], c.Cursor);
    EXPECT_EQ(info.StatusText(),
              QStringLiteral("Selected tool: ") + QString::fromLatin1(c.Name) + QStringLiteral("          Linewidth: 12"));
}

// For polygon and polyline 63 is the most points a figure can take, and CloseFigure ends it
// sooner. Unknown values fall back to two points and the cross.
INSTANTIATE_TEST_SUITE_P(AllTools, SetToolTable,
                         ::testing::Values(ToolCase{0, "circle", 2, ecsCross}, ToolCase{1, "ellipse", 2, ecsCross},
                                           ToolCase{2, "square", 2, ecsCross}, ToolCase{3, "rectangle", 2, ecsCross},
                                           ToolCase{4, "polygon", 63, ecsCross}, ToolCase{5, "line", 2, ecsCross},
                                           ToolCase{6, "polyline", 63, ecsCross}, ToolCase{7, "rubber", 1, ecsCross},
                                           ToolCase{8, "floodfill", 1, ecsCross}, ToolCase{9, "text", 1, ecsCross},
                                           ToolCase{10, "piepet: edgecolor", 1, ecsCross},
                                           ToolCase{11, "piepet: fillcolor", 1, ecsCross},
                                           ToolCase{12, "none -> watch mode", 0, ecsEye},
                                           ToolCase{13, "unknown!", 2, ecsCross},
                                           ToolCase{200, "unknown!", 2, ecsCross}));

TEST(PaintInfo, SelectingTheSameToolDropsTheHalfBuiltFigure)
{
    TPaintInfo info;
    info.SetTool(ptLine);
    info.Count = 1;
    info.SetTool(ptLine);
    EXPECT_EQ(info.Count, 0);
    // The tool being left is stored even when it is the one selected again.
    EXPECT_EQ(info.PrevTool, ptLine);
}

TEST(PaintInfo, PolyToolCompletedByItsLastPointKeepsTheOthers)
{
    for (TPaintTool tool : {ptPolygon, ptPolyline}) {
        TPaintInfo info;
        info.SetTool(tool);
        // 63 equals Needed, so the figure counts as full. Selecting the same tool again then takes
        // off just the last point: 63 becomes 62, and index 61 is the last one kept. With 40
        // points the figure is still unfinished and drops to 0.
        info.Count = 63;
        info.Points[61] = QPoint(7, 9);
        info.SetTool(tool);
        EXPECT_EQ(info.Count, 62) << int(tool);
        EXPECT_EQ(info.Points[61], QPoint(7, 9));
        info.Count = 40;
        info.SetTool(tool);
        EXPECT_EQ(info.Count, 0) << int(tool);
    }
    // Any other tool drops even 63 points.
    TPaintInfo info;
    info.SetTool(ptPolygon);
    info.Count = 63;
    info.SetTool(ptLine);
    EXPECT_EQ(info.Count, 0);
}

struct CloseCase {
    TPaintTool Tool;
    int Count;
    int ExpectCount;
    int ExpectNeeded;
};

TEST(PaintInfo, CloseFigureEndsOnlyPolyFigures)
{
    // Closing a poly figure takes one point off Count and lowers Needed to the same number, which
    // makes the figure complete: 4 of 63 becomes 3 of 3. Circle and line stay at 1 of 2.
    const CloseCase cases[] = {
        {ptPolygon, 4, 3, 3},  {ptPolyline, 4, 3, 3}, {ptPolygon, 1, 0, 0},
        {ptCircle, 1, 1, 2},   {ptLine, 1, 1, 2},     {ptRubber, 0, 0, 1},
        {ptPolygon, 0, 0, 63}, // nothing placed: nothing to drop, Count never goes negative
    };
    for (const CloseCase &c : cases) {
        TPaintInfo info;
        info.SetTool(c.Tool);
        // Set after SetTool, which would reset it to 0.
        info.Count = c.Count;
        info.CloseFigure();
        EXPECT_EQ(info.Count, c.ExpectCount) << int(c.Tool) << " " << c.Count;
        EXPECT_EQ(info.Needed, c.ExpectNeeded) << int(c.Tool) << " " << c.Count;
    }
}

TEST(PaintInfo, CopyToSharesTheLivePenAndBrushAndKeepsTheTargetsOwnFields)
{
    CursorLog log;
    TPaintInfo source(&log);
    source.SetTool(ptRubber);
    source.Text = QStringLiteral("Hello");
    source.FontSize = 20;
    source.Hold = true;
    source.Points[5] = QPoint(3, 4);
    source.Count = 1;

    TPaintInfo copy;
    // Had CopyTo gone through SetTool, PrevTool would now become ptCircle.
    copy.SetTool(ptCircle); // PrevTool of the copy: ptWatch
    source.CopyTo(copy);
    EXPECT_EQ(copy.Tool, ptRubber);
    EXPECT_EQ(copy.Points[5], QPoint(3, 4));
    EXPECT_EQ(copy.Count, 1);
    EXPECT_EQ(copy.Needed, 1);
    EXPECT_EQ(copy.CursorTarget, &log);
    EXPECT_TRUE(copy.Text.isEmpty());
    EXPECT_EQ(copy.FontSize, 0);
    EXPECT_FALSE(copy.Hold);
    EXPECT_EQ(copy.PrevTool, ptWatch);

    // Later changes of the pad's pen and brush are seen through the copy.
    source.Pen->Width = 9;
    source.Brush->Color = RGBToColor(1, 2, 3);
    EXPECT_EQ(copy.Pen->Width, 9);
    EXPECT_EQ(copy.Brush->Color, RGBToColor(1, 2, 3));

    // From now on the copy's SetTool reaches the pad.
    log.Styles.clear();
    // The log was emptied because selecting the rubber on the source had already added an entry,
    // so the single style found now comes from the copy.
    copy.SetTool(ptWatch);
    ASSERT_EQ(log.Styles.size(), 1u);
    EXPECT_EQ(log.Styles[0], ecsEye);
}

} // namespace
