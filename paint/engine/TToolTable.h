#pragma once

#include "IEyeControl.h"
#include "TPaintTool.h"

#include <span>

// The one table of the tools: what the status line calls each, its caption and glyph in the
// tools palette, the pointer it gives the pad, how many points complete its figure and the
// help topic that explains it, and whether it draws a figure. The paint state, the renderer's status line and the palette
// all read it, so a tool is added in one place.
struct TToolEntry {
    TPaintTool Tool;
    // The status name (translated in the context "TPaintInfo").
    const char *Name;
    // The palette's name for the tool (translated in the context "TfrmTools"); also what
    // assistive technology reads.
    const char *Caption;
    // The palette's short caption where its glyph is missing (context "TfrmTools").
    const char *ShortCaption;
    // The glyph resource, :/glyphs/<Glyph>.png.
    const char *Glyph;
    TECCursorStyle Cursor;
    int Needed;
    const char *HelpTopic;
    // Draws a figure through the points it places (not a pixel's own tool such as the eraser,
    // fill, text or the pipettes): its points meet other points.
    bool Figure;
};

// Every tool, in the order of TPaintTool.
std::span<const TToolEntry> ToolTable();
// The entry of a tool; null for a value outside the table.
const TToolEntry *FindTool(TPaintTool tool);
