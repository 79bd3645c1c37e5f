#pragma once

#include <QFont>
#include <QSize>

class QWidget;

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

// A caption with the help glyph right of it, the two centred together in the button and kept
// clear of its edges, at `pixelSize` or the largest smaller size that fits. The button keeps
// the caption as its text. Call after the button has its size, and again when it changes.
void ShowCaptionWithHelpGlyph(TECButton *button, const QString &caption, int pixelSize);

// The pixels a caption keeps from its button's frame on either side, beyond the style's own
// margins, so that it never stands against the edge.
constexpr int CaptionClearance = 3;

// The room a control's caption needs as the style lays it out in the control's font: a label's
// text with its margins, a button's text and picture with the style's margins (without the
// blank a tool button adds on either side of its text).
QSize CaptionNeeds(const QWidget *control);

// Gives the control's caption its font at `pixelSize` or, where the caption does not fit the
// control's present size, at the largest smaller size down to `minimum` with which it fits.
// Keeps the face and weight. Call whenever the control's size or caption changes.
void FitCaption(QWidget *control, int pixelSize, int minimum = 10);

// The style keeps every bevel it draws, one picture per button size and state, and every
// button picture in each of its modes, in the application's pixmap cache, which Qt lets grow to
// 10 MB. Our buttons are large and come in many sizes, so over a long session that cache alone
// grew the paint program's memory by some 5 MB before it was full. A window's buttons need far
// less at a time: the cache is held to this. Call once the application object is made.
constexpr int PictureCacheKb = 4096;
void LimitPictureCache();

} // namespace ButtonLook
