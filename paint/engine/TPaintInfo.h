#pragma once

#include "ICurStyleChange.h"
#include "TBrush.h"
#include "TPaintTool.h"
#include "TPen.h"

#include <QPoint>
#include <QString>
#include <array>
#include <memory>

// The paint state: the selected tool, edge pen and fill brush, the text tool's text and size,
// the Hold switch and the points placed so far for the figure under construction.
//
// Pen and brush are shared objects: a copy made with CopyTo refers to the same two objects, so
// it always sees the live colours and width. The constructor gives a new state its own black
// pen of width 1 and white solid brush; the drawing pad may assign others right after.
class TPaintInfo {
public:
    static constexpr int MaxPoints = 64;
    static constexpr int PolyNeeded = 63;

    explicit TPaintInfo(ICurStyleChange *CursorTarget = nullptr);

    TPaintTool Tool = ptWatch;
    // The tool selected before the last change of Tool; the pipettes return to it.
    TPaintTool PrevTool = ptWatch;
    std::shared_ptr<TBrush> Brush;
    std::shared_ptr<TPen> Pen;
    // Entries 0 .. Count-1 are placed points; entry Count is the live point under the pointer.
    std::array<QPoint, MaxPoints> Points{};
    int Count = 0;
    // The figure is complete when Count equals Needed.
    int Needed = 0;
    // Not owned; may be null.
    ICurStyleChange *CursorTarget = nullptr;
    QString Text;
    int FontSize = 0;
    // Off: every completed figure returns the tool to watch mode.
    bool Hold = false;

    // Selects a tool. A figure under construction is dropped, except that a polygon or
    // polyline that has just been completed by its 63rd point keeps its first 62 points.
    void SetTool(TPaintTool T);
    // Ends a polygon or polyline at the previous point: the point just added is dropped and
    // the figure is complete with the points before it. No effect for other tools.
    void CloseFigure();
    bool IsPolyTool() const;
    // Copies Tool, the pen and brush references, all points, Count, Needed and CursorTarget.
    // PrevTool, Text, FontSize and Hold of the target stay as they are.
    void CopyTo(TPaintInfo &Target) const;
    // The main window's status line, e.g. "Selected tool: line          Linewidth: 3".
    QString StatusText() const;

    // The status name of a tool ("unknown!" for a value outside the tool table).
    static QString ToolName(TPaintTool T);
};
