// Pages as Word, WordPad and Writer write them, checked on the document they become: the text
// that shows (and what must not), character and paragraph formats, lists, tables, pictures.
#include "RtfTestSupport.h"

using namespace RtfTest;

namespace {

// An inch is 1440 twips, so 1440 / 96 gives 15 twips to a pixel, and 240 twips come to 16 pixels.
constexpr qreal Twip = 1.0 / 15.0;  // pixels per twip at 96 pixels an inch

// Text outside ASCII goes through here because QLatin1String would turn each byte of a UTF-8
// sequence into a character of its own.
QString U(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

TEST(RtfWordProcessorTest, WordPageShowsBodyOnly)
{
    QTextDocument doc;
    TRtfImporter::Import(Fixture("word.rtf"), doc);
    // toPlainText puts a newline between blocks and turns no-break spaces into ordinary ones, so
    // these checks say nothing about which kind of space was imported.
    const QString text = doc.toPlainText();
    // Header, footer, document information, style and list tables, the footnote separator,
    // theme and data blobs stay out of sight.
    for (const char *hidden : {"Page header", "Page footer", "Helper", "heading 1", "Normal", "Default Paragraph",
                               "504b03", "3c3f78", "0105000", "shapeType", "?;", "Times New Roman"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
    // The newline proves that the title is a block of its own; a header leaking into the body
    // would push it off the start.
    EXPECT_TRUE(text.startsWith(QLatin1String("Drawing circles\n"))) << text.toStdString();
    // An empty block after the last paragraph would add a newline here and fail the check.
    EXPECT_TRUE(text.endsWith(QLatin1String("The end."))) << text.toStdString();
}

TEST(RtfWordProcessorTest, WordPageCharacters)
{
    QTextDocument doc;
    TRtfImporter::Import(Fixture("word.rtf"), doc);
    const QTextBlock title = BlockStarting(doc, QStringLiteral("Drawing circles"));
    // The alignment value may carry vertical flags too, so the mask leaves just the horizontal
    // part to compare.
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title.blockFormat().topMargin(), 240 * Twip);
    const QTextCharFormat heading = FormatOf(doc, QStringLiteral("Drawing"));
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.fontPointSize(), 16);
    // The families arrive as a QVariant holding a list; value(0) gives an empty string when the
    // list is empty, so a missing font fails the comparison instead of reading out of range.
    EXPECT_EQ(heading.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));

    // cp1252 bytes, the \u character with its fallback dropped, typographic quotes.
    const QTextBlock body = BlockStarting(doc, QStringLiteral("Choose the circle tool"));
    EXPECT_TRUE(body.text().endsWith(U("Größe: 20 € – “quoted” €"))) << body.text().toStdString();
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(body.blockFormat().bottomMargin(), 120 * Twip);

    const QTextCharFormat plain = FormatOf(doc, QStringLiteral("Choose"));
    EXPECT_NE(plain.fontWeight(), QFont::Bold);
    EXPECT_FALSE(plain.fontItalic());
    EXPECT_EQ(plain.fontPointSize(), 12);
    EXPECT_EQ(plain.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("circle")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("centre")).fontItalic());
    // FormatOf reads the last character of what it finds, so "edge." gives the format of the full
    // stop and "edge" that of the final letter. The pair pins down where the link's formatting
    // ends.
    const QTextCharFormat edge = FormatOf(doc, QStringLiteral("edge."));
    EXPECT_EQ(edge.underlineStyle(), QTextCharFormat::NoUnderline) << "the full stop after the link is plain";
    const QTextCharFormat link = FormatOf(doc, QStringLiteral("edge"));
    EXPECT_EQ(link.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(link.foreground().color(), QColor(255, 0, 0));

    // Central European, Cyrillic and Greek fonts each decode in their own code page.
    EXPECT_EQ(BlockStarting(doc, QStringLiteral("Polski")).text(), U("Polski: łódź, Привет, Αθήνα"));
}

TEST(RtfWordProcessorTest, WordPageListAndTable)
{
    QTextDocument doc;
    TRtfImporter::Import(Fixture("word.rtf"), doc);
    // The label is part of the block's own text, a bullet and a tab, so the lookup has to include
    // it.
    const QTextBlock item = BlockStarting(doc, U("•\tLook at the centre"));
    // A hanging indent: the block stands 48 pixels in and its first line starts 24 pixels back,
    // which puts the bullet at 24.
    EXPECT_EQ(item.blockFormat().leftMargin(), 720 * Twip);
    EXPECT_EQ(item.blockFormat().textIndent(), -360 * Twip);
    EXPECT_TRUE(BlockStarting(doc, U("•\tLook at the edge")).isValid());

    const auto tables = Tables(doc);
    // The count must hold before the first table is taken, and the row and column counts before
    // any cell is read, hence ASSERT rather than EXPECT.
    ASSERT_EQ(tables.size(), 1u);
    QTextTable *table = tables[0];
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 2);
    EXPECT_EQ(CellText(table, 0, 0), QStringLiteral("Button"));
    EXPECT_EQ(CellText(table, 0, 1), QStringLiteral("What it does"));
    EXPECT_EQ(CellText(table, 1, 0), QStringLiteral("Hold"));
    EXPECT_EQ(CellText(table, 1, 1), QStringLiteral("Keeps the tool"));
    const QTextTableFormat format = table->format();
    EXPECT_GT(format.border(), 0);
    const auto widths = format.columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // Widths come over as fixed pixel lengths, not shares of the page: 3070 twips are about 204.7
    // pixels, and the second column is twice that.
    EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 3070 * Twip));
    EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 6140 * Twip));
    EXPECT_EQ(table->cellAt(1, 1).format().background().color(), QColor(255, 255, 0));
    // An unset background still returns a default brush with a colour, so the test asks whether
    // the property exists at all. This shows that the yellow fill stays in its own cell.
    EXPECT_FALSE(table->cellAt(1, 0).format().hasProperty(QTextFormat::BackgroundBrush));
    // The paragraphs around the table stay outside it.
    EXPECT_TRUE(OuterBlocks(doc).contains(QStringLiteral("Buttons:")));
    EXPECT_FALSE(OuterBlocks(doc).contains(QStringLiteral("Hold")));
}

TEST(RtfWordProcessorTest, WordPageUsesShapePictureOnly)
{
    QTextDocument doc;
    TRtfImporter::Import(Fixture("word.rtf"), doc);
    const auto images = Images(doc);
    // Images counts picture fragments in the text, so a second copy of the same drawing would make
    // this 2.
    ASSERT_EQ(images.size(), 1u) << "the picture for readers without shapes is skipped";
    const QImage &image = images[0].Image;
    // Images returns a null QImage when the document has no resource under the fragment's name,
    // and that fails here before any pixel is read.
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(3, 2), QColor(0, 0, 255));
    // The size shown is separate from the pixel size: 120 by 90 twips are 8 by 6 pixels, twice the
    // 4 by 3 stored.
    EXPECT_EQ(images[0].Format.width(), 120 * Twip);
    EXPECT_EQ(images[0].Format.height(), 90 * Twip);
}

TEST(RtfWordProcessorTest, WordPadPage)
{
    QTextDocument doc;
    TRtfImporter::Import(Fixture("wordpad.rtf"), doc);
    const QTextBlock title = BlockStarting(doc, QStringLiteral("Saving a picture"));
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat heading = FormatOf(doc, QStringLiteral("Saving"));
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.fontPointSize(), 14);
    EXPECT_EQ(heading.fontFamilies().toStringList().value(0), QStringLiteral("Calibri"));
    // \sl276\slmult1: 1.15 lines.
    EXPECT_EQ(title.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // Multiples of line spacing count in 240ths of a line, so 276 / 240 = 1.15, held by Qt as 115
    // per cent. The comparison allows for rounding in that division.
    EXPECT_DOUBLE_EQ(title.blockFormat().lineHeight(), 115);
    EXPECT_EQ(title.blockFormat().bottomMargin(), 200 * Twip);

    EXPECT_EQ(BlockStarting(doc, QStringLiteral("Dwell on")).text(), U("Dwell on Save and choose a folder. Café – Да"));
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("Save")).fontItalic());
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Save")).fontPointSize(), 11);
    // FormatOf stops at the first match, and a list item further on contains "name" as well, so
    // the coloured word has to come first in the fixture.
    EXPECT_EQ(FormatOf(doc, QStringLiteral("name")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Underlined")).underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_TRUE(FormatOf(doc, QStringLiteral("struck")).fontStrikeOut());
    // With the full stop included, the last character read lies just past the struck word, where
    // the strike-out must have ended.
    EXPECT_FALSE(FormatOf(doc, QStringLiteral("struck.")).fontStrikeOut());

    // Old-style list labels: a Symbol bullet and numbers, the numbering definition hidden.
    const QStringList blocks = OuterBlocks(doc);
    // The list lookup compares whole blocks, so a label shown twice, a missing tab or leftover
    // numbering text would each fail.
    for (const QString &label : {U("•\tChoose the folder"), U("•\tChoose the name"), QStringLiteral("1.\tFirst step"), QStringLiteral("2.\tSecond step")})
        EXPECT_TRUE(blocks.contains(label)) << label.toStdString() << "\n" << blocks.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(BlockStarting(doc, QStringLiteral("2.")).blockFormat().textIndent(), -360 * Twip);

    // The bitmap inside the metafile, at the metafile's goal size; nothing after the
    // document's closing brace.
    const auto images = Images(doc);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(images[0].Image.size(), QSize(3, 2));
    EXPECT_EQ(images[0].Image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(images[0].Image.pixelColor(2, 0), QColor(0, 0, 255));
    // Three different channel values in the bottom row reveal both swapped red and blue and rows
    // stored upside down.
    EXPECT_EQ(images[0].Image.pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_EQ(images[0].Format.width(), 3);
    EXPECT_EQ(images[0].Format.height(), 2);
    EXPECT_FALSE(doc.toPlainText().contains(QChar(0)));
}

TEST(RtfWordProcessorTest, WriterPage)
{
    QTextDocument doc;
    TRtfImporter::Import(Fixture("writer.rtf"), doc);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.startsWith(QLatin1String("Opening a picture\n"))) << text.toStdString();
    // The search covers the whole text and minds case, so the fixture's body must not use these
    // words itself.
    for (const char *hidden : {"Default Page Style", "Heading 1", "Bullets", "LibreOffice", "Times New Roman"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
    const QTextCharFormat heading = FormatOf(doc, QStringLiteral("Opening"));
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.fontPointSize(), 18);
    EXPECT_EQ(heading.fontFamilies().toStringList().value(0), QStringLiteral("Liberation Sans"));

    const QTextBlock body = BlockStarting(doc, U("Grüß"));
    // The paragraph is compared as a whole, so a leftover fallback character or a lost space
    // anywhere in it fails.
    EXPECT_EQ(body.text(), U("Grüß Gott, 5 € and a sign: 合 2 doneąś"));
    EXPECT_EQ(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(body.blockFormat().leftMargin(), 567 * Twip);
    EXPECT_EQ(body.blockFormat().rightMargin(), 283 * Twip);
    // A positive indent moves the first line further in, on top of the left margin: 567 + 283
    // twips, about 56.7 pixels.
    EXPECT_EQ(body.blockFormat().textIndent(), 283 * Twip);
    // The leading space keeps the search from stopping at a 2 inside other text; the format
    // returned is still that of the digit.
    const QTextCharFormat raised = FormatOf(doc, QStringLiteral(" 2"));
    EXPECT_EQ(raised.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(raised.foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(FormatOf(doc, QStringLiteral("Gott")).fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));

    EXPECT_TRUE(OuterBlocks(doc).contains(U("•\tPick a folder")));
    EXPECT_TRUE(OuterBlocks(doc).contains(U("•\tPick a file")));

    const auto tables = Tables(doc);
    ASSERT_EQ(tables.size(), 1u);
    QTextTable *table = tables[0];
    ASSERT_EQ(table->rows(), 2);
    ASSERT_EQ(table->columns(), 3);
    const char *cells[2][3] = {{"A1", "B1", "C1"}, {"A2", "B2", "C2"}};
    // Each text names its column and row, so swapped or shifted cells show up in the failure
    // message.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(CellText(table, row, column), QLatin1String(cells[row][column]));
    // Alignment belongs to the paragraph inside the cell, while the background below belongs to
    // the cell's own format.
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(table->cellAt(1, 2).format().background().color(), QColor(197, 224, 180));
    // RTF gives each cell's right edge, so a column's width is the difference between neighbouring
    // edges: 9638 - 6425 = 3213 twips, about 214 pixels.
    EXPECT_EQ(table->format().columnWidthConstraints().value(2), QTextLength(QTextLength::FixedLength, (9638 - 6425) * Twip));

    // The paragraph after the table carries a JPEG at its goal size.
    const QTextBlock after = BlockStarting(doc, QStringLiteral("After the table"));
    // Qt stands one object replacement character in the text for an inline picture, which shows
    // that it sits between the right words.
    EXPECT_EQ(after.text(), QStringLiteral("After the table ") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral(" picture."));
    const auto images = Images(doc);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Image.size(), QSize(16, 8));
    // JPEG loses some colour accuracy, so the middle pixel is checked against bounds instead of an
    // exact value.
    const QColor green = images[0].Image.pixelColor(8, 4);
    EXPECT_LT(green.red(), 30);
    EXPECT_GT(green.green(), 160);
    EXPECT_EQ(images[0].Format.width(), 32);
    EXPECT_EQ(images[0].Format.height(), 16);
}
