#pragma once

#include <QString>
#include <QStringList>

class QWebEngineProfile;

namespace desktop {
class OwnEnvironment;
}

namespace web {

// The spelling dictionaries of the site's text fields, in the engine's form
// (LANGUAGE.bdic), which the build converts and the package installs.

// Points the web engine at the program's dictionaries, before the engine
// starts: the engine looks in QTWEBENGINE_DICTIONARIES_PATH, else in
// "qtwebengine_dictionaries" beside the executable (the build's folder),
// else among Qt's own data. A copy installed with the package (its
// dictionaries in ../share/zentravo beside it, or in the installed data
// folder for a copy elsewhere) sets the variable in ENVIRONMENT, the
// program's own, unless the user did: the engine's processes see it, and
// no program the program starts inherits it.
void pointEngineAtDictionaries(desktop::OwnEnvironment &environment);

// The folder the engine reads the dictionaries from, as it looks for it.
QString dictionaryFolder();

// The languages of FOLDER's dictionaries.
QStringList shippedSpellingLanguages(const QString &folder);

// The dictionary for a desktop whose languages are UI_LANGUAGES (in the
// order the user prefers them, as QLocale::uiLanguages() gives them):
// the first that SHIPPED has for the language and region, else for the
// language alone, else English; empty when there is none.
QString spellingLanguageFor(const QStringList &uiLanguages, const QStringList &shipped);

// Spelling in the desktop's language for PROFILE's text fields, where a
// dictionary for it (or English) is shipped.
void useDesktopSpelling(QWebEngineProfile *profile);

} // namespace web
