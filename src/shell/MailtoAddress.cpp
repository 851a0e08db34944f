#include "MailtoAddress.h"

namespace shell {
namespace {

bool mustEncode(QChar c)
{
    switch (c.unicode()) {
    case u'?':
    case u'&':
    case u'#':
    case u'%':
        return true;
    default:
        break;
    }
    // Spaces of every kind, line and paragraph separators, C0 and C1 controls
    // and DEL; a lone surrogate cannot be written as UTF-8 and is encoded too.
    return c.isSpace() || c.category() == QChar::Other_Control || c.isSurrogate();
}

void appendEncoded(QString &out, const QString &text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char byte : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        out += QLatin1Char('%');
        out += QLatin1Char(hex[b >> 4]);
        out += QLatin1Char(hex[b & 0x0F]);
    }
}

} // namespace

QString mailtoAddress(const QString &text)
{
    const QString address = text.trimmed();
    QString out = QStringLiteral("mailto:");
    out.reserve(out.size() + address.size());
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        // A surrogate pair is one character outside the basic plane: kept.
        if (c.isHighSurrogate() && i + 1 < address.size() && address.at(i + 1).isLowSurrogate()) {
            out += c;
            out += address.at(++i);
        } else if (mustEncode(c)) {
            appendEncoded(out, QString(c));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace shell
