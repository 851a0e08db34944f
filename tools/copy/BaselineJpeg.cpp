#include "BaselineJpeg.h"

#include "Refusal.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not
// return: ours longjmps back to the setjmp in guardedEncode(), which, like
// everything libjpeg calls in between, holds only trivially destructible
// locals. Everything with a lifetime (the compressor, the output buffer)
// lives in the Session that baselineJpeg() owns and releases on every path.

namespace copywindow {
namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct Session {
    jpeg_compress_struct cinfo{};
    ErrorManager errors{};
    bool created = false;
    unsigned char *output = nullptr;  // malloc'ed by libjpeg's memory destination
    unsigned long outputSize = 0;

    Session() = default;
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    ~Session()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(output);
    }
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<ErrorManager *>(cinfo->err);
    cinfo->err->format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}
void outputMessage(j_common_ptr) {}

// `rgb` is Format_RGB888, so each scan line is the bytes libjpeg reads.
bool guardedEncode(Session *session, const QImage *rgb, int quality)
{
    if (setjmp(session->errors.jump) != 0)
        return false;
    j_compress_ptr cinfo = &session->cinfo;
    jpeg_create_compress(cinfo);
    session->created = true;
    jpeg_mem_dest(cinfo, &session->output, &session->outputSize);
    cinfo->image_width = JDIMENSION(rgb->width());
    cinfo->image_height = JDIMENSION(rgb->height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    // jpeg_set_defaults makes a sequential file; optimised Huffman tables
    // keep it baseline and make it smaller.
    cinfo->optimize_coding = TRUE;
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        auto *row = const_cast<JSAMPLE *>(rgb->constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

QByteArray baselineJpeg(const QImage &image, int quality)
{
    if (image.isNull())
        throw Refusal(QStringLiteral("There is no picture to save."));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Session session;
    session.cinfo.err = jpeg_std_error(&session.errors.pub);
    session.errors.pub.error_exit = errorExit;
    session.errors.pub.output_message = outputMessage;
    if (!guardedEncode(&session, &rgb, quality))
        throw Refusal(QStringLiteral("The photograph cannot be saved as JPEG: %1.")
                          .arg(QString::fromLocal8Bit(session.errors.message)));
    return QByteArray(reinterpret_cast<const char *>(session.output), qsizetype(session.outputSize));
}

} // namespace copywindow
