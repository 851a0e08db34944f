#pragma once

#include <QString>
#include <cstddef>
#include <span>

// A second look at a JPEG stream through libjpeg itself, for the messages
// the branding tool gives: libjpeg's own text for a fatal error, and whether
// the stream ends before its last scan is complete (libjpeg only warns about
// that and fills in the rest of the picture).
struct JpegProbe {
    int errorCode = 0;      // libjpeg's message code of a fatal error, 0 when none
    QString errorText;      // libjpeg's text of that error, arguments filled in
    bool cutShort = false;  // the data ends before the picture does
    bool progressive = false;
    bool arithmetic = false;

    static JpegProbe run(std::span<const std::byte> bytes);
};

// libjpeg's text for a message code, its arguments left out; empty for a
// code it does not know.
QString jpegMessageText(int code);
