#pragma once

#include "BrandOptions.h"
#include "core/MappedFile.h"
#include "core/ResourceBundle.h"

#include <cstddef>
#include <span>

namespace brand {

struct ContentInputs;

// What zentravo-brand does with an executable of the program; each returns
// the exit code and throws BrandFailure with the message for the user.

// Makes a copy of the executable with the four content files replaced.
int brandExecutable(const BrandOptions &options);

// The executable's bundle; throws BrandFailure naming `path` when it is damaged.
core::ResourceBundle::Parsed parseExecutable(std::span<const std::byte> file, const QString &path);

// Refuses an executable without a resource bundle (unless `init`, which
// takes one whose section holds none yet).
void requireBundle(const core::ResourceBundle::Parsed &parsed, const QString &path, bool init);

// A write to the new executable failed with this errno.
struct WriteError {
    int error;
};

// Writes the copy of `executable` (whose bundle is `parsed`) with the four
// content files replaced to `out`, an empty file open for writing. Throws
// BrandFailure naming `path` when the executable cannot be branded (see
// requireBundle), WriteError when a write fails.
void writeBrandedExecutable(const ContentInputs &content, const core::MappedFile &executable,
                            const core::ResourceBundle::Parsed &parsed, const QString &path, bool init, int out);

} // namespace brand
