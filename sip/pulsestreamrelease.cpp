#include "pulsestreamrelease.h"

#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>

namespace {

// The one threaded main loop the SIP library's card makes, while it lives.
std::atomic<pa_threaded_mainloop *> libraryLoop{nullptr};
std::atomic<std::uint64_t> releasedUnderLock{0};

// libpulse's own definition of a function these replace or call. Every caller of the replaced
// ones uses libpulse, so it is loaded by then.
template <typename Function>
Function libpulse(const char *name)
{
    static void *const handle = ::dlopen("libpulse.so.0", RTLD_LAZY | RTLD_NOLOAD);
    return handle ? reinterpret_cast<Function>(::dlsym(handle, name)) : nullptr;
}

bool calledFromTheSipLibrary(const void *returnAddress)
{
    Dl_info info;
    return ::dladdr(returnAddress, &info) != 0 && info.dli_fname != nullptr &&
           std::strstr(info.dli_fname, "/libmediastreamer.so") != nullptr;
}

} // namespace

std::uint64_t pulseStreamsReleasedUnderLock()
{
    return releasedUnderLock.load();
}

extern "C" {

__attribute__((visibility("default"))) pa_threaded_mainloop *pa_threaded_mainloop_new()
{
    static const auto create = libpulse<pa_threaded_mainloop *(*)()>("pa_threaded_mainloop_new");
    pa_threaded_mainloop *loop = create();
    if (loop != nullptr && calledFromTheSipLibrary(__builtin_return_address(0))) {
        libraryLoop.store(loop);
    }
    return loop;
}

__attribute__((visibility("default"))) void pa_threaded_mainloop_free(pa_threaded_mainloop *loop)
{
    static const auto release =
        libpulse<void (*)(pa_threaded_mainloop *)>("pa_threaded_mainloop_free");
    pa_threaded_mainloop *expected = loop;
    libraryLoop.compare_exchange_strong(expected, nullptr);
    release(loop);
}

__attribute__((visibility("default"))) void pa_stream_unref(pa_stream *stream)
{
    using loopCall = void (*)(pa_threaded_mainloop *);
    static const auto unref = libpulse<void (*)(pa_stream *)>("pa_stream_unref");
    static const auto lock = libpulse<loopCall>("pa_threaded_mainloop_lock");
    static const auto unlock = libpulse<loopCall>("pa_threaded_mainloop_unlock");
    static const auto inLoopThread =
        libpulse<int (*)(pa_threaded_mainloop *)>("pa_threaded_mainloop_in_thread");

    pa_threaded_mainloop *const loop = libraryLoop.load();
    // The loop's thread holds its lock already; the lock is recursive for the library's own
    // releases made under it.
    if (loop == nullptr || !calledFromTheSipLibrary(__builtin_return_address(0)) ||
        inLoopThread(loop) != 0) {
        unref(stream);
        return;
    }
    lock(loop);
    unref(stream);
    unlock(loop);
    ++releasedUnderLock;
}

} // extern "C"
