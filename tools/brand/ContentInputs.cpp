/*
 * Maps the photograph, letter, e-mail address and recording, then checks their contents in the
 * same order. All four are mapped first, so an unreadable recording is reported ahead of a
 * photograph with unusable content.
 */
#include "ContentInputs.h"

#include "ContentChecks.h"

namespace brand {

ContentInputs::ContentInputs(const BrandOptions &o)
    : photo(mapInput(o.photo, QStringLiteral("photograph"), QStringLiteral("--photo"))),
      letter(mapInput(o.letter, QStringLiteral("letter"), QStringLiteral("--letter"))),
      email(mapInput(o.email, QStringLiteral("e-mail address file"), QStringLiteral("--email"))),
      recording(mapInput(o.recording, QStringLiteral("recording"), QStringLiteral("--recording")))
{
    checkPhoto(o.photo, photo.bytes());
    checkLetter(o.letter, letter.bytes());
    checkEmail(o.email, email.bytes());
    checkRecording(o.recording, recording.bytes());
}

} // namespace brand
