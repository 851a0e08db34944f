/*
 * Fills the members of DistributorContent from the executable's resources, one step per member.
 * Both texts pass through one helper, which throws before the assignment, so a failed load keeps
 * the earlier text.
 */
#include "DistributorContent.h"

#include "ContentNames.h"
#include "Resources.h"
#include "TextFromResource.h"

namespace core {
namespace {

QString textResource(const Resources &resources, const ContentResource &resource)
{
    QString text = textFromResource(resources.require(resource));
    if (exceedsTextCapacity(text))
        throw Error(QStringLiteral("Text exceeds memo capacity"));
    return text;
}

} // namespace

void DistributorContent::loadPhotograph(const Resources &resources)
{
    // The empty span stands in for a missing resource, where textResource uses require instead.
    photograph = JpegImage::load(resources.find(kPhotograph).value_or(std::span<const std::byte>()));
}

void DistributorContent::loadLetter(const Resources &resources) { letter = textResource(resources, kLetter); }

void DistributorContent::loadEmailText(const Resources &resources)
{
    emailText = textResource(resources, kEmailAddress);
}

void DistributorContent::writeSoundFile(const Resources &resources)
{
    // The path is taken from startDirectory at this moment, so that must be set first.
    soundFile = SoundFile(startDirectory);
    soundFile.write(resources);
}

} // namespace core
