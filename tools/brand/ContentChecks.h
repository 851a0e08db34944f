#pragma once

#include "BrandFailure.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace brand {

// Checks of a distributor's four files before anything is written; each
// failure names the file, what is wrong with it and what to do.
void checkPhoto(const QString &path, std::span<const std::byte> bytes);
void checkLetter(const QString &path, std::span<const std::byte> bytes);
void checkEmail(const QString &path, std::span<const std::byte> bytes);
void checkRecording(const QString &path, std::span<const std::byte> bytes);

// What is wrong with the bytes of each file, as the checks above say it
// (without the file's name and the fix); nothing when they pass. For a
// caller that checks content as it is typed or recorded.
std::optional<QString> letterProblem(std::span<const std::byte> bytes);
std::optional<QString> emailProblem(std::span<const std::byte> bytes);
std::optional<QString> recordingProblem(std::span<const std::byte> bytes);

// A short description of a resource's content for --list, such as
// "JPEG 118 x 148 baseline", "text, 11 lines, CR LF", "e-mail anna@x.test"
// or "MPEG-1 Layer III 192 kbit/s 44100 Hz, 15.2 s"; what is wrong with it
// when it would not pass its check.
QString describeContent(const std::string &type, const std::string &name, std::span<const std::byte> bytes);

} // namespace brand
