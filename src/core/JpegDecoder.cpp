#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

// How a fatal libjpeg error gets back to us.
//
// libjpeg reports a fatal error by calling error_exit, which must not
// return. Ours longjmps back to the setjmp in guardedReadHeader() or
// guardedDecode(). Those two functions, and everything libjpeg calls in
// between, are plain C-style code: every local is trivially destructible,
// and all the state (the decompressor, the error manager, the pixel buffer)
// lives in memory owned by the caller, so the jump skips no destructor and
// reads no local that changed after setjmp. The guarded function returns
// the message code; the caller destroys the decompressor on every path and
// JpegImage turns the code into an exception. Nothing here calls exit() or
// writes to stderr.

namespace core::jpeg {
namespace {

// The bytes as libjpeg takes them.
const unsigned char *libjpegBytes(std::span<const std::byte> data)
{
    return reinterpret_cast<const unsigned char *>(data.data());
}

static_assert(sizeof(DecodeNotes::message) >= JMSG_LENGTH_MAX);

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    DecodeNotes *notes;  // none: warnings and texts are dropped
    bool finishing;      // every row is written; the rest is only read
};

// One decompression. Value-initialised by the caller, so that destroying it
// is safe even if jpeg_create_decompress never ran.
struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<ErrorManager *>(cinfo->err);
    if (errors->notes)
        cinfo->err->format_message(cinfo, errors->notes->message);
    std::longjmp(errors->jump, 1);
}

// Warnings and trace messages are not shown: a damaged picture still shows
// what could be decoded, and libjpeg never prints. Only the end of the data
// before the end of the picture is noted (level -1 is a warning): the file
// ends, or its end marker comes, while pixels are still to come.
void emitMessage(j_common_ptr cinfo, int level)
{
    auto *errors = reinterpret_cast<ErrorManager *>(cinfo->err);
    const int code = cinfo->err->msg_code;
    if (errors->notes && level == -1 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        errors->notes->cutShort = true;
}
void outputMessage(j_common_ptr) {}

void prepare(Session *session, DecodeNotes *notes)
{
    session->errors.notes = notes;
    session->cinfo.err = jpeg_std_error(&session->errors.pub);
    session->errors.pub.error_exit = errorExit;
    session->errors.pub.emit_message = emitMessage;
    session->errors.pub.output_message = outputMessage;
}

// Creates the decompressor over the bytes and reads up to the first scan.
// Raises a libjpeg error through error_exit; returns JERR_IMAGE_TOO_BIG
// for a picture over kMaxPixels, else 0.
int start(Session *session, const unsigned char *data, std::size_t size)
{
    j_decompress_ptr cinfo = &session->cinfo;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    const unsigned long long pixels =
        static_cast<unsigned long long>(cinfo->image_width) * cinfo->image_height;
    return pixels > kMaxPixels ? JERR_IMAGE_TOO_BIG : 0;
}

int guardedReadHeader(Session *session, const unsigned char *data, std::size_t size,
                      HeaderFacts *facts)
{
    if (setjmp(session->errors.jump) != 0)
        return session->errors.pub.msg_code;
    if (const int code = start(session, data, size))
        return code;
    j_decompress_ptr cinfo = &session->cinfo;
    facts->width = static_cast<int>(cinfo->image_width);
    facts->height = static_cast<int>(cinfo->image_height);
    facts->grayscale = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    facts->progressive = jpeg_has_multiple_scans(cinfo);
    return 0;
}

// One row of CMYK samples to RGB. Adobe's files store the inks inverted
// (255 is no ink), which is what their APP14 marker tells us.
void cmykToRgb(const JSAMPLE *cmyk, unsigned char *rgb, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = static_cast<unsigned char>((c * k + 127) / 255);
        rgb[1] = static_cast<unsigned char>((m * k + 127) / 255);
        rgb[2] = static_cast<unsigned char>((y * k + 127) / 255);
    }
}

int guardedDecode(Session *session, const unsigned char *data, std::size_t size,
                  const PixelBuffer *out)
{
    // A failure once every row is written leaves the picture whole.
    if (setjmp(session->errors.jump) != 0)
        return session->errors.finishing ? 0 : session->errors.pub.msg_code;
    if (const int code = start(session, data, size))
        return code;
    j_decompress_ptr cinfo = &session->cinfo;
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
        cinfo->out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo->out_color_space = JCS_CMYK;
        break;
    default:
        cinfo->out_color_space = JCS_RGB;
        break;
    }
    jpeg_start_decompress(cinfo);

    const bool cmyk = cinfo->out_color_space == JCS_CMYK;
    const int components = cinfo->out_color_space == JCS_GRAYSCALE ? 1 : 3;
    if (out->bits == nullptr || cinfo->output_width != static_cast<JDIMENSION>(out->width)
        || cinfo->output_height != static_cast<JDIMENSION>(out->height)
        || components != out->components
        || out->bytesPerLine < static_cast<std::ptrdiff_t>(out->width) * components)
        ERREXIT(cinfo, JERR_BUFFER_SIZE);

    // CMYK rows land in a row of libjpeg's own, freed with the decompressor.
    JSAMPROW cmykRow = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo),
                                                         JPOOL_IMAGE, cinfo->output_width * 4, 1)[0]
                            : nullptr;
    while (cinfo->output_scanline < cinfo->output_height) {
        unsigned char *line = out->bits + cinfo->output_scanline * out->bytesPerLine;
        JSAMPROW row = cmyk ? cmykRow : line;
        // The memory source never suspends, so each call yields a row; a
        // call that does not must not make this loop spin.
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
            ERREXIT(cinfo, JERR_INPUT_EOF);
        if (cmyk)
            cmykToRgb(cmykRow, line, cinfo->output_width, cinfo->saw_Adobe_marker);
    }
    // Every row is written. Whatever follows the last scan is not read, so
    // stray bytes after the picture do not make it fail; a caller that takes
    // notes has the rest read up to the end-of-picture marker.
    if (session->errors.notes) {
        session->errors.finishing = true;
        jpeg_finish_decompress(cinfo);
    }
    return 0;
}

} // namespace

int readHeader(std::span<const std::byte> data, HeaderFacts *facts, DecodeNotes *notes)
{
    Session session{};
    prepare(&session, notes);
    const int code = guardedReadHeader(&session, libjpegBytes(data), data.size(), facts);
    jpeg_destroy_decompress(&session.cinfo);
    return code;
}

int decode(std::span<const std::byte> data, const PixelBuffer *out, DecodeNotes *notes)
{
    Session session{};
    prepare(&session, notes);
    const int code = guardedDecode(&session, libjpegBytes(data), data.size(), out);
    jpeg_destroy_decompress(&session.cinfo);
    return code;
}

} // namespace core::jpeg
