#pragma once

#include <QString>
#include <sys/stat.h>

namespace core {

// A file opened for reading and kept only when it is a regular file (or a
// link to one). It is opened without waiting: a FIFO of that name opens at
// once, to be refused with the folders and devices, instead of holding the
// caller until a writer comes. The descriptor closes with the object.
class RegularFile {
public:
    enum class Failure { None, CannotOpen, NotRegular };

    explicit RegularFile(const QString &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    bool isOpen() const { return failure_ == Failure::None; }
    Failure failure() const { return failure_; }
    // The system's error code of a failed open (ENOENT, EACCES, ...).
    int openError() const { return openError_; }
    // The open descriptor; -1 unless isOpen().
    int descriptor() const { return descriptor_; }
    // The file's status when it was opened.
    const struct stat &status() const { return status_; }

private:
    int descriptor_ = -1;
    Failure failure_ = Failure::None;
    int openError_ = 0;
    struct stat status_ {};
};

} // namespace core
