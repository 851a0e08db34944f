#include "ContentChecks.h"

#include "platform/JpegImage.h"

void checkPhoto(const QString &path, std::span<const std::byte> bytes)
{
    try {
        const auto image = platform::JpegImage::load(bytes);
        image.image();
    } catch (const platform::Error &e) {
        throw BrandFailure(QStringLiteral("the photograph %1 is not a JPEG picture that can be read (%2)")
                               .arg(path, e.message()));
    }
}

void checkLetter(const QString &, std::span<const std::byte>) {}

void checkEmail(const QString &, std::span<const std::byte>) {}

void checkRecording(const QString &, std::span<const std::byte>) {}

QString describeContent(const std::string &type, const std::string &, std::span<const std::byte> bytes)
{
    if (type == "JPEG") {
        try {
            const auto image = platform::JpegImage::load(bytes);
            return QStringLiteral("JPEG %1 x %2").arg(image.width()).arg(image.height());
        } catch (const platform::Error &e) {
            return e.message();
        }
    }
    return QStringLiteral("%1 bytes").arg(bytes.size());
}
