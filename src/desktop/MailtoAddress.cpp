#include "MailtoAddress.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace desktop {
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

// Appends TEXT with what could end the part it stands in encoded.
void appendPart(QString &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character outside the basic plane: kept.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (mustEncode(c)) {
            // Every byte of its UTF-8 form: none of them is a letter, digit
            // or one of "-._~", which alone the encoding keeps.
            out += QString::fromLatin1(QString(c).toUtf8().toPercentEncoding());
        } else {
            out += c;
        }
    }
}

} // namespace

QString mailtoAddress(const QString &text)
{
    QString out = QStringLiteral("mailto:");
    appendPart(out, text.trimmed());
    return out;
}

QString mailtoLink(const QUrl &url)
{
    QString out = QStringLiteral("mailto:");
    appendPart(out, url.path(QUrl::FullyDecoded).trimmed());
    const QList<std::pair<QString, QString>> headers = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    QChar separator = u'?';
    for (const QLatin1String kept : {QLatin1String("subject"), QLatin1String("cc"), QLatin1String("body")}) {
        const auto header = std::find_if(headers.begin(), headers.end(), [&](const auto &h) {
            return h.first.compare(kept, Qt::CaseInsensitive) == 0;
        });
        if (header == headers.end())
            continue;
        QString value = header->second;
        if (kept != QLatin1String("body"))
            value.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        out += separator;
        out += kept;
        out += u'=';
        appendPart(out, value);
        separator = u'&';
    }
    return out;
}

} // namespace desktop
