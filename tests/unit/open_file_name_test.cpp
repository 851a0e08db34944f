// Whether a name still names the file a descriptor holds: what the program
// asks before it reuses a prepared recording or removes the sound file it
// wrote, when another process may have renamed, replaced or linked it.
#include "core/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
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

} // namespace
