#pragma once

#include "BrandOptions.h"
#include "InputFile.h"

namespace brand {

// The four content files a copy is made from, open and mapped, each checked
// (the photograph decodes, the texts are text, the recording holds MPEG
// audio frames) before anything is written.
struct ContentInputs {
    // Throws BrandFailure for the first file that cannot be read or used.
    explicit ContentInputs(const BrandOptions &options);

    const core::MappedFile photo;
    const core::MappedFile letter;
    const core::MappedFile email;
    const core::MappedFile recording;
};

} // namespace brand
