#include "Fonts.h"

#include <QStringList>
#include <cmath>

namespace widgets {

QFont designFont(int pixelHeight, bool bold, bool underline)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

int pointsToPixels(int points, qreal dotsPerInch)
{
    return static_cast<int>(std::lround(points * dotsPerInch / 72.0));
}

} // namespace widgets
