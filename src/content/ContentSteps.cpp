#include "ContentSteps.h"

#include "TextFromResource.h"
#include "platform/JpegImage.h"
#include "platform/Memo.h"
#include "platform/Picture.h"
#include "platform/Resources.h"

namespace content {

void loadJpegResource(platform::Resources &resources, const char *name, platform::Picture &picture)
{
    const auto bytes = resources.find("JPEG", name).value_or(std::span<const std::byte>());
    picture.setJpeg(platform::JpegImage::load(bytes));
}

void loadTextResource(platform::Resources &resources, const char *name, platform::Memo &memo)
{
    const auto bytes = resources.find("TEXT", name);
    if (!bytes)
        throw platform::Error(QStringLiteral("Resource %1 not found").arg(QLatin1String(name)), "EResNotFound");
    const QString text = textFromResource(*bytes);
    if (text == memo.text())
        return;
    if (!memo.setText(text))
        throw platform::Error(QStringLiteral("Text exceeds memo capacity"), "EOutOfResources");
}

} // namespace content
