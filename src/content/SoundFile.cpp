/*
 * Builds the recording's path from the start directory and writes the resource there. The caller
 * keeps the returned ReplacedFile and passes a pointer to it for playing or removal; a null
 * pointer means no file was written.
 */
#include "SoundFile.h"

#include "platform/Error.h"
#include "platform/Resources.h"

namespace content {

QString soundFilePath(const QString &startDirectory)
{
    return startDirectory + QStringLiteral("/mp3temp.mp3");
}

platform::ReplacedFile writeSoundFile(platform::Resources &resources, const QString &startDirectory)
{
    const auto bytes = resources.find("MP3", "MYMP3");
    if (!bytes)
        throw platform::Error(QStringLiteral("Resource MYMP3 not found"), "EResNotFound");
    return platform::ReplacedFile(soundFilePath(startDirectory), *bytes);
}

QString soundFileToPlay(const platform::ReplacedFile *written, const QString &startDirectory)
{
    return written ? written->readPath() : soundFilePath(startDirectory);
}

void removeSoundFile(const platform::ReplacedFile *written)
{
    // Without a written file nothing is removed, even if a file of that name exists.
    if (written)
        written->removeIfStillNamed();
}

} // namespace content
