#include "TPaint.h"

#include "EPictureFile.h"
#include "FloodFill.h"
#include "PaintFont.h"
#include "PadDisplay.h"
#include "TFigure.h"
#include "TOptions.h"
#include "TPictureFile.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Shows a box only in a widget application; under a plain QCoreApplication, or none, the note is
// dropped, since a message box needs a QApplication.
void DefaultNote(const QString &text)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::information(nullptr, QCoreApplication::applicationName(), text);
}

} // namespace

QSize TPaint::PictureSize()
{
    return PictureSize(Options);
}

QSize TPaint::PictureSize(const TOptions *settings)
{
    const int w = settings ? settings->PicWidth : 800, h = settings ? settings->PicHeight : 600;
    return {std::clamp(w, 1, TPictureFile::MaxSide), std::clamp(h, 1, TPictureFile::MaxSide)};
}

QSize TPaint::PictureSizeAboveLimit()
{
    const int w = Options ? Options->PicWidth : 800, h = Options ? Options->PicHeight : 600;
    return w > TPictureFile::MaxSide || h > TPictureFile::MaxSide ? QSize(w, h) : QSize();
}

TPaint::TPaint() : ShowNote(DefaultNote), FDocument(std::make_unique<TPaintDocument>(PictureSize()))
{
    // The first picture, still to come, is clean as it comes (TWriteGuard).
}

TPaint::~TPaint() = default;

// Distance from the eraser's centre to its edge. With pen width 3 and scale 5 it is 15 in factor
// mode and 8 otherwise.
int TPaint::RubberHalfSize(int penWidth)
{
    const int scale = Options ? Options->RubberScale : 5;
    const bool factor = Options && Options->RubberScaleMode == rsFactor;
    return factor ? penWidth * scale : penWidth + scale;
}

// Shortens the longer side equally at both ends, so the square stays centred in the dragged box:
// (0,0) to (10,20) gives s = 5 and (0,5) to (10,15). The sign of s follows the drag direction, so
// both ends move inward. An odd difference leaves the longer side one pixel longer. The corners
// keep the drag's order and may be unnormalised.
QRect TPaint::SquareRect(QPoint p0, QPoint p1)
{
    const int x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y();
    const int dx = std::abs(x0 - x1), dy = std::abs(y0 - y1);
    QRect r;
    if (dy > dx) {
        int s = (dy - dx) / 2;
        if (!(y0 < y1))
            s = -s;
        r.setCoords(x0, y0 + s, x1, y1 - s);
    } else {
        int s = (dx - dy) / 2;
        if (!(x1 > x0))
            s = -s;
        r.setCoords(x0 + s, y0, x1 - s, y1);
    }
    return r;
}

int TPaint::CircleRadius(QPoint p0, QPoint p1)
{
    // The coordinates become double before subtracting and squaring, so distant points cannot
    // overflow an int. Points 3 and 4 pixels apart on the two axes give radius 5.
    const double dx = double(p0.x()) - p1.x(), dy = double(p0.y()) - p1.y();
    return int(std::lround(std::sqrt(dx * dx + dy * dy)));
}

// Pure geometry: nothing is drawn here. Tools without an outline, such as text and flood fill,
// give the empty figure, which tells Preview to go through Render instead.
TFigure TPaint::FigureOf(const TPaintInfo &Info, bool RubberBand)
{
    const QPoint p0 = Info.Points[0], p1 = Info.Points[1];
    // A preview counts one point more than those placed: with Count 2 a polyline is drawn through
    // three points. The clamp keeps the number within the Points array.
    const int placed = std::clamp(RubberBand ? Info.Count + 1 : Info.Count, 0, TPaintInfo::MaxPoints);
    switch (Info.Tool) {
    case ptCircle: {
        const int r = CircleRadius(p0, p1);
        return TFigure::Ellipse(p0 - QPoint(r, r), p0 + QPoint(r, r));
    }
    case ptEllipse:
        return TFigure::Ellipse(p0, p1);
    case ptSquare: {
        const QRect r = SquareRect(p0, p1);
        return TFigure::Rectangle(r.topLeft(), r.bottomRight());
    }
    case ptRectangle:
        return TFigure::Rectangle(p0, p1);
    case ptPolygon:
        return TFigure::Polygon(Info.Points.data(), placed);
    case ptLine:
        return TFigure::Line(p0, p1);
    case ptPolyline:
        return TFigure::Polyline(Info.Points.data(), placed);
    case ptRubber: {
        const int w = RubberHalfSize(Info.Pen ? Info.Pen->Width : 1);
        return TFigure::Rectangle(p0 - QPoint(w, w), p0 + QPoint(w, w));
    }
    default:
        return {};
    }
}

// Sets the brush and pen that DrawFigure, RenderText and the flood fill use. Preview selects the
// rubber pair and Commit the live pair before rendering; the values are copied, so a later change
// to the originals has no effect.
void TPaint::SelectTools(const TBrush &Brush, const TPen &Pen)
{
    FSelBrush = Brush;
    FSelPen = Pen;
}

void TPaint::DrawFigure(QImage &target, const TFigure &figure)
{
    if (FSelPen.Mode == pmNotXor) {
        FNotXor.Draw(target, figure, FSelPen, FSelBrush);
        return;
    }
    QPainter p(&target);
    Clip(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(ColorToQColor(FSelPen.Color), std::max(1, FSelPen.Width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (figure.IsClosed() && FSelBrush.Style == bsSolid)
        p.setBrush(ColorToQColor(FSelBrush.Color));
    else
        p.setBrush(Qt::NoBrush);
    figure.Draw(p);
}

void TPaint::RenderText(QImage &target, const TPaintInfo &Info, bool RubberBand)
{
    // Letters cannot be inverted away: the area under the preview is saved before they are
    // drawn and put back to remove them. A saved area exists exactly while preview letters are
    // on the picture.
    FPreview.RemoveText(target);
    // A size of 0 (no size chosen yet) writes nothing.
    if (Info.Text.isEmpty() || Info.FontSize <= 0)
        return;

    if (RubberBand && ColorToRgb(FSelPen.Color) == 0xFF000000u) {
        FPreview.ShowText(target, Info);
        return;
    }

    const QFont font = PaintFont(Info.FontSize);
    const QFontMetrics fm(font, &target);
    const int w = fm.horizontalAdvance(Info.Text), h = fm.height();
    QPoint topLeft;
    const QRect area = FinalTextArea(Info, target, &topLeft);
    if (RubberBand)
        FPreview.KeepUnderText(target, area, QSize(w / 2, h / 2));
    else
        FLastChange |= area.intersected(target.rect());
    QPainter p(&target);
    Clip(p);
    p.setFont(font);
    p.setPen(ColorToQColor(FSelPen.Color));
    p.setBrush(Qt::NoBrush);
    p.drawText(topLeft + QPoint(0, fm.ascent()), Info.Text);
}

QRect TPaint::FinalTextArea(const TPaintInfo &Info, const QImage &target, QPoint *topLeftOut) const
{
    const QFontMetrics fm(PaintFont(Info.FontSize), &target);
    const int w = fm.horizontalAdvance(Info.Text), h = fm.height();
    const QPoint topLeft = Info.Points[0] - QPoint(w / 2, h / 2);
    if (topLeftOut)
        *topLeftOut = topLeft;
    // The letters' whole reach: glyph parts beyond the advance box as well.
    const QRect ink = fm.boundingRect(Info.Text).translated(0, fm.ascent());
    return QRect(0, 0, w, h).united(ink).adjusted(-1, -1, 1, 1).translated(topLeft);
}

QRect TPaint::FinalReach(const TPaintInfo &Info, const QImage &target)
{
    switch (Info.Tool) {
    case ptCircle:
    case ptEllipse:
    case ptSquare:
    case ptRectangle:
    case ptPolygon:
    case ptLine:
    case ptPolyline:
        // A pixel more all round: what the painter rounds toward.
        return FigureOf(Info, false).Reach(FSelPen.Width).adjusted(-1, -1, 1, 1);
    case ptRubber: {
        const int w = RubberHalfSize(Info.Pen ? Info.Pen->Width : 1);
        return QRect(Info.Points[0] - QPoint(w, w), Info.Points[0] + QPoint(w, w));
    }
    case ptText:
        return FinalTextArea(Info, target);
    default:
        return QRect();
    }
}

void TPaint::Render(TPaintInfo &Info, bool RubberBand)
{
    QImage &picture = CurrentPicture();
    const QPoint p0 = Info.Points[0];
    switch (Info.Tool) {
    case ptCircle:
    case ptEllipse:
    case ptSquare:
    case ptRectangle:
    case ptPolygon:
    case ptLine:
    case ptPolyline: {
        const TFigure figure = FigureOf(Info, RubberBand);
        DrawFigure(picture, figure);
        if (!RubberBand)
            FLastChange |= figure.Reach(FSelPen.Width).intersected(picture.rect());
        break;
    }
    case ptRubber:
        if (RubberBand) {
            DrawFigure(picture, FigureOf(Info, true));
        } else {
            // Always to white, whatever the fill colour.
            const int w = RubberHalfSize(Info.Pen ? Info.Pen->Width : 1);
            const QRect square(p0 - QPoint(w, w), p0 + QPoint(w, w));
            QPainter p(&picture);
            Clip(p);
            p.fillRect(square, QColor(Qt::white));
            FSelBrush = Info.Brush ? *Info.Brush : TBrush();
            FLastChange |= square.intersected(picture.rect());
        }
        break;
    case ptFloodFill:
        if (!RubberBand && FSelBrush.Style == bsSolid)
            FLastChange |= FloodFill(picture, p0, ColorToRgb(FSelBrush.Color));
        break;
    case ptText:
        RenderText(picture, Info, RubberBand);
        break;
    case ptEdgePipette:
        if (!RubberBand) {
            if (Info.Pen && picture.rect().contains(p0))
                Info.Pen->Color = RgbToColor(picture.pixel(p0));
            Info.SetTool(Info.PrevTool);
        }
        break;
    case ptFillPipette:
        if (!RubberBand) {
            // Only the colour: a transparent fill stays transparent.
            if (Info.Brush && picture.rect().contains(p0))
                Info.Brush->Color = RgbToColor(picture.pixel(p0));
            Info.SetTool(Info.PrevTool);
        }
        break;
    case ptWatch:
        break;
    default:
        if (ShowNote)
            ShowNote(QCoreApplication::translate("TPaint", "Selected tool not yet implemented!"));
        break;
    }
}

QRegion TPaint::PreviewRegion() const
{
    return FPreview.Region();
}

void TPaint::TakeOffPreview()
{
    const TWriteGuard guard(*this);
    FPreview.Remove(CurrentPicture());
    FPreview.EndTool();
}

void TPaint::Preview(TPaintInfo &Info)
{
    if (!(Info.Count > 0 || Info.Needed == 1))
        return;
    const TWriteGuard guard(*this);
    SelectTools(TPreview::RubberBrush(), TPreview::RubberPen());
    // Drawing the previous preview again removes it. It is removed from the outline it was
    // drawn with, which the shared live pen can no longer tell (the eraser's size follows it).
    FPreview.Remove(CurrentPicture());
    TFigure figure = FigureOf(Info, true);
    if (figure.Kind() != TFigure::fkNone)
        FPreview.ShowFigure(CurrentPicture(), std::move(figure));
    else
        Render(Info, true);
    FPreview.Remember(Info);
}

TPaintInfo &TPaint::Commit(TPaintInfo &Info)
{
    if (Info.Count != Info.Needed || Info.Tool == ptWatch)
        return Info;
    const TWriteGuard guard(*this);
    SelectTools(TPreview::RubberBrush(), TPreview::RubberPen());
    FPreview.Remove(CurrentPicture());

    FLastChange = QRect();
    SelectTools(Info.Brush ? *Info.Brush : TBrush(), Info.Pen ? *Info.Pen : TPen());
    QImage &picture = CurrentPicture();
    const QPoint p0 = Info.Points[0];
    if (Info.Tool == ptFloodFill) {
        // Every pixel a fill changes goes from the start colour to the fill colour: the fill
        // tells which, and nothing needs copying first.
        if (FSelBrush.Style == bsSolid && picture.rect().contains(p0)) {
            const QRgb from = picture.pixel(p0), to = ColorToRgb(FSelBrush.Color);
            const QRect box = FloodFill(picture, p0, to, &FFillMask);
            FLastChange = FDocument->FillChange(box, FFillMask, from, to);
        }
    } else if (const QRect reach = FinalReach(Info, picture); reach.isEmpty() || FSelPen.Mode == pmNotXor || Info.Tool == ptText) {
        // The inverting painter draws without a clip, a text is small and costs its shaping in
        // every band, and what reaches nothing (the pipettes, a tool without a figure) must run
        // once: these are drawn in one piece.
        FDocument->BeginChange(reach);
        Render(Info, false);
        FLastChange = FDocument->EndChange();
    } else {
        // Drawn band by band, each clipped to its band, so that no copy of the figure's whole
        // box is made: for a large figure that copy cost more than drawing it.
        FLastChange = FDocument->Change(reach, [&](const QRect &band) {
            FClip = band;
            Render(Info, false);
        });
        FClip = QRect();
    }
    FPreview.EndFigure();
    // For the pipettes Info.Tool is by now the tool they returned to.
    Info.SetTool(Info.Hold ? Info.Tool : ptWatch);
    return Info;
}

void TPaint::NewPicture()
{
    const TWriteGuard guard(*this);
    FPreview.Forget();
    FDocument->NewPicture(PictureSize());
    FLastChange = CurrentPicture().rect();
}

bool TPaint::CanUndo() const
{
    return FDocument->CanUndo() && (Options ? Options->UndoCount : DefaultUndoCount) > 0;
}

bool TPaint::CanRedo() const
{
    return FDocument->CanRedo();
}

void TPaint::Undo()
{
    const TWriteGuard guard(*this);
    FLastChange = QRect();
    if (!FDocument->CanUndo())
        return;
    // The preview belongs to the picture being left; on the one undone to it would be
    // "removed" where it never was.
    FPreview.Drop(CurrentPicture());
    FLastChange = FDocument->Undo();
}

void TPaint::Redo()
{
    const TWriteGuard guard(*this);
    FLastChange = QRect();
    if (!FDocument->CanRedo())
        return;
    FPreview.Drop(CurrentPicture());
    FLastChange = FDocument->Redo();
}

void TPaint::SaveToFile(const QString &FileName)
{
    FDocument->Save(FileName, FPreview.Without(CurrentPicture()));
}

void TPaint::LoadFromFile(const QString &FileName)
{
    const TWriteGuard guard(*this);
    // A JPEG is drawn over the picture as it is without the preview, so no rubber band is
    // left in the parts it does not cover.
    QImage loaded = TPictureFile::Load(FileName, FPreview.Without(CurrentPicture()));
    FPreview.Forget();
    FDocument->Replace(std::move(loaded), FileName, false);
    FLastChange = CurrentPicture().rect();
}

void TPaint::BringBack(QImage picture, const QString &fileName)
{
    const TWriteGuard guard(*this);
    FPreview.Drop(CurrentPicture());
    FDocument->Replace(std::move(picture), fileName, true);
    FLastChange = CurrentPicture().rect();
}

void TPaint::Clip(QPainter &p) const
{
    if (FClip.isValid())
        p.setClipRect(FClip);
}

TPaint::TWriteGuard::TWriteGuard(TPaint &paint) : FPaint(paint)
{
    if (paint.FCleanKey == 0)
        paint.FCleanKey = paint.FDocument->ArrivedKey();
    // Written from outside since: the history's steps no longer fit the picture.
    if (paint.CurrentPicture().cacheKey() != paint.FCleanKey) {
        TPaintDocument &d = *paint.FDocument;
        d.Replace(d.Picture(), d.FileName(), true);
    }
}

TPaint::TWriteGuard::~TWriteGuard()
{
    // Taken from whichever place is current by now, as Commit and Undo move FIndex while the guard
    // lives.
    FPaint.FCleanKey = FPaint.CurrentPicture().cacheKey();
}
