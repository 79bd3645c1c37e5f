#include "ButtonLook.h"

#include "TECButton.h"

#include <QPixmap>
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

} // namespace ButtonLook
