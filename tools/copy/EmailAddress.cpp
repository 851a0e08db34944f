#include "EmailAddress.h"

#include "brand/ContentChecks.h"
#include "core/Bytes.h"
#include "core/TextFromResource.h"
#include "dialogs/PageAddresses.h"

namespace copywindow {

QByteArray emailFile(const QString &typed) { return typed.trimmed().toUtf8() + "\r\n"; }

std::optional<QString> emailProblem(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("there is no address");
    return brand::emailProblem(core::bytesOf(emailFile(typed)));
}

QString joinPageAddress(const QString &siteBaseAddress, const QString &typed)
{
    const QString emailText = core::textFromResource(core::bytesOf(emailFile(typed)));
    return dialogs::composePageAddresses(siteBaseAddress, emailText).join;
}

} // namespace copywindow
