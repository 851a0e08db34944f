// The text steps on arbitrary bytes: textFromResource stops at the first
// NUL and keeps every line end as stored; textBoxLength counts the text as a
// text box holds it, every line end made CR LF.
#include "core/TextFromResource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto bytes = std::as_bytes(std::span(data, size));
    std::size_t beforeNul = 0;
    while (beforeNul < size && data[beforeNul] != 0)
        ++beforeNul;
    const QString text = core::textFromResource(bytes);
    check(static_cast<std::size_t>(text.size()) <= beforeNul);
    check(!text.contains(QChar(0)));
    check(text.count(u'\r') == qsizetype(std::count(data, data + beforeNul, '\r')));
    check(text.count(u'\n') == qsizetype(std::count(data, data + beforeNul, '\n')));

    QString held = text;
    held.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n').replace(QLatin1String("\n"), QLatin1String("\r\n"));
    check(core::textBoxLength(text) == held.size());
    check(core::textBoxLength(held) == held.size());
    return 0;
}
