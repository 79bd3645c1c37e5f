#pragma once

#include <QFont>

class TECButton;

// Looks shared by the dwell buttons of every window: one bold face, one help glyph.
namespace ButtonLook {

// A bold font of the given pixel size on the base font's face.
QFont BoldFont(const QFont &base, int pixelSize);
// The same on the application's default face.
QFont BoldSans(int pixelSize);

// A text button: the caption in a bold font of `pixelSize` pixels.
void ShowCaption(TECButton *button, const QString &caption, int pixelSize);

// The question-mark help glyph scaled into the button; a large "?" caption when the picture
// is missing from the program's resources. Call after the button has its size.
void ShowHelpGlyph(TECButton *button);

} // namespace ButtonLook
