#pragma once

#include "TECImage.h"

#include <vector>

// One cell of the slider's hit-test table: the cell reaches up to RightEdge (exclusive).
struct TField {
    int RightEdge = 0;
    int CellValue = 0;
};

// A horizontal strip with one numbered cell per whole number from Min to Max; the cells up
// to Value are filled yellow. Dwelling on (or clicking) a cell chooses its number.
class TECTrackBar : public TECImage {
    Q_OBJECT
public:
    explicit TECTrackBar(QWidget *parent = nullptr);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Value() const { return FValue; }
    // Raise / lower Value when it falls outside the new bound; repaint.
    void SetMin(int value);
    void SetMax(int value);
    // Clamps to Max first, then Min; fires OnChange only on an actual change; always repaints.
    void SetValue(int value);

    // Called with the slider as sender whenever Value changes.
    TNotifyEvent OnChange;

    int LastX() const { return FLastX; }
    int LastY() const { return FLastY; }
    // Hit-test table of the last repaint, one entry per value in ascending order.
    const std::vector<TField> &Cells() const { return FCells; }

    // Redraws the picture at the control's present size and rebuilds Cells.
    void Repaint();

    // Width of one cell for a strip `width` pixels wide: width / count rounded to the
    // nearest whole number, an exact half to the even neighbour.
    static int CellWidth(int width, int min, int max);

    void EyeMouseMove(Qt::KeyboardModifiers shift, int x, int y) override;
    void Stare(QObject *sender) override;

private:
    int FMin = 0;
    int FMax = 0;
    int FValue = 0;
    int FLastX = 0;
    int FLastY = 0;
    std::vector<TField> FCells;
};
