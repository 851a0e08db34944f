#include "SpellingDictionaries.h"

#include "desktop/OwnEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QWebEngineProfile>

namespace web {
namespace {

constexpr auto kPathVariable = "QTWEBENGINE_DICTIONARIES_PATH";
constexpr auto kFolderName = "qtwebengine_dictionaries";

QString executableFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

bool hasDictionaries(const QString &folder) { return !shippedSpellingLanguages(folder).isEmpty(); }

} // namespace

void pointEngineAtDictionaries(desktop::OwnEnvironment &environment)
{
    if (qEnvironmentVariableIsSet(kPathVariable))
        return;
    const QString beside = executableFolder();
    if (hasDictionaries(beside + QLatin1Char('/') + QLatin1String(kFolderName)))
        return;
    for (const QString &installed :
         {beside + QStringLiteral("/../share/zentravo/") + QLatin1String(kFolderName),
          QStringLiteral(ZENTRAVO_INSTALLED_DATA_DIR "/zentravo/") + QLatin1String(kFolderName)}) {
        if (hasDictionaries(installed)) {
            environment.set(kPathVariable, QFile::encodeName(QDir::cleanPath(installed)));
            return;
        }
    }
}

QString dictionaryFolder()
{
    if (qEnvironmentVariableIsSet(kPathVariable))
        return qEnvironmentVariable(kPathVariable);
    const QString beside = executableFolder() + QLatin1Char('/') + QLatin1String(kFolderName);
    if (QFileInfo(beside).isDir())
        return beside;
    return QLibraryInfo::path(QLibraryInfo::DataPath) + QLatin1Char('/') + QLatin1String(kFolderName);
}

QStringList shippedSpellingLanguages(const QString &folder)
{
    QStringList languages;
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.bdic")}, QDir::Files, QDir::Name))
        languages << file.completeBaseName();
    return languages;
}

QString spellingLanguageFor(const QStringList &uiLanguages, const QStringList &shipped)
{
    const auto languageOf = [](const QString &tag) { return tag.section(QLatin1Char('-'), 0, 0).toLower(); };
    for (const QString &wanted : uiLanguages) {
        const QString tag = QString(wanted).replace(QLatin1Char('_'), QLatin1Char('-'));
        for (const QString &dictionary : shipped)
            if (dictionary.compare(tag, Qt::CaseInsensitive) == 0)
                return dictionary;
        for (const QString &dictionary : shipped)
            if (languageOf(dictionary) == languageOf(tag))
                return dictionary;
    }
    if (shipped.contains(QLatin1String("en-US")))
        return QStringLiteral("en-US");
    for (const QString &dictionary : shipped)
        if (languageOf(dictionary) == QLatin1String("en"))
            return dictionary;
    return {};
}

void useDesktopSpelling(QWebEngineProfile *profile)
{
    const QString language =
        spellingLanguageFor(QLocale::system().uiLanguages(), shippedSpellingLanguages(dictionaryFolder()));
    if (language.isEmpty())
        return;
    profile->setSpellCheckLanguages({language});
    profile->setSpellCheckEnabled(true);
}

} // namespace web
