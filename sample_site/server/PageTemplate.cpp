/*
 * Fills the placeholders of an HTML page by plain text replacement on a copy of it. The one value
 * that comes from outside, the referral, first goes through the escaper, which walks it one UTF-8
 * sequence at a time and replaces whatever is malformed. The shared header and the form's answer
 * are fixed markup and go in as they are.
 */
#include "PageTemplate.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Indented to stand where the pages put it, two spaces into <body>.
constexpr std::string_view kSiteHeader = R"(<header class="site-header">
    <a class="brand" href="/">Zentravo</a>
    <nav class="site-nav">
      <a href="/">Home</a>
      <a href="/member/member.php">Join</a>
      <a href="/login/login.php">Member login</a>
      <a href="/howto/howto.php">How to</a>
      <a href="/contactus/contactus.php">Contact us</a>
    </nav>
  </header>)";

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8SequenceLength(std::string_view text)
{
    // The text must not be empty, as byte 0 is read at once. The cast matters where char is
    // signed: 0xC2 would compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // These bounds apply to the second byte alone; the lead bytes below narrow them, and later
    // bytes may be anything from 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;  // nothing above U+10FFFF
    } else {
        // A continuation byte without a lead (0x80 to 0xBF), or a lead that no valid sequence has
        // (0xC0, 0xC1, 0xF5 and up).
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        // ED A0 80 would be U+D800: its second byte A0 is above the narrowed 9F, so the result is
        // 0.
        const unsigned char lowBound = i == 1 ? low : 0x80;
        const unsigned char highBound = i == 1 ? high : 0xBF;
        if (byte(i) < lowBound || byte(i) > highBound)
            return 0;
    }
    return length;
}

// The search resumes behind the inserted value, so a value that contains its own placeholder
// cannot loop. The placeholder must not be empty, or the search would never end.
void replaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

std::string htmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        if (length == 0) {
            out.append(kReplacement);
            // Only one byte is dropped, so a valid character right behind a broken sequence
            // survives: E2 82 41 gives two replacement characters and then "A".
            text.remove_prefix(1);
            continue;
        }
        if (length == 1) {
            switch (text.front()) {
            case '&': out.append("&amp;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '"': out.append("&quot;"); break;
            case '\'': out.append("&#39;"); break;
            // NUL is valid UTF-8 of length 1, so it needs its own case to be replaced.
            case '\0': out.append(kReplacement); break;
            default: out.push_back(text.front());
            }
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string fillPage(std::string_view page, const PageValues& values)
{
    std::string out(page);
    replaceAll(out, "{{site_header}}", kSiteHeader);
    const std::string referral = htmlEscape(values.referral);
    // The closing braces keep {{ref}} from matching inside {{ref_value}}.
    replaceAll(out, "{{ref_value}}", referral);
    // Escaping never turns a non-empty text into an empty one, so this is empty only when the raw
    // referral is.
    replaceAll(out, "{{ref}}", referral.empty() ? std::string("no one") : referral);
    replaceAll(out, "{{answer}}",
               values.posted ? "<p class=\"notice\">Demo site: no accounts are kept.</p>" : "");
    return out;
}
