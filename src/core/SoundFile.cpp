#include "SoundFile.h"

#include "core/ContentNames.h"
#include "core/Error.h"
#include "core/Resources.h"

namespace core {

QString soundFilePath(const QString &startDirectory)
{
    return startDirectory + QStringLiteral("/mp3temp.mp3");
}

core::ReplacedFile writeSoundFile(core::Resources &resources, const QString &startDirectory)
{
    const auto bytes = resources.find(core::kRecording);
    if (!bytes)
        throw core::Error(QStringLiteral("Resource %1 not found").arg(QString::fromLatin1(core::kRecording.name.data(), qsizetype(core::kRecording.name.size()))), "EResNotFound");
    return core::ReplacedFile(soundFilePath(startDirectory), *bytes);
}

QString soundFileToPlay(const core::ReplacedFile *written, const QString &startDirectory)
{
    return written ? written->readPath() : soundFilePath(startDirectory);
}

void removeSoundFile(const core::ReplacedFile *written)
{
    if (written)
        written->removeIfStillNamed();
}

} // namespace core
