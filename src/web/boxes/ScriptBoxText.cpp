#include "ScriptBoxText.h"

#include <QStringList>
#include <algorithm>

namespace web {

QString cutBoxText(const QString &text, int maxLines, int charsPerLine)
{
    maxLines = std::max(maxLines, 1);
    charsPerLine = std::max(charsPerLine, 1);
    QStringList lines;
    bool cut = false;
    const QStringList logical = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < logical.size() && !cut; ++i) {
        QString line = logical[i];
        line.remove(QLatin1Char('\r'));
        do {
            if (lines.size() == maxLines) {
                cut = true;
                break;
            }
            qsizetype take = std::min<qsizetype>(line.size(), charsPerLine);
            // Never between the halves of a surrogate pair.
            if (take < line.size() && take > 0 && line[take - 1].isHighSurrogate())
                --take;
            lines.append(line.left(take));
            line.remove(0, take);
        } while (!line.isEmpty());
    }
    if (!cut)
        return lines.join(QLatin1Char('\n'));
    QString &last = lines.last();
    if (last.size() >= charsPerLine)
        last.chop(last.size() > 1 && last[last.size() - 2].isHighSurrogate() ? 2 : 1);
    last.append(QChar(0x2026));
    return lines.join(QLatin1Char('\n'));
}

} // namespace web
