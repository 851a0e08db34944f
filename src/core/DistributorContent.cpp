#include "DistributorContent.h"

#include "ContentNames.h"
#include "Resources.h"
#include "SoundFile.h"
#include "TextFromResource.h"

namespace core {
namespace {

QString textResource(const Resources &resources, const ContentResource &resource)
{
    const auto bytes = resources.find(resource);
    if (!bytes)
        throw Error(QStringLiteral("Resource %1 not found")
                        .arg(QString::fromLatin1(resource.name.data(), qsizetype(resource.name.size()))),
                    "EResNotFound");
    QString text = textFromResource(*bytes);
    if (exceedsTextCapacity(text))
        throw Error(QStringLiteral("Text exceeds memo capacity"), "EOutOfResources");
    return text;
}

} // namespace

void DistributorContent::loadPhotograph(const Resources &resources)
{
    photograph = JpegImage::load(resources.find(kPhotograph).value_or(std::span<const std::byte>()));
}

void DistributorContent::loadLetter(const Resources &resources) { letter = textResource(resources, kLetter); }

void DistributorContent::loadEmailText(const Resources &resources)
{
    emailText = textResource(resources, kEmailAddress);
}

void DistributorContent::writeSoundFile(Resources &resources)
{
    soundFile.emplace(core::writeSoundFile(resources, startDirectory));
}

QString DistributorContent::recordingToPlay() const
{
    return soundFileToPlay(soundFile ? &*soundFile : nullptr, startDirectory);
}

void DistributorContent::removeSoundFile() const { core::removeSoundFile(soundFile ? &*soundFile : nullptr); }

} // namespace core
