#include "TerminalText.h"

#include "core/FileNameEncoding.h"

namespace brand {

QString terminalText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
        } else if (core::isEscapedByte(u)) {
            out += QStringLiteral("\\x%1").arg(unsigned(core::escapedByte(u)), 2, 16, QLatin1Char('0'));
        } else if (QChar::isSurrogate(u)) {
            out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QLatin1Char('0'));
        } else if (u == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (u < 0x20 || (u >= 0x7f && u <= 0x9f)) {
            out += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QLatin1Char('0'));
        } else {
            out += text[i];
        }
    }
    return out;
}

QString terminalText(const std::string &bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b == '\\')
            out += QStringLiteral("\\\\");
        else if (b < 0x20 || b >= 0x7f)
            out += QStringLiteral("\\x%1").arg(unsigned(b), 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(char(b));
    }
    return out;
}

} // namespace brand
