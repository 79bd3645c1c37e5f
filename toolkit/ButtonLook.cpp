#include "ButtonLook.h"

#include "TECButton.h"

#include <QFontMetrics>
#include <QPixmap>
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
    const QPixmap glyph(QStringLiteral(":/glyphs/help.png"));
    if (glyph.isNull()) {
        ShowCaption(button, QStringLiteral("?"), std::max(12, button->height() * 3 / 5));
        return;
    }
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setText(QString());
    button->setIcon(QIcon(glyph));
    button->setIconSize(glyph.size().scaled(button->size() - QSize(8, 8), Qt::KeepAspectRatio));
}

QSize CaptionNeeds(const QWidget *control)
{
    if (const auto *b = qobject_cast<const QToolButton *>(control))
        return b->sizeHint() - QSize(2 * QFontMetrics(b->font()).horizontalAdvance(QLatin1Char(' ')), 0);
    return control->sizeHint();
}

void FitCaption(QWidget *control, int pixelSize, int minimum)
{
    QFont f = control->font();
    for (int size = pixelSize;; --size) {
        f.setPixelSize(size);
        control->setFont(f);
        const QSize need = CaptionNeeds(control);
        if (size <= minimum || (need.width() <= control->width() && need.height() <= control->height()))
            return;
    }
}

} // namespace ButtonLook
