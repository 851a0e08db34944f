#pragma once

namespace testsupport {

// A sound output for tests: GStreamer's fakesink, keeping real time,
// registered as an audio sink that outranks every real one, so that
// autoaudiosink (and so playbin) picks it in place of the desktop's sound
// server. Install it before a player opens a recording; it stays installed
// for the rest of the process.
namespace FakeAudioSink {

void install();
// Outputs that exist now (one per open recording) and buffers of sound
// every output has received so far.
int live();
long long buffersRendered();
// Streams the outputs hold open now, as a sound server would count them
// (an output holds one from PAUSED up), and the most held at once since
// forgetMostStreams.
int streams();
int mostStreamsAtOnce();
void forgetMostStreams();

} // namespace FakeAudioSink

} // namespace testsupport
