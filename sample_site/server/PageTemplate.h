#pragma once

#include <string>
#include <string_view>

// Text made safe to stand in HTML text and in quoted attribute values.
// Bytes that are not UTF-8 become U+FFFD.
std::string htmlEscape(std::string_view text);

// What a page's placeholders are filled with.
struct PageValues {
    std::string referral;  // raw value of the `ref` parameter; empty = none
    bool posted = false;   // the page answers a form it sent
};

// Fills the placeholders of an HTML page:
//   {{site_header}} the header every page of the site shares: the site's
//                  name and its navigation
//   {{ref}}        the referral as text, escaped ("no one" when there is none)
//   {{ref_value}}  the referral for an attribute value, escaped (empty when none)
//   {{answer}}     after a form was posted, the demo site's answer; else nothing
std::string fillPage(std::string_view page, const PageValues& values);
