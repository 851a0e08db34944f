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

QString emailProblemInWords(const QString &typed)
{
    const QString problem = emailProblem(typed).value_or(QString());
    // The tool says ""ADDRESS" is not a plain e-mail address: REASON".
    const QString marker = QStringLiteral("is not a plain e-mail address: ");
    const qsizetype at = problem.lastIndexOf(marker);
    return at < 0 ? problem : problem.mid(at + marker.size());
}

QString joinPageAddress(const QString &siteBaseAddress, const QString &typed)
{
    const QString emailText = core::textFromResource(core::bytesOf(emailFile(typed)));
    return dialogs::composePageAddresses(siteBaseAddress, emailText).join;
}

} // namespace copywindow
