#include "TPaintInfo.h"

#include <QCoreApplication>

TPaintInfo::TPaintInfo(ICurStyleChange *CursorTarget)
    : Brush(std::make_shared<TBrush>()), Pen(std::make_shared<TPen>())
{
    // Select watch mode before the target is known, so that nobody is called during creation.
    SetTool(ptWatch);
    this->CursorTarget = CursorTarget;
    Hold = false;
}

void TPaintInfo::SetTool(TPaintTool T)
{
    PrevTool = Tool;
    switch (T) {
    case ptPolygon:
    case ptPolyline:
        Needed = PolyNeeded;
        break;
    case ptRubber:
    case ptFloodFill:
    case ptText:
    case ptEdgePipette:
    case ptFillPipette:
        Needed = 1;
        break;
    case ptWatch:
        Needed = 0;
        break;
    default:
        Needed = 2;
        break;
    }
    // A poly figure completed by its last possible point keeps all but that point, so that
    // with Hold the next dwell replaces only the last corner.
    if ((T == ptPolygon || T == ptPolyline) && Count == Needed)
        --Count;
    else
        Count = 0;
    if (CursorTarget)
        CursorTarget->ChangeCursorStyle(T == ptWatch ? ecsEye : ecsCross);
    Tool = T;
}

void TPaintInfo::CloseFigure()
{
    // With no point placed there is nothing to drop; a negative Count would put the live
    // point outside Points.
    if (!IsPolyTool() || Count <= 0)
        return;
    --Count;
    Needed = Count;
}

bool TPaintInfo::IsPolyTool() const
{
    return Tool == ptPolygon || Tool == ptPolyline;
}

void TPaintInfo::CopyTo(TPaintInfo &Target) const
{
    Target.Tool = Tool;
    Target.Brush = Brush;
    Target.Pen = Pen;
    Target.Points = Points;
    Target.Count = Count;
    Target.Needed = Needed;
    Target.CursorTarget = CursorTarget;
}

QString TPaintInfo::ToolName(TPaintTool T)
{
    switch (T) {
    case ptCircle: return QCoreApplication::translate("TPaintInfo", "circle");
    case ptEllipse: return QCoreApplication::translate("TPaintInfo", "ellipse");
    case ptSquare: return QCoreApplication::translate("TPaintInfo", "square");
    case ptRectangle: return QCoreApplication::translate("TPaintInfo", "rectangle");
    case ptPolygon: return QCoreApplication::translate("TPaintInfo", "polygon");
    case ptLine: return QCoreApplication::translate("TPaintInfo", "line");
    case ptPolyline: return QCoreApplication::translate("TPaintInfo", "polyline");
    case ptRubber: return QCoreApplication::translate("TPaintInfo", "rubber");
    case ptFloodFill: return QCoreApplication::translate("TPaintInfo", "floodfill");
    case ptText: return QCoreApplication::translate("TPaintInfo", "text");
    case ptEdgePipette: return QCoreApplication::translate("TPaintInfo", "piepet: edgecolor");
    case ptFillPipette: return QCoreApplication::translate("TPaintInfo", "piepet: fillcolor");
    case ptWatch: return QCoreApplication::translate("TPaintInfo", "none -> watch mode");
    }
    return QCoreApplication::translate("TPaintInfo", "unknown!");
}

QString TPaintInfo::StatusText() const
{
    return QCoreApplication::translate("TPaintInfo", "Selected tool: %1          Linewidth: %2")
        .arg(ToolName(Tool))
        .arg(Pen ? Pen->Width : 0);
}
