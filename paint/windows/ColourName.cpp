#include "ColourName.h"

#include <QColor>

QString ColourName(TColor color)
{
    const QColor c = ColorToQColor(color);
    const int lightness = c.lightness();
    // Little colour in it: one of the greys.
    if (c.hslSaturation() < 40 || c.hslHue() < 0) {
        if (lightness < 40)
            return QStringLiteral("black");
        if (lightness > 215)
            return QStringLiteral("white");
        if (lightness < 100)
            return QStringLiteral("dark grey");
        if (lightness > 170)
            return QStringLiteral("light grey");
        return QStringLiteral("grey");
    }
    // Hues in steps of 30 degrees, red at both ends.
    static const char *const kHues[] = {"red",  "orange", "yellow", "yellow green", "green",  "green",
                                        "cyan", "blue",   "blue",   "purple",       "magenta", "pink"};
    const QString hue = QString::fromLatin1(kHues[((c.hslHue() + 15) / 30) % 12]);
    if (lightness < 80)
        return QStringLiteral("dark ") + hue;
    if (lightness > 180)
        return QStringLiteral("light ") + hue;
    return hue;
}
