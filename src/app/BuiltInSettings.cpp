#include "BuiltInSettings.h"

namespace app {

ProgramSettings builtInSettings()
{
    const QString base = QString::fromUtf8(kSiteBaseAddress);
    return {{base, QString::fromUtf8(kSignUpAddress), QString::fromUtf8(kAuthorMailAddress)},
            web::SiteOrigins::fromAddresses(base + u' ' + QString::fromUtf8(kSiteOrigins))};
}

} // namespace app
