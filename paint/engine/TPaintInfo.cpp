#include "TPaintInfo.h"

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
    case ptCircle: return QStringLiteral("circle");
    case ptEllipse: return QStringLiteral("ellipse");
    case ptSquare: return QStringLiteral("square");
    case ptRectangle: return QStringLiteral("rectangle");
    case ptPolygon: return QStringLiteral("polygon");
    case ptLine: return QStringLiteral("line");
    case ptPolyline: return QStringLiteral("polyline");
    case ptRubber: return QStringLiteral("rubber");
    case ptFloodFill: return QStringLiteral("floodfill");
    case ptText: return QStringLiteral("text");
    case ptEdgePipette: return QStringLiteral("piepet: edgecolor");
    case ptFillPipette: return QStringLiteral("piepet: fillcolor");
    case ptWatch: return QStringLiteral("none -> watch mode");
    }
    return QStringLiteral("unknown!");
}

QString TPaintInfo::StatusText() const
{
    return QStringLiteral("Selected tool: ") + ToolName(Tool) + QStringLiteral("          Linewidth: ")
        + QString::number(Pen ? Pen->Width : 0);
}
