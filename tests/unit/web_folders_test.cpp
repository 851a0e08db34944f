// The web library's folders include one another only downward, in one
// order, and every source of the library lies in one of them.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// From the top: a folder may include the folders after it, never one before.
const QStringList folderOrder = {"browsing", "page", "downloads", "boxes", "recovery", "policy"};

QString webFolder() { return QStringLiteral(ZENTRAVO_SOURCE_DIR "/src/web"); }

TEST(WebFolders, EverySourceLiesInAFolderOfTheOrder)
{
    QDirIterator it(webFolder(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    int sources = 0;
    while (it.hasNext()) {
        const QString relative = it.next().mid(webFolder().size() + 1);
        ++sources;
        EXPECT_TRUE(folderOrder.contains(relative.section(u'/', 0, 0)) && relative.count(u'/') == 1)
            << relative.toStdString();
    }
    EXPECT_GT(sources, 0);
}

TEST(WebFolders, AFolderIncludesOnlyTheFoldersBelowIt)
{
    const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"web/([a-z]+)/)re"),
                                     QRegularExpression::MultilineOption);
    for (const QString &folder : folderOrder) {
        QDirIterator it(webFolder() + u'/' + folder, {"*.h", "*.cpp"}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QString included = match.next().captured(1);
                EXPECT_GT(folderOrder.indexOf(included), folderOrder.indexOf(folder))
                    << path.toStdString() << " includes web/" << included.toStdString() << "/";
            }
        }
    }
}

} // namespace
