/*
 * Draws a number slider into the picture of its base class and picks a value from the place looked
 * at. Repaint draws the cells and fills FCells in the same pass, so the hit test matches what is
 * on screen. EyeMouseMove stores the look and Stare later searches FCells with it; a click takes
 * the same path and so uses the last stored look, not a position of its own. Changes of range or
 * value end in Repaint.
 */
#include "TECTrackBar.h"

#include "TControlUnit.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>

TECTrackBar::TECTrackBar(QWidget *parent) : TECImage(parent)
{
    // Never unassigned, so the value writer can always call it.
    OnChange = [](QObject *) {};
}

// SetValue clamps to Max first, so raise Max before moving Min above it. From the initial 0 to 0,
// SetMax(10) then SetMin(1) lifts Value to 1; in the other order the clamp to Max holds it at 0.
void TECTrackBar::SetMin(int value)
{
    FMin = value;
    if (value > FValue)
        SetValue(value);
    Repaint();
}

void TECTrackBar::SetMax(int value)
{
    FMax = value;
    if (value < FValue)
        SetValue(value);
    Repaint();
}

void TECTrackBar::SetValue(int value)
{
    const int clamped = value > FMax ? FMax : value < FMin ? FMin : value;
    if (clamped != FValue) {
        FValue = clamped;
        if (OnChange)
            OnChange(this);
    }
    Repaint();
}

int TECTrackBar::CellWidth(int width, int min, int max)
{
    // An empty range has no cells. Min = Max is one cell over the whole strip.
    if (max < min || width <= 0)
        return 0;
    // Counted in 64 bits, because max - min + 1 can exceed an int. With 10 cells, a width of 25
    // gives 2.5 and the even 2, while 35 gives 3.5 and the even 4.
    const long long count = static_cast<long long>(max) - min + 1;
    const long long q = width / count;
    const long long r = width % count;
    long long step = q;
    if (2 * r > count || (2 * r == count && (q % 2) != 0))
        step = q + 1;
    return static_cast<int>(step);
}

void TECTrackBar::Repaint()
{
    const int W = width();
    const int H = height();
    FCells.clear();

    QImage &picture = Picture();
    if (picture.width() != W || picture.height() != H || picture.format() != QImage::Format_RGB32)
        picture = QImage(std::max(W, 0), std::max(H, 0), QImage::Format_RGB32);
    const int step = CellWidth(W, FMin, FMax);

    if (!picture.isNull()) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QPalette pal = palette();

        // Sunken white strip.
        p.fillRect(0, 0, W, H, pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::Button));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, W - 1, H - 1);

        // The fill includes Value's own cell, hence the + 1. Cells rounded up can overrun the
        // strip: 10 cells of 4 in 35 pixels make 40, which is cut to 35.
        const long long bar = std::clamp<long long>(static_cast<long long>(step) * (static_cast<long long>(FValue) - FMin + 1), 0, W);
        if (bar > 0)
            p.fillRect(0, 0, static_cast<int>(bar), H, Qt::yellow);

        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(0, 0, 0, H - 1);
        p.drawLine(0, 0, W - 1, 0);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(0, H - 1, W - 1, H - 1);
        p.drawLine(W - 1, 0, W - 1, H - 1);

        QFont font;
        font.setPointSize(12);
        font.setBold(true);
        p.setFont(font);
        const QFontMetrics fm(font, &picture);
        const QColor textColour = pal.color(QPalette::Text);

        // A 64-bit counter lets the loop end even when FMax is the largest int.
        for (long long v = FMin; v <= FMax; ++v) {
            const int left = static_cast<int>(step * (v - FMin));
            const int right = static_cast<int>(step * (v - FMin + 1));
            TField cell;
            cell.CellValue = static_cast<int>(v);
            if (v < FMax) {
                p.setPen(Qt::red);
                // The tick covers rows 15 up to, not including, H - 15.
                if (H - 16 >= 15)
                    p.drawLine(right, 15, right, H - 16);
                cell.RightEdge = right;
            } else {
                // The last cell reaches the end of the strip whatever the rounding.
                cell.RightEdge = W;
            }
            const QString label = QString::number(v);
            const int tw = fm.horizontalAdvance(label);
            const int th = fm.height();
            const int x = left + (right - left - tw) / 2;
            // Centres the label's height in the strip: with H = 60 and th = 20 it starts at 15 + 5
            // = 20. drawText takes the baseline, so the ascent is added below.
            const int y = 15 + (H - 30 - th) / 2;
            p.setPen(textColour);
            p.drawText(x, y + fm.ascent(), label);
            FCells.push_back(cell);
        }
    } else {
        // Nothing to draw on, but the hit-test table still follows the range.
        for (long long v = FMin; v <= FMax; ++v)
            FCells.push_back(TField{v < FMax ? static_cast<int>(step * (v - FMin + 1)) : W, static_cast<int>(v)});
    }
    update();
}

void TECTrackBar::EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    TECImage::EyeMouseMove(shift, x, y);
    // The cell the user looks at, not the one the pointer's jitter touched last.
    const QPoint look = ControlUnit->LookFor(this, x, y);
    FLastX = look.x();
    FLastY = look.y();
}

void TECTrackBar::Stare(QObject *sender)
{
    TECImage::Stare(sender);
    // Edges ascend, so the first one beyond the look is its cell: with cells 4 wide, x = 3 hits
    // the first and x = 4 the second. A look past the last edge, or an empty range, leaves Value
    // alone.
    const auto hit = std::find_if(FCells.begin(), FCells.end(), [this](const TField &c) { return c.RightEdge > FLastX; });
    if (hit != FCells.end())
        SetValue(hit->CellValue);
}
