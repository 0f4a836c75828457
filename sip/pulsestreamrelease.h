#pragma once

#include <cstdint>

// The SIP library's PulseAudio card lets go of its sound server connection's lock before it
// releases a stream it has disconnected. Releasing a record stream frees the sound it still
// holds, and each freed block that came from the server queues a message to the server: made
// outside the lock, that races the connection's own thread over libpulse's send queue, which
// then aborts the program or leaves the SIP thread stuck stopping the call's sound. A call's
// streams stop at every hold and resume, and at its end.
//
// So the executables define pa_stream_unref themselves (the link exports it), and the library's
// calls reach it before libpulse's: a release that comes from the library is made under the lock
// of the connection the library made; every other caller goes straight through to libpulse.

// How many of the library's stream releases were made under its connection's lock.
std::uint64_t pulseStreamsReleasedUnderLock();
