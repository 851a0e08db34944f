#include "LetterText.h"

#include "brand/ContentChecks.h"
#include "core/Bytes.h"
#include "core/TextFromResource.h"

namespace copywindow {

QByteArray letterFile(const QString &typed)
{
    QString text = typed;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8();
}

qsizetype charactersLeft(const QString &typed)
{
    return core::kTextCapacity - core::textBoxLength(QString::fromUtf8(letterFile(typed)));
}

std::optional<QString> letterProblem(const QString &typed)
{
    if (typed.isEmpty())
        return QStringLiteral("the letter is empty");
    return brand::letterProblem(core::bytesOf(letterFile(typed)));
}

bool hasLongUnbrokenRun(const QString &typed, qsizetype length)
{
    qsizetype run = 0;
    for (const QChar c : typed) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > length)
            return true;
    }
    return false;
}

QString typedLetter(const QByteArray &file)
{
    QString text = core::textFromResource(core::bytesOf(file));
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace copywindow
