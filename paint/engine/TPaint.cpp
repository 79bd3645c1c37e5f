#include "TPaint.h"

#include "EPictureFile.h"
#include "FloodFill.h"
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
#include <cstring>

namespace {

constexpr int MaxUndoCount = TPaint::RingSize - 1;
// Size of text when the text tool has no size yet.
constexpr int FallbackFontSize = 8;

int SettingUndoCount()
{
    return std::clamp(Options ? Options->UndoCount : 2, 0, MaxUndoCount);
}

QSize SettingPictureSize()
{
    const int w = Options ? Options->PicWidth : 800, h = Options ? Options->PicHeight : 600;
    return {std::clamp(w, 1, TPictureFile::MaxSide), std::clamp(h, 1, TPictureFile::MaxSide)};
}

QImage WhitePicture()
{
    QImage picture(SettingPictureSize(), QImage::Format_RGB32);
    picture.fill(0xFFFFFFFFu);
    return picture;
}

QFont PaintFont(int pointSize)
{
    QFont font(Options ? Options->PaintFont : QStringLiteral("Arial"));
    font.setPointSize(pointSize > 0 ? pointSize : FallbackFontSize);
    return font;
}

// Draws source 1:1 at the top-left corner of target; target keeps its size.
void CopyTopLeft(const QImage &source, QImage &target)
{
    if (source.isNull() || target.isNull())
        return;
    if (source.size() == target.size() && source.format() == target.format()
        && source.bytesPerLine() == target.bytesPerLine()) {
        std::memcpy(target.bits(), source.constBits(), size_t(source.sizeInBytes()));
        return;
    }
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, source);
}

void PasteAt(QImage &target, const QImage &part, QPoint topLeft)
{
    if (part.isNull())
        return;
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(topLeft, part);
}

void DefaultNote(const QString &text)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::information(nullptr, QCoreApplication::applicationName(), text);
}

} // namespace

TPaint::TPaint() : ShowNote(DefaultNote)
{
    FRingUndoCount = SettingUndoCount();
    for (int place = 0; place <= FRingUndoCount; ++place)
        Pictures[place] = WhitePicture();
}

int TPaint::RubberHalfSize(int penWidth)
{
    const int scale = Options ? Options->RubberScale : 5;
    const bool factor = Options && Options->RubberScaleMode == rsFactor;
    return factor ? penWidth * scale : penWidth + scale;
}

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
    const double dx = double(p0.x()) - p1.x(), dy = double(p0.y()) - p1.y();
    return int(std::lround(std::sqrt(dx * dx + dy * dy)));
}

TFigure TPaint::FigureOf(const TPaintInfo &Info, bool RubberBand)
{
    const QPoint p0 = Info.Points[0], p1 = Info.Points[1];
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
    if (FTextSave) {
        PasteAt(target, *FTextSave, FTextArea.topLeft());
        FTextSave.reset();
    }
    if (Info.Text.isEmpty())
        return;

    const QFont font = PaintFont(Info.FontSize);
    const QFontMetrics fm(font, &target);
    const int w = fm.horizontalAdvance(Info.Text), h = fm.height();
    const QPoint p0 = Info.Points[0];
    const QPoint topLeft = p0 - QPoint(w / 2, h / 2);

    if (RubberBand) {
        // Measured afresh for every preview, so a changed text or size leaves nothing behind.
        // The saved area covers glyph parts that reach beyond the advance box as well.
        const QRect ink = fm.boundingRect(Info.Text).translated(0, fm.ascent());
        const QRect area = QRect(0, 0, w, h).united(ink).adjusted(-1, -1, 1, 1).translated(topLeft);
        FTextHalf = QSize(w / 2, h / 2);
        FTextArea = area.intersected(target.rect());
        FTextSave = target.copy(FTextArea);
    }
    QPainter p(&target);
    p.setFont(font);
    p.setPen(ColorToQColor(FSelPen.Color));
    p.setBrush(Qt::NoBrush);
    p.drawText(topLeft + QPoint(0, fm.ascent()), Info.Text);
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
        DrawFigure(picture, FigureOf(Info, RubberBand));
        break;
    }
    case ptRubber:
        if (RubberBand) {
            DrawFigure(picture, FigureOf(Info, true));
        } else {
            // Always to white, whatever the fill colour.
            const int w = RubberHalfSize(Info.Pen ? Info.Pen->Width : 1);
            QPainter p(&picture);
            p.fillRect(QRect(p0 - QPoint(w, w), p0 + QPoint(w, w)), QColor(Qt::white));
            FSelBrush = Info.Brush ? *Info.Brush : TBrush();
        }
        break;
    case ptFloodFill:
        if (!RubberBand && FSelBrush.Style == bsSolid)
            FloodFill(picture, p0, ColorToRgb(FSelBrush.Color));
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
            ShowNote(QStringLiteral("Selected tool not yet implemented!"));
        break;
    }
}

void TPaint::RemovePreview()
{
    if (FPreviewFigure) {
        FNotXor.Draw(CurrentPicture(), *FPreviewFigure, FRubberPen, FRubberBrush);
        FPreviewFigure.reset();
    }
    if (FTextSave) {
        PasteAt(CurrentPicture(), *FTextSave, FTextArea.topLeft());
        FTextSave.reset();
    }
}

QRect TPaint::PreviewArea() const
{
    QRect area;
    if (FPreviewFigure) {
        // The inverting pen is one pixel wide; a margin of two covers its reach past the corners.
        area = FPreviewFigure->Box().adjusted(-2, -2, 2, 2);
    }
    if (FTextSave)
        area |= FTextArea;
    return area.intersected(CurrentPicture().rect());
}

void TPaint::DropPreview()
{
    RemovePreview();
    FLastPreview = TPaintInfo();
}

QImage TPaint::PictureWithoutPreview()
{
    if (!FPreviewFigure && !FTextSave)
        return CurrentPicture();
    QImage clean = CurrentPicture().copy();
    if (FPreviewFigure)
        FNotXor.Draw(clean, *FPreviewFigure, FRubberPen, FRubberBrush);
    if (FTextSave)
        PasteAt(clean, *FTextSave, FTextArea.topLeft());
    return clean;
}

void TPaint::Preview(TPaintInfo &Info)
{
    if (!(Info.Count > 0 || Info.Needed == 1))
        return;
    SelectTools(FRubberBrush, FRubberPen);
    // Drawing the previous preview again removes it. It is removed from the outline it was
    // drawn with, which the shared live pen can no longer tell (the eraser's size follows it).
    RemovePreview();
    Render(Info, true);
    const TFigure figure = FigureOf(Info, true);
    if (figure.Kind() != TFigure::fkNone)
        FPreviewFigure = figure;
    Info.CopyTo(FLastPreview);
}

TPaintInfo &TPaint::Commit(TPaintInfo &Info)
{
    if (Info.Count != Info.Needed || Info.Tool == ptWatch)
        return Info;
    AdaptRing();
    SelectTools(FRubberBrush, FRubberPen);
    RemovePreview();

    const int previous = FIndex;
    FIndex = NextPlace();
    if (FIndex != previous) {
        EnsurePlace(FIndex);
        CopyTopLeft(Pictures[previous], Pictures[FIndex]);
    }
    FUndoSteps = std::min(FUndoSteps + 1, FRingUndoCount);

    SelectTools(Info.Brush ? *Info.Brush : TBrush(), Info.Pen ? *Info.Pen : TPen());
    Render(Info, false);
    FLastPreview.SetTool(ptWatch);
    // For the pipettes Info.Tool is by now the tool they returned to.
    Info.SetTool(Info.Hold ? Info.Tool : ptWatch);
    FUnchanged = false;
    return Info;
}

void TPaint::NewPicture()
{
    FRingUndoCount = SettingUndoCount();
    for (int place = 0; place < RingSize; ++place)
        Pictures[place] = place <= FRingUndoCount ? WhitePicture() : QImage();
    if (FIndex > FRingUndoCount)
        FIndex = 0;
    FLastPreview = TPaintInfo();
    FPreviewFigure.reset();
    FTextSave.reset();
    FUnchanged = true;
    FUndoSteps = 0;
}

bool TPaint::CanUndo() const
{
    return std::min(FUndoSteps, SettingUndoCount()) > 0;
}

void TPaint::Undo()
{
    AdaptRing();
    if (FUndoSteps <= 0)
        return;
    // The preview belongs to the picture being left; on the one undone to it would be
    // "removed" where it never was.
    DropPreview();
    FIndex = PreviousPlace();
    --FUndoSteps;
}

void TPaint::SaveToFile(const QString &FileName)
{
    TPictureFile::Save(PictureWithoutPreview(), FileName);
    FUnchanged = true;
}

void TPaint::LoadFromFile(const QString &FileName)
{
    // A JPEG is drawn over the picture as it is without the preview, so no rubber band is
    // left in the parts it does not cover.
    QImage loaded = TPictureFile::Load(FileName, PictureWithoutPreview());
    FPreviewFigure.reset();
    FTextSave.reset();
    FLastPreview = TPaintInfo();
    Pictures[FIndex] = std::move(loaded);
    FUnchanged = true;
}

int TPaint::NextPlace() const
{
    return (FIndex + 1) % (FRingUndoCount + 1);
}

int TPaint::PreviousPlace() const
{
    return FIndex - 1 < 0 ? FRingUndoCount : FIndex - 1;
}

void TPaint::EnsurePlace(int place)
{
    if (Pictures[place].isNull())
        Pictures[place] = WhitePicture();
}

void TPaint::AdaptRing()
{
    const int undoCount = SettingUndoCount();
    if (undoCount == FRingUndoCount)
        return;
    // Keep the current picture and the most recent undo steps that fit, oldest first, so that
    // the ring arithmetic of the new size leads back through them.
    const int keep = std::min(FUndoSteps, undoCount);
    std::array<QImage, RingSize> old;
    std::swap(old, Pictures);
    int place = FIndex;
    Pictures[keep] = std::move(old[place]);
    for (int step = 1; step <= keep; ++step) {
        place = place - 1 < 0 ? FRingUndoCount : place - 1;
        Pictures[keep - step] = std::move(old[place]);
    }
    FRingUndoCount = undoCount;
    FIndex = keep;
    FUndoSteps = keep;
}
