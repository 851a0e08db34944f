// Pure rules behind the browser habits: download names, the no-overwrite
// rename, the pauses before a page reloads by itself, the zoom steps, the
// spelling dictionary for the desktop's languages, the download folder and
// the web profile's folder.
#include "core/UserDirsFile.h"
#include "web/browsing/ZoomMemory.h"
#include "web/browsing/ZoomSteps.h"
#include "web/downloads/DownloadNames.h"
#include "web/page/SiteProfile.h"
#include "web/page/SpellingDictionaries.h"
#include "web/page/StrayProfileEntries.h"
#include "web/recovery/UnreachableSiteRetry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QByteArray readBack(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a file exist with the given bytes, emptying one that is already there. The file object
// closes on return, so the bytes are on disk when the next check looks. A failed ASSERT leaves
// only this helper, not the test that called it.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(DownloadNames, TheServersNameIsKeptWhenFreeAndNumberedBeforeTheExtensionWhenTaken)
{
    // The folder and all that was put in it go away when the object leaves scope.
    QTemporaryDir dir;
    const QString d = dir.path();
    // Each expected path is created right after its check, so the next call finds one more name
    // taken and has to count one further.
    EXPECT_EQ(web::uniqueFilePath(d, "guide.pdf"), d + "/guide.pdf");
    touch(d + "/guide.pdf");
    EXPECT_EQ(web::uniqueFilePath(d, "guide.pdf"), d + "/guide (1).pdf");
    touch(d + "/guide (1).pdf");
    EXPECT_EQ(web::uniqueFilePath(d, "guide.pdf"), d + "/guide (2).pdf");

    // Any name counts as taken: a folder, a dangling link.
    QDir(d).mkdir("notes");
    EXPECT_EQ(web::uniqueFilePath(d, "notes"), d + "/notes (1)");
    // The link points to a file that does not exist. QFile::exists follows links and would call
    // this name free, so the check has to see the link itself.
    QFile::link(d + "/nowhere", d + "/statement.csv");
    EXPECT_EQ(web::uniqueFilePath(d, "statement.csv"), d + "/statement (1).csv");
    // The whole ".tar.gz" counts as the extension: the number goes before ".tar", not between
    // ".tar" and ".gz".
    touch(d + "/site.tar.gz");
    EXPECT_EQ(web::uniqueFilePath(d, "site.tar.gz"), d + "/site (1).tar.gz");
}

// A folder whose names cannot be looked at finds no name free, at once: a
// FIFO or a file where the folder should be, a loop of links. Each lookup
// once took every number in turn for ever.
TEST(DownloadNames, AFolderThatIsNoFolderGivesNoNameAndEnds)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = dir.filePath("file");
    touch(file);
    const QString loop = dir.filePath("loop");
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString folder;
        int error;
    } cases[] = {{fifo, ENOTDIR}, {file, ENOTDIR}, {loop, ELOOP}};
    for (const auto &c : cases) {
        errno = 0;
        EXPECT_EQ(web::uniqueFilePath(c.folder, "guide.pdf"), QString()) << c.folder.toStdString();
        EXPECT_EQ(errno, c.error) << c.folder.toStdString();
    }
    // A folder that is not there yet has every name free.
    EXPECT_EQ(web::uniqueFilePath(dir.filePath("later"), "guide.pdf"), dir.filePath("later/guide.pdf"));
}

// The download folder is the one user-dirs.dirs names, as xdg-user-dirs
// writes it; anything else names none, and the program takes ~/Downloads.
TEST(DownloadFolder, IsTheLastAbsoluteFolderUserDirsNames)
{
    const QString home = QStringLiteral("/home/anna");
    const struct {
        const char *content;
        const char *folder;
    } cases[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/home/anna/Downloads"},
        {"# written by xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOWNLOAD_DIR=\"/data/in\"  \n",
         "/data/in"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/a\"\nXDG_DOWNLOAD_DIR=\"$HOME/b\"\n", "/home/anna/b"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Files\\\"\"\n", "/home/anna/My \"Files\""},
        {"XDG_DOWNLOAD_DIR=\"$HOME/x/../Downloads/\"\n", "/home/anna/Downloads"},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", "/home/anna"},
        {"XDG_DOWNLOAD_DIR=\"Downloads\"\n", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/x\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(core::downloadFolderNamedIn(c.content, home), QString::fromUtf8(c.folder)) << c.content;
}

// user-dirs.dirs is read only when it is a regular file: a FIFO there (which
// held the start for ever), a folder or a link to a device counts as no
// file, and nothing waits on it.
TEST(DownloadFolder, OnlyARegularUserDirsFileIsRead)
{
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString path = core::userDirsFilePath();
    ASSERT_EQ(path, config.filePath("user-dirs.dirs"));
    const QString fallback = QDir::homePath() + "/Downloads";
    EXPECT_EQ(core::userDownloadFolder(), fallback);
    touch(path, "XDG_DOWNLOAD_DIR=\"/srv/downloads\"\n");
    EXPECT_EQ(core::userDownloadFolder(), "/srv/downloads");
    ASSERT_TRUE(QFile::remove(path));

    const std::function<bool()> makeNotRegular[] = {
        [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
        [&] { return QDir().mkdir(path); },
        [&] { return QFile::link("/dev/zero", path); },
    };
    for (const auto &make : makeNotRegular) {
        ASSERT_TRUE(make());
        EXPECT_EQ(core::userDownloadFolder(), fallback);
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path));
    }
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

TEST(DownloadNames, TheServersSuggestionCannotLeaveTheFolderOrHideTheFile)
{
    // Only the part after the last slash or backslash is kept, then leading dots, control
    // characters and outer spaces go: "../../.bashrc" becomes ".bashrc", then "bashrc". When
    // nothing is left, as with "..", the name is "download".
    const struct {
        const char *suggested;
        const char *saved;
    } cases[] = {
        {"guide.pdf", "guide.pdf"},
        {"../../.bashrc", "bashrc"},
        {"a/b\\c.txt", "c.txt"},
        {"..", "download"},
        {"", "download"},
        {"  report\x01\x7f.pdf ", "report.pdf"},
        {"Übersicht.pdf", "Übersicht.pdf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::safeDownloadFileName(QString::fromUtf8(c.suggested)), QString::fromUtf8(c.saved))
            << c.suggested;
    // The limit counts encoded bytes, not characters: 400 times é is 800 bytes in UTF-8.
    EXPECT_LE(QFile::encodeName(web::safeDownloadFileName(QString(400, QChar(0x00e9)))).size(), 240);

    // A long name is cut before its extension, never inside a character.
    const struct {
        QString suggested;
        // The end holds the last kept character as well as the extension. With ".tar.gz" taking 7
        // of 240 bytes, 233 remain, an odd number, so a cut by bytes alone would split a two-byte
        // é.
        QString endsWith;
    } longNames[] = {
        {QString(300, QLatin1Char('a')) + ".txt", "a.txt"},
        {QString(300, QChar(0x00e9)) + ".tar.gz", QString(QChar(0x00e9)) + ".tar.gz"},
        {QString::fromUtf8("\U0001F600").repeated(100) + ".pdf", QString::fromUtf8("\U0001F600") + ".pdf"},
        {"a." + QString(300, QLatin1Char('b')), "bbb"},  // no extension that long
    };
    for (const auto &c : longNames) {
        const QString saved = web::safeDownloadFileName(c.suggested);
        EXPECT_LE(QFile::encodeName(saved).size(), 240) << saved.toStdString();
        EXPECT_TRUE(saved.endsWith(c.endsWith)) << saved.toStdString();
        // Half a surrogate pair or half a UTF-8 sequence does not survive the way to bytes and
        // back, so a bad cut shows up as a different string.
        EXPECT_EQ(QString::fromUtf8(QFile::encodeName(saved)), saved) << "a character was cut in two";
    }
}

TEST(DownloadNames, TheRenameNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // The two files differ in content, so the read below tells which of them holds the name.
    touch(d + "/.guide.pdf.part", "new");
    touch(d + "/guide.pdf", "old");
    EXPECT_FALSE(web::renameWithoutReplacing(d + "/.guide.pdf.part", d + "/guide.pdf"));
    // errno is read straight after the refused rename, since a later system call may overwrite it.
    EXPECT_EQ(errno, EEXIST);
    QFile old(d + "/guide.pdf");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");

    // This second rename also shows that the refused one left the partial file in place.
    EXPECT_TRUE(web::renameWithoutReplacing(d + "/.guide.pdf.part", d + "/guide (1).pdf"));
    EXPECT_FALSE(QFile::exists(d + "/.guide.pdf.part"));
    EXPECT_TRUE(QFile::exists(d + "/guide (1).pdf"));
}

using Outcome = web::UnreachableSiteRetry::LoadOutcome;
// A plain function pointer, as pauseAfter is static: the rule is tested with no retry object and
// no waiting.
constexpr auto pauseAfter = &web::UnreachableSiteRetry::pauseAfter;

TEST(UnreachableSiteRetry, AnUnreachableSiteIsRetriedWithGrowingPausesUpToAMinute)
{
    std::vector<std::chrono::milliseconds> pauses;
    // The pause is two seconds doubled once per earlier failure: 4 failures give 32 s, 5 would
    // give 64 s and are held at 60 s.
    for (int failed = 0; failed < 9; ++failed)
        pauses.push_back(pauseAfter(Outcome::Unreachable, failed).value());
    const std::vector<std::chrono::milliseconds> expected{2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s, 60s};
    EXPECT_EQ(pauses, expected);
    // Doubling this many times would overflow any integer type, so the limit has to hold without
    // computing the doubled value.
    EXPECT_EQ(pauseAfter(Outcome::Unreachable, 1 << 30), 60s);
}

TEST(UnreachableSiteRetry, APageThatLoadedOrAnErrorOfTheSiteIsNeverReloaded)
{
    // No failure count, low or high, may bring a pause for these outcomes; nullopt means no
    // reload.
    for (int failed : {0, 3, 100}) {
        EXPECT_EQ(pauseAfter(Outcome::Loaded, failed), std::nullopt);
        EXPECT_EQ(pauseAfter(Outcome::OtherError, failed), std::nullopt);
    }
}

TEST(ZoomSteps, StepsUpAndDownAndStopsAtTheEnds)
{
    // The sign of the second argument gives the direction.
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.0, +1), 1.1);
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.0, -1), 0.9);
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.17, +1), 1.25);  // between steps: the next one up
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.17, -1), 1.1);
    // At the largest and the smallest step the factor comes back unchanged.
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(5.0, +1), 5.0);
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(0.25, -1), 0.25);
}

} // namespace

// The settings file is read only when it is a regular file: a FIFO (which
// once held the start for ever), a folder or a link to either counts as no
// file, nothing waits on it, and the zoom is kept for the run only. A
// regular file keeps the zoom for the next run.
TEST(ZoomMemory, OnlyARegularSettingsFileIsReadOrWritten)
{
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Set before settingsPath() is asked, so that the path falls inside the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString path = web::ZoomMemory::settingsPath();
    // Stops the test before it writes or removes anything in the user's real settings.
    ASSERT_TRUE(path.startsWith(config.path()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QUrl site("https://members.test.example/login/login.php");

    // Writing and reading use separate objects, so 1.25 can only come back through the file.
    EXPECT_TRUE(web::ZoomMemory().remember(site, 1.25));
    EXPECT_DOUBLE_EQ(web::ZoomMemory().factorFor(site), 1.25);
    // Frees the path: mkfifo, mkdir and link all fail on a name that exists.
    ASSERT_TRUE(QFile::remove(path));

    const QString elsewhere = config.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
    // Kept as functions so that each is made in its own turn, after the one before it has been
    // removed.
    const std::function<bool()> makeNotRegular[] = {
        [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
        [&] { return QDir().mkdir(path); },
        [&] { return QFile::link(elsewhere, path); },
    };
    for (const auto &make : makeNotRegular) {
        ASSERT_TRUE(make());
        web::ZoomMemory memory;
        // Opening a FIFO to read waits for a writer, so a missing check of the kind would hang
        // here rather than fail.
        EXPECT_DOUBLE_EQ(memory.factorFor(site), 1.0);
        // False says the zoom did not reach the disk, yet the same object still answers 1.5 below.
        EXPECT_FALSE(memory.remember(site, 1.5));
        EXPECT_DOUBLE_EQ(memory.factorFor(site), 1.5);
        EXPECT_FALSE(QFileInfo(path).isFile());
        // A folder needs rmdir, which also fails if anything was put in it. Removing the link
        // leaves the FIFO it points to.
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path));
    }
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the two are restored differently.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

// Each origin's zoom is kept in the user's settings file under
// "zoom/<scheme://host:port percent-encoded>", the port filled in: a
// default port written or left out is one origin, and the settings already
// kept are found again.
TEST(ZoomMemory, TheZoomIsKeptUnderTheOriginsEncodedAddress)
{
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString path = web::ZoomMemory::settingsPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const struct {
        const char *page;
        // Another spelling of the same origin, differing in port, path, query or host form; in the
        // last row the Punycode host finds the zoom kept under the Unicode one.
        const char *samePage;
        const char *key;
    } cases[] = {
        {"https://Members.Test.Example/login", "https://members.test.example:443/",
         "zoom/https%3A%2F%2Fmembers.test.example%3A443"},
        {"http://127.0.0.1/a", "http://127.0.0.1:80/b", "zoom/http%3A%2F%2F127.0.0.1%3A80"},
        {"http://127.0.0.1:47653/", "http://127.0.0.1:47653/x?y", "zoom/http%3A%2F%2F127.0.0.1%3A47653"},
        {"https://b\u00fccher.de/", "https://xn--bcher-kva.de:443/", "zoom/https%3A%2F%2Fb%C3%BCcher.de%3A443"},
    };
    for (const auto &c : cases) {
        const QUrl page(QString::fromUtf8(c.page));
        ASSERT_TRUE(web::ZoomMemory().remember(page, 1.5)) << c.page;
        EXPECT_DOUBLE_EQ(web::ZoomMemory().factorFor(QUrl(QString::fromUtf8(c.samePage))), 1.5) << c.samePage;
        // Reads the file directly to pin the key itself; a changed key would still pass the check
        // above but lose zooms already kept.
        QSettings settings(path, QSettings::IniFormat);
        EXPECT_TRUE(settings.contains(QString::fromLatin1(c.key))) << settings.allKeys().join(u' ').toStdString();
        // Each case starts without a file, so a key cannot be left over from the case before.
        ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_DOUBLE_EQ(web::ZoomMemory().factorFor(QUrl("https://members.test.example:8443/")), 1.0);
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

// The web profile's folder is checked at start: what cannot keep the
// profile is named with its reason; a folder, or a link to one, can.
TEST(WebProfileFolder, WhatCannotKeepTheProfileIsToldWithItsReason)
{
    QTemporaryDir home;
    const QString folder = home.filePath("data/web-profile");
    // The check also creates the folder, with its missing parent "data".
    EXPECT_EQ(web::profileFolderProblem(folder), std::nullopt);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Nothing may stay behind in the folder, hidden files included.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});

    const QString link = home.filePath("linked");
    ASSERT_TRUE(QFile::link(folder, link));
    EXPECT_EQ(web::profileFolderProblem(link), std::nullopt);

    const QString file = home.filePath("file");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    const QString dangling = home.filePath("dangling");
    ASSERT_TRUE(QFile::link(home.filePath("nowhere"), dangling));
    // The third path lies beneath a regular file, so no folder can be created there.
    for (const QString &unusable : {file, dangling, file + "/web-profile"}) {
        const auto problem = web::profileFolderProblem(unusable);
        ASSERT_TRUE(problem.has_value()) << unusable.toStdString();
        EXPECT_FALSE(problem->isEmpty());
    }
}

// Before the engine opens the profile, what it would follow or write
// through is renamed aside, never followed or deleted: links (the engine
// once wrote its cookies through one into the file it pointed at), FIFOs,
// hard links, in the folder and its folders. Plain files and folders, the
// single-instance lock and what was set aside before stay as they are.
TEST(WebProfileFolder, LinksAndSpecialFilesAreSetAsideBeforeTheEngineOpensThem)
{
    QTemporaryDir home;
    const QString profile = home.filePath("web-profile");
    const QString scratch = home.filePath("scratch");
    ASSERT_TRUE(QDir().mkpath(profile + "/Session Storage"));
    ASSERT_TRUE(QDir().mkpath(scratch + "/folder"));
    touch(scratch + "/file", "not the engine's");
    const auto at = [&](const QString &name) { return profile + "/" + name; };
    ASSERT_TRUE(QFile::link(scratch + "/file", at("Cookies")));
    ASSERT_TRUE(QFile::link(scratch + "/folder", at("Local Storage")));
    ASSERT_TRUE(QFile::link(scratch + "/nowhere", at("Session Storage/LOG")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("History")).constData(), 0600), 0);
    ASSERT_EQ(::link(QFile::encodeName(scratch + "/file").constData(), QFile::encodeName(at("Favicons")).constData()), 0);
    touch(at("Visited Links"));
    touch(at("Cookies.set-aside"), "the user's own");  // the next name is numbered
    ASSERT_TRUE(QFile::link(scratch + "/file", at("running.lock")));
    ASSERT_TRUE(QFile::link(scratch + "/file", at("History.set-aside")));

    QStringList setAside = web::setAsideStrayProfileEntries(profile);
    setAside.sort();
    EXPECT_EQ(setAside, QStringList({"Cookies", "Favicons", "History", "Local Storage", "Session Storage/LOG"}));
    EXPECT_EQ(QFileInfo(at("Cookies.set-aside-2")).symLinkTarget(), scratch + "/file");
    EXPECT_EQ(readBack(at("Cookies.set-aside")), "the user's own");
    EXPECT_TRUE(QFileInfo(at("Local Storage.set-aside")).isSymLink());
    EXPECT_TRUE(QFileInfo(at("Session Storage/LOG.set-aside")).isSymLink());
    EXPECT_TRUE(QFileInfo(at("History.set-aside-2")).exists());
    EXPECT_TRUE(QFileInfo(at("Favicons.set-aside")).isFile());
    for (const char *gone : {"Cookies", "Local Storage", "Session Storage/LOG", "History", "Favicons"})
        EXPECT_FALSE(QFileInfo(at(gone)).exists() || QFileInfo(at(gone)).isSymLink()) << gone;
    // What lay behind the links is untouched; the plain file, the lock and
    // what was set aside before stay.
    EXPECT_EQ(readBack(scratch + "/file"), "not the engine's");
    EXPECT_TRUE(QDir(scratch + "/folder").isEmpty());
    EXPECT_TRUE(QFileInfo(at("Visited Links")).isFile());
    EXPECT_TRUE(QFileInfo(at("running.lock")).isSymLink());
    EXPECT_TRUE(QFileInfo(at("History.set-aside")).isSymLink());
    // Once set aside, nothing more is.
    EXPECT_EQ(web::setAsideStrayProfileEntries(profile), QStringList());
    EXPECT_EQ(web::setAsideStrayProfileEntries(home.filePath("none")), QStringList());
}

// The desktop's first language that has a dictionary, by language and
// region, then by language alone; English when none has one.
TEST(SpellingDictionaries, TheDesktopsLanguageWithEnglishAsTheFallback)
{
    const QStringList shipped{"de-DE", "en-US", "es-ES", "fr-FR", "it-IT", "pt-BR", "pt-PT"};
    const struct {
        QStringList uiLanguages;
        const char *chosen;
    } cases[] = {
        {{"de-DE", "de"}, "de-DE"},
        {{"de-AT", "de"}, "de-DE"},
        {{"pt-PT", "pt"}, "pt-PT"},
        {{"pt_BR"}, "pt-BR"},
        {{"fr-ca"}, "fr-FR"},
        {{"nl-NL", "fr-BE"}, "fr-FR"},  // the second language the user reads
        {{"nl-NL", "nl"}, "en-US"},
        {{"C"}, "en-US"},
        {{}, "en-US"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(web::spellingLanguageFor(c.uiLanguages, shipped), QLatin1String(c.chosen))
            << c.uiLanguages.join(',').toStdString();
    EXPECT_EQ(web::spellingLanguageFor({"nl-NL"}, {"en-GB", "fr-FR"}), "en-GB");
    EXPECT_EQ(web::spellingLanguageFor({"nl-NL"}, {"fr-FR"}), "");
}
