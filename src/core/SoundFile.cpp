/*
 * Unpacks the recording to a fixed name and plays it through the held file.
 */
#include "SoundFile.h"

#include "ContentNames.h"
#include "Resources.h"

namespace core {

SoundFile::SoundFile(const QString &startDirectory) : path_(startDirectory + QStringLiteral("/mp3temp.mp3")) {}

void SoundFile::write(const Resources &resources)
{
    // Emptied first, so a write that throws leaves nothing held.
    written_.reset();
    written_.emplace(path_, resources.require(kRecording));
}

QString SoundFile::playPath() const { return written_ ? written_->readPath() : path_; }

void SoundFile::remove() const
{
    if (written_)
        written_->removeIfStillNamed();
}

} // namespace core
