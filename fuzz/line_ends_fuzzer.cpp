// The text steps on arbitrary bytes: normalizeLineEnds leaves no lone CR or
// LF, keeps every other byte in order, at most doubles the length and is
// its own fixed point; textFromResource stops at the first NUL and shows
// line ends only as CR LF.
#include "core/TextFromResource.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class String, class Char>
bool onlyPairedLineEnds(const String &s, Char cr, Char lf)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == cr && (i + 1 == s.size() || s[i + 1] != lf))
            return false;
        if (s[i] == lf && (i == 0 || s[i - 1] != cr))
            return false;
    }
    return true;
}

std::string withoutLineEnds(const char *p, std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != '\r' && p[i] != '\n')
            s.push_back(p[i]);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto bytes = std::as_bytes(std::span(data, size));
    const QByteArray out = core::normalizeLineEnds(bytes);
    check(static_cast<std::size_t>(out.size()) <= 2 * size);
    check(onlyPairedLineEnds(out, '\r', '\n'));
    check(withoutLineEnds(out.constData(), static_cast<std::size_t>(out.size()))
          == withoutLineEnds(reinterpret_cast<const char *>(data), size));
    const QByteArray again = core::normalizeLineEnds(
        std::as_bytes(std::span(out.constData(), static_cast<std::size_t>(out.size()))));
    check(again == out);

    std::size_t beforeNul = 0;
    while (beforeNul < size && data[beforeNul] != 0)
        ++beforeNul;
    const QString text = core::textFromResource(bytes);
    check(static_cast<std::size_t>(text.size()) <= 2 * beforeNul);
    check(!text.contains(QChar(0)));
    check(onlyPairedLineEnds(text, QChar(u'\r'), QChar(u'\n')));
    return 0;
}
