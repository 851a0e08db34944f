// The folders of src/ and tools/ include one another only downward: each
// stands on the folders its library links, and includes only those and what
// they stand on in turn, never a folder above it or beside it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each folder, as its includes name it ("web/page/SiteView.h" is in "web"),
// and the folders it stands on directly, from the top down.
const QMap<QString, QStringList> &standsOn()
{
    static const QMap<QString, QStringList> floors = {
        {"app", {"windows"}},
        {"windows", {"dialogs", "web"}},
        // The dialogs need no web engine: the copy window links them.
        {"dialogs", {"widgets", "sound", "desktop"}},
        {"widgets", {"desktop"}},
        {"web", {"desktop"}},
        {"sound", {"core"}},
        {"desktop", {"core"}},
        {"core", {}},
        {"copy", {"dialogs", "sound", "brand"}},
        {"brand", {"core"}},
        {"icon", {}},
    };
    return floors;
}

// The floors from the top, as the README's layout of the source lists them:
// src/, and tools/ standing on it. A folder stands only on floors below its
// own.
const QStringList &sourceFloors()
{
    static const QStringList floors = {"app", "windows", "dialogs", "widgets", "web", "sound", "desktop", "core"};
    return floors;
}
const QStringList &toolFloors()
{
    static const QStringList floors = {"copy", "brand", "icon"};
    return floors;
}

// Where each folder lies.
QString folderPath(const QString &folder)
{
    const bool tool = toolFloors().contains(folder);
    return QStringLiteral(ZENTRAVO_SOURCE_DIR) + (tool ? QStringLiteral("/tools/") : QStringLiteral("/src/")) + folder;
}

// The folder itself and every folder below it, through what it stands on.
QSet<QString> reachableFrom(const QString &folder)
{
    QSet<QString> reached{folder};
    QStringList pending{folder};
    while (!pending.isEmpty())
        for (const QString &below : standsOn().value(pending.takeLast()))
            if (!reached.contains(below)) {
                reached.insert(below);
                pending << below;
            }
    return reached;
}

QString readSource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(SourceFloors, EveryFolderOfSrcAndToolsIsOnAFloor)
{
    for (const char *top : {"src", "tools"}) {
        const QDir dir(QStringLiteral(ZENTRAVO_SOURCE_DIR "/") + QLatin1String(top));
        const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        EXPECT_FALSE(folders.isEmpty()) << top;
        for (const QString &folder : folders)
            EXPECT_TRUE(standsOn().contains(folder) && folderPath(folder) == dir.filePath(folder))
                << top << "/" << folder.toStdString() << " is on no floor";
    }
}

TEST(SourceFloors, NoFolderStandsOnItself)
{
    for (auto it = standsOn().begin(); it != standsOn().end(); ++it)
        for (const QString &below : it.value())
            EXPECT_FALSE(reachableFrom(below).contains(it.key()))
                << it.key().toStdString() << " and " << below.toStdString() << " stand on each other";
}

TEST(SourceFloors, EachFolderStandsOnlyOnFloorsBelowItsOwn)
{
    EXPECT_EQ(sourceFloors().size() + toolFloors().size(), standsOn().size());
    for (auto it = standsOn().begin(); it != standsOn().end(); ++it) {
        const QString &folder = it.key();
        const bool tool = toolFloors().contains(folder);
        EXPECT_TRUE(tool || sourceFloors().contains(folder)) << folder.toStdString() << " is on no floor";
        for (const QString &below : it.value()) {
            // A tool stands on src/ anywhere, and on the tools below it.
            const bool downward = tool ? !toolFloors().contains(below) ||
                                             toolFloors().indexOf(below) > toolFloors().indexOf(folder)
                                       : sourceFloors().indexOf(below) > sourceFloors().indexOf(folder);
            EXPECT_TRUE(downward) << folder.toStdString() << " stands on " << below.toStdString()
                                  << ", which is not below it";
        }
    }
}

TEST(SourceFloors, AFolderIncludesOnlyTheFoldersItStandsOn)
{
    // A quoted include with a folder, or one that climbs out of its folder.
    const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"(\.\.|[A-Za-z_]+)/)re"),
                                     QRegularExpression::MultilineOption);
    int sources = 0;
    for (auto it = standsOn().begin(); it != standsOn().end(); ++it) {
        const QSet<QString> allowed = reachableFrom(it.key());
        QDirIterator files(folderPath(it.key()), {"*.h", "*.cpp", "*.in"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            ++sources;
            for (auto match = include.globalMatch(readSource(path)); match.hasNext();) {
                const QString included = match.next().captured(1);
                EXPECT_TRUE(allowed.contains(included))
                    << path.toStdString() << " includes " << included.toStdString() << "/";
            }
        }
    }
    EXPECT_GT(sources, 100);
}

TEST(SourceFloors, TheDialogsAndTheCopyWindowNeedNoWebEngine)
{
    const QRegularExpression engine(QStringLiteral(R"re(^\s*#\s*include\s*<(QtWebEngine\w*/)?QWebEngine)re"),
                                    QRegularExpression::MultilineOption);
    for (const char *folder : {"dialogs", "widgets", "sound", "desktop", "core", "copy", "brand"}) {
        QDirIterator files(folderPath(QLatin1String(folder)), {"*.h", "*.cpp"}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            EXPECT_FALSE(engine.match(readSource(path)).hasMatch()) << path.toStdString();
        }
    }
}

} // namespace
