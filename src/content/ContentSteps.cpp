/*
 * Looks up one resource and passes its decoded content to a picture or a memo. The two steps share
 * no state and treat a missing resource differently: an empty span in one, an exception in the
 * other.
 */
#include "ContentSteps.h"

#include "core/ContentNames.h"
#include "core/TextFromResource.h"
#include "core/JpegImage.h"
#include "platform/Memo.h"
#include "platform/Picture.h"
#include "core/Resources.h"

namespace content {

void loadJpegResource(core::Resources &resources, const core::ContentResource &resource, platform::Picture &picture)
{
    const auto bytes = resources.find(resource).value_or(std::span<const std::byte>());
    picture.setJpeg(core::JpegImage::load(bytes));
}

void loadTextResource(core::Resources &resources, const core::ContentResource &resource, platform::Memo &memo)
{
    const auto bytes = resources.find(resource);
    if (!bytes)
        throw core::Error(QStringLiteral("Resource %1 not found").arg(QString::fromLatin1(resource.name.data(), qsizetype(resource.name.size()))), "EResNotFound");
    const QString text = core::textFromResource(*bytes);
    // A text the memo already holds ends the step here, so setText and its capacity error are not
    // reached.
    if (text == memo.text())
        return;
    if (!memo.setText(text))
        throw core::Error(QStringLiteral("Text exceeds memo capacity"), "EOutOfResources");
}

} // namespace content
