#pragma once

#include "application.h"
#include "audio.h"
#include "avatar.h"
#include "baresippeer.h"
#include "autom.h"
#include "call.h"
#include "cfc.h"
#include "logger.h"
#include "models.h"
#include "notifications.h"
#include "os/osservices.h"
#include "phonedevice.h"
#include "pulseserver.h"
#include "registrar.h"
#include "channel.h"
#include "settings.h"
#include "callhistory.h"
#include "calltravel.h"
#include "history.h"
#include "standincalls.h"
#include "standinhistory.h"
#include "standinexchange.h"
#include "standinlogin.h"
#include "standinqueues.h"
#include "standinwebchat.h"
#include "support/loopbacklistener.h"
#include "support/qtwarnings.h"
#include "webchatmessage.h"
#include "webchatsession.h"
#include "standinchats.h"
#include "standindirectory.h"
#include "contact.h"
#include "contactsmodel.h"
#include "profile.h"
#include "scheduler.h"
#include "chat.h"
#include "chatmessage.h"
#include "queue.h"
#include "queuecaller.h"
#include "queuemember.h"
#include "standinmailbox.h"
#include "smsmessage.h"
#include "voicemail.h"
#include "models.h"
#include "standinrouting.h"
#include "user.h"
#include "utility.h"
#include "zendeskintegration.h"
#include "limeintegration.h"
#include "dynamics365integration.h"

#include <QDeadlineTimer>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlIncubationController>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QMutex>
#include <QQmlAbstractUrlInterceptor>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QScopeGuard>
#include <QSet>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using zov::application;

// Takes the web addresses the program hands to the desktop, in place of the browser.
class linkCatcher : public QObject
{
    Q_OBJECT

public:
    explicit linkCatcher(QStringList &opened) : m_opened(opened) {}

public slots:
    void open(const QUrl &url) { m_opened << url.toString(); }

private:
    QStringList &m_opened;
};

// The real program in this process, under Xvfb on the xcb platform, against the stand-in exchange
// serving the demo company, for the window tests of one family of screens each: the program's
// start, the login, and the helpers that find, click, type, drag and shoot. Screenshots go to the
// build folder (screenshots/*.png) for a person to look at. Any warning while the window runs
// fails the test.
class mainWindowRig : public QObject
{
    Q_OBJECT

public:
    explicit mainWindowRig(application &app);

    // The main() of a window test: a machine where nobody has logged in yet, the program's
    // sound, the program, the test made by `make`, and a quiet quit.
    static int exec(int argc, char *argv[],
                    const std::function<std::unique_ptr<QObject>(application &)> &make);
    template <class Test> static int exec(int argc, char *argv[])
    {
        return exec(argc, argv, [](application &app) { return std::make_unique<Test>(app); });
    }

protected:
    application &m_app;
    zov::test::standInExchange m_exchange;
    zov::test::standInLogin m_login{m_exchange};
    zov::test::standInCalls m_calls{m_exchange};
    zov::test::standInHistory m_history{m_exchange};
    std::unique_ptr<zov::test::standInQueues> m_queues;
    zov::test::standInMailbox m_mailbox{m_exchange};
    std::unique_ptr<zov::test::standInChats> m_chats;
    std::unique_ptr<zov::test::standInWebchat> m_webchat;
    zov::test::standInRouting m_routing{m_exchange};
    std::unique_ptr<zov::test::standInDirectory> m_directory;
    QTimer m_heartbeat;
    QQuickWindow *m_window = nullptr;
    const QDir m_shots{QStringLiteral(SCREENSHOT_DIR)};
    // The markup run (ZOV_STANDIN_MARKUP set): the pictures that the stand-in's texts name.
    std::unique_ptr<loopbackListener> m_markupListener;
    // The warnings since the program started; any left at the end fails the test.
    static QStringList warnings;

    // The stand-in serves the demo company (its queues, chats, mailbox, routing, address book and
    // history) and the program starts against it with its login window shown.
    void startProgram();
    // Anna logs in through the login form and skips the tutorial: the dashboard is up.
    void logIn();

    // The object name of a module screen, empty while the module area is between two screens.
    static QString nameOf(const QObject *shown)
    {
        return shown ? shown->objectName() : QString();
    }

    // Items made by repeaters hang in the item tree only, so both trees are searched.
    static QObject *search(QObject *parent, const QString &name)
    {
        if (QObject *found = parent->findChild<QObject *>(name))
            return found;
        const auto *item = qobject_cast<QQuickItem *>(parent);
        const auto *window = qobject_cast<QQuickWindow *>(parent);
        const QList<QQuickItem *> children = item     ? item->childItems()
                                             : window ? window->contentItem()->childItems()
                                                      : QList<QQuickItem *>();
        for (QQuickItem *child : children) {
            if (child->objectName() == name)
                return child;
            if (QObject *found = search(child, name))
                return found;
        }
        return nullptr;
    }

    template <class T = QQuickItem> T *find(const QString &name, QObject *parent = nullptr)
    {
        return qobject_cast<T *>(search(parent ? parent : m_window, name));
    }

    bool shownAndIdle(QQuickItem *item) { return item && item->isVisible() && item->isEnabled(); }

    // For waits on an item that a view or loader may not have made yet.
    static bool isShown(const QQuickItem *item) { return item && item->isVisible(); }

    // The stand-in's answer of a PNG picture of that size, in one colour.
    static zov::test::cannedReply pictureReply(const QSize &size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x2C, 0x8A, 0xE0));
        return zov::test::cannedReply::png(image);
    }

    // The texts of the filled text buttons that `view` shows: those drawn in the primary look
    // of the theme their style belongs to. A view has one primary action at most; the others
    // are outlined or plain text.
    static QStringList filledButtons(QQuickItem *view)
    {
        QStringList texts;
        QList<QQuickItem *> pending = {view};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (!item || !item->isVisible())
                continue;
            pending << item->childItems();
            // A text button is the one that Return presses while it has the focus.
            auto *style = item->property("style").value<QObject *>();
            if (!style || !item->property("enterActivates").isValid())
                continue;
            QObject *theme = style;
            while (theme && !theme->property("primaryButton").isValid())
                theme = theme->parent();
            if (theme && theme->property("primaryButton").value<QObject *>() == style)
                texts << item->property("text").toString();
        }
        return texts;
    }

    // Every object of the window's scene: items, their children, and what hangs only in the
    // item tree (made by repeaters and loaders).
    static QList<QObject *> sceneObjects(QQuickWindow *window)
    {
        QList<QObject *> found;
        QSet<QObject *> seen;
        QList<QObject *> pending = {window->contentItem()};
        while (!pending.isEmpty()) {
            QObject *object = pending.takeLast();
            if (seen.contains(object))
                continue;
            seen.insert(object);
            found << object;
            pending << object->children();
            if (auto *item = qobject_cast<QQuickItem *>(object)) {
                for (QQuickItem *child : item->childItems())
                    pending << child;
            }
        }
        return found;
    }

    // Clicks the item once it is shown, enabled and standing still (on a loaded machine a slide
    // takes longer). False when the item was destroyed meanwhile, as a view's rows are when its
    // model is reset.
    bool clickIfKept(QQuickItem *target)
    {
        const QPointer<QQuickItem> item(target);
        if (!QTest::qWaitFor([&] { return shownAndIdle(item); }, 5000))
            return false;
        QTest::qWait(300); // panels and menus slide into place
        const auto centreOf = [&item] {
            return item ? item->mapToScene({item->width() / 2, item->height() / 2}).toPoint()
                        : QPoint();
        };
        QPoint centre = centreOf();
        const bool still = QTest::qWaitFor([&] {
            QTest::qWait(50);
            const QPoint now = centreOf();
            return !item || std::exchange(centre, now) == now;
        });
        if (!still || !item)
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre);
        return true;
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY2(clickIfKept(item), "the item was not clickable, or went away before the click");
    }

    // Drags the item by its middle onto the middle of `target`, in steps, as a hand does.
    void drag(QQuickItem *item, QQuickItem *target)
    {
        QVERIFY(item && target);
        const QPoint from = item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
        const QPoint to = target->mapToScene({target->width() / 2, target->height() / 2}).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 12; ++step) {
            QTest::mouseMove(m_window, from + (to - from) * step / 12);
            QTest::qWait(20);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
        QTest::qWait(200);
    }

    // The operator's information page with its week grid is the heaviest page the operator pane
    // loads: a sanitized build takes longer than the usual wait to make it.
    static constexpr int pageLoadMs = 20000;

    // The operator's page of the operator mode, with the contact it shows (the own user unless
    // another is selected).
    QQuickItem *openOperatorInformation()
    {
        m_window->requestActivate();
        if (!QTest::qWaitFor([this] { return m_window->isActive(); }))
            return nullptr;
        m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(true);
        if (!QTest::qWaitFor([this] { return isShown(find(QStringLiteral("operatorDashboard"))); }))
            return nullptr;
        click(find(QStringLiteral("schedulerButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *pane = nullptr;
        if (!QTest::qWaitFor([&] { return (pane = find(QStringLiteral("modulePane"))); }))
            return nullptr;
        QQuickItem *page = nullptr;
        (void)QTest::qWaitFor([&] {
            page = pane->property("item").value<QQuickItem *>();
            return page && page->objectName() == QStringLiteral("userDetails");
        }, pageLoadMs);
        return page;
    }

    // A link shown in `text` opens only after the user agrees: Escape on the question opens
    // nothing, Return opens `expected`.
    void linkOpensOnlyWhenAgreed(QQuickItem *text, const QString &expected)
    {
        QVERIFY(text);
        QStringList opened;
        linkCatcher catcher(opened);
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); });
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        // Where the text shows its link, as the text itself finds it.
        QPointF linkAt;
        for (qreal y = 2; y < text->height() && linkAt.isNull(); y += 4) {
            for (qreal x = text->width() - 2; x > 0 && linkAt.isNull(); x -= 8) {
                QString link;
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link),
                                          Q_ARG(qreal, x), Q_ARG(qreal, y));
                if (!link.isEmpty())
                    linkAt = {x, y};
            }
        }
        QVERIFY(!linkAt.isNull());
        // Pointed at first, as a user does: a text may take clicks beside its links for itself
        // (a text under another item's hover area never sees the pointer, and is clicked as is).
        const auto clickLink = [&] {
            const QPoint at = text->mapToScene(linkAt).toPoint();
            QTest::mouseMove(m_window, at);
            // At most a second for the text to show the link hovered; one under another item's
            // hover area never does, and is clicked all the same.
            (void)QTest::qWaitFor(
                [&] { return !text->property("hoveredLink").toString().isEmpty(); }, 1000);
            QTest::mouseClick(m_window, Qt::LeftButton, {}, at);
        };
        clickLink();
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!box->property("visible").toBool());
        QTest::qWait(200);
        QVERIFY(opened.isEmpty());
        clickLink();
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_COMPARE(opened, QStringList{expected});
        // The box hands the keyboard back as it goes: keys pressed next reach the screen again.
        QTRY_VERIFY(!box->property("visible").toBool());
    }

    // The notification window at this row of the notification list ("notificationWindows").
    static QQuickWindow *notificationWindow(QObject *windows, int row)
    {
        QObject *object = nullptr;
        QMetaObject::invokeMethod(windows, "objectAt", Q_RETURN_ARG(QObject *, object),
                                  Q_ARG(int, row));
        return qobject_cast<QQuickWindow *>(object);
    }

    void type(const QString &field, const QString &text, QQuickItem *panel)
    {
        QQuickItem *input = find(field, panel);
        QVERIFY(input);
        input->setProperty("text", text);
    }

    // The tool tips the window shows (a tip fading out counts until it has gone).
    QStringList shownToolTips(QQuickWindow *window) const
    {
        QStringList tips;
        for (QObject *object : sceneObjects(window)) {
            if (object->inherits("QQuickToolTip") && object->property("visible").toBool())
                tips << object->property("text").toString();
        }
        return tips;
    }

    // A tool tip that the pointer left over the window opened is no part of the screen: the
    // pointer moves off to the window's corner and the tip fades out before the shot.
    void noToolTips(QQuickWindow *window)
    {
        if (shownToolTips(window).isEmpty())
            return;
        QTest::mouseMove(window, QPoint(window->width() - 1, window->height() - 1));
        QTRY_VERIFY2(shownToolTips(window).isEmpty(), qPrintable(shownToolTips(window).join(u", ")));
    }

    void shoot(const QString &name)
    {
        // What is made in the background (a dashboard's loader, its lists' rows) is made first:
        // shot half made, a view showed lists without rows and a header over a row.
        QVERIFY2(finishLoading(*m_app.engine()), "the window still loads");
        QTest::qWait(500); // fades and slides end
        noToolTips(m_window);
        QVERIFY(m_window->grabWindow().save(m_shots.filePath(name + QStringLiteral(".png"))));
    }

    // Runs a program to its end while this one's event loop keeps answering (the screen-reader
    // probe asks this program over D-Bus); its exit code, or -1 when it would not end in time.
    static int run(const QString &program, const QStringList &arguments,
                   QByteArray *output = nullptr, int timeout = 20000)
    {
        QProcess process;
        process.start(program, arguments);
        const QDeadlineTimer deadline(timeout);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (output)
            *output = process.readAllStandardOutput();
        if (process.exitStatus() != QProcess::NormalExit) {
            // Said, so that a helper that broke down can be told from one that hung.
            qInfo("%s ended with signal %d: %s", qPrintable(program), process.exitCode(),
                  process.readAllStandardError().right(2000).constData());
            return -1;
        }
        return process.exitCode();
    }

    // This program as a screen reader reads it over AT-SPI (screenreader/probe.py): "shown" lists
    // every object on screen, "focused" the one with the keyboard focus.
    QList<QJsonObject> screenReader(const QString &what)
    {
        QList<QJsonObject> objects;
        const QDeadlineTimer deadline(60000);
        QByteArray output;
        int code = 2;
        // 2: the program has not reached the registry yet. -1: the probe hung on a call that
        // got no answer (now and then, on a busy machine, just after the focus moved); it
        // reads in seconds otherwise, and a fresh one is asked.
        while ((code == 2 || code == -1) && !deadline.hasExpired()) {
            if (code == -1)
                qInfo("the screen-reader probe hung: asking again");
            code = run(QStringLiteral(SYSTEM_PYTHON),
                       {QStringLiteral(SCREENREADER_PROBE), what,
                        QString::number(QCoreApplication::applicationPid())},
                       &output, 15000);
        }
        if (code != 0)
            qWarning("the screen-reader probe failed (%d)", code);
        for (const QByteArray &line : output.split('\n')) {
            if (!line.isEmpty())
                objects << QJsonDocument::fromJson(line).object();
        }
        return objects;
    }

    static QString spoken(const QJsonObject &object)
    {
        return object.value(u"role").toString() + QStringLiteral(": ") +
               object.value(u"name").toString();
    }

    // Keys pressed on the X display, as a person types them (xdotool key / xdotool type).
    void press(const QStringList &keys)
    {
        QCOMPARE(run(QStringLiteral("xdotool"),
                     QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                 QStringLiteral("40")} +
                         keys),
                 0);
        QTest::qWait(100);
    }

    void typeText(const QString &text)
    {
        QCOMPARE(run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                 QStringLiteral("40"), text}),
                 0);
        QTest::qWait(100);
    }

    void shootWindow(QQuickWindow *window, const QString &name)
    {
        QVERIFY2(finishLoading(*m_app.engine()), "the window still loads");
        QTest::qWait(500);
        noToolTips(window);
        QVERIFY(window->grabWindow().save(m_shots.filePath(name + QStringLiteral(".png"))));
    }

    QString status() const
    {
        return QVariant::fromValue(m_app.modules()->auth()->status()).toString();
    }

    void setStyle(int index)
    {
        m_app.setStyle(index);
        QTest::qWait(100);
    }

    // Shoots the window in the light and in the dark style.
    void shootBoth(const QString &name)
    {
        shoot(name + QStringLiteral("-light"));
        setStyle(1);
        shoot(name + QStringLiteral("-dark"));
        setStyle(0);
    }

    // Waits until the window's dashboard (made in the background) is the one named, whole: its
    // items exist while it is being made, before it is drawn or can be used.
    void waitForDashboard(const QString &name)
    {
        QQuickItem *loader = find(QStringLiteral("rootLoader"));
        QVERIFY(loader);
        QTRY_VERIFY(loader->property("status").toInt() == 1 /* Loader.Ready */ &&
                    nameOf(loader->property("item").value<QQuickItem *>()) == name);
    }

    // What a popup shows: its content, which hangs in the window's overlay.
    static QQuickItem *content(QObject *popup)
    {
        return popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    }

    // A call's path wider than its row: it opens scrolled to its end, the last step whole at
    // the right edge; dragged back to its start, the first step whole at the left edge. The
    // scroll range is the steps' own width, so neither end falls short of its step.
    // `startShot`, when given, names the shots of the path scrolled back to its start.
    void checkPathEnds(QQuickItem *path, const QString &startShot = {})
    {
        QQuickItem *view = find(QStringLiteral("callTravelSteps"), path);
        QVERIFY(view);
        const int count = view->property("count").toInt();
        QVERIFY(count > 1);
        QQuickItem *firstStep = find(QStringLiteral("callTravelStep_0"), view);
        QQuickItem *lastStep = find(QStringLiteral("callTravelStep_%1").arg(count - 1), view);
        QVERIFY(firstStep && lastStep);
        const auto left = [view](QQuickItem *step) { return view->mapFromItem(step, {0, 0}).x(); };
        const auto right = [view](QQuickItem *step) {
            return view->mapFromItem(step, {step->width(), 0}).x();
        };
        QTRY_VERIFY(view->property("contentWidth").toReal() > view->width());
        QTRY_COMPARE(qRound(right(lastStep)), qRound(view->width()));
        // Drawn through the mask that fades the sides with steps beyond them.
        QVERIFY(view->property("layer").value<QObject *>()->property("enabled").toBool());
        QVERIFY(isShown(find(QStringLiteral("callTravelBack"), path)));
        QVERIFY(!isShown(find(QStringLiteral("callTravelForward"), path)));
        qreal steps = 0;
        for (int i = 0; i < count; ++i) {
            QQuickItem *step = find(QStringLiteral("callTravelStep_%1").arg(i), view);
            QVERIFY(step);
            steps += step->width();
        }
        QCOMPARE(qRound(view->property("contentWidth").toReal()), qRound(steps));
        QVERIFY(left(firstStep) < 0);
        // A hand drags it back, a stroke at a time, until it stops.
        const QPoint from = view->mapToScene({view->width() / 3, 20}).toPoint();
        for (int stroke = 0; stroke < 10 && !view->property("atXBeginning").toBool(); ++stroke) {
            QTest::mousePress(m_window, Qt::LeftButton, {}, from);
            for (int step = 1; step <= 8; ++step) {
                QTest::mouseMove(m_window, from + QPoint(20 * step, 0));
                QTest::qWait(16);
            }
            QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + QPoint(160, 0));
            QTRY_VERIFY(!view->property("moving").toBool());
        }
        QCOMPARE(qRound(left(firstStep)), 0);
        QVERIFY(right(lastStep) > view->width());
        if (!startShot.isEmpty())
            shootBoth(startShot);
        // The side with steps out of view offers an arrow; the arrows page back to the end,
        // which the row follows again.
        QQuickItem *back = find(QStringLiteral("callTravelBack"), path);
        QQuickItem *forward = find(QStringLiteral("callTravelForward"), path);
        QVERIFY(back && forward);
        QTRY_VERIFY(!isShown(back));
        QVERIFY(isShown(forward));
        for (int page = 0; page < 20 && isShown(forward); ++page) {
            click(forward);
            QTRY_VERIFY(!view->property("moving").toBool());
        }
        QTRY_COMPARE(qRound(right(lastStep)), qRound(view->width()));
        QVERIFY(!isShown(forward));
        QVERIFY(isShown(back));
        QVERIFY(view->property("followEnd").toBool());
    }

    // The shown item under `root` whose name starts with `prefix` and whose `property` reads
    // `value`: a row that a view made, found by what it shows.
    static QQuickItem *findRow(QQuickItem *root, const QString &prefix, const char *property,
                               const QVariant &value)
    {
        QList<QQuickItem *> pending = {root};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            if (!item)
                continue;
            if (item->isVisible() && item->objectName().startsWith(prefix) &&
                item->property(property) == value)
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }

    // The shown item named `name` under `root`, where hidden ones of that name lie beside it.
    static QQuickItem *findShown(QQuickItem *root, const QString &name)
    {
        return findRow(root, name, "objectName", name);
    }

    // A new account sees the tutorial when the dashboard first shows: its nine pages follow
    // one another with the forward arrow, and the last one marks the tutorial seen. The test
    // call of its call steps has the GUID `demonstration`. Four pages are shot in both styles
    // under their names after `shots`, which each family gives its own; none without it.
    void walkTheGuidedTour(const QString &demonstration = QStringLiteral("tour-1"),
                           const std::optional<QString> &shots = QString())
    {
        QQuickItem *guides = find(QStringLiteral("guides"));
        QVERIFY(guides);
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        QVERIFY(!shared->tutorialViewed());
        const QStringList pages = {QStringLiteral("guideWelcome"),
                                   QStringLiteral("guideSearchBar"),
                                   QStringLiteral("guideCallsList"),
                                   QStringLiteral("guideTransferCall"),
                                   QStringLiteral("guideTransferToUser"),
                                   QStringLiteral("guideUserExtDelegate"),
                                   QStringLiteral("guideOwnUser"),
                                   QStringLiteral("guideProfiles"),
                                   QStringLiteral("guideEnd")};
        // The item each pointer page points at, and where on it.
        const auto target = [this, guides](const QString &name) -> std::pair<QQuickItem *, QPointF> {
            QQuickItem *page = find(name, guides);
            if (name == QStringLiteral("guideSearchBar"))
                return {find(QStringLiteral("searchButton")), {}};
            if (name == QStringLiteral("guideCallsList"))
                return {find(QStringLiteral("callsTab")), {0, 50}};
            if (name == QStringLiteral("guideTransferCall"))
                return {find(QStringLiteral("movableCall_0")), {}};
            if (name == QStringLiteral("guideTransferToUser") ||
                name == QStringLiteral("guideUserExtDelegate"))
                return {page->property("target").value<QQuickItem *>(), {}};
            if (name == QStringLiteral("guideOwnUser"))
                return {find(QStringLiteral("ownUserAvatar")), {}};
            if (name == QStringLiteral("guideProfiles"))
                return {find(QStringLiteral("sideMenu"))->property("profilesList").value<QQuickItem *>(),
                        {}};
            if (name == QStringLiteral("guideEnd"))
                return {find(QStringLiteral("helpButton")), {}};
            return {nullptr, {}};
        };
        const auto pointsAt = [guides](QQuickItem *page, QQuickItem *item, QPointF offset) {
            if (!item || !item->isVisible())
                return false;
            const QPointF centre = item->mapToItem(guides, QPointF(item->width() / 2, item->height() / 2)) + offset;
            return qAbs(page->property("pointerCenterX").toReal() - centre.x()) < 1 &&
                   qAbs(page->property("pointerCenterY").toReal() - centre.y()) < 1;
        };
        // The hole of a page that outlines its element leaves the whole element undimmed.
        const auto holeCovers = [guides](QQuickItem *page, QQuickItem *item) {
            const QRectF area = item->mapRectToItem(guides, item->boundingRect());
            const QSizeF size(page->property("pointerWidth").toReal(),
                              page->property("pointerHeight").toReal());
            const QRectF hole(QPointF(page->property("holeCenterX").toReal() - size.width() / 2,
                                      page->property("holeCenterY").toReal() - size.height() / 2),
                              size);
            return hole.adjusted(-1, -1, 1, 1).contains(area);
        };
        const QString number = guides->property("demonstrationNumber").toString();
        QVERIFY(!number.isEmpty());
        const auto demonstrationCalls = [this, &number] {
            qsizetype placed = 0;
            for (const auto &request : m_exchange.requests())
                if (request.method == "POST" && request.path.endsWith(QLatin1String("/call")) &&
                    request.body == "exten=" + zov::utility::sanitizePhoneNumber(number, true, false))
                    ++placed;
            return placed;
        };
        const qsizetype placedBefore = demonstrationCalls();
        const QString leg = demonstration + QStringLiteral("-1");
        QPointer<QQuickItem> openRow;
        for (const QString &name : pages) {
            QQuickItem *page = find(name, guides);
            QVERIFY2(page, qPrintable(name));
            QTRY_VERIFY2(page->isVisible() && page->opacity() == 1.0, qPrintable(name));
            if (name == QStringLiteral("guideTransferToUser")) {
                // The first company user's row is open, its transfer button the target.
                QQuickItem *button = target(name).first;
                QTRY_VERIFY((button = target(name).first) &&
                            button->objectName() == QStringLiteral("transferButton"));
                QQuickItem *row = target(QStringLiteral("guideUserExtDelegate")).first;
                QVERIFY(row && row->property("expanded").toBool());
                QCOMPARE(row->property("contact").value<QObject *>()->property("id").toString(),
                         m_app.models()->contactsModel()->firstVisibleUserId());
                // The button pointed at is the one of the row pointed at next.
                const QPointF centre = button->mapToItem(row, QPointF(button->width() / 2,
                                                                      button->height() / 2));
                QVERIFY2(QRectF(0, 0, row->width(), row->height()).contains(centre),
                         qPrintable(QStringLiteral("button at %1,%2 in the row")
                                        .arg(centre.x()).arg(centre.y())));
                openRow = row;
            }
            if (name == QStringLiteral("guideOwnUser")) {
                // The own-user step closes the row that the transfer steps opened.
                QVERIFY(openRow);
                QTRY_VERIFY(!openRow->property("expanded").toBool());
            }
            if (name != QStringLiteral("guideWelcome")) {
                const auto [item, offset] = target(name);
                QTRY_VERIFY2(pointsAt(page, item, offset),
                             qPrintable(name + QStringLiteral(" points at %1,%2")
                                                   .arg(page->property("pointerCenterX").toReal())
                                                   .arg(page->property("pointerCenterY").toReal())));
            }
            if (name == QStringLiteral("guideTransferCall") ||
                name == QStringLiteral("guideUserExtDelegate") ||
                name == QStringLiteral("guideProfiles")) {
                QTRY_VERIFY2(holeCovers(page, target(name).first), qPrintable(name));
                // Its text box opens below the element it outlines, whole in the window, and
                // covers none of it.
                QQuickItem *item = target(name).first;
                QQuickItem *label = find(QStringLiteral("guideLabel"), page);
                const QRectF area = item->mapRectToItem(guides, item->boundingRect());
                const QRectF box = label->mapRectToItem(guides, label->boundingRect());
                QVERIFY2(box.top() >= area.bottom() &&
                             QRectF(0, 0, guides->width(), guides->height()).contains(box),
                         qPrintable(name + QStringLiteral(": box %1,%2 %3x%4 under %5,%6 %7x%8")
                                               .arg(box.x()).arg(box.y()).arg(box.width())
                                               .arg(box.height()).arg(area.x()).arg(area.y())
                                               .arg(area.width()).arg(area.height())));
            }
            if (name == QStringLiteral("guideProfiles")) {
                // The profiles' hole lights the open menu, not the column of items beside it.
                const qreal left = page->property("holeCenterX").toReal() -
                                   (page->property("pointerWidth").toReal() + 10) / 2;
                QVERIFY2(left >= find(QStringLiteral("sideMenu"))->property("collapsedWidth").toReal(),
                         qPrintable(QStringLiteral("hole from %1").arg(left)));
            }
            if (shots &&
                (name == QStringLiteral("guideWelcome") || name == QStringLiteral("guideProfiles") ||
                 name == QStringLiteral("guideTransferCall") ||
                 name == QStringLiteral("guideUserExtDelegate")))
                shootBoth(*shots + name);
            // A click on the dim does not go on.
            QTest::mouseClick(m_window, Qt::LeftButton, {}, QPoint(5, m_window->height() - 5));
            QTest::qWait(300);
            QVERIFY(page->isVisible());
            click(find(QStringLiteral("guideNextButton"), page));
            QTRY_VERIFY2(!page->isVisible(), qPrintable(name));
            if (name == QStringLiteral("guideSearchBar")) {
                // The test call is placed at the service, which reports it up.
                QTRY_COMPARE(demonstrationCalls(), placedBefore + 1);
                m_calls.ring(demonstration,
                             zov::test::standInCalls::party(QStringLiteral("Tutorial"), number), u"OUT"_qs);
                m_calls.answer(demonstration);
                QTRY_VERIFY(isShown(find(QStringLiteral("movableCall_0"))));
            }
            if (name == QStringLiteral("guideTransferToUser")) {
                // And hung up there.
                QTRY_VERIFY(!m_exchange.requests("DELETE", QStringLiteral("/channel/") + leg).isEmpty());
                QTRY_COMPARE(m_app.models()->calls()->count(), 0);
            }
        }
        QTRY_VERIFY(shared->tutorialViewed());
        QCOMPARE(demonstrationCalls(), placedBefore + 1);
        QCOMPARE(m_exchange.requests("DELETE", QStringLiteral("/channel/") + leg).size(), 1);
    }

private:
    static void collectWarning(QtMsgType type, const QMessageLogContext &context,
                               const QString &message);
    // After a case: nothing loads any more, what a dropped creation held back is reported, and a
    // binding error is reported at once.
    void checkWarningGate();

protected slots:
    // Most families start from the program with the user logged in.
    virtual void initTestCase();

private slots:
    // A failed case may leave the operator view up: the cases after it start from the dashboard
    // all the same, and fail on their own faults only.
    void cleanup();
    void cleanupTestCase();
};
