/*
 * Opens a path without blocking, then examines the open descriptor, so the file checked is the
 * file held.
 */
#include "RegularFile.h"

#include "FileNameEncoding.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace core {

RegularFile::RegularFile(const QString &path)
{
    descriptor_ = ::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0) {
        openError_ = errno;
        failure_ = Failure::CannotOpen;
        return;
    }
    if (::fstat(descriptor_, &status_) != 0 || !S_ISREG(status_.st_mode)) {
        ::close(descriptor_);
        // Keeps the destructor from closing a number that may by then belong to another file.
        descriptor_ = -1;
        failure_ = Failure::NotRegular;
    }
}

RegularFile::~RegularFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

} // namespace core
