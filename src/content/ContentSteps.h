#pragma once

#include <QString>

namespace platform {
class Resources;
class Picture;
class Memo;
} // namespace platform

// The steps that load the distributor's content out of the executable.
namespace content {

// The photograph: the JPEG resource's header is read now, its pixels when it
// is first drawn. A missing resource gives an empty picture and no message;
// data whose header cannot be read raises "JPEG error #%d" and leaves the
// picture as it was.
void loadJpegResource(platform::Resources &resources, const char *name, platform::Picture &picture);

// A text resource into a text box, its line ends made CR LF. Raises
// "Resource %s not found" and "Text exceeds memo capacity".
void loadTextResource(platform::Resources &resources, const char *name, platform::Memo &memo);

} // namespace content
