#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace brand {

// The files of a package that dpkg-deb unpacked into the tool's private
// folder, which the package's author made: every member is reached from the
// folder's own descriptor one name at a time, without following a link, so
// that no member can make the tool read or write a file elsewhere. Members
// are named by their path in the package ("DEBIAN/control").
class UnpackedPackage {
public:
    // `root` is the unpacked folder; `package` names the package in messages.
    UnpackedPackage(const QString &root, const QString &package);
    ~UnpackedPackage();
    UnpackedPackage(const UnpackedPackage &) = delete;
    UnpackedPackage &operator=(const UnpackedPackage &) = delete;

    // Refuses, naming the member, a package whose control members (the
    // files in DEBIAN) are not all regular files.
    void checkControlMembers() const;

    // The member opened for reading (a descriptor the caller closes); none
    // when it does not exist. Throws BrandFailure naming the member when it,
    // or a folder on its way, is a link or not what it should be.
    std::optional<int> open(const QString &member) const;
    // The member's bytes; none when it does not exist.
    std::optional<QByteArray> read(const QString &member) const;

    // Writes a new file beside the member and renames it onto the member's
    // name: `write` fills the new file (open for reading and writing) and
    // returns false with errno set when it fails. The file gets `mode`.
    void replace(const QString &member, unsigned mode, const std::function<bool(int)> &write) const;
    // A member with these bytes and `mode`, made with the folders on its way
    // (mode 0755) when it is new, else replaced.
    void write(const QString &member, unsigned mode, const QByteArray &bytes) const;
    // Removes the member when it is there; a link or a folder is refused.
    void remove(const QString &member) const;

private:
    // The folder that holds the member, opened; its last name in `name`.
    // With `make`, folders that are missing are made.
    int openFolderOf(const QString &member, QByteArray *name, bool make = false) const;
    [[noreturn]] void refuse(const QString &member, const QString &problem) const;

    QString package_;
    int root_ = -1;
};

} // namespace brand
