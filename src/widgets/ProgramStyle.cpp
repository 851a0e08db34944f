#include "ProgramStyle.h"

#include "Artwork.h"

#include <QIcon>
#include <QStyleFactory>
#include <QWidget>

namespace widgets {

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ToolTip_WakeUpDelay)
        return 500;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_LineEditClearButton) {
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        return QIcon(renderArtwork(QStringLiteral("clear.svg"), {16, 16}, ratio));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace widgets
