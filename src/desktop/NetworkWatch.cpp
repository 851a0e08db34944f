#include "NetworkWatch.h"

#include <QNetworkInformation>

namespace desktop {
namespace {

// Qt's NetworkManager backend loads only where NetworkManager answers. Qt's
// other backends guess from the interfaces and would say "online" for a
// route that leads nowhere.
QNetworkInformation *networkManager()
{
    if (!QNetworkInformation::loadBackendByName(QStringLiteral("networkmanager")))
        return nullptr;
    return QNetworkInformation::instance();
}

bool isConnected(QNetworkInformation::Reachability reachability)
{
    return reachability == QNetworkInformation::Reachability::Site ||
           reachability == QNetworkInformation::Reachability::Online;
}

} // namespace

std::optional<bool> networkManagerSaysConnected()
{
    QNetworkInformation *network = networkManager();
    if (!network || network->reachability() == QNetworkInformation::Reachability::Unknown)
        return std::nullopt;
    return isConnected(network->reachability());
}

bool whenNetworkConnects(QObject *context, std::function<void()> onConnected)
{
    QNetworkInformation *network = networkManager();
    if (!network)
        return false;
    QObject::connect(network, &QNetworkInformation::reachabilityChanged, context,
                     [onConnected = std::move(onConnected)](QNetworkInformation::Reachability reachability) {
                         if (isConnected(reachability))
                             onConnected();
                     });
    return true;
}

} // namespace desktop
