// bench_callstrip [seconds]: the frame times of the main window while the calls strip holds 20
// live calls and one of them changes every 100 ms.
//
// The real program in this process, logged in to the stand-in exchange's demo company, under a
// private Xvfb (the program starts itself again under xvfb-run) with Qt Quick's software
// renderer. The stand-in reports 20 answered calls; then, every 100 ms, one call after the other
// changes (hold on or off, or a new party) and the service's whole calls report goes out on the
// event feed, as the service sends it. A frame's time runs from the window's update request
// (or expose) to the frame's swap: polishing, synchronising, rendering and flushing. The longest
// stall of the window's thread (a 1 ms tick that comes late) shows the cost of reading the
// reports beside the frames. Prints the median and worst frame; the goal is no frame over 50 ms.
#include "application.h"
#include "auth.h"
#include "models.h"
#include "standincalls.h"
#include "standinexchange.h"
#include "standinlogin.h"
#include "stallmeter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(StylesPlugin)

namespace {

constexpr int liveCalls = 20;
constexpr int changeEveryMs = 100;
constexpr double goalMs = 50.0;

// The window's frames: from the event that starts one to its swap.
class frameClock : public QObject
{
public:
    explicit frameClock(QQuickWindow *window)
        : m_window(window)
    {
        m_clock.start();
        window->installEventFilter(this);
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [this] {
                if (m_started < 0)
                    return;
                if (m_recording)
                    m_frames.push_back(double(m_clock.nsecsElapsed() - m_started) / 1e6);
                m_started = -1;
            },
            Qt::DirectConnection);
    }

    void record(bool on) { m_recording = on; }
    std::vector<double> frames() const { return m_frames; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window &&
            (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose))
            m_started = m_clock.nsecsElapsed();
        return false;
    }

private:
    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    qint64 m_started = -1;
    bool m_recording = false;
    std::vector<double> m_frames;
};

QQuickItem *findItem(QQuickItem *parent, const QString &name)
{
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

double percentile(std::vector<double> values, double part)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(part * double(values.size()))));
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_callstrip: %s\n", what);
    return 1;
}

int measure(int argc, char *argv[], int seconds)
{
    QTemporaryDir home;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, (home.path() + u'/' + QLatin1String(folder)).toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_QUICK_BACKEND", "software");
    // The icons of the build's assets folder.
    if (qEnvironmentVariableIsEmpty("ZOV_ASSETS_DIR"))
        qputenv("ZOV_ASSETS_DIR", ZOV_BUILD_ASSETS_DIR);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    zov::application app(QStringLiteral("bench-callstrip-") +
                             QUuid::createUuid().toString(QUuid::Id128),
                         argc, argv);
    zov::test::standInExchange exchange;
    zov::test::standInLogin login(exchange);
    zov::test::standInCalls calls(exchange);
    if (!exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json")))
        return fail("the demo company could not be read");
    calls.serve();
    calls.serveControl();
    login.addAccount(zov::test::standInAccount::fromJson(exchange.account()));
    if (!exchange.start())
        return fail("the stand-in exchange did not start");
    app.restAPIManager()->setApiUrl(exchange.apiUrl());
    app.websocket()->setFeedUrl(exchange.feedUrl());
    app.init();
    auto *window = qobject_cast<QQuickWindow *>(app.mainWindow());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return fail("the main window did not show");

    app.modules()->auth()->login(exchange.account().value(u"username").toString(),
                                 exchange.account().value(u"password").toString());
    QQuickItem *strip = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                strip = findItem(window->contentItem(), QStringLiteral("movableCalls"));
                return strip != nullptr;
            },
            60000))
        return fail("the dashboard did not show");
    // A new account's tutorial dims the window: the user skips it.
    QQuickItem *skip = nullptr;
    if (QTest::qWaitFor(
            [&] {
                skip = findItem(window->contentItem(), QStringLiteral("guideSkipButton"));
                return skip && skip->isVisible();
            },
            10000)) {
        QMetaObject::invokeMethod(skip, "clicked");
        (void)QTest::qWaitFor([&] { return !skip->isVisible(); }, 5000); // the calls come all the same
    }

    // 20 answered calls, each on a phone device of its own (so that none holds the others).
    QStringList guids;
    for (int i = 0; i < liveCalls; ++i) {
        const QString guid = QStringLiteral("bench-%1").arg(i);
        guids << guid;
        calls.ring(guid,
                   zov::test::standInCalls::party(QStringLiteral("Caller %1").arg(i),
                                                  QStringLiteral("+4670555%1").arg(1000 + i)),
                   i % 3 ? QStringLiteral("IN") : QStringLiteral("OUT"),
                   QString::number(7000 + i));
        calls.answer(guid);
    }
    if (!QTest::qWaitFor([&] { return app.models()->calls()->count() == liveCalls; }, 20000))
        return fail("the calls did not reach the strip");
    QTest::qWait(2000);

    frameClock frames(window);
    stallMeter stalls;
    int step = 0;
    QTimer changes;
    changes.setInterval(changeEveryMs);
    QObject::connect(&changes, &QTimer::timeout, [&] {
        const QString guid = guids.at(step % liveCalls);
        // Hold on, hold off, then a new party, round after round.
        switch ((step / liveCalls) % 3) {
        case 0:
            calls.hold(guid, true);
            break;
        case 1:
            calls.hold(guid, false);
            break;
        default:
            calls.transfer(guid, zov::test::standInCalls::party(
                                     QStringLiteral("Transferred caller %1").arg(step),
                                     QStringLiteral("+4670666%1").arg(1000 + step % 1000)));
            break;
        }
        ++step;
    });
    frames.record(true);
    stalls.start();
    changes.start();
    QTest::qWait(seconds * 1000);
    changes.stop();
    stalls.stop();
    frames.record(false);

    const std::vector<double> times = frames.frames();
    std::printf("Calls strip with %d live calls, one changing every %d ms, %d s, software "
                "rendering under Xvfb\n",
                liveCalls, changeEveryMs, seconds);
    std::printf("  changes sent: %d, calls in the list: %lld\n", step,
                static_cast<long long>(app.models()->calls()->count()));
    if (times.empty()) {
        std::printf("  no frame drawn\n");
        return 1;
    }
    const double worst = *std::max_element(times.begin(), times.end());
    std::printf("  frames: %zu\n", times.size());
    std::printf("  frame time median: %.2f ms\n", percentile(times, 0.5));
    std::printf("  frame time 95th percentile: %.2f ms\n", percentile(times, 0.95));
    std::printf("  frame time worst: %.2f ms\n", worst);
    std::printf("  longest stall of the window's thread: %lld ms\n",
                static_cast<long long>(stalls.longestMs()));
    std::printf("goal (no frame over %.0f ms): %s\n", goalMs, worst <= goalMs ? "met" : "NOT met");
    std::fflush(stdout);
    // Leaving the event loop as the program does lets the softphone thread shut down.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QCoreApplication::exec();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Under a private X server of its own: the program starts itself again under xvfb-run.
    if (!qEnvironmentVariableIsSet("ZOV_BENCH_UNDER_XVFB")) {
        qputenv("ZOV_BENCH_UNDER_XVFB", "1");
        std::vector<char *> args = {const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
                                    const_cast<char *>("-s"),
                                    const_cast<char *>("-screen 0 1280x800x24 -nolisten tcp")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("bench_callstrip: xvfb-run");
        return 1;
    }
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: bench_callstrip [seconds]\n");
        return 2;
    }
    // The application reads only its own options.
    int appArgc = 1;
    return measure(appArgc, argv, seconds);
}
