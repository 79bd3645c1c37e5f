/*
 * Runs the tool palette, a modal window of tool buttons, a line width sample and two colour
 * swatches that are all worked by dwelling. Execute keeps the pad it is given, FormShow copies
 * that pad's pen, brush and tool into the controls, and RunModal then waits. A dwell handler
 * writes the choice straight into the pad's PaintInfo and accepts, which ends the modal run; an
 * empty text or a cancelled colour keeps the palette open instead. The keyboard, number, colour
 * and help windows are reached through replaceable function members. Row positions are computed
 * from the window height alone, so the layout follows the height of the screen.
 */
#include "TfrmTools.h"
#include "RunModal.h"

#include "ButtonLook.h"
#include "ColourName.h"
#include "ScreenPlace.h"
#include "SpecialColors.h"
#include "StartHelp.h"
#include "TControlUnit.h"
#include "TECButton.h"
#include "TECCenteredImage.h"
#include "TECDrawPad.h"
#include "TKbrd.h"
#include "TOptions.h"
#include "TToolTable.h"
#include "TfrmColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <utility>

TfrmTools *frmTools = nullptr;

namespace {

constexpr int kLayoutBase = 715;  // the rows' heights and the gaps' share that is fixed
constexpr int kPenSizeWidth = 185;
constexpr int kPenSizeHeight = 41;
constexpr int kSwatchHeight = 57;
constexpr int kPenSizeRow = 7;
constexpr int kSwatchRow = 9;
constexpr int kGlyphSize = 64;

// Height of the left control of a row, 1-based.
int RowHeight(int row)
{
    // The swatch row would get the button height here too. That does no harm: RowTops asks only
    // for rows that have another below them, and ControlRect picks the swatch height itself.
    return row == kPenSizeRow ? kPenSizeHeight : TfrmTools::ButtonSize;
}

// From the top of the first row to the foot of the swatches, without gaps.
constexpr int kRowsExtent = kLayoutBase - 50;

// A designed height on a palette of `height` pixels. Lower than the design the gaps would
// turn negative and the rows overlap, so that a dwell on the overlap fires the wrong control:
// there the gaps are 0 and the rows shrink to fit.
int Fitted(int designed, int height)
{
    if (height >= kLayoutBase)
        return designed;
    // The 50 pixels outside the rows are taken off first, then the height is scaled in whole
    // numbers, rounding down. On 600 pixels the line width row gets 41 * 550 / 665 = 33. The lower
    // bound of 1 keeps heights from turning negative on a palette of 50 pixels or less; they
    // become 0 instead.
    return designed * std::max(height - (kLayoutBase - kRowsExtent), 1) / kRowsExtent;
}

TECButton *MakeGlyphButton(QWidget *parent, const QString &glyph, const QString &fallback)
{
    auto *b = new TECButton(parent);
    b->resize(TfrmTools::ButtonSize, TfrmTools::ButtonSize);
    b->CursorStyle = ecsHand;
    b->WatchButton = false;
    // The glyph comes from the program's Qt resources. A name without a picture there gives a null
    // pixmap, and the button then shows its caption, so it can still be told from the others.
    const QPixmap picture(QStringLiteral(":/glyphs/%1.png").arg(glyph));
    if (picture.isNull()) {
        ButtonLook::ShowCaption(b, fallback, 14);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIcon(QIcon(picture));
        b->setIconSize(QSize(kGlyphSize, kGlyphSize));
    }
    return b;
}

TECImage *MakeSwatch(QWidget *parent)
{
    auto *image = new TECImage(parent);
    image->resize(TfrmTools::ButtonSize, kSwatchHeight);
    image->SetCursorStyle(ecsHand);
    return image;
}

// A white ground, as a white rectangle over the whole bitmap would leave it.
void CoverWhite(QImage &bitmap)
{
    bitmap.fill(Qt::white);
}

} // namespace

// The frameless window is built once with its controls placed but without a pad; until Execute
// supplies one, the handlers that change the picture's settings return at once.
TfrmTools::TfrmTools(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(tr("Tools"));
    setModal(true);

    // These members stand between the handlers and the windows they open, so another function can
    // be put in their place. The handlers test them before calling: an empty one makes the dwell
    // do nothing, except that an empty NumberExecute lets the text handler go on with its starting
    // size.
    KeyboardExecute = [](QWidget *owner) { return TKbrd::Execute(owner); };
    NumberExecute = [](int min, int max, int start, TPreviewProc preview, const QString &message,
                       const QString &topic) {
        // Without a number window the starting value comes back, so the caller stores what it
        // already had.
        return frmNumber ? frmNumber->Execute(min, max, start, std::move(preview), message, topic) : start;
    };
    ColorExecute = [](bool allowTransparent) {
        // A missing colour window answers like a cancelled one, which leaves the colours alone.
        return frmColor ? frmColor->Execute(allowTransparent) : ColorCancel;
    };
    HelpStarter = [](const QString &topic) { StartHelp(topic); };

    // The tool buttons from the table of the tools: glyph, caption and what assistive
    // technology reads, in the help's words.
    const auto toolButton = [this](TPaintTool tool) {
        // The entry is used without a test, so a tool given a button here must have its row in the
        // tool table.
        const TToolEntry &entry = *FindTool(tool);
        TECButton *b = MakeGlyphButton(this, QString::fromLatin1(entry.Glyph), tr(entry.ShortCaption));
        b->setAccessibleName(tr(entry.Caption));
        return b;
    };
    ECBWatch = toolButton(ptWatch);
    ECBHelp = new TECButton(this);
    ECBHelp->resize(ButtonSize, ButtonSize);
    ECBHelp->CursorStyle = ecsHand;
    ButtonLook::ShowHelpGlyph(ECBHelp);
    ECBCircle = toolButton(ptCircle);
    ECBEllipse = toolButton(ptEllipse);
    ECBLine = toolButton(ptLine);
    ECBPolyLine = toolButton(ptPolyline);
    ECBSquare = toolButton(ptSquare);
    ECBRect = toolButton(ptRectangle);
    ECBText = toolButton(ptText);
    ECBPolygon = toolButton(ptPolygon);
    ECBRubber = toolButton(ptRubber);
    ECBFill = toolButton(ptFloodFill);
    ECIPenSize = new TECCenteredImage(this);
    ECIPenSize->resize(kPenSizeWidth, kPenSizeHeight);
    ECIPenSize->SetCursorStyle(ecsHand);
    ECBForeColorTool = toolButton(ptEdgePipette);
    ECBBackColorTool = toolButton(ptFillPipette);
    ECIFrontColor = MakeSwatch(this);
    ECIBackColor = MakeSwatch(this);
    // Until a picture's colours and width are shown.
    ECIPenSize->setAccessibleName(tr("Line width"));
    ECIFrontColor->setAccessibleName(tr("Edge colour"));
    ECIBackColor->setAccessibleName(tr("Fill colour"));

    // The position in this list is the numeric value of the tool, because the loop below uses
    // entry.Tool as the index. A tool added or moved in the enumeration needs the same change
    // here, otherwise a button is filed under the wrong tool and FormShow marks the wrong one as
    // current.
    const std::array<TECButton *, 13> byTool{ECBCircle, ECBEllipse, ECBSquare,  ECBRect,          ECBPolygon,
                                             ECBLine,   ECBPolyLine, ECBRubber, ECBFill,          ECBText,
                                             ECBForeColorTool, ECBBackColorTool, ECBWatch};
    for (const TToolEntry &entry : ToolTable())
        FToolButtons[entry.Tool] = {byTool[entry.Tool], entry.Tool};
    // One of the tool buttons shows down: the current tool's.
    for (const TToolButton &t : FToolButtons)
        t.button->SetGroupIndex(1);

    // The handlers are bound to this palette. The buttons are its children and are destroyed with
    // it.
    ECBWatch->OnStare = [this](QObject *s) { ECBWatchStare(s); };
    ECBHelp->OnStare = [this](QObject *s) { ECBHelpStare(s); };
    ECBCircle->OnStare = [this](QObject *s) { ECBCircleStare(s); };
    ECBEllipse->OnStare = [this](QObject *s) { ECBEllipseStare(s); };
    ECBLine->OnStare = [this](QObject *s) { ECBLineStare(s); };
    ECBPolyLine->OnStare = [this](QObject *s) { ECBPolyLineStare(s); };
    ECBSquare->OnStare = [this](QObject *s) { ECBSquareStare(s); };
    ECBRect->OnStare = [this](QObject *s) { ECBRectStare(s); };
    ECBText->OnStare = [this](QObject *s) { ECBTextStare(s); };
    ECBPolygon->OnStare = [this](QObject *s) { ECBPolygonStare(s); };
    ECBRubber->OnStare = [this](QObject *s) { ECBRubberStare(s); };
    ECBFill->OnStare = [this](QObject *s) { ECBFillStare(s); };
    ECIPenSize->OnStare = [this](QObject *s) { ECIPenSizeStare(s); };
    ECBForeColorTool->OnStare = [this](QObject *s) { ECBForeColorToolStare(s); };
    ECBBackColorTool->OnStare = [this](QObject *s) { ECBBackColorToolStare(s); };
    ECIFrontColor->OnStare = [this](QObject *s) { ECIFrontColorStare(s); };
    ECIBackColor->OnStare = [this](QObject *s) { ECIBackColorStare(s); };

    resize(DesignWidth, DesignHeight);
    // Qt holds back the resize event of a window that is not yet shown, so the controls are placed
    // by a direct call.
    FormResize();
}

TfrmTools::~TfrmTools()
{
    // The global is cleared only when it still points here, so destroying one palette does not
    // drop another that has taken its place.
    if (frmTools == this)
        frmTools = nullptr;
}

int TfrmTools::TextSizeStart(int fontSize, int factor)
{
    // Until the first text is written the size is 0: it starts at a size one can read rather
    // than at the slider's smallest step.
    const int points = fontSize > 0 ? fontSize : TOptions::DefaultTextPoints;
    // Adding half the factor rounds to the nearest slider step. With a factor of 4, 14 points give
    // (14 + 2) / 4 = 4, which the text handler turns into 16 points if it is kept; 200 points give
    // 50, cut to the slider's end of 25. The factor must not be 0.
    return std::clamp((points + factor / 2) / factor, 1, 25);
}

int TfrmTools::FontFactor()
{
    // A stored factor below 1 is passed over, since TextSizeStart divides by this value and the
    // text size is multiplied by it.
    if (Options && Options->FontFactor >= 1)
        return Options->FontFactor;
    return TOptions::DefaultFontFactor;
}

std::array<int, TfrmTools::RowCount> TfrmTools::RowTops(int height)
{
    // Height beyond the design is shared in ten parts, one above each row and one left at the
    // foot. At 815 pixels the gap is 10; at 715 or less it is 0.
    const int gap = std::max(0, (height - kLayoutBase) / 10);
    std::array<int, RowCount> tops{};
    tops[0] = gap;
    // Each top builds on the one before, using the same rounded height that ControlRect gives the
    // buttons, so rounding cannot make neighbouring rows overlap.
    for (int row = 2; row <= RowCount; ++row)
        tops[row - 1] = tops[row - 2] + Fitted(RowHeight(row - 1), height) + gap;
    return tops;
}

QRect TfrmTools::ControlRect(int height, int row, int column)
{
    // Only the lookup of the top is clamped: a row number out of range lands on the first or last
    // row instead of reading outside the array.
    const int top = RowTops(height)[std::clamp(row, 1, RowCount) - 1];
    // The line width sample spans both columns, so the column is ignored for this row.
    if (row == kPenSizeRow)
        return QRect(LeftColumn, top, kPenSizeWidth, Fitted(kPenSizeHeight, height));
    const int left = column == 0 ? LeftColumn : RightColumn;
    return QRect(left, top, ButtonSize, Fitted(row == kSwatchRow ? kSwatchHeight : ButtonSize, height));
}

void TfrmTools::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TfrmTools::FormResize()
{
    const int h = height();
    // The order here is the order on the screen, and the special heights depend on it: the line
    // width must stay in row 7 and the swatches in row 9. The empty second place beside the line
    // width is skipped.
    const std::array<QWidget *, 2> rows[] = {
        {ECBWatch, ECBHelp},         {ECBCircle, ECBEllipse},       {ECBLine, ECBPolyLine},
        {ECBSquare, ECBRect},        {ECBText, ECBPolygon},         {ECBRubber, ECBFill},
        {ECIPenSize, nullptr},       {ECBForeColorTool, ECBBackColorTool},
        {ECIFrontColor, ECIBackColor},
    };
    for (int row = 1; row <= RowCount; ++row)
        for (int column = 0; column < 2; ++column)
            if (QWidget *w = rows[row - 1][column])
                w->setGeometry(ControlRect(h, row, column));
}

void TfrmTools::DrawSwatch(TECImage *image, TColor color)
{
    // The new image starts with undefined pixels; the outline and the brush together cover them
    // all. QPainter draws a one-pixel outline one pixel beyond the rectangle's width and height,
    // so the rectangle is made smaller by one to keep the right and bottom edges inside.
    QImage picture(image->size(), QImage::Format_RGB32);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(ColorToQColor(color));
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    p.end();
    image->SetPicture(picture);
}

void TfrmTools::FitTo(const QRect &screen)
{
    // The palette stands at the left edge of the area with its fixed width and takes the full
    // height. The layout is called directly because a hidden window gets no resize event yet.
    setGeometry(screen.x(), screen.y(), DesignWidth, screen.height());
    FormResize();
}

void TfrmTools::showEvent(QShowEvent *event)
{
    // Fitted again at the moment of showing, so the palette also gets its place when it is shown
    // without FormShow.
    FitTo(ScreenPlace::WorkArea(*this));
    QDialog::showEvent(event);
}

void TfrmTools::FormShow()
{
    // This must come before the swatches are drawn, because DrawSwatch makes its picture in the
    // size the control has at that moment.
    FitTo(ScreenPlace::WorkArea(*this));
    if (!DrawPad)
        return;
    const TPaintInfo &info = DrawPad->PaintInfo;
    DrawSwatch(ECIFrontColor, info.Pen->Color);
    // The swatch shows the brush colour even while the fill is transparent, since the style is not
    // looked at here.
    DrawSwatch(ECIBackColor, info.Brush->Color);
    ECIFrontColor->setAccessibleName(tr("Edge colour: ") + ColourName(info.Pen->Color));
    ECIBackColor->setAccessibleName(tr("Fill colour: ") + ColourName(info.Brush->Color));
    QImage pen(200, 100, QImage::Format_RGB32);
    DrawLineWidth(info.Pen->Width, pen);
    ECIPenSize->SetPicture(pen);
    ECIPenSize->setAccessibleName(tr("Line width: %1").arg(info.Pen->Width));
    ToolButton(info.Tool)->SetDown(true);
}

TECButton *TfrmTools::ToolButton(TPaintTool tool) const
{
    for (const TToolButton &t : FToolButtons)
        if (t.tool == tool)
            return t.button;
    // A tool without a button falls back to the watch button, so callers never get a null pointer
    // for it.
    return ECBWatch;
}

void TfrmTools::Execute(TECDrawPad *Pad)
{
    // The pad is borrowed and stays set after the window closes, so it has to outlive any later
    // use of the palette. It must be set before FormShow, which reads the current values from it.
    DrawPad = Pad;
    FormShow();
    RunModal(*this);
}

void TfrmTools::StayOpen()
{
    // The keyboard or colour window has taken the focus by now, so the palette is made active
    // again. When it is not showing there is nothing to bring back.
    if (isVisible())
        activateWindow();
}

void TfrmTools::ChooseTool(TPaintTool tool)
{
    if (!DrawPad)
        return;
    // Choosing a tool drops a figure under construction, the same tool included.
    DrawPad->PaintInfo.SetTool(tool);
    // Accepting comes last: it ends the modal run, and whoever called Execute then finds the tool
    // already set.
    accept();
}

// These handlers need no further question, so they go straight to ChooseTool. Text has its own
// handler because it asks for the words and the size first.
void TfrmTools::ECBWatchStare(QObject *) { ChooseTool(ptWatch); }
void TfrmTools::ECBCircleStare(QObject *) { ChooseTool(ptCircle); }
void TfrmTools::ECBEllipseStare(QObject *) { ChooseTool(ptEllipse); }
void TfrmTools::ECBLineStare(QObject *) { ChooseTool(ptLine); }
void TfrmTools::ECBPolyLineStare(QObject *) { ChooseTool(ptPolyline); }
void TfrmTools::ECBSquareStare(QObject *) { ChooseTool(ptSquare); }
void TfrmTools::ECBRectStare(QObject *) { ChooseTool(ptRectangle); }
void TfrmTools::ECBPolygonStare(QObject *) { ChooseTool(ptPolygon); }
void TfrmTools::ECBRubberStare(QObject *) { ChooseTool(ptRubber); }
void TfrmTools::ECBFillStare(QObject *) { ChooseTool(ptFloodFill); }
void TfrmTools::ECBForeColorToolStare(QObject *) { ChooseTool(ptEdgePipette); }
void TfrmTools::ECBBackColorToolStare(QObject *) { ChooseTool(ptFillPipette); }

void TfrmTools::ECBHelpStare(QObject *)
{
    if (HelpStarter)
        HelpStarter(QStringLiteral("6.3"));
}

void TfrmTools::ECBTextStare(QObject *)
{
    if (!DrawPad || !KeyboardExecute)
        return;
    TPaintInfo &info = DrawPad->PaintInfo;
    const QString text = KeyboardExecute(this);
    // Stored before the test, so an empty answer also replaces the text held so far, while tool
    // and size stay.
    info.Text = text;
    if (text.isEmpty()) {
        // Nothing to write: the palette stays open with the tool as it was.
        StayOpen();
        return;
    }
    info.SetTool(ptText);
    const int factor = FontFactor();
    const int start = TextSizeStart(info.FontSize, factor);
    const int chosen = NumberExecute ? NumberExecute(1, 25, start, PreviewFontSize,
                                                     tr("Text size: each step of the slider makes the letters %1 points larger")
                                                         .arg(factor),
                                                     QStringLiteral("4.10"))
                                     : start;
    // The slider counts steps, the picture's settings hold points: step 5 with a factor of 4 is
    // stored as 20.
    info.FontSize = chosen * factor;
    accept();
}

void TfrmTools::ECIPenSizeStare(QObject *)
{
    if (!DrawPad || !NumberExecute)
        return;
    // The current width is the slider's start, and the answer is stored and the palette closed
    // whether or not it differs.
    TPen &pen = *DrawPad->PaintInfo.Pen;
    pen.Width = NumberExecute(1, 25, pen.Width, PreviewLineWidth, tr("Please choose line width"),
                              QStringLiteral("4.11"));
    accept();
}

void TfrmTools::ECIFrontColorStare(QObject *)
{
    if (!DrawPad || !ColorExecute)
        return;
    const TColor color = ColorExecute(false);
    // Cancel leaves everything as it was; an edge can never be transparent.
    if (!IsRealColor(color)) {
        StayOpen();
        return;
    }
    DrawPad->PaintInfo.Pen->Color = color;
    accept();
}

void TfrmTools::ECIBackColorStare(QObject *)
{
    if (!DrawPad || !ColorExecute)
        return;
    const TColor color = ColorExecute(true);
    TBrush &brush = *DrawPad->PaintInfo.Brush;
    // There are three outcomes: transparent, a real colour, or cancel. Transparent has to be
    // recognised here, before the last branch treats what is left as a cancel.
    if (color == ColorTransparent) {
        // The fill colour itself stays, for the next solid fill and for the swatch.
        brush.Style = bsClear;
    } else if (IsRealColor(color)) {
        // The style is set along with the colour; after an earlier transparent choice the brush
        // would otherwise stay clear and the new colour would not show.
        brush.Style = bsSolid;
        brush.Color = color;
    } else {
        StayOpen();
        return;
    }
    accept();
}

void TfrmTools::DrawLineWidth(int Value, QImage &Bitmap)
{
    // QPainter cannot paint on a null image, so there is nothing to do for one.
    if (Bitmap.isNull())
        return;
    CoverWhite(Bitmap);
    const int w = Bitmap.width();
    const int h = Bitmap.height();
    QPainter p(&Bitmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, Value, Qt::SolidLine, Qt::RoundCap));
    // The line runs from edge to edge at half height, so the round ends fall partly outside the
    // picture and are cut off. The same drawing serves the small sample on the palette and the
    // large preview.
    p.drawLine(0, h / 2, w, h / 2);
}

void TfrmTools::PreviewLineWidth(int Value, QImage &Bitmap)
{
    // The preview replaces the image passed in with one of its own size, so the caller need not
    // prepare it.
    Bitmap = QImage(500, 300, QImage::Format_RGB32);
    DrawLineWidth(Value, Bitmap);
}

void TfrmTools::PreviewFontSize(int Value, QImage &Bitmap)
{
    Bitmap = QImage(700, 500, QImage::Format_RGB32);
    CoverWhite(Bitmap);
    // The same face and point size as the text tool draws with.
    QFont font(Options ? Options->PaintFont : QStringLiteral("Arial"));
    // Qt accepts only point sizes above 0, hence the lower bound. The product matches what the
    // text handler stores for the same slider step.
    font.setPointSize(std::max(1, Value * FontFactor()));
    QPainter p(&Bitmap);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = tr("Text");
    // Measured for the bitmap rather than the screen, so the width and height agree with what the
    // painter draws on it.
    const QFontMetrics fm(font, &Bitmap);
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // A text larger than the bitmap gives negative coordinates here and is cut evenly on both
    // sides. A text 200 wide and 60 high starts at (250, 220).
    const QPoint topLeft((Bitmap.width() - tw) / 2, (Bitmap.height() - th) / 2);
    // drawText takes the baseline, not the top, so the ascent is added to move down from the top
    // left corner.
    p.drawText(topLeft + QPoint(0, fm.ascent()), text);
}
