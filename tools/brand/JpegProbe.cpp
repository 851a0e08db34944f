#include "JpegProbe.h"

#include "core/JpegDecoder.h"

#include <QRegularExpression>
#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <vector>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it formats the message and jumps back into probe().
struct ProbeErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    int code;
    char text[JMSG_LENGTH_MAX];
    bool cutShort;
};

void onError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ProbeErrors *>(info->err);
    errors->code = info->err->msg_code;
    info->err->format_message(info, errors->text);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // level -1 is a warning about damaged data; others are trace messages.
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ProbeErrors *>(info->err)->cutShort = true;
}

// Plain C-style decoding between setjmp and longjmp: no object with a
// destructor lives in this frame. The row buffer is the caller's.
int probe(const unsigned char *data, unsigned long size, ProbeErrors *errors, jpeg_decompress_struct *info,
          JSAMPLE *row, std::size_t rowSize, bool *progressive, bool *arithmetic)
{
    info->err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = onError;
    errors->manager.emit_message = onMessage;
    errors->code = 0;
    errors->text[0] = '\0';
    errors->cutShort = false;
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(info);
        return errors->code;
    }
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = core::jpeg::kMaxDecoderMemory;
    jpeg_mem_src(info, data, size);
    jpeg_read_header(info, TRUE);
    *progressive = info->progressive_mode;
    *arithmetic = info->arith_code;
    if (static_cast<unsigned long long>(info->image_width) * info->image_height > core::jpeg::kMaxPixels) {
        jpeg_destroy_decompress(info);
        return JERR_IMAGE_TOO_BIG;
    }
    // One grey byte per pixel where libjpeg converts to it; the data is read all the same.
    if (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_GRAYSCALE)
        info->out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(info);
    if (info->output_width * static_cast<std::size_t>(info->output_components) > rowSize) {
        jpeg_destroy_decompress(info);
        return -1;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(info, rows, 1);
    }
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return 0;
}

} // namespace

JpegProbe JpegProbe::run(std::span<const std::byte> bytes)
{
    JpegProbe result;
    // JPEG pictures are at most 65535 pixels wide, with at most 4 components.
    std::vector<JSAMPLE> row(65536 * 4);
    ProbeErrors errors{};
    jpeg_decompress_struct info{};
    const int code = probe(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                           &errors, &info, row.data(), row.size(), &result.progressive, &result.arithmetic);
    result.cutShort = errors.cutShort;
    if (code > 0) {
        result.errorCode = code;
        result.errorText = errors.text[0] ? QString::fromLocal8Bit(errors.text) : jpegMessageText(code);
    }
    return result;
}

QString jpegMessageText(int code)
{
    jpeg_error_mgr manager{};
    jpeg_std_error(&manager);
    if (code < 0 || code > manager.last_jpeg_message || !manager.jpeg_message_table[code])
        return {};
    QString text = QString::fromLatin1(manager.jpeg_message_table[code]);
    static const QRegularExpression argument(QStringLiteral("\\s*%[-0-9.]*l?[a-zA-Z]"));
    return text.remove(argument).trimmed();
}
