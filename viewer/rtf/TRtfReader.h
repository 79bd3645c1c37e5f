// The RTF reader behind TRtfImporter: walks the tokens with a stack of group states (copied
// at every "{"), keeps the font and colour tables, and writes paragraphs, tables and
// pictures into a text document through a cursor.
#pragma once

#include "TRtfPicture.h"
#include "TRtfTokenizer.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTextOption>

#include <unordered_map>
#include <vector>

class QTextDocument;

class TRtfReader {
public:
    // Groups nested deeper than this are skipped whole, so a hostile file cannot exhaust
    // memory or the stack.
    static constexpr int MaxDepth = 200;
    static constexpr int MaxColumns = 64;
    // The largest letters, in half points (200 pt): far beyond any help page, and below the
    // sizes at which laying out a long word in a narrow table cell takes the layout minutes.
    static constexpr int MaxHalfPoints = 400;

    TRtfReader(const QByteArray &data, QTextDocument &doc);
    void Read();

private:
    enum TDest { dsBody, dsFontTable, dsColorTable, dsPict };

    struct TCharProps {
        int Font = -1;  // -1: the document's default font
        int HalfPoints = 24;
        bool Bold = false, Italic = false, Strike = false, Hidden = false;
        int Underline = QTextCharFormat::NoUnderline;
        int Color = 0, Background = 0;  // colour table indexes; 0 is "automatic"
        int VAlign = 0;                 // 1 superscript, 2 subscript
        int Caps = 0;                   // 1 all capitals, 2 small capitals
        bool operator==(const TCharProps &) const = default;
    };

    struct TParaProps {
        Qt::Alignment Align = Qt::AlignLeft;
        int Left = 0, Right = 0, First = 0;  // twips
        int Before = 0, After = 0;
        int LineSpacing = 0;
        bool LineMultiple = false;
        bool InTable = false;
        int Background = 0;
        QList<QTextOption::Tab> Tabs;
    };

    struct TState {
        TCharProps Char;
        TParaProps Para;
        TDest Dest = dsBody;
        int UcSkip = 1;
        bool Label = false;  // inside a list item's label
    };

    struct TFont {
        QString Name;
        int CodePage = 0;  // 0: the document's code page
        QFont::StyleHint Hint = QFont::AnyStyle;
        bool Symbol = false;
    };

    enum TMerge { mgNone, mgFirst, mgNext };

    struct TCellDef {
        int Right = 0;  // twips from the row's origin
        bool Borders = false;
        int Shade = 0;
        Qt::Alignment VAlign = Qt::AlignTop;
        TMerge Across = mgNone, Down = mgNone;  // \clmgf/\clmrg, \clvmgf/\clvmrg
    };

    struct TRowDef {
        std::vector<TCellDef> Cells;
        int Left = 0, Gap = 0;
        Qt::Alignment Align = Qt::AlignLeft;
        bool Borders = false;
    };

    // What a table cell holds until its table is written.
    struct TCellOp {
        enum TKind { opText, opBlock, opImage } Kind;
        QString Text;
        QTextCharFormat Char;  // the text's format, the paragraph mark's, or the picture's
        QTextBlockFormat Block;
    };
    struct TCell {
        std::vector<TCellOp> Ops;
        QTextBlockFormat Block;  // the last paragraph's, set by \cell
        QTextCharFormat Mark;
    };
    struct TTableRow {
        std::vector<TCell> Cells;
        TRowDef Def;
    };

    TCell &Cell();
    void WriteCell(const QTextTableCell &cell, const TCell &content);
    void MergeCells(QTextTable *table, const std::vector<TTableRow> &rows);

    struct TPict {
        TRtfPicture::TFormat Format = TRtfPicture::pfUnknown;
        QByteArray Data;
        int HighNibble = -1;
        int W = 0, H = 0, GoalW = 0, GoalH = 0, ScaleX = 100, ScaleY = 100;
    };

    TState &State() { return FStack.back(); }
    void Word(const TRtfTokenizer::TToken &token);
    bool Destination(QByteArrayView name, bool starred);
    void SkipDestination(QByteArrayView name);
    void Symbol(char symbol);
    void Text(QByteArrayView bytes);
    void Byte(int value);
    void Unicode(int value);
    void EndGroup();

    void FontTableText(QByteArrayView bytes);
    void CommitFont();
    int NamePage() const;
    void ColorTableText(QByteArrayView bytes);
    void PictText(QByteArrayView bytes);
    void FinishPicture();

    // Body output: text waits in one run while the character format stays the same.
    void BodyBytes(QByteArrayView bytes);
    void BodyChar(char16_t c);
    void Flush();
    void Prepare();
    void EndParagraph();
    void EndCell();
    void EndRow();
    void EnterCell();
    void CloseTable();
    void OutText(const QString &text, const QTextCharFormat &format);
    void OutImage(const QTextImageFormat &format);
    int CodePageOf(int font) const;
    const TFont *FindFont(int font) const;
    QColor ColorAt(int index) const;
    QTextCharFormat CharFormat(const TCharProps &props) const;
    QTextBlockFormat BlockFormat(const TParaProps &props) const;

    QTextDocument &FDoc;
    TRtfTokenizer FTokens;
    QTextCursor FCursor;
    std::vector<TState> FStack;
    TParaProps FLastPara;
    bool FStar = false;
    bool FGroupStart = false, FAtGroupStart = false;
    int FSkip = 0;  // characters still to drop after a \uN

    int FDefaultFont = 0;
    int FAnsiCodePage = 1252;
    std::unordered_map<int, TFont> FFonts;
    int FFontNumber = -1;
    TFont FFontEntry;
    QByteArray FFontNameBytes;
    bool FFontOpen = false;
    QList<QColor> FColors;
    int FRed = -1, FGreen = -1, FBlue = -1;

    bool FPending = false;
    TCharProps FPendingProps;
    int FPendingCodePage = 1252;
    QByteArray FPendingBytes;
    QString FPendingText;

    TPict FPict;
    int FPictDepth = -1;
    int FPictures = 0;

    bool FTableOpen = false, FInCell = false, FRowDone = false;
    int FCol = 0;
    std::vector<TTableRow> FRows;
    TRowDef FRowDef;
    TCellDef FCellDef;
    enum { btNone, btCell, btRow } FBorderTarget = btNone;
};
