// Broken pages load without a crash and keep what can be read: truncated files, unbalanced
// braces, hostile nesting, pictures with bad or absurd data.
#include "RtfTestSupport.h"
#include "TRtfPicture.h"
#include "TRtfReader.h"

#include <QAbstractTextDocumentLayout>

using namespace RtfTest;

namespace {

// Loads and lays out the page, as the viewer does.
QString LoadAndLayOut(const QByteArray &rtf)
{
    // The layout matters as much as the import: a document can load well and still hold sizes or
    // tables that Qt cannot lay out in reasonable time. Asking for the document size makes the
    // layout run to its end.
    QTextDocument doc;
    TRtfImporter::Import(rtf, doc);
    doc.setTextWidth(600);
    doc.documentLayout()->documentSize();
    return doc.toPlainText();
}

} // namespace

// Here the cuts have to be survived, and the returned text is ignored until the last part, which
// checks what a cut page keeps.
TEST(RtfRobustnessTest, EveryTruncationOfWordProcessorPages)
{
    for (const char *name : {"word.rtf", "wordpad.rtf", "writer.rtf"}) {
        const QByteArray page = Fixture(name);
        // Gives about 400 cuts per page: 8000 bytes are cut at 0, 20, 40 and so on. Below 400
        // bytes the division yields 0, and without the lower bound of 1 the loop would never
        // advance.
        const int step = qMax(1, int(page.size() / 400));
        for (int length = 0; length < page.size(); length += step) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(length));
            LoadAndLayOut(page.left(length));
        }
    }
    // A page cut in its last paragraph keeps the text read so far.
    const QByteArray writer = Fixture("writer.rtf");
    // Keeps four characters of the match, so the page ends in the middle of a word, after " pic".
    // If the fixture lost this phrase, indexOf would give -1 and the cut would leave 3 bytes,
    // failing the checks below.
    const QString cut = LoadAndLayOut(writer.left(writer.indexOf(" picture.}") + 4));
    EXPECT_TRUE(cut.contains(QLatin1String("After the table "))) << cut.toStdString();
    // The unfinished word must appear too, so text still being gathered when the data ends has to
    // reach the document.
    EXPECT_TRUE(cut.endsWith(QLatin1String(" pic"))) << cut.toStdString();
}

TEST(RtfRobustnessTest, UnbalancedAndNestedGroups)
{
    // Deep enough that a reader calling itself once per group could run out of stack.
    const QByteArray deep = QByteArray(100000, '{');
    const struct {
        const char *Name;
        QByteArray Rtf;
        // UTF-8, because the font table case expects a Cyrillic letter: charset 204 makes the byte
        // e0 that letter instead of a Latin one.
        const char *Shown;
    } cases[] = {
        {"no closing brace", "{\\rtf1 text", "text"},
        {"extra closing braces end the page", "{\\rtf1 a}}}} b", "a"},
        {"group opened and never closed", "{\\rtf1 a{\\b b{\\i c", "abc"},
        {"deep nesting is cut, the rest kept", "{\\rtf1 start" + deep + "deep" + QByteArray(100000, '}') + " end}", "start end"},
        {"nesting at the limit still shows",
         "{\\rtf1 " + QByteArray(TRtfReader::MaxDepth - 1, '{') + "x" + QByteArray(TRtfReader::MaxDepth - 1, '}') + "}", "x"},
        {"nesting beyond the limit is skipped",
         "{\\rtf1 " + QByteArray(TRtfReader::MaxDepth, '{') + "x" + QByteArray(TRtfReader::MaxDepth, '}') + "y}", "y"},
        {"deep nesting never closed", "{\\rtf1 a" + deep, "a"},
        {"only an opening", "{\\rtf", ""},
        {"a backslash at the very end", "{\\rtf1 a\\", "a"},
        {"a broken hex escape", "{\\rtf1 a\\'4 b\\'zz c\\'", "a bzz c"},
        {"an endless control word", "{\\rtf1 \\" + QByteArray(100000, 'x') + " a}", "a"},
        {"a number too large", "{\\rtf1 \\fs99999999999999999999 a\\u99999999999 b\\uc99999999 \\u65 cd}", "aA"},
        {"a font table with no names", "{\\rtf1{\\fonttbl\\f0\\fcharset204\\f1;;;}\\f0\\'e0}", "а"},
        {"a colour table with no colours", "{\\rtf1{\\colortbl}\\cf3 x}", "x"},
        {"destination star at the end", "{\\rtf1 a{\\*", "a"},
        {"huge binary length", "{\\rtf1 a\\bin2147483647 xyz}", "a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LoadAndLayOut(c.Rtf), QString::fromUtf8(c.Shown));
    }
}

// The pictures may be shown or dropped; what counts is that import and layout finish. "PNG cut
// short" keeps 60 hex digits, at most 30 bytes, which is less than the 33 that a PNG's signature
// and header chunk take.
TEST(RtfRobustnessTest, BadPictures)
{
    const struct {
        const char *Name;
        QByteArray Rtf;
    } cases[] = {
        {"PNG with garbage", "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000ffff}b}"},
        {"PNG cut short", "{\\rtf1 a{\\pict\\pngblip " + Fixture("word.rtf").mid(Fixture("word.rtf").indexOf("89504e47"), 60) + "}b}"},
        {"JPEG claiming a huge size",
         "{\\rtf1 a{\\pict\\jpegblip ffd8ffc0001108ffffffff03012200021101031101ffd9}b}"},
        {"metafile without a bitmap", "{\\rtf1 a{\\pict\\wmetafile8 0100090000030c00000000000000030000000000}b}"},
        {"metafile with a record claiming more than the data", "{\\rtf1 a{\\pict\\wmetafile8 010009000003ffff00000000000000ffffff430f0000}b}"},
        {"bitmap header claiming a huge palette", "{\\rtf1 a{\\pict\\dibitmap0 28000000ffff0000ffff00000100080000000000000000000000000000ffffff0000000000}b}"},
        {"no data", "{\\rtf1 a{\\pict\\pngblip}b}"},
        {"odd number of hex digits", "{\\rtf1 a{\\pict\\pngblip 123}b}"},
        {"binary data past the end", "{\\rtf1 a{\\pict\\pngblip\\bin99999 \x89PNG"},
        {"unsupported kind", "{\\rtf1 a{\\pict\\macpict 0011}b}"},
        {"absurd goal size", "{\\rtf1 a{\\pict\\picwgoal2147483647\\pichgoal-5\\picscalex99999\\pngblip " + QByteArray("89504e47") + "}b}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString shown = LoadAndLayOut(c.Rtf);
        // Checks just the text before the picture, because in the case of \bin past the end the
        // page stops inside the data and there is no b to find.
        EXPECT_TRUE(shown.startsWith(QLatin1Char('a'))) << shown.toStdString();
    }
}

TEST(RtfRobustnessTest, PictureSizeIsBounded)
{
    // A real picture with an absurd goal size is shown, its size held to a sane bound.
    const QByteArray word = Fixture("word.rtf");
    // The hex form of the first four bytes of a PNG. The search is case-sensitive, so the fixture
    // must keep its picture in lower-case hex, running up to the group's closing brace.
    const qsizetype start = word.indexOf("89504e47");
    const qsizetype end = word.indexOf('}', start);
    QByteArray hex = word.mid(start, end - start);
    QTextDocument doc;
    // At 15 twips to a pixel the goal alone is about 143 million pixels, and the scale of 1000
    // percent makes it ten times that. Multiplying by the scale before dividing would overflow 32
    // bits.
    TRtfImporter::Import("{\\rtf1 {\\pict\\picwgoal2147483647\\pichgoal2147483647\\picscalex1000\\picscaley1000\\pngblip " + hex + "}}", doc);
    const auto images = Images(doc);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_LE(images[0].Format.width(), 10000);
    EXPECT_LE(images[0].Format.height(), 10000);
    // The lower bound catches a size that was cut to zero or overflowed into a negative number,
    // which the upper bounds would let through.
    EXPECT_GE(images[0].Format.width(), 1);
}

// The table takes its shape from the cells present as well as from the definitions: three cells
// under one \cellx give three columns, and a row of two followed by a row of one gives two. Beyond
// MaxColumns further cells add no columns.
TEST(RtfRobustnessTest, TablesOutOfShape)
{
    const struct {
        const char *Name;
        QByteArray Rtf;
        // Zero rows mean that no table may appear at all.
        int Rows, Columns;
    } cases[] = {
        {"cells without a row definition", "{\\rtf1 \\intbl a\\cell b\\cell\\row}", 1, 2},
        {"more cells than defined", "{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row}", 1, 3},
        {"rows of different widths", "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\cellx3000\\intbl c\\cell\\row}", 2, 2},
        {"a row never ended", "{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell b", 1, 2},
        {"\\row with no table", "{\\rtf1 a\\row b}", 0, 0},
        {"table paragraphs marked by nesting level", "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\itap1 a\\cell b\\cell\\row\\pard\\itap0 c}", 1, 2},
        {"a \\cell outside a table paragraph", "{\\rtf1 a\\cell b}", 1, 1},
        {"thousands of columns", "{\\rtf1 \\trowd" + QByteArray("\\cellx10").repeated(5000) + "\\intbl " + QByteArray("x\\cell ").repeated(5000) + "\\row}",
         1, TRtfReader::MaxColumns},
        {"cell boundaries going backwards", "{\\rtf1 \\trowd\\cellx5000\\cellx100\\cellx-300\\intbl a\\cell b\\cell c\\cell\\row}", 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QTextDocument doc;
        TRtfImporter::Import(c.Rtf, doc);
        // Laid out as well as counted, since the odd cell boundaries, such as those going
        // backwards, may do their harm only when widths are worked out.
        doc.setTextWidth(600);
        doc.documentLayout()->documentSize();
        const auto tables = Tables(doc);
        // Has to come before the checks below, which need a table at index 0.
        if (c.Rows == 0) {
            EXPECT_TRUE(tables.empty());
            continue;
        }
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(tables[0]->rows(), c.Rows);
        EXPECT_EQ(tables[0]->columns(), c.Columns);
    }
}

// A long word in giant letters in a narrow cell: with letters of 1200 pt and more Qt's table
// layout took minutes over it (the viewer would hang). Sizes are held to 200 pt.
TEST(RtfRobustnessTest, GiantLettersInANarrowCellAreHeldToTheLargestSize)
{
    // 3200 characters without a space, so there is no word boundary to break at, in a cell 2250
    // twips or 150 pixels wide.
    const QByteArray word = QByteArray("0123456789abcdef").repeated(200);
    // \fs counts half-points: 26500 asks for 13250 pt inside the cell and 999 for 499.5 pt after
    // the table, both above the limit.
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd\\trgaph108\\cellx2250\\cellx4500"
                           "\\pard\\intbl\\fs26500 " + word + "\\cell\\pard\\intbl b\\cell\\row\\pard\\fs999 c\\par}";
    QTextDocument doc;
    TRtfImporter::Import(rtf, doc);
    // The walk over blocks goes through the table cells too. The largest size must equal the
    // limit, not just stay under it, so a reader that ignored oversized values would fail as well.
    int largest = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            largest = qMax(largest, int(it.fragment().charFormat().fontPointSize()));
    // Checked before the layout, which would not end soon on a failure.
    ASSERT_EQ(largest, TRtfReader::MaxHalfPoints / 2);
    doc.setTextWidth(600);
    EXPECT_GT(doc.documentLayout()->documentSize().height(), 0);
}

// Covers a table that follows a paragraph, text between two tables and text after the last one,
// where a wrong insert position would swap them or put text into a cell.
TEST(RtfRobustnessTest, TextAroundTablesStaysInPlace)
{
    QTextDocument doc;
    TRtfImporter::Import("{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
                         "\\pard after\\par\\trowd\\cellx1000\\pard\\intbl c\\cell\\row\\pard end}",
                         doc);
    const QStringList outer = OuterBlocks(doc);
    const qsizetype before = outer.indexOf(QStringLiteral("before"));
    const qsizetype after = outer.indexOf(QStringLiteral("after"));
    const qsizetype end = outer.indexOf(QStringLiteral("end"));
    // indexOf gives -1 for a missing text. The three checks form a chain, so they prove both that
    // the texts are there and that they come in this order.
    ASSERT_GE(before, 0);
    ASSERT_GT(after, before);
    ASSERT_GT(end, after);
    const auto tables = Tables(doc);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(CellText(tables[0], 0, 1), QStringLiteral("b"));
    EXPECT_EQ(CellText(tables[1], 0, 0), QStringLiteral("c"));
    // The first table lies between "before" and "after", the second between "after" and "end".
    EXPECT_GT(tables[0]->firstPosition(), BlockStarting(doc, QStringLiteral("before")).position());
    // Comparing both ends of the table with the neighbouring paragraphs also rules out a table
    // that has swallowed the text after it.
    EXPECT_LT(tables[0]->lastPosition(), BlockStarting(doc, QStringLiteral("after")).position());
    EXPECT_GT(tables[1]->firstPosition(), BlockStarting(doc, QStringLiteral("after")).position());
    EXPECT_LT(tables[1]->lastPosition(), BlockStarting(doc, QStringLiteral("end")).position());
}

TEST(RtfRobustnessTest, MergedAndAlignedCells)
{
    // Word writes a cell spanning rows as \clvmgf over \clvmrg cells left empty, and the old
    // horizontal span as \clmgf followed by \clmrg.
    QTextDocument doc;
    // A merged cell still has its own \cell: "wide" is followed by an empty one, and the two rows
    // below "tall" start with one. The reader has to count these, or the cells after them would
    // move one column to the left. The fourth row has no merge words, which ends the span.
    TRtfImporter::Import("{\\rtf1 "
                         "\\trowd\\clvmgf\\clvertalc\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\clvertalb\\cellx4000"
                         "\\pard\\intbl tall\\cell wide\\cell\\cell low\\cell\\row"
                         "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\pard\\intbl\\cell b\\cell c\\cell d\\cell\\row"
                         "\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\pard\\intbl\\cell e\\cell f\\cell g\\cell\\row"
                         "\\trowd\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\pard\\intbl h\\cell i\\cell j\\cell k\\cell\\row}",
                         doc);
    const auto tables = Tables(doc);
    ASSERT_EQ(tables.size(), 1u);
    QTextTable *table = tables[0];
    ASSERT_EQ(table->rows(), 4);
    ASSERT_EQ(table->columns(), 4);
    const QTextTableCell tall = table->cellAt(0, 0);
    EXPECT_EQ(tall.rowSpan(), 3);
    EXPECT_EQ(CellText(table, 0, 0), QStringLiteral("tall"));
    // For a position covered by a span, cellAt returns the spanning cell, so asking at row 2 must
    // answer row 0.
    EXPECT_EQ(table->cellAt(2, 0).row(), 0) << "the lower cells belong to the tall one";
    EXPECT_EQ(tall.format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2);
    EXPECT_EQ(CellText(table, 0, 1), QStringLiteral("wide"));
    // Column 3, not 2: the covered half of "wide" keeps its place in the grid.
    EXPECT_EQ(CellText(table, 0, 3), QStringLiteral("low"));
    EXPECT_EQ(table->cellAt(0, 3).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_EQ(CellText(table, 2, 3), QStringLiteral("g"));
    // Shows that the span stops where \clvmrg stops instead of running to the end of the table.
    EXPECT_EQ(table->cellAt(3, 0).rowSpan(), 1);
    EXPECT_EQ(CellText(table, 3, 0), QStringLiteral("h"));
    doc.setTextWidth(600);
    doc.documentLayout()->documentSize();
}
