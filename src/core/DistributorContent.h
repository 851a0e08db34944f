#pragma once

#include "JpegImage.h"
#include "SoundFile.h"

#include <QString>

namespace core {

class Resources;

// What a copy of the program carries for its distributor, loaded once at
// start and handed to the windows that show it: the photograph, the letter,
// the e-mail text and the recording written to the sound file.
struct DistributorContent {
    // The process's current directory at start; the sound file lives there.
    QString startDirectory;
    // Its header read at start, its pixels when first drawn.
    JpegImage photograph;
    // Texts as stored, their line ends included.
    QString letter;
    QString emailText;
    // The recording unpacked in the start directory, held for the run.
    SoundFile soundFile;

    // The loading steps, in the order the program runs them; each raises its
    // failure and leaves its part as it was.
    // The photograph: a missing resource gives an empty picture and no
    // message; data whose header cannot be read raises "JPEG error #%d".
    void loadPhotograph(const Resources &resources);
    // Raise "Resource %s not found" and "Text exceeds memo capacity" (a text
    // beyond kTextCapacity).
    void loadLetter(const Resources &resources);
    void loadEmailText(const Resources &resources);
    // The sound file in startDirectory; raises what SoundFile::write raises.
    void writeSoundFile(const Resources &resources);
};

} // namespace core
