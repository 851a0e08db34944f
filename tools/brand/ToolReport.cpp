#include "ToolReport.h"

namespace brand {

QStringList messagesOf(const QByteArray &errorOutput)
{
    const QString prefix = QLatin1String(kMessagePrefix);
    QStringList messages;
    for (QString line : QString::fromUtf8(errorOutput).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            line.remove(0, prefix.size());
        if (!line.trimmed().isEmpty())
            messages << line;
    }
    return messages;
}

} // namespace brand
