#pragma once

#include <array>
#include <string_view>

namespace core {

// One of the four resources that make a copy of the program a distributor's
// own: its type and name in the executable's bundle, and the file name the
// branding tool reads it from and extracts it to.
struct ContentResource {
    std::string_view type;
    std::string_view name;
    std::string_view fileName;
};

inline constexpr ContentResource kPhotograph{"JPEG", "MYJPEG", "photo.jpg"};
inline constexpr ContentResource kLetter{"TEXT", "MYTEXT", "letter.txt"};
inline constexpr ContentResource kEmailAddress{"TEXT", "MYEMAIL", "email.txt"};
inline constexpr ContentResource kRecording{"MP3", "MYMP3", "recording.mp3"};

// In the order the program loads them.
inline constexpr std::array<ContentResource, 4> kContentResources{kPhotograph, kLetter, kEmailAddress, kRecording};

} // namespace core
