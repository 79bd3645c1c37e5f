#pragma once

#include <QFont>

class TECButton;

// Looks shared by the paint program's dwell buttons.
namespace ButtonLook {

// A bold font of the given pixel size on the base font's face.
QFont BoldFont(const QFont &base, int pixelSize);

// A text button: the caption in a bold font of `pixelSize` pixels.
void ShowCaption(TECButton *button, const QString &caption, int pixelSize);

// The question-mark help glyph scaled into the button; a large "?" caption when the picture
// is missing from the program's resources. Call after the button has its size.
void ShowHelpGlyph(TECButton *button);

} // namespace ButtonLook
