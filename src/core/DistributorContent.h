#pragma once

#include "JpegImage.h"
#include "ReplacedFile.h"
#include "TextFromResource.h"

#include <QString>
#include <optional>

namespace core {

class Resources;

// What a copy of the program carries for its distributor, loaded once at
// start and handed to the windows that show it: the photograph, the letter,
// the e-mail text and the recording written to the sound file.
struct DistributorContent {
    // The most characters a text takes: a longer letter or e-mail text is
    // refused with "Text exceeds memo capacity".
    static constexpr qsizetype kTextCapacity = core::kTextCapacity;

    // The process's current directory at start; the sound file lives there.
    QString startDirectory;
    // Its header read at start, its pixels when first drawn.
    JpegImage photograph;
    // Texts as stored, line ends made CR LF.
    QString letter;
    QString emailText;
    // The sound file this run wrote, held open for the run; none when it
    // could not be written.
    std::optional<ReplacedFile> soundFile;

    // The loading steps, in the order the program runs them; each raises its
    // failure and leaves its part as it was.
    // The photograph: a missing resource gives an empty picture and no
    // message; data whose header cannot be read raises "JPEG error #%d".
    void loadPhotograph(const Resources &resources);
    // Raise "Resource %s not found" and "Text exceeds memo capacity".
    void loadLetter(const Resources &resources);
    void loadEmailText(const Resources &resources);
    // Raises what writeSoundFile raises.
    void writeSoundFile(Resources &resources);

    // The file the player opens: the one this run wrote, whatever became of
    // its name; without one, the sound file's name.
    QString recordingToPlay() const;
    // Deletes the sound file if its name still holds the file this run wrote.
    void removeSoundFile() const;
};

} // namespace core
