#include "PreparedPhotograph.h"

#include "BaselineJpeg.h"
#include "Refusal.h"
#include "core/Bytes.h"
#include "core/JpegImage.h"

namespace copywindow {

QByteArray preparedPhotograph(const QImage &upright, const QRect &frame, QSize size)
{
    const QImage part = upright.copy(frame).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QByteArray jpeg = baselineJpeg(part);
    try {
        const core::JpegImage decoded = core::JpegImage::load(core::bytesOf(jpeg));
        if (decoded.image().size() != size || decoded.progressive())
            throw Refusal(QStringLiteral("The saved photograph does not decode as the %1 × %2 baseline picture it "
                                         "should be.")
                              .arg(size.width())
                              .arg(size.height()));
    } catch (const core::JpegError &e) {
        throw Refusal(QStringLiteral("The program cannot decode the saved photograph (%1).").arg(e.message()));
    }
    return jpeg;
}

} // namespace copywindow
