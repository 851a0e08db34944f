// Files as the program checks them: whether a name still names the file a
// descriptor holds (asked before it reuses a prepared recording or removes
// the sound file it wrote, when another process may have renamed, replaced
// or linked it), and which names open as a regular file.
#include "core/Files.h"
#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <unistd.h>

namespace {

TEST(NamesOpenFile, OnlyTheSameFileUnderTheNameCounts)
{
    using core::Links;
    const struct {
        const char *what;
        bool askedByLink;  // the name asked about: a link beside the file, or the file's own
        std::function<void(const QByteArray &held, const QByteArray &name)> change;
        bool followed, linkAsName;  // the answers with Links::Follow and Links::AreNames
    } cases[] = {
        {"left as it is", false, [](const QByteArray &, const QByteArray &) {}, true, true},
        {"renamed away", false, [](const QByteArray &held, const QByteArray &) { std::rename(held, held + ".moved"); }, false,
         false},
        {"replaced by another file", false,
         [](const QByteArray &held, const QByteArray &) {
             QFile other(QString::fromUtf8(held + ".new"));
             ASSERT_TRUE(other.open(QIODevice::WriteOnly));
             other.close();
             std::rename(held + ".new", held);
         },
         false, false},
        {"removed", false, [](const QByteArray &held, const QByteArray &) { ::unlink(held); }, false, false},
        {"named by a link", true, [](const QByteArray &held, const QByteArray &name) { ::symlink(held, name); }, true,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QByteArray held = QFile::encodeName(folder.filePath(QStringLiteral("sound.mp3")));
        QFile file(QString::fromUtf8(held));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const int descriptor = ::open(held, O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        const QByteArray name = c.askedByLink ? held + ".link" : held;
        c.change(held, name);

        EXPECT_EQ(core::namesOpenFile(QFile::decodeName(name), descriptor, Links::Follow), c.followed);
        EXPECT_EQ(core::namesOpenFile(QFile::decodeName(name), descriptor, Links::AreNames), c.linkAsName);
        ::close(descriptor);
    }
    EXPECT_FALSE(core::namesOpenFile(QStringLiteral("/"), -1, Links::Follow));
}

TEST(RegularFile, OnlyARegularFileOrALinkToOneOpensAndNothingWaits)
{
    QTemporaryDir folder;
    const auto path = [&](const char *name) { return folder.filePath(QLatin1String(name)); };
    QFile regular(path("settings.ini"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.write("[zoom]\n");
    regular.close();
    ASSERT_EQ(::symlink("settings.ini", QFile::encodeName(path("link")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);  // no writer ever comes
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));

    using Failure = core::RegularFile::Failure;
    const struct {
        const char *name;
        Failure failure;
        int openError;
    } cases[] = {
        {"settings.ini", Failure::None, 0},  {"link", Failure::None, 0},        {"fifo", Failure::NotRegular, 0},
        {"folder", Failure::NotRegular, 0}, {"missing", Failure::CannotOpen, ENOENT},
        {"settings.ini/inside", Failure::CannotOpen, ENOTDIR},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const core::RegularFile file(path(c.name));
        EXPECT_EQ(file.failure(), c.failure);
        EXPECT_EQ(file.isOpen(), c.failure == Failure::None);
        EXPECT_EQ(file.descriptor() >= 0, file.isOpen());
        EXPECT_EQ(file.openError(), c.openError);
        if (file.isOpen()) {
            EXPECT_EQ(file.status().st_size, 7);
        }
    }
}

} // namespace
