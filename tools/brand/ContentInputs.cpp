#include "ContentInputs.h"

#include "ContentChecks.h"

ContentInputs::ContentInputs(const BrandOptions &o)
    : photo(o.photo, QStringLiteral("photograph"), QStringLiteral("--photo")),
      letter(o.letter, QStringLiteral("letter"), QStringLiteral("--letter")),
      email(o.email, QStringLiteral("e-mail address file"), QStringLiteral("--email")),
      recording(o.recording, QStringLiteral("recording"), QStringLiteral("--recording"))
{
    checkPhoto(o.photo, photo.bytes());
    checkLetter(o.letter, letter.bytes());
    checkEmail(o.email, email.bytes());
    checkRecording(o.recording, recording.bytes());
}
