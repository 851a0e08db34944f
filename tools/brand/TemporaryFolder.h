#pragma once

#include <QByteArray>
#include <QString>

namespace brand {

// A new private folder (mode 0700) in $TMPDIR, else /tmp, removed with
// everything in it when the object goes. The removal follows no link and
// takes every name as the bytes it is, so that files with names that are
// not UTF-8 (a package may hold them) go too; folders without write
// permission are made writable first.
class TemporaryFolder {
public:
    // `pattern` ends in XXXXXX, which becomes a fresh name. Throws
    // BrandFailure when the folder cannot be made.
    explicit TemporaryFolder(const QByteArray &pattern);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    // The path of `name` in the folder.
    QString filePath(const QString &name) const;

private:
    QByteArray path_;
};

} // namespace brand
