#pragma once

#include "BrandOptions.h"

#include <cstddef>
#include <span>
#include <string>

// Checks of a distributor's four files before anything is written; each
// failure names the file and what is wrong with it.
void checkPhoto(const QString &path, std::span<const std::byte> bytes);
void checkLetter(const QString &path, std::span<const std::byte> bytes);
void checkEmail(const QString &path, std::span<const std::byte> bytes);
void checkRecording(const QString &path, std::span<const std::byte> bytes);

// A short description of a resource's content for --list.
QString describeContent(const std::string &type, const std::string &name, std::span<const std::byte> bytes);
