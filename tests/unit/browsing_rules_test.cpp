// Pure rules behind the browser habits: download names, the no-overwrite
// rename, the pauses before a page reloads by itself, the zoom steps.
#include "web/DownloadNames.h"
#include "web/ReloadSchedule.h"
#include "web/ZoomSteps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(DownloadNames, TheServersNameIsKeptWhenFreeAndNumberedBeforeTheExtensionWhenTaken)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    EXPECT_EQ(web::uniqueFilePath(d, "guide.pdf"), d + "/guide.pdf");
    touch(d + "/guide.pdf");
    EXPECT_EQ(web::uniqueFilePath(d, "guide.pdf"), d + "/guide (1).pdf");
    touch(d + "/guide (1).pdf");
    EXPECT_EQ(web::uniqueFilePath(d, "guide.pdf"), d + "/guide (2).pdf");

    // Any name counts as taken: a folder, a dangling link.
    QDir(d).mkdir("notes");
    EXPECT_EQ(web::uniqueFilePath(d, "notes"), d + "/notes (1)");
    QFile::link(d + "/nowhere", d + "/statement.csv");
    EXPECT_EQ(web::uniqueFilePath(d, "statement.csv"), d + "/statement (1).csv");
    touch(d + "/site.tar.gz");
    EXPECT_EQ(web::uniqueFilePath(d, "site.tar.gz"), d + "/site (1).tar.gz");
}

TEST(DownloadNames, TheServersSuggestionCannotLeaveTheFolderOrHideTheFile)
{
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
    EXPECT_LE(QFile::encodeName(web::safeDownloadFileName(QString(400, QChar(0x00e9)))).size(), 240);
}

TEST(DownloadNames, TheRenameNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    touch(d + "/.guide.pdf.part", "new");
    touch(d + "/guide.pdf", "old");
    EXPECT_FALSE(web::renameWithoutReplacing(d + "/.guide.pdf.part", d + "/guide.pdf"));
    EXPECT_EQ(errno, EEXIST);
    QFile old(d + "/guide.pdf");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");

    EXPECT_TRUE(web::renameWithoutReplacing(d + "/.guide.pdf.part", d + "/guide (1).pdf"));
    EXPECT_FALSE(QFile::exists(d + "/.guide.pdf.part"));
    EXPECT_TRUE(QFile::exists(d + "/guide (1).pdf"));
}

TEST(ReloadSchedule, AnUnreachableSiteIsRetriedWithGrowingPausesUpToAMinute)
{
    std::vector<std::chrono::milliseconds> pauses;
    for (int failed = 0; failed < 9; ++failed)
        pauses.push_back(web::reloadPause(web::LoadOutcome::Unreachable, failed).value());
    const std::vector<std::chrono::milliseconds> expected{2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s, 60s};
    EXPECT_EQ(pauses, expected);
    EXPECT_EQ(web::reloadPause(web::LoadOutcome::Unreachable, 1 << 30), 60s);
}

TEST(ReloadSchedule, APageThatLoadedOrAnErrorOfTheSiteIsNeverReloaded)
{
    for (int failed : {0, 3, 100}) {
        EXPECT_EQ(web::reloadPause(web::LoadOutcome::Loaded, failed), std::nullopt);
        EXPECT_EQ(web::reloadPause(web::LoadOutcome::OtherError, failed), std::nullopt);
    }
}

TEST(ZoomSteps, StepsUpAndDownAndStopsAtTheEnds)
{
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.0, +1), 1.1);
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.0, -1), 0.9);
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.17, +1), 1.25);  // between steps: the next one up
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(1.17, -1), 1.1);
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(5.0, +1), 5.0);
    EXPECT_DOUBLE_EQ(web::nextZoomFactor(0.25, -1), 0.25);
}

} // namespace
