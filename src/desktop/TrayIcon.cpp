#include "TrayIcon.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFont>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace desktop {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Long enough for a running watcher.
constexpr int kWatcherAnswerMs = 500;

// Whether the session bus has a StatusNotifierWatcher that does not answer.
// Qt asks the watcher whether a tray is there with D-Bus's default wait
// (25 s for each of its calls), during which the program would stand
// still: it is asked first, briefly.
bool statusNotifierWatcherIsSilent()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kWatcherService))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    get.setAutoStartService(false);
    const QDBusMessage answer = bus.call(get, QDBus::Block, kWatcherAnswerMs);
    return answer.type() == QDBusMessage::ErrorMessage &&
           (answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
            answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

// The sizes trays draw their icons at.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64};

// ICON at SIZE pixels with COUNT on a badge at its top right: blue, ringed
// in white, so that it stands out from the red icon and from a dark or
// light tray.
QPixmap badged(const QIcon &icon, int size, int count)
{
    QPixmap pixmap = icon.pixmap(QSize(size, size));
    if (pixmap.size() != QSize(size, size))
        pixmap = pixmap.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString text = count > 99 ? QStringLiteral("99+") : QString::number(count);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(7, size * 11 / 20));
    painter.setFont(font);
    const int height = qMax(9, size * 7 / 10);
    const int width = qMin(size, qMax(height, painter.fontMetrics().horizontalAdvance(text) + height / 2));
    const QRectF badge(size - width, 0, width, height);
    const qreal ring = qMax(1.0, size / 24.0);
    painter.setPen(QPen(Qt::white, ring));
    painter.setBrush(QColor(0x15, 0x5f, 0xa0));
    const QRectF inside = badge.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    painter.drawRoundedRect(inside, inside.height() / 2, inside.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, text);
    return pixmap;
}

// ICON with COUNT drawn on it, at the sizes trays draw; ICON itself for 0.
QIcon withCount(const QIcon &icon, int count)
{
    if (count <= 0)
        return icon;
    QIcon counted;
    for (const int size : kIconSizes)
        counted.addPixmap(badged(icon, size, count));
    return counted;
}

} // namespace

TrayIcon::TrayIcon(const QString &title, const QIcon &icon, const MenuTexts &menuTexts, QObject *parent)
    : QObject(parent), icon_(icon)
{
    if (statusNotifierWatcherIsSilent() || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(QStringLiteral("trayMenu"));
    connect(menu_->addAction(menuTexts.showWindow), &QAction::triggered, this, &TrayIcon::windowRequested);
    menu_->addSeparator();
    connect(menu_->addAction(menuTexts.exit), &QAction::triggered, this, &TrayIcon::exitRequested);

    trayIcon_ = std::make_unique<QSystemTrayIcon>(icon_);
    trayIcon_->setObjectName(QStringLiteral("trayIcon"));
    trayIcon_->setToolTip(title);
    trayIcon_->setContextMenu(menu_.get());
    connect(trayIcon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit windowRequested();
    });
    trayIcon_->show();
}

TrayIcon::~TrayIcon()
{
    // The icon goes before the menu it shows.
    trayIcon_.reset();
}

void TrayIcon::showCount(int count)
{
    if (count == shownCount_)
        return;
    shownCount_ = count;
    if (trayIcon_)
        trayIcon_->setIcon(withCount(icon_, count));
}

} // namespace desktop
