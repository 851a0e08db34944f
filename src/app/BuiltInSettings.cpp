#include "BuiltInSettings.h"

namespace app {

windows::ProgramSettings builtInSettings()
{
    const QString base = QString::fromUtf8(kSiteBaseAddress);
    return {base, web::SiteOrigins::fromAddresses(base + u' ' + QString::fromUtf8(kSiteOrigins)),
            QString::fromUtf8(kSignUpAddress), QString::fromUtf8(kAuthorMailAddress)};
}

} // namespace app
