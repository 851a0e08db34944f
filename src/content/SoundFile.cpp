#include "SoundFile.h"

#include "core/ContentNames.h"
#include "platform/Files.h"
#include "core/Resources.h"

namespace content {

QString soundFilePath(const QString &startDirectory)
{
    return startDirectory + QStringLiteral("/mp3temp.mp3");
}

void writeSoundFile(core::Resources &resources, const QString &startDirectory)
{
    const auto bytes = resources.find(core::kRecording);
    if (!bytes)
        throw core::Error(QStringLiteral("Resource %1 not found").arg(QString::fromLatin1(core::kRecording.name.data(), qsizetype(core::kRecording.name.size()))), "EResNotFound");
    platform::WriteFile file(soundFilePath(startDirectory));
    if (!bytes->empty())
        file.write(*bytes);
}

void removeSoundFile(const QString &startDirectory) { platform::deleteFile(soundFilePath(startDirectory)); }

} // namespace content
