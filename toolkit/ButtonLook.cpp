/*
 * Sets the fonts, captions and help pictures of dwell buttons and measures whether a caption fits
 * its control. The fitting works by trial: a font size is set, the text is measured against the
 * control's present size, and the size drops by one pixel until the text fits or a floor is
 * reached. Nothing is remembered between calls, so a control that is resized later keeps its old
 * font and picture until the function is called again.
 */
#include "ButtonLook.h"

#include "TECButton.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace ButtonLook {

QFont BoldFont(const QFont &base, int pixelSize)
{
    QFont f = base;
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

QFont BoldSans(int pixelSize)
{
    return BoldFont(QFont(), pixelSize);
}

void ShowCaption(TECButton *button, const QString &caption, int pixelSize)
{
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setText(caption);
    button->setFont(BoldFont(button->font(), pixelSize));
}

void ShowHelpGlyph(TECButton *button)
{
    // The glyph says nothing to assistive technology.
    if (button->accessibleName().isEmpty())
        button->setAccessibleName(QCoreApplication::translate("ButtonLook", "Help"));
    const QPixmap glyph(QStringLiteral(":/glyphs/help.png"));
    if (glyph.isNull()) {
        // Three fifths of the height, but at least 12 pixels: a button 100 high gets a 60 pixel
        // "?", one 15 high gets 12 instead of 9.
        ShowCaption(button, QStringLiteral("?"), std::max(12, button->height() * 3 / 5));
        return;
    }
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setText(QString());
    button->setIcon(QIcon(glyph));
    // Leaves four pixels free on each side: a square glyph in a button of 100 by 60 becomes 52 by
    // 52.
    button->setIconSize(glyph.size().scaled(button->size() - QSize(8, 8), Qt::KeepAspectRatio));
}

void ShowCaptionWithHelpGlyph(TECButton *button, const QString &caption, int pixelSize)
{
    const QPixmap glyph(QStringLiteral(":/glyphs/help.png"));
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + CaptionClearance;
    const QSize room = button->size() - QSize(2 * frame, 2 * frame);
    // At most 48 pixels either way, less in a tight button. A missing picture gives an empty size,
    // which turns off the gap and the glyph drawing below.
    const QSize glyphSize = glyph.isNull() ? QSize() : glyph.size().scaled(QSize(48, 48).boundedTo(room), Qt::KeepAspectRatio);
    QFont f = BoldFont(button->font(), pixelSize);
    int gap = 0;
    // The gap is measured anew at each size because a blank shrinks with the font. The last size
    // tried is 9, and it is kept even when the line is still too wide.
    for (int size = pixelSize; size > 8; --size) {
        f.setPixelSize(size);
        gap = glyphSize.isEmpty() ? 0 : QFontMetrics(f).horizontalAdvance(QLatin1Char(' '));
        if (QFontMetrics(f).horizontalAdvance(caption) + gap + glyphSize.width() <= room.width())
            break;
    }
    const QFontMetrics fm(f);
    const QSize picture(std::max(1, fm.horizontalAdvance(caption) + gap + glyphSize.width()),
                        std::max(fm.height(), glyphSize.height()));
    const qreal dpr = button->devicePixelRatioF();
    // The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 2, a
    // picture of 120 by 48 gets 240 by 96 pixels and stays sharp.
    QPixmap pm(picture * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setFont(f);
    p.setPen(button->palette().color(QPalette::ButtonText));
    p.drawText(QRect(0, 0, fm.horizontalAdvance(caption), picture.height()), Qt::AlignLeft | Qt::AlignVCenter, caption);
    if (!glyphSize.isEmpty())
        p.drawPixmap(QRect(QPoint(picture.width() - glyphSize.width(), (picture.height() - glyphSize.height()) / 2), glyphSize),
                     glyph);
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    button->setFont(f);
    button->setText(caption);
    // The picture already contains the caption, so the style must not draw the button's text
    // beside it.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(QIcon(pm));
    button->setIconSize(picture);
}

QSize CaptionNeeds(const QWidget *control)
{
    if (const auto *b = qobject_cast<const QToolButton *>(control)) {
        // Qt's tool button adds a blank on either side of its text; the clearance stands for it.
        const int blank = b->toolButtonStyle() == Qt::ToolButtonIconOnly
                              ? 0
                              : QFontMetrics(b->font()).horizontalAdvance(QLatin1Char(' '));
        // With a blank 5 pixels wide, a hint of 100 becomes 100 - 10 + 6 = 96.
        return b->sizeHint() - QSize(2 * blank, 0) + QSize(2 * CaptionClearance, 0);
    }
    if (const auto *l = qobject_cast<const QLabel *>(control); l && l->wordWrap()) {
        // The lines the text breaks into at the label's width; a word longer than the width
        // makes the text wider than the label.
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // The great height lets the wrapped text run down as far as it needs, so its full height
        // is measured.
        const QRect text = l->fontMetrics().boundingRect(QRect(0, 0, std::max(1, room.width()), 100000),
                                                          Qt::TextWordWrap | int(l->alignment()), l->text());
        // Adds back the frame and margins taken off above: in a label 200 wide with 190 of room,
        // text 150 wide needs 160.
        return text.size() + (l->size() - room.size());
    }
    return control->sizeHint();
}

void FitCaption(QWidget *control, int pixelSize, int minimum)
{
    QFont f = control->font();
    // The font goes onto the control before measuring because CaptionNeeds reads it from there. At
    // `minimum` the loop ends even if the caption still does not fit, and a `pixelSize` already at
    // or below it is applied once as given.
    for (int size = pixelSize;; --size) {
        f.setPixelSize(size);
        control->setFont(f);
        const QSize need = CaptionNeeds(control);
        if (size <= minimum || (need.width() <= control->width() && need.height() <= control->height()))
            return;
    }
}

void LimitPictureCache()
{
    QPixmapCache::setCacheLimit(PictureCacheKb);
}

} // namespace ButtonLook
