#pragma once

#include <QString>

namespace core {
class Resources;
struct ContentResource;
} // namespace core
namespace platform {
class Picture;
class Memo;
} // namespace platform

// The steps that load the distributor's content out of the executable.
namespace content {

// The photograph: the JPEG resource's header is read now, its pixels when it
// is first drawn. A missing resource gives an empty picture and no message;
// data whose header cannot be read raises "JPEG error #%d" and leaves the
// picture as it was.
void loadJpegResource(core::Resources &resources, const core::ContentResource &resource, platform::Picture &picture);

// A text resource into a text box, its line ends made CR LF. Raises
// "Resource %s not found" and "Text exceeds memo capacity".
void loadTextResource(core::Resources &resources, const core::ContentResource &resource, platform::Memo &memo);

} // namespace content
