#include "SoundFile.h"

#include "platform/Files.h"
#include "platform/Resources.h"

namespace content {

QString soundFilePath(const QString &startDirectory)
{
    return startDirectory + QStringLiteral("/mp3temp.mp3");
}

void writeSoundFile(platform::Resources &resources, const QString &startDirectory)
{
    const auto bytes = resources.find("MP3", "MYMP3");
    if (!bytes)
        throw platform::Error(QStringLiteral("Resource MYMP3 not found"), "EResNotFound");
    platform::WriteFile file(soundFilePath(startDirectory));
    if (!bytes->empty())
        file.write(*bytes);
}

void removeSoundFile(const QString &startDirectory) { platform::deleteFile(soundFilePath(startDirectory)); }

} // namespace content
