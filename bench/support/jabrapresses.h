#pragma once

// What the headset-button benchmarks share: the fake Jabra library (its button calls back from
// a thread of its own) under the Jabra helper running in this process on its own port, the wait
// that keeps the event loop turning, and the presses timed one by one into a median and a worst.
#include "sdkprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace zov::bench {

// Turns the event loop until `done` holds or five seconds have passed; whether it holds.
inline bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The fake headset and the helper that drives it.
class jabraPresses
{
public:
    static constexpr int presses = 100;

    // `fakeLibrary`: the path of the fake Jabra library.
    explicit jabraPresses(const QString &fakeLibrary)
        : m_fake(fakeLibrary)
    {
        m_attach = reinterpret_cast<void (*)(unsigned short, int)>(m_fake.resolve("FakeJabra_Attach"));
        m_button = reinterpret_cast<void (*)(unsigned short, int, bool)>(
            m_fake.resolve("FakeJabra_Button"));
        helper.setLibraryName(fakeLibrary);
    }

    // Why the benchmark cannot run (the library or its functions missing, the helper not
    // listening), or null when it can.
    const char *startError()
    {
        if (!m_attach || !m_button)
            return "fake Jabra library not found";
        if (!helper.listen())
            return "the helper cannot listen";
        return nullptr;
    }

    // A headset plugged in.
    void attach() { m_attach(1, 0); }
    // The hook button pressed (off hook) or let go.
    void hook(bool down) { m_button(1, OffHook, down); }

    // Runs the benchmark's one iteration: `press(i)` makes press i and gives its time in
    // milliseconds. Reports the median and the worst.
    static void time(benchmark::State &state, const std::function<double(int)> &press)
    {
        std::vector<double> ms;
        for (auto _ : state) {
            ms.clear();
            for (int i = 0; i < presses; ++i)
                ms.push_back(press(i));
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }

    // A benchmark program's main: the Qt event loop the helper needs, then the benchmarks.
    static int run(int argc, char **argv)
    {
        QCoreApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

    zov::kelvor::sdkProcess helper{0, nullptr, 0};

private:
    QLibrary m_fake;
    void (*m_attach)(unsigned short, int) = nullptr;
    void (*m_button)(unsigned short, int, bool) = nullptr;
};

} // namespace zov::bench
