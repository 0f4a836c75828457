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
#include "queuemember.h"
#include "queuecaller.h"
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
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <utility>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(StylesPlugin)

using zov::application;

namespace {

QtMessageHandler previousHandler = nullptr;
QStringList warnings;

// Qt 6.4's item views, reset while a delegate of theirs is still being made in the background
// (the lists fill while the dashboard loads), cancel that delegate by its index in the old model
// and warn that the index is out of range; the delegate is dropped all the same.
bool isStaleDelegateCancel(const QString &message)
{
    return message.startsWith(QLatin1String("DelegateModel::cancel: index out range"));
}

void collectWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && !isStaleDelegateCancel(message))
        warnings << message;
    previousHandler(type, context, message);
}

// The paths of the libraries this process has loaded.
QByteArray loadedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// The object name of a module screen, empty while the module area is between two screens.
QString nameOf(const QObject *shown)
{
    return shown ? shown->objectName() : QString();
}

} // namespace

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

// The QML files the engine loads, in the order asked for; the type loader asks from its own thread.
class loadedFiles : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == QmlFile) {
            const QMutexLocker lock(&m_mutex);
            m_files << url.fileName();
        }
        return url;
    }

    QStringList files() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_files;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_files;
};

// The real program in this process, under Xvfb on the xcb platform, against the stand-in exchange
// serving the demo company: logins through the login screen, the dashboards, every module, the
// notifications, the restart prompt and logout. Screenshots go to the build folder
// (screenshots/*.png) for a person to look at. Any warning while the window runs fails the test.
class tst_mainwindow : public QObject
{
    Q_OBJECT

public:
    explicit tst_mainwindow(application &app)
        : m_app(app)
    {}

private:
    // The operator's information page with its week grid is the heaviest page the operator pane
    // loads: a sanitized build takes longer than the usual wait to make it.
    static constexpr int pageLoadMs = 20000;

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

    static QString describe(QObject *object)
    {
        QString path = QString::fromLatin1(object->metaObject()->className());
        for (QObject *up = object->parent(); up; up = up->parent()) {
            if (!up->objectName().isEmpty())
                return path + QStringLiteral(" in ") + up->objectName();
        }
        return path;
    }

    // The running QML animations of the main window; only the endless ones with `endless`.
    QStringList runningAnimations(bool endless) const
    {
        QStringList running;
        for (QObject *object : sceneObjects(m_window)) {
            if (!object->inherits("QQuickAbstractAnimation") ||
                !object->property("running").toBool())
                continue;
            constexpr int infinite = -1; // Animation.Infinite
            if (!endless || object->property("loops").toInt() == infinite)
                running << describe(object);
        }
        return running;
    }

    // The timers that start the counters' bounces.
    QList<QObject *> bounceTimers() const
    {
        QList<QObject *> timers;
        for (QObject *object : sceneObjects(m_window)) {
            if (object->inherits("QQmlTimer") && object->parent() &&
                QByteArray(object->parent()->metaObject()->className()).startsWith("CounterDot"))
                timers << object;
        }
        return timers;
    }

    int shownCounterDots() const
    {
        const QList<QObject *> objects = sceneObjects(m_window);
        return int(std::count_if(objects.begin(), objects.end(), [](QObject *object) {
            auto *item = qobject_cast<QQuickItem *>(object);
            return item && item->isVisible() &&
                   QByteArray(item->metaObject()->className()).startsWith("CounterDot");
        }));
    }

    static bool anyRunning(const QList<QObject *> &objects)
    {
        return std::any_of(objects.begin(), objects.end(),
                           [](QObject *object) { return object->property("running").toBool(); });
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

    // The name of the profile checked in a profile selector ("" when none).
    static QString checkedProfileName(QQuickItem *selector)
    {
        auto *checked = selector->property("checkedProfile").value<QObject *>();
        return checked ? checked->property("name").toString() : QString();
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
        QTest::qWait(500); // fades and slides end
        noToolTips(m_window);
        QVERIFY(m_window->grabWindow().save(m_shots.filePath(name + QStringLiteral(".png"))));
    }

    // Runs a program to its end while this one's event loop keeps answering (the screen-reader
    // probe asks this program over D-Bus); its exit code, or -1 when it would not end.
    static int run(const QString &program, const QStringList &arguments,
                   QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        const QDeadlineTimer deadline(20000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (output)
            *output = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // This program as a screen reader reads it over AT-SPI (screenreader/probe.py): "shown" lists
    // every object on screen, "focused" the one with the keyboard focus.
    QList<QJsonObject> screenReader(const QString &what)
    {
        QList<QJsonObject> objects;
        const QDeadlineTimer deadline(20000);
        QByteArray output;
        int code = 2;
        // 2: the program has not reached the registry yet.
        while (code == 2 && !deadline.hasExpired()) {
            code = run(QStringLiteral(SYSTEM_PYTHON),
                       {QStringLiteral(SCREENREADER_PROBE), what,
                        QString::number(QCoreApplication::applicationPid())},
                       &output);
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
        QTest::qWait(500);
        noToolTips(window);
        QVERIFY(window->grabWindow().save(m_shots.filePath(name + QStringLiteral(".png"))));
    }

    // A new account sees the tutorial when the dashboard first shows: its nine pages follow
    // one another with the forward arrow, and the last one marks the tutorial seen. The test
    // call of its call steps has the GUID `demonstration`.
    void walkTheGuidedTour(const QString &demonstration = QStringLiteral("tour-1"))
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
                name == QStringLiteral("guideProfiles"))
                QTRY_VERIFY2(holeCovers(page, target(name).first), qPrintable(name));
            if (name == QStringLiteral("guideProfiles")) {
                // The profiles' hole lights the open menu, not the column of items beside it.
                const qreal left = page->property("holeCenterX").toReal() -
                                   (page->property("pointerWidth").toReal() + 10) / 2;
                QVERIFY2(left >= find(QStringLiteral("sideMenu"))->property("collapsedWidth").toReal(),
                         qPrintable(QStringLiteral("hole from %1").arg(left)));
            }
            if (name == QStringLiteral("guideWelcome") || name == QStringLiteral("guideProfiles") ||
                name == QStringLiteral("guideTransferCall") ||
                name == QStringLiteral("guideUserExtDelegate")) {
                shoot(name + QStringLiteral("-light"));
                setStyle(1);
                shoot(name + QStringLiteral("-dark"));
                setStyle(0);
            }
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

    QString status() const
    {
        return QVariant::fromValue(m_app.modules()->auth()->status()).toString();
    }

    void setStyle(int index)
    {
        m_app.setStyle(index);
        QTest::qWait(100);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_shots.mkpath(QStringLiteral(".")));
        // The service keeps its feed alive with heartbeats; without them the program takes a
        // quiet two minutes for a lost connection and starts its session again mid-test.
        connect(&m_heartbeat, &QTimer::timeout, &m_exchange,
                &zov::test::standInExchange::sendHeartbeat);
        m_heartbeat.start(std::chrono::seconds(25));
        QVERIFY(m_exchange.loadCompany(QStringLiteral(ZOV_STANDIN_DATA_DIR) +
                                       QStringLiteral("/program-company.json")));
        // The company's call routing answers in place of the company file's empty lists.
        QFile routing(QStringLiteral(ZOV_STANDIN_DATA_DIR "/routing-company.json"));
        QVERIFY(routing.open(QIODevice::ReadOnly));
        m_routing.setCompany(QJsonDocument::fromJson(routing.readAll()).object());
        // A player bar closes when its sound has played: the sounds last until the bar has been
        // photographed in both themes and stopped.
        m_routing.soundMilliseconds = 20000;
        m_routing.serve();
        auto anna = zov::test::standInAccount::fromJson(m_exchange.account());
        // Anna may use the AI assistant (which this installation has not configured).
        QJsonArray general = anna.permissions.value(u"general").toArray();
        general.append(QJsonObject{{"namespace", "user"}, {"type", "ai_assistant"}, {"permission", 2}});
        anna.permissions.insert(u"general", general);
        m_login.addAccount(anna);
        auto carl = anna;
        carl.username = QStringLiteral("carl.dahl@demo.example");
        carl.password = QStringLiteral("carl-password-2");
        carl.tfaCode = QStringLiteral("424242");
        m_login.addAccount(carl);
        // The company's queues: Support, where Anna and Jonas answer and a caller waits, and
        // Sales; the other "/combifetch" requests keep the company's own answer.
        QFile company(QStringLiteral(ZOV_STANDIN_DATA_DIR) + QStringLiteral("/program-company.json"));
        QVERIFY(company.open(QIODevice::ReadOnly));
        QJsonObject combifetch;
        const QJsonObject companyData = QJsonDocument::fromJson(company.readAll()).object();
        for (const QJsonValue &route : companyData.value(u"routes").toArray())
            if (route.toObject().value(u"path").toString() == QLatin1String("/combifetch"))
                combifetch = route.toObject().value(u"body").toObject();
        m_queues = std::make_unique<zov::test::standInQueues>(m_exchange, combifetch);
        // The address book keeps the contacts that the contact screens create, change and
        // remove.
        m_directory = std::make_unique<zov::test::standInDirectory>(m_exchange, companyData);
        m_directory->serveAddressBook();
        using zov::test::standInQueues;
        m_queues->setQueues(
            {QJsonObject{{"id", "7"},
                         {"name", "Support"},
                         {"pbx_queue_number", "800"},
                         {"maxlen", 20},
                         {"waiting", 1},
                         {"completed", 41},
                         {"total", 48},
                         {"member_total", 2},
                         {"member_available", 2},
                         {"wait_avg", 34},
                         {"wait_longest", 95},
                         {"service_level", 0.82},
                         {"service_level_time", 60},
                         {"transcription", QJsonObject{{"enabled", "1"}}},
                         {"pbx_omnigroup_id", "g1"},
                         {"webchat_channel_id", "ch1"},
                         {"access", QJsonObject{{"pause_members", 1}, {"login_members", 1}, {"logout_members", 1}}},
                         {"members", QJsonArray{standInQueues::member("7", "1", "101", "Anna Berg", 1),
                                                standInQueues::member("7", "2", "102", "Jonas Lind", 2)}},
                         {"callers", QJsonArray{QJsonObject{{"id", "c1"},
                                                            {"number", "+46705550101"},
                                                            {"pbx_queue_id", "7"},
                                                            {"position", 1},
                                                            {"wait_time", 12}}}}},
             QJsonObject{{"id", "8"},
                         {"name", "Sales"},
                         {"pbx_queue_number", "801"},
                         {"members", QJsonArray{standInQueues::member("8", "3", "102", "Jonas Lind", 1)}},
                         {"callers", QJsonArray()}}});
        QJsonArray records;
        for (int i = 0; i < 6; ++i)
            records.append(QJsonObject{
                {"id", QStringLiteral("cdr%1").arg(i)},
                {"ast_queue_id", "7"},
                {"callerid", QStringLiteral("+4670555%1").arg(200 + i)},
                {"calldate", QStringLiteral("2026-12-12T1%1:15:00").arg(i)},
                {"disposition", i % 2 ? "ANSWERED" : "NOANSWERED"},
                {"reason", i % 2 ? "" : "EXITWITHTIMEOUT"},
                {"answered_by", i % 2 ? "Jonas Lind" : ""},
                {"talk_time", 60 + i},
                {"wait_time", 5 + i}});
        m_queues->setCallRecords(records);
        // The web shop's chat, served by Support: no chat at first; a visitor arrives in the
        // web-chat test. Anna's history holds two finished chats.
        m_webchat = std::make_unique<zov::test::standInWebchat>(m_exchange, QStringLiteral("101"));
        m_webchat->setGroups({QJsonObject{{"id", "g1"},
                                          {"name", "Web shop"},
                                          {"channels", QJsonObject{{"webchatt", true}}}}});
        const QDateTime finished = QDateTime::currentDateTimeUtc().addSecs(-7200);
        m_webchat->setHistory(
            {QJsonObject{{"session_id", 401}, {"omnigroup_id", "g1"}, {"pbx_user_id", "101"},
                         {"created_utc", finished.addSecs(-600).toString(Qt::ISODate)},
                         {"terminated_utc", finished.toString(Qt::ISODate)},
                         {"session_input",
                          QJsonArray{QJsonObject{{"input_key", "name"}, {"input_value", "ola holm"}},
                                     QJsonObject{{"input_key", "email"},
                                                 {"input_value", "ola@example.com"}}}}},
             QJsonObject{{"session_id", 400}, {"omnigroup_id", "g1"}, {"pbx_user_id", "0"},
                         {"created_utc", finished.addSecs(-4000).toString(Qt::ISODate)},
                         {"terminated_utc", finished.addSecs(-3600).toString(Qt::ISODate)},
                         {"session_input", QJsonArray()}}});
        QJsonArray events;
        const QStringList lines = {QStringLiteral("Thanks, bye!"), QStringLiteral("It is sent today."),
                                   QStringLiteral("Where is my order?"), QStringLiteral("Hello")};
        for (qsizetype i = 0; i < lines.size(); ++i)
            events.append(QJsonObject{
                {"session_id", 401},
                {"pbx_user_id", i % 2 ? 101 : 0},
                {"event_type", "text"},
                {"text_msg", lines.at(i)},
                {"msg_state", "sent"},
                {"added_utc", finished.addSecs(-60 * int(i)).toString(Qt::ISODate)}});
        m_webchat->setHistoryEvents(QStringLiteral("401"), events);
        // The company file's canned mailbox routes give way to the stand-in's mailbox.
        m_mailbox.fillDemo();
        m_mailbox.serve();
        // Anna's chats: "Support team" with Jonas and 120 messages, and a room with Maja and
        // Erik whose newest message links a page of the stand-in.
        m_chats = std::make_unique<zov::test::standInChats>(m_exchange);
        m_chats->addRoom(QStringLiteral("r1"), QStringLiteral("Support team"),
                         {QStringLiteral("101"), QStringLiteral("102")}, QStringLiteral("101"));
        m_chats->fillRoom(QStringLiteral("r1"), 120, QDateTime::currentDateTimeUtc().addSecs(-3600), 30);
        m_chats->addRoom(QStringLiteral("r2"), QString(),
                         {QStringLiteral("101"), QStringLiteral("103"), QStringLiteral("104")},
                         QStringLiteral("103"));
        zov::test::cannedReply page;
        page.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        page.body = "<html><head><meta property=\"og:title\" content=\"Opening hours\">"
                    "<meta property=\"og:description\" content=\"When the office answers\">"
                    "</head></html>";
        m_exchange.setReply("GET", QStringLiteral("/pages/hours"), page);
        // The demo company's call history, served in place of the company file's empty one; its
        // calls wait in the Support queue (7, service level 60 s).
        m_history.serve();
        m_history.fillDemo(QDateTime::currentDateTime(), QStringLiteral("7"));
        m_app.modules()->history()->setReloadDelay(std::chrono::milliseconds(100));
        // The user's CRM records on the service: Lime, switched off; a new record gets id 12.
        m_exchange.setReply(
            "GET", QStringLiteral("/user/crm"),
            zov::test::cannedReply::json(QJsonArray{QJsonObject{
                {"id", 9},
                {"crm_type", "lime_crm"},
                {"active", 0},
                {"settings", QJsonObject{{"domain", "lime.demo.example"},
                                         {"token", "lime-token"},
                                         {"trigger_on_all_accounts", 1}}},
                {"triggers", QJsonObject{{"incoming_call", 1}}}}}));
        m_exchange.setReply("POST", QStringLiteral("/user/crm"),
                            zov::test::cannedReply::json(QJsonObject{{"id", 12}}));
        m_exchange.setReply("POST", QStringLiteral("/user/crm/9"),
                            zov::test::cannedReply::json(QJsonObject{{"id", 9}}));
        if (qEnvironmentVariableIsSet("ZOV_STANDIN_MARKUP")) {
            m_markupListener = std::make_unique<loopbackListener>();
            m_exchange.setMarkup(QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\"><b>!</b>")
                                     .arg(m_markupListener->port()));
        }
        QVERIFY(m_exchange.start());
        m_app.restAPIManager()->setApiUrl(m_exchange.apiUrl());
        m_app.websocket()->setFeedUrl(m_exchange.feedUrl());
        m_app.websocket()->setReconnectInterval(std::chrono::milliseconds(100));
        previousHandler = qInstallMessageHandler(collectWarning);
        // The graphics driver loads while the program starts, before the window asks for it.
        QTRY_VERIFY_WITH_TIMEOUT(loadedLibraries().contains("/libGLX_"), 20000);
        // The window's font faces are in before it is made: a face added while a window exists
        // makes it lay all its text out again at its next frame.
        const QSignalSpy facesAdded(qGuiApp, &QGuiApplication::fontDatabaseChanged);
        m_app.init();
        m_window = qobject_cast<QQuickWindow *>(m_app.mainWindow());
        QVERIFY(m_window);
        QCOMPARE(facesAdded.count(), 0);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->setProperty("restartPromptInterval", 400);
    }

    // The window's files, loaded ahead as the program starts (on an engine of the test's own),
    // are all the window needs, and none of the screens only a session shows: each would lengthen
    // the wait for the first frame. Modules that fail to load ahead warn.
    void loginWindowLoadsNoSessionScreens()
    {
        QQmlEngine engine;
        loadedFiles files;
        engine.addUrlInterceptor(&files);
        const QUrl window(QStringLiteral("qrc:/ui/main.qml"));
        const zov::windowPreload preload(application::prepareEngine(engine), window);
        const QQmlComponent loaded(&engine, window);
        QVERIFY2(loaded.isReady(), qPrintable(loaded.errorString()));
        const QStringList loadedFiles = files.files();
        QVERIFY(loadedFiles.contains(QStringLiteral("Auth.qml")));
        for (const char *file : {"Dashboard.qml", "TopMenu.qml", "SideMenu.qml", "Transfer.qml",
                                 "Guides.qml", "LogsReader.qml", "LogoutConfirmationWindow.qml",
                                 "ExitConfirmationWindow.qml"})
            QVERIFY2(!loadedFiles.contains(QLatin1String(file)), file);
    }

    // The tray icon, made from its own file where the desktop has a tray (this one has none): the
    // program's icon, and what a double click and the menu's one entry ask of the window.
    void trayIconFromItsFile()
    {
        QQmlComponent tray(qmlEngine(m_window),
                           QUrl(u"qrc:/ui/ModuleSpecificComponents/AppWindow/TrayIcon.qml"_qs));
        QVERIFY2(tray.isReady(), qPrintable(tray.errorString()));
        // Hidden: without a tray Qt's stand-in icon warns when shown before its image is read.
        const std::unique_ptr<QObject> icon(
            tray.createWithInitialProperties({{u"visible"_qs, false}}, qmlContext(m_window)));
        QVERIFY(icon);
        QString error;
        const auto run = [&](const QString &expression) {
            QQmlExpression run(qmlContext(icon.get()), icon.get(), expression);
            const QVariant result = run.evaluate();
            if (run.hasError())
                error = run.error().toString();
            return result;
        };
        QCOMPARE(run(u"icon.source"_qs).toUrl(),
                 QUrl::fromLocalFile(zov::utility::assetsDir() + u"/icons/Icon.png"_qs));
        QSignalSpy show(icon.get(), SIGNAL(showWindow()));
        QSignalSpy quit(icon.get(), SIGNAL(quit()));
        run(u"activated(Platform.SystemTrayIcon.Trigger)"_qs);
        QCOMPARE(show.count(), 0);
        run(u"activated(Platform.SystemTrayIcon.DoubleClick)"_qs);
        QCOMPARE(show.count(), 1);
        QCOMPARE(run(u"menu.items.length"_qs).toInt(), 1);
        QCOMPARE(run(u"menu.items[0].text"_qs).toString(), u"Quit"_qs);
        run(u"menu.items[0].triggered()"_qs);
        QCOMPARE(quit.count(), 1);
        QCOMPARE(show.count(), 1);
        QCOMPARE(error, QString());

        // The window's own, loaded as on a desktop with a tray: a double click shows the window.
        auto *loader = m_window->findChild<QQuickItem *>(u"trayIcon"_qs);
        QVERIFY(loader);
        QQmlExpression load(qmlContext(loader), loader,
                            u"setSource('qrc:/ui/ModuleSpecificComponents/AppWindow/TrayIcon.qml', "
                            u"{ visible: false })"_qs);
        load.evaluate();
        QVERIFY2(!load.hasError(), qPrintable(load.error().toString()));
        QObject *windowIcon = nullptr;
        QTRY_VERIFY(windowIcon = loader->property("item").value<QObject *>());
        m_window->showMinimized();
        QTRY_COMPARE(m_window->windowState(), Qt::WindowMinimized);
        QMetaObject::invokeMethod(windowIcon, "showWindow");
        QTRY_COMPARE(m_window->windowState(), Qt::WindowNoState);
        loader->setProperty("source", QUrl());
    }

    // What a screen-reader user hears of the login form: each control by role and name, and
    // nothing that takes the focus without a name, the password field included.
    void screenReaderReadsTheLoginScreen()
    {
        QTRY_VERIFY(shownAndIdle(find(QStringLiteral("newUserAuth"))));
        const QList<QJsonObject> objects = screenReader(QStringLiteral("shown"));
        QStringList heard;
        for (const QJsonObject &object : objects) {
            heard << spoken(object);
            if (object.value(u"focusable").toBool() && object.value(u"name").toString().isEmpty())
                QFAIL(qPrintable(u"a focusable object without a name: "_qs + spoken(object)));
        }
        const QStringList expected = {u"text: Username"_qs,
                                      u"password text: Password"_qs,
                                      u"check box: Auto login"_qs,
                                      u"push button: Login"_qs,
                                      u"push button: Login with SSO"_qs,
                                      u"link: New user/Forgot password?"_qs,
                                      u"push button: Keep on top"_qs};
        for (const QString &control : expected)
            QVERIFY2(heard.contains(control), qPrintable(heard.join(u'\n')));
    }

    void wrongPasswordShowsItsMessage()
    {
        QQuickItem *auth = find(QStringLiteral("auth"));
        QVERIFY(auth && auth->isVisible());
        QCOMPARE(auth->property("currentPanel").toString(), QStringLiteral("newUser"));
        shoot(QStringLiteral("login-light"));
        setStyle(1);
        shoot(QStringLiteral("login-dark"));
        setStyle(0);
        QQuickItem *panel = find(QStringLiteral("newUserAuth"), auth);
        type(QStringLiteral("usernameField"), m_exchange.account().value(u"username").toString(),
             panel);
        type(QStringLiteral("passwordField"), QStringLiteral("wrong"), panel);
        click(find(QStringLiteral("loginButton"), panel));
        QTRY_COMPARE(status(), QStringLiteral("CredentialsError"));
        QQuickItem *message = find(QStringLiteral("errorMessage"), panel);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(),
                 QStringLiteral("Invalid username or password. Please try again"));
        QVERIFY(auth->isVisible());
    }

    // The login screen's logs button opens the log reader with today's records.
    void logsReaderFromTheLoginScreen()
    {
        click(find(QStringLiteral("logsReaderButton"), find(QStringLiteral("auth"))));
        auto *reader = find<QQuickWindow>(QStringLiteral("logsReader"));
        QVERIFY(reader);
        QTRY_VERIFY(reader->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(reader));
        auto *log = zov::logger::instance();
        QTRY_VERIFY(!log->loading());
        QCOMPARE(log->currentLogFileName(), log->logFileName());
        QVERIFY(log->visibleRecords()->rowCount() > 0);
        QQuickItem *records = find(QStringLiteral("recordsList"), reader);
        QTRY_VERIFY(records->property("count").toInt() > 0);
        shootWindow(reader, QStringLiteral("logs-reader-light"));
        setStyle(1);
        shootWindow(reader, QStringLiteral("logs-reader-dark"));
        setStyle(0);
        reader->close();
        QTRY_VERIFY(!reader->isVisible());
    }

    // The demo login by keyboard alone: the focus starts in the user name, Tab leads to the
    // password, Return logs in; the screen reader follows the focus.
    void keyboardLoginShowsTheDashboard()
    {
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        QList<QJsonObject> focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(spoken(focused.first()), QStringLiteral("text: Username"));
        press({QStringLiteral("ctrl+a")});
        typeText(m_exchange.account().value(u"username").toString());
        press({QStringLiteral("Tab")});
        focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(focused.first().value(u"role").toString(), QStringLiteral("password text"));
        // The focus ring, in both themes.
        shoot(QStringLiteral("login-focus-light"));
        setStyle(1);
        shoot(QStringLiteral("login-focus-dark"));
        setStyle(0);
        press({QStringLiteral("ctrl+a")});
        const QString typed = m_exchange.account().value(u"password").toString();
        typeText(typed);
        // The screen reader hears the field's name and of the password only one mask character
        // per typed character.
        QTRY_COMPARE(find(QStringLiteral("passwordField"), find(QStringLiteral("newUserAuth")))
                         ->property("text")
                         .toString(),
                     typed);
        focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(spoken(focused.first()), QStringLiteral("password text: Password"));
        const QString shown = focused.first().value(u"text").toString();
        QCOMPARE(shown.size(), typed.size());
        QCOMPARE(shown.count(shown.front()), shown.size());
        QVERIFY(!typed.contains(shown.front()));
        press({QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Success"), 15000);
        QQuickItem *loader = find(QStringLiteral("rootLoader"));
        QTRY_VERIFY(loader->isVisible() && find(QStringLiteral("dashboard")));
        QVERIFY(!find(QStringLiteral("auth"))->isVisible());
        walkTheGuidedTour();
        shoot(QStringLiteral("dashboard-light"));
        setStyle(1);
        shoot(QStringLiteral("dashboard-dark"));
        m_app.settings()->qmlSelectedUserLocal()->setWindowSlim(true);
        QTRY_COMPARE(m_window->width(), 416);
        shoot(QStringLiteral("dashboard-slim-dark"));
        setStyle(0);
        shoot(QStringLiteral("dashboard-slim-light"));
        m_app.settings()->qmlSelectedUserLocal()->setWindowSlim(false);
        QTRY_COMPARE(m_window->width(), 944);
    }

    // The tutorial started again from the help menu, after the window changed its size: every
    // page points at its element where the element is now, not where the first run left it.
    void guidedTourAgainFromHelp()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QVERIFY(dashboard && m_app.settings()->qmlSelectedUserShared()->tutorialViewed());
        const QSize size = m_window->size();
        m_window->resize(size + QSize(160, 90));
        QTRY_COMPARE(m_window->size(), size + QSize(160, 90));
        click(find(QStringLiteral("helpButton")));
        auto *popup = find<QObject>(QStringLiteral("globalListPopup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickItem *entry = nullptr;
        QTRY_VERIFY(QMetaObject::invokeMethod(popup->property("contentItem").value<QQuickItem *>(),
                                              "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                              Q_ARG(int, 1)) &&
                    entry);
        click(entry);
        walkTheGuidedTour(QStringLiteral("tour-2"));
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
    }

    void dashboardAtRestDrawsNothing()
    {
        // A colleague in a call wears a moving halo in the contacts list: at rest nobody calls.
        m_exchange.pushEvent(QStringLiteral("UserStatus"), {{"pbx_user_id", 103}, {"status", 0}});
        QTRY_VERIFY(zov::contactsModel::findContactById(QStringLiteral("103_user")) &&
                    zov::contactsModel::findContactById(QStringLiteral("103_user"))->status() ==
                        zov::ContactStatus::Idle);
        // Unread counters show their dots, which bounce now and then.
        m_app.models()->setUnreadChatMessagesCount(3);
        m_app.models()->setUnreadMissedCallsCount(2);
        m_app.models()->setUnreadVoicemailsCount(1);
        QTRY_VERIFY(shownCounterDots() >= 3);
        QVERIFY2(runningAnimations(true).isEmpty(),
                 qPrintable(runningAnimations(true).join(u'\n')));
        QVERIFY(anyRunning(bounceTimers()));
        // Between bounces nothing animates and the window draws no frame.
        QTRY_VERIFY_WITH_TIMEOUT(runningAnimations(false).isEmpty(), 10000);
        // Replies of the start chain may still change the screen; then it falls quiet.
        int frames = 0;
        auto counting =
            connect(m_window, &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        const auto quietFor = [&frames](int ms) {
            frames = 0;
            QTest::qWait(ms);
            return frames == 0;
        };
        QVERIFY(QTest::qWaitFor([&] { return quietFor(400); }, 5000));
        disconnect(counting);

        // Switched off by the user, or with the window hidden, the bounces do not run.
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        shared->setEnableAnimations(false);
        QVERIFY(!anyRunning(bounceTimers()));
        shared->setEnableAnimations(true);
        QVERIFY(anyRunning(bounceTimers()));
        m_window->hide();
        QTRY_VERIFY(!anyRunning(bounceTimers()));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QTRY_VERIFY(anyRunning(bounceTimers()));
    }

    void everyModuleOpens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] {
            auto *item = area->property("item").value<QQuickItem *>();
            return item ? item->objectName() : QString();
        };
        QCOMPARE(shown(), QStringLiteral("queueDetails"));
        const QStringList items = {QStringLiteral("voicemails"), QStringLiteral("history"),
                                   QStringLiteral("scheduler"), QStringLiteral("automations"),
                                   QStringLiteral("preferences")};
        const QStringList modules = {QStringLiteral("voicemailsAndRecordings"),
                                     QStringLiteral("history"), QStringLiteral("scheduler"),
                                     QStringLiteral("automations"), QStringLiteral("preferences")};
        for (int i = 0; i < items.size(); ++i) {
            click(find(items[i] + QStringLiteral("Button"), find(QStringLiteral("sideMenu"))));
            QTRY_COMPARE(shown(), modules[i]);
            QCOMPARE(m_app.currentModuleObjectName(), modules[i]);
        }
        // The other modules open from the screens through the navigation signals.
        for (int index = 0; index < 24; ++index) {
            QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, index),
                                      Q_ARG(QVariant, QVariantMap()));
            QVERIFY(!shown().isEmpty());
            QCOMPARE(m_app.currentModuleObjectName(), shown());
        }
        // The last module of the walk is the exception editor.
        shoot(QStringLiteral("dashboard-create-exception"));
    }

    // The chats of the stand-in: the room list with the assistant's room first, a room's pages
    // loaded at the top of the chat view, a message with a link preview, a message typed and
    // sent with Return, markup shown as text, and the assistant's room saying it is not set up.
    void chatScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *rooms = m_app.models()->chats();
        QTRY_COMPARE(rooms->count(), 3);
        QCOMPARE(rooms->at(0)->id(), QStringLiteral("_gpt_chatId_"));
        m_chats->post(QStringLiteral("r2"), QStringLiteral("103"),
                      QStringLiteral("See ") + m_exchange.apiUrl().toString() +
                          QStringLiteral("/pages/hours <b>not bold</b> :)"));
        const auto r2 = rooms->find(QStringLiteral("r2")).objectCast<zov::chat>();
        QTRY_COMPARE(r2->unreadCount(), 1);

        click(find(QStringLiteral("chatsTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("chats"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("chat_r1"), list));
        click(find(QStringLiteral("chat_r1"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("chatDetails"));
        const auto r1 = rooms->find(QStringLiteral("r1")).objectCast<zov::chat>();
        QCOMPARE(m_app.models()->selectedChat(), r1);
        QTRY_COMPARE(r1->messages()->count(), 50);
        // The top of the list asks for the next page.
        auto *view = find(QStringLiteral("messagesView"), shown());
        QVERIFY(view);
        for (int loaded : {100, 120}) {
            QMetaObject::invokeMethod(view, "positionViewAtEnd");
            QTRY_COMPARE(r1->messages()->count(), loaded);
        }
        QMetaObject::invokeMethod(view, "positionViewAtEnd");
        QTRY_COMPARE(find(QStringLiteral("pagingText"), view)->property("text").toString(),
                     QStringLiteral("No more data"));
        QMetaObject::invokeMethod(view, "positionViewAtBeginning");
        shoot(QStringLiteral("chat-view-light"));
        setStyle(1);
        shoot(QStringLiteral("chat-view-dark"));
        setStyle(0);

        // Typed and sent with Return; the service's echo shows it, and the typing state went
        // out and back.
        click(find(QStringLiteral("messageField"), shown()));
        typeText(QStringLiteral("Hello team"));
        press({QStringLiteral("Return")});
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                     QStringLiteral("Hello team"));
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/chat/room/r1/write-status")).size(), 2);
        // Return on an empty field sends nothing.
        press({QStringLiteral("Return")});
        QTest::qWait(300);
        QCOMPARE(m_exchange.requests("POST", QStringLiteral("/chat/room/r1/message")).size(), 1);

        // The room with the link: its preview card, and the markup as text.
        click(find(QStringLiteral("chat_r2"), list));
        QTRY_COMPARE(m_app.models()->selectedChat(), r2);
        QCOMPARE(r2->unreadCount(), 0);
        QTRY_COMPARE(r2->messages()->count(), 1);
        const auto linked = r2->messages()->at(0).objectCast<zov::chatMessage>();
        QTRY_COMPARE(linked->webPreviews()->count(), 1);
        QTRY_VERIFY(find(QStringLiteral("previewCard"), shown()));
        QVERIFY(linked->htmlContent().contains(QStringLiteral("&lt;b&gt;not bold&lt;/b&gt;")));
        shoot(QStringLiteral("chat-preview-light"));
        setStyle(1);
        shoot(QStringLiteral("chat-preview-dark"));
        setStyle(0);

        // The assistant's room: bot mode, and a question answered locally.
        QTRY_VERIFY(find(QStringLiteral("chat__gpt_chatId_"), list));
        click(find(QStringLiteral("chat__gpt_chatId_"), list));
        QTRY_VERIFY(m_app.models()->selectedChat()->isBot());
        QVERIFY(find(QStringLiteral("clearTopicButton"), shown())->isVisible());
        QVERIFY(!find(QStringLiteral("leaveChatButton"), shown())->isVisible());
        click(find(QStringLiteral("messageField"), shown()));
        typeText(QStringLiteral("What time is it?"));
        press({QStringLiteral("Return")});
        const auto bot = m_app.models()->selectedChat();
        QTRY_COMPARE(bot->messages()->count(), 3);
        QCOMPARE(bot->messages()->at(0).objectCast<zov::chatMessage>()->content(),
                 QStringLiteral("The AI assistant is not configured on this installation."));
        shootBoth(QStringLiteral("chat-assistant"));
        click(find(QStringLiteral("chatsTab"), dashboard));
        shoot(QStringLiteral("chat-list-light"));
        setStyle(1);
        shoot(QStringLiteral("chat-list-dark"));
        setStyle(0);
    }

    // The chat view over time and keys: the messages' sender names and times are read anew on
    // the view's timer, a change of room closes and empties the name editor, the focus keys wait
    // while a shortcut is being recorded, a message of one emoji of the whole list is shown large,
    // and the picker offers the list by category.
    void chatViewRefreshEditorKeysAndEmoji()
    {
        QQuickItem *dashboard = find(u"dashboard"_qs);
        QQuickItem *area = find(u"moduleArea"_qs, dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *rooms = m_app.models()->chats();
        click(find(u"chatsTab"_qs, dashboard));
        QQuickItem *list = find(u"chats"_qs, dashboard);
        QTRY_VERIFY(find(u"chat_r1"_qs, list));
        click(find(u"chat_r1"_qs, list));
        QTRY_COMPARE(nameOf(shown()), u"chatDetails"_qs);
        QQuickItem *details = shown();
        const auto r1 = rooms->find(u"r1"_qs).objectCast<zov::chat>();
        QTRY_COMPARE(m_app.models()->selectedChat(), r1);

        // Times of today read "hh:mm"; against a clock two years back they read in full, until
        // the timer reads them again.
        const auto header = [this, details] {
            QQuickItem *message = find(u"message_0"_qs, details);
            return message ? find(u"messageHeader"_qs, message)->property("text").toString()
                           : QString();
        };
        const QRegularExpression timeOfToday(u"(^|  )\\d\\d:\\d\\d$"_qs);
        QTRY_VERIFY2(timeOfToday.match(header()).hasMatch(), qPrintable(header()));
        const QString today = header();
        QVERIFY(details->setProperty("now", QDateTime::currentDateTime().addYears(-2)));
        QTRY_VERIFY(header().contains(QDate::currentDate().toString(u"yyyy-MM-dd"_qs)));
        QVERIFY(details->setProperty("refreshInterval", 50));
        QTRY_COMPARE(header(), today);
        QVERIFY(details->setProperty("refreshInterval", 3600000));

        // The name editor, half typed, goes with the room.
        click(find(u"renameChatButton"_qs, details));
        auto *editor = find<QObject>(u"roomNameEditor"_qs, details);
        QTRY_VERIFY(editor->property("opened").toBool());
        typeText(u"Draft"_qs);
        QQuickItem *line = find(u"roomNameLine"_qs, details);
        QTRY_COMPARE(line->property("text").toString(), u"Draft"_qs);
        m_app.models()->setSelectedChat(rooms->find(u"r2"_qs).objectCast<zov::chat>());
        QTRY_VERIFY(!editor->property("visible").toBool());
        QCOMPARE(line->property("text").toString(), QString());
        m_app.models()->setSelectedChat(r1);

        // Ctrl/Shift+Return put the focus into the input, but not while a shortcut is being
        // recorded.
        auto *focusKeys = find<QObject>(u"focusInputShortcut"_qs, details);
        QVERIFY(focusKeys);
        QVERIFY(focusKeys->property("enabled").toBool());
        QVERIFY(m_window->setProperty("hotkeyCapturing", true));
        QVERIFY(!focusKeys->property("enabled").toBool());
        QVERIFY(m_window->setProperty("hotkeyCapturing", false));
        QVERIFY(focusKeys->property("enabled").toBool());
        QVERIFY(QMetaObject::invokeMethod(focusKeys, "activated"));
        QTRY_VERIFY(find(u"messageField"_qs, details)->hasActiveFocus());

        // One emoji of the list is shown large; with a word, at the normal size.
        m_chats->post(u"r1"_qs, u"102"_qs, u"🦖"_qs);
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(), u"🦖"_qs);
        QTRY_VERIFY(find(u"message_0"_qs, details) &&
                    find(u"message_0"_qs, details)->property("singleEmoji").toBool());
        m_chats->post(u"r1"_qs, u"102"_qs, u"🦖 roar"_qs);
        QTRY_COMPARE(r1->messages()->at(0).objectCast<zov::chatMessage>()->content(), u"🦖 roar"_qs);
        // The row is made anew for the new message: wait for it rather than read a gone one.
        QTRY_VERIFY(find(u"message_0"_qs, details) &&
                    !find(u"message_0"_qs, details)->property("singleEmoji").toBool());

        // The picker: the first category's 361 emoji, the flags' 268.
        click(find(u"emojiButton"_qs, details));
        auto *picker = find<QObject>(u"emojiPicker"_qs, details);
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *grid = nullptr;
        QTRY_VERIFY((grid = find(u"emojiGrid"_qs, details)) && grid->property("count").toInt() == 361);
        shootBoth(u"chat-emoji-picker"_qs);
        QVERIFY(picker->setProperty("categoryIndex", 7));
        QTRY_COMPARE(grid->property("count").toInt(), 268);
        QMetaObject::invokeMethod(picker, "close");
        QTRY_VERIFY(!picker->property("visible").toBool());
    }

    // The emoji picker draws every cell in one font, the colour emoji font where it is
    // installed, and that font holds every emoji of every category, so none falls back to
    // another font's outline; the messages' emoji are set in it too.
    void emojiPickerDrawsEveryEmojiInOneFont()
    {
        QQuickItem *dashboard = find(u"dashboard"_qs);
        QQuickItem *area = find(u"moduleArea"_qs, dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        click(find(u"chatsTab"_qs, dashboard));
        QQuickItem *list = find(u"chats"_qs, dashboard);
        QTRY_VERIFY(find(u"chat_r1"_qs, list));
        click(find(u"chat_r1"_qs, list));
        QTRY_COMPARE(nameOf(shown()), u"chatDetails"_qs);
        QQuickItem *details = shown();
        if (!QFontDatabase::hasFamily(u"Noto Color Emoji"_qs))
            QSKIP("the colour emoji font (fonts-noto-color-emoji) is not installed");
        const QString family = u"Noto Color Emoji"_qs;

        m_chats->post(u"r1"_qs, u"102"_qs, u"🦖 roar"_qs);
        QTRY_VERIFY(find(u"message_0"_qs, details) &&
                    find(u"messageText"_qs, find(u"message_0"_qs, details))
                        ->property("text").toString().contains(u"font-family:'%1'"_qs.arg(family)));

        click(find(u"emojiButton"_qs, details));
        auto *picker = find<QObject>(u"emojiPicker"_qs, details);
        QTRY_VERIFY(picker->property("opened").toBool());
        const QFontMetrics metrics{QFont(family)};
        for (int index = 0; index < 8; ++index) {
            QVERIFY(picker->setProperty("categoryIndex", index));
            QQuickItem *grid = nullptr;
            QTRY_VERIFY((grid = find(u"emojiGrid"_qs, details)) &&
                        grid->property("count").toInt() > 0);
            auto *emoji = grid->property("model").value<QAbstractItemModel *>();
            QVERIFY(emoji);
            QTRY_COMPARE(grid->property("count").toInt(), emoji->rowCount());
            QStringList missing;
            for (int row = 0; row < emoji->rowCount(); ++row) {
                const QString icon = emoji->data(emoji->index(row, 0)).toString();
                for (const uint point : icon.toUcs4()) {
                    if (point != 0xFE0F && point != 0x200D && !metrics.inFontUcs4(point))
                        missing << icon;
                }
            }
            QCOMPARE(missing.join(u' '), QString());
            QSet<QString> families;
            QTRY_VERIFY(find(u"emojiGlyph"_qs, grid));
            for (QObject *object : sceneObjects(m_window)) {
                auto *glyph = qobject_cast<QQuickItem *>(object);
                if (glyph && glyph->objectName() == u"emojiGlyph" && glyph->isVisible())
                    families << glyph->property("font").value<QFont>().family();
            }
            QCOMPARE(families, QSet<QString>{family});
        }
        QMetaObject::invokeMethod(picker, "close");
        QTRY_VERIFY(!picker->property("visible").toBool());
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

    // The stand-in's calls reach the call screens: a ringing call in the strip with its answer
    // button, answered with the call's buttons, selected into the calls list and the call
    // details, on hold, a second call beside it, the slim window, the transfer dialog for a typed
    // number, and the end of both.
    void liveCallsFromTheStandIn()
    {
        using zov::test::standInCalls;
        QQuickItem *switcher = find(QStringLiteral("listSwitcher"));
        QVERIFY(switcher);
        const auto callsTabShown = [switcher] { return switcher->property("hasCalls").toBool(); };
        zov::list *calls = m_app.models()->calls();
        QCOMPARE(calls->count(), 0);
        QVERIFY(!callsTabShown());
        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        QVERIFY(strip);
        QCOMPARE(strip->height(), 0.0);

        m_calls.ring(QStringLiteral("e2e-1"), standInCalls::party(QStringLiteral("Hanna Berg"),
                                                                  QStringLiteral("+46701230001")));
        QTRY_COMPARE(calls->count(), 1);
        QTRY_VERIFY(callsTabShown());
        QTRY_VERIFY(isShown(find(QStringLiteral("answerButton"), strip)));
        QTRY_COMPARE(strip->height(), 54.0);
        QVERIFY(!isShown(find(QStringLiteral("dragHandle"), strip)));
        QCOMPARE(find(QStringLiteral("callFirstLine"), strip)->property("text").toString(),
                 QStringLiteral("Hanna Berg"));
        shootBoth(QStringLiteral("calls-ringing"));

        m_calls.answer(QStringLiteral("e2e-1"));
        const auto first = calls->find(QStringLiteral("e2e-1")).objectCast<zov::call>();
        QTRY_VERIFY(first->activeChannel());
        QTRY_VERIFY(isShown(find(QStringLiteral("dragHandle"), strip)));
        QVERIFY(isShown(find(QStringLiteral("holdButton"), strip)));
        QVERIFY(!isShown(find(QStringLiteral("answerButton"), strip)));
        click(find(QStringLiteral("callAvatar"), strip));
        QTRY_COMPARE(m_app.models()->selectedCall(), first);
        QQuickItem *area = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callDetails"));
        QTRY_VERIFY(find(QStringLiteral("callRow_0")));
        QCOMPARE(find(QStringLiteral("callState"), find(QStringLiteral("callRow_0")))
                     ->property("text").toString(),
                 QStringLiteral("Talking"));
        shootBoth(QStringLiteral("calls-answered"));

        // The talk time counts on through a hold: each report carries the time since the
        // answer, and the counter takes it without starting again (the service counts whole
        // seconds, so it may trail this program's count by one).
        QTRY_VERIFY(first->talktime() >= 2);
        const int talked = first->talktime();
        m_calls.hold(QStringLiteral("e2e-1"));
        m_calls.ring(QStringLiteral("e2e-2"),
                     standInCalls::party(QStringLiteral("Jonas Lind"), QStringLiteral("202")),
                     QStringLiteral("OUT"));
        QTRY_COMPARE(calls->count(), 2);
        // The report that brought the second call holds the first one's time.
        QVERIFY(first->talktime() >= talked - 1);
        QTRY_VERIFY(find(QStringLiteral("callRow_1")));
        QTRY_COMPARE(find(QStringLiteral("callState"), find(QStringLiteral("callRow_1")))
                     ->property("text").toString(),
                 QStringLiteral("Calling"));
        QTRY_COMPARE(strip->height(), 103.0);
        shootBoth(QStringLiteral("calls-two"));

        // The slim window puts each call's buttons on a second line.
        m_app.settings()->selectedUserLocal()->setWindowSlim(true);
        QTRY_COMPARE(m_window->width(), 416);
        QTRY_COMPARE(strip->height(), 191.0);
        shootBoth(QStringLiteral("calls-slim"));
        m_app.settings()->selectedUserLocal()->setWindowSlim(false);
        QTRY_COMPARE(m_window->width(), 944);
        QTRY_COMPARE(strip->height(), 103.0);

        // A transfer asked for a typed number (as the search bar asks): the dialog asks how.
        m_calls.hold(QStringLiteral("e2e-1"), false);
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "transferRequest", Q_ARG(QString, u"0701234567"_qs),
                                          Q_ARG(bool, false)));
        QQuickItem *dialog = find(QStringLiteral("transfer"));
        QTRY_VERIFY(dialog->isVisible());
        QTRY_VERIFY(isShown(find(QStringLiteral("blindTransferButton"), dialog)));
        QVERIFY(!isShown(find(QStringLiteral("waitOnUserButton"), dialog)));
        shootBoth(QStringLiteral("transfer-options"));
        click(find(QStringLiteral("blindTransferButton"), dialog));
        QTRY_COMPARE(dialog->property("panel").toString(), QStringLiteral("number"));
        QCOMPARE(find(QStringLiteral("transferNumber_0"), dialog)->property("text").toString(),
                 QStringLiteral("0701234567"));
        shootBoth(QStringLiteral("transfer-number"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "hide"));
        QTRY_VERIFY(!dialog->isVisible());

        m_calls.end(QStringLiteral("e2e-1"));
        m_calls.end(QStringLiteral("e2e-2"));
        QTRY_COMPARE(calls->count(), 0);
        QTRY_VERIFY(!callsTabShown());
        QTRY_COMPARE(strip->height(), 0.0);
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("callDetails"));
    }

    // A call with a colleague shows the colleague's picture on the strip's row, in the calls list
    // and in the call details, also when the picture reaches the cache after the call came in.
    void callPartyPicture()
    {
        zov::list *calls = m_app.models()->calls();
        QTRY_COMPARE(calls->count(), 0);
        const auto maja = zov::contactsModel::findContactById(u"103_user"_qs);
        QVERIFY(maja);
        const QSharedPointer<zov::avatar> before = maja->selectedAvatar();
        maja->setSelectedAvatar(nullptr);
        QJsonObject party = zov::test::standInCalls::party(maja->fullName(), u"203"_qs);
        party.insert(u"pbx_user_id", 103);
        m_calls.ring(u"picture-1"_qs, party);
        QTRY_COMPARE(calls->count(), 1);
        QQuickItem *strip = find(u"movableCalls"_qs);
        QTRY_VERIFY(isShown(find(u"callAvatar"_qs, strip)));
        QCOMPARE(find(u"callAvatar"_qs, strip)->property("source").toString(), QString());

        QTemporaryDir cache;
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(0xE0, 0x8A, 0x2C));
        const QString file = cache.filePath(u"avatar_m1.png"_qs);
        QVERIFY(image.save(file));
        auto picture = QSharedPointer<zov::avatar>::create();
        picture->setId(u"m1"_qs);
        picture->setCacheUrl(QUrl::fromLocalFile(file).toString());
        maja->setSelectedAvatar(picture);
        const auto showsPicture = [&](QQuickItem *avatar) {
            QQuickItem *shown = avatar ? find(u"avatarPicture"_qs, avatar) : nullptr;
            return shown && avatar->property("source").toString() == picture->cacheUrl() &&
                   shown->property("status").toInt() == 1 /* Image.Ready */;
        };
        QTRY_VERIFY(showsPicture(find(u"callAvatar"_qs, strip)));

        click(find(u"callAvatar"_qs, strip));
        QQuickItem *area = find(u"moduleArea"_qs, find(u"dashboard"_qs));
        QTRY_COMPARE(nameOf(area->property("item").value<QQuickItem *>()), u"callDetails"_qs);
        QTRY_VERIFY(showsPicture(find(u"callDetailsAvatar"_qs)));
        QTRY_VERIFY(showsPicture(find(u"callRowAvatar"_qs, find(u"callRow_0"_qs))));
        shootBoth(u"call-party-picture"_qs);

        maja->setSelectedAvatar(before);
        m_calls.end(u"picture-1"_qs);
        QTRY_COMPARE(calls->count(), 0);
    }

    // The answer button's menu answers the ringing leg chosen there, also a softphone leg that
    // the service has not given an id yet; the leg that the button itself answers keeps ringing
    // until it is chosen.
    void callDetailsAnswersTheChosenLeg()
    {
        zov::list *calls = m_app.models()->calls();
        QTRY_COMPARE(calls->count(), 0);
        m_calls.ring(u"legs-1"_qs, zov::test::standInCalls::party(u"Hanna Berg"_qs, u"+46701230001"_qs));
        QJsonObject all = m_calls.calls();
        QJsonObject ringing = all.value(u"legs-1").toObject();
        QJsonArray legs = ringing.value(u"local").toArray();
        legs.append(QJsonObject{{"pbx_account_id", "601"}, {"pjsip_callid", 105}, {"state", 5},
                                {"state_text", "Ringing"}, {"answer", 1}});
        ringing.insert(u"local", legs);
        all.insert(u"legs-1", ringing);
        m_calls.setCalls(all);
        m_calls.push();
        QSharedPointer<zov::call> call;
        QTRY_VERIFY((call = calls->find(u"legs-1"_qs).objectCast<zov::call>()) &&
                    call->ringChannels()->count() == 2);
        QQuickItem *strip = find(u"movableCalls"_qs);
        QTRY_VERIFY(isShown(find(u"callAvatar"_qs, strip)));
        click(find(u"callAvatar"_qs, strip));
        QQuickItem *area = find(u"moduleArea"_qs, find(u"dashboard"_qs));
        QTRY_COMPARE(nameOf(area->property("item").value<QQuickItem *>()), u"callDetails"_qs);
        QQuickItem *arrow = find(u"callDetailsAnswerMenu"_qs);
        QTRY_VERIFY(isShown(arrow));
        auto *menu = find<QObject>(u"callDetailsAnswerLegs"_qs);
        QVERIFY(menu);
        const auto choose = [&](const QString &name) {
            click(arrow);
            QTRY_VERIFY(menu->property("opened").toBool());
            QQuickItem *entry = nullptr;
            for (int row = 0; row < menu->property("count").toInt() && !entry; ++row) {
                QQuickItem *item = nullptr;
                QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item),
                                                  Q_ARG(int, row)));
                if (item && item->property("text").toString() == name)
                    entry = item;
            }
            QVERIFY2(entry, qPrintable(name));
            click(entry);
            QTRY_VERIFY(!menu->property("opened").toBool());
        };
        const auto answers = [this] {
            return m_exchange.requests("POST", u"/channel/legs-1-1/answer"_qs).size();
        };
        click(arrow);
        QTRY_VERIFY(menu->property("opened").toBool());
        shootBoth(u"call-details-answer-legs"_qs);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("opened").toBool());

        // The softphone's leg goes to the softphone: the service is not asked to answer.
        choose(u"Softphone"_qs);
        QTest::qWait(300);
        QCOMPARE(answers(), 0);
        // The desk phone's leg is answered at the service.
        choose(u"Desk phone 201"_qs);
        QTRY_COMPARE(answers(), 1);

        m_calls.end(u"legs-1"_qs);
        QTRY_COMPARE(calls->count(), 0);
    }

    // A caller's picture that is not in the cache yet comes from the service, asked for with the
    // user's token like the program's other pictures of the service, and shows once loaded.
    void callPartyPictureFromService()
    {
        zov::list *calls = m_app.models()->calls();
        QTRY_COMPARE(calls->count(), 0);
        const auto maja = zov::contactsModel::findContactById(u"103_user"_qs);
        QVERIFY(maja);
        const QSharedPointer<zov::avatar> before = maja->selectedAvatar();
        const QString beforeId = maja->avatarId();
        maja->setSelectedAvatar(nullptr);
        maja->setAvatarId(u"m9"_qs);
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(0x2C, 0x8A, 0xE0));
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&png, "PNG"));
        zov::test::cannedReply picture;
        picture.headers = {{"Content-Type", "image/png"}};
        picture.body = png.data();
        const QString path = u"/user/103/avatar/m9/image"_qs;
        m_exchange.setReply("GET", path, picture);

        QJsonObject party = zov::test::standInCalls::party(maja->fullName(), u"203"_qs);
        party.insert(u"pbx_user_id", 103);
        m_calls.ring(u"picture-2"_qs, party);
        QTRY_COMPARE(calls->count(), 1);
        QQuickItem *strip = find(u"movableCalls"_qs);
        QQuickItem *avatar = nullptr;
        QTRY_VERIFY((avatar = find(u"callAvatar"_qs, strip)) && isShown(avatar));
        QCOMPARE(avatar->property("source").toString(), m_exchange.apiUrl().toString() + path);
        QTRY_COMPARE(find(u"avatarPicture"_qs, avatar)->property("status").toInt(),
                     1 /* Image.Ready */);
        const auto asked = m_exchange.requests("GET", path);
        QVERIFY(!asked.isEmpty());
        QVERIFY(std::all_of(asked.cbegin(), asked.cend(), [](const zov::test::recordedRequest &r) {
            return r.hasHeader("Authorization");
        }));
        shootBoth(u"call-party-picture-from-service"_qs);

        maja->setAvatarId(beforeId);
        maja->setSelectedAvatar(before);
        m_calls.end(u"picture-2"_qs);
        QTRY_COMPARE(calls->count(), 0);
    }

    // A run of calls through the call screens, each request going to the stand-in's calls as
    // the service gets it: an incoming call answered from the strip and put on hold, an
    // outgoing call, a merge and a conference through the pickers, a call dragged onto a
    // colleague and transferred blind, and a transfer to a colleague's voicemail from the
    // operator view. Every state is shot in both styles.
    void callScreensWalk()
    {
        using zov::test::standInCalls;
        zov::list *calls = m_app.models()->calls();
        QCOMPARE(calls->count(), 0);
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        QVERIFY(strip);
        const auto row = [this, strip](int index) {
            return find(QStringLiteral("movableCall_%1").arg(index), strip);
        };
        const auto inRow = [this, &row](int index, const QString &name) -> QQuickItem * {
            QQuickItem *found = row(index);
            return found ? find(name, found) : nullptr;
        };
        const auto callOf = [calls](const QString &guid) {
            return calls->find(guid).objectCast<zov::call>();
        };
        const auto sent = [this](const QByteArray &method, const QString &path) {
            return m_exchange.requests(method, path);
        };
        // Whether a drawing stands out from what it lies on, in the light and in the dark style.
        const auto readsInBothStyles = [this](QQuickItem *drawn, QQuickItem *under) {
            for (int style : {1, 0}) {
                setStyle(style);
                const qreal apart = qAbs(drawn->property("color").value<QColor>().lightnessF() -
                                         under->property("color").value<QColor>().lightnessF());
                if (apart < 0.3)
                    return false;
            }
            return true;
        };
        const auto exten = [](const zov::test::recordedRequest &request) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(request.body))
                .section(u'=', 1);
        };
        const auto text = [](QQuickItem *item) { return item->property("text").toString(); };
        const auto icon = [](QQuickItem *item) { return item->property("iconSource").toString(); };
        zov::models *models = m_app.models();
        // The pointer rests where nothing shows its hover in the shots (a click leaves it on
        // what it clicked, which the next screen may put a button under).
        const auto restPointer = [this] {
            QTest::mouseMove(m_window, QPoint(5, m_window->height() - 5));
        };
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());

        // Incoming: it rings with its answer button and is answered from the strip.
        m_calls.ring(u"walk-in"_qs, standInCalls::party(u"Hanna Berg"_qs, u"+46701230001"_qs));
        QTRY_VERIFY(isShown(inRow(0, u"answerButton"_qs)));
        QVERIFY(!isShown(inRow(0, u"dragHandle"_qs)));
        shootBoth(u"walk-incoming"_qs);
        click(inRow(0, u"answerButton"_qs));
        QTRY_COMPARE(sent("POST", u"/channel/walk-in-1/answer"_qs).size(), 1);
        const auto incoming = callOf(u"walk-in"_qs);
        QTRY_VERIFY(isShown(inRow(0, u"holdButton"_qs)));
        QCOMPARE(models->selectedCall(), incoming);
        QVERIFY(!isShown(inRow(0, u"answerButton"_qs)));
        QVERIFY(isShown(inRow(0, u"dragHandle"_qs)));
        shootBoth(u"walk-answered"_qs);

        // Hold and back from the row's button.
        click(inRow(0, u"holdButton"_qs));
        QTRY_VERIFY(incoming->hold());
        QTRY_VERIFY(icon(inRow(0, u"holdButton"_qs)).endsWith(u"play.svg"));
        shootBoth(u"walk-hold"_qs);
        click(inRow(0, u"holdButton"_qs));
        QTRY_VERIFY(!incoming->hold());
        QTRY_VERIFY(icon(inRow(0, u"holdButton"_qs)).endsWith(u"pause.svg"));

        // The dial pad: a key typed on it goes to the call as a tone, and Escape closes it.
        click(inRow(0, u"dialPadButton"_qs));
        auto *pad = find<QObject>(u"dialPad"_qs, row(0));
        QVERIFY(pad);
        QTRY_VERIFY(pad->property("opened").toBool());
        typeText(u"5"_qs);
        QTRY_COMPARE(sent("POST", u"/channel/walk-in-1/dtmf"_qs).size(), 1);
        QCOMPARE(exten(sent("POST", u"/channel/walk-in-1/dtmf"_qs).last()), u"5"_qs);
        QCOMPARE(text(find(u"dialPadDisplay"_qs)), u"5"_qs);
        restPointer();
        shootBoth(u"walk-dialpad"_qs);
        press({u"Escape"_qs});
        QTRY_VERIFY(!pad->property("opened").toBool());

        // Outgoing from the desk phone: the service places it and reports it ringing out, then
        // answered.
        QTRY_VERIFY(models->selectedPhoneDevice());
        const QString device = models->selectedPhoneDevice()->id();
        const QString placePath = u"/account/"_qs + device + u"/call"_qs;
        const auto placed = sent("POST", placePath).size();
        m_app.modules()->calls()->call(u"202"_qs);
        QTRY_COMPARE(sent("POST", placePath).size(), placed + 1);
        QCOMPARE(exten(sent("POST", placePath).last()), u"202"_qs);
        m_calls.ring(u"walk-out"_qs, standInCalls::party(u"Jonas Lind"_qs, u"202"_qs),
                     u"OUT"_qs, device);
        QTRY_VERIFY(row(1));
        QTRY_COMPARE(text(inRow(1, u"callFirstLine"_qs)), u"Jonas Lind"_qs);
        QVERIFY(!isShown(inRow(1, u"answerButton"_qs)));
        shootBoth(u"walk-outgoing"_qs);
        m_calls.answer(u"walk-out"_qs);
        const auto outgoing = callOf(u"walk-out"_qs);
        QTRY_VERIFY(outgoing->activeChannel() && isShown(inRow(1, u"holdButton"_qs)));

        // Merge: the selected call's menu opens the picker of the other calls.
        click(inRow(1, u"callAvatar"_qs));
        QTRY_COMPARE(models->selectedCall(), outgoing);
        const auto pick = [&](int action, const QString &pickerName) {
            click(inRow(1, u"mergeButton"_qs));
            auto *menu = find<QObject>(u"mergeMenu"_qs, row(1));
            QVERIFY(menu);
            QTRY_VERIFY(menu->property("opened").toBool());
            QQuickItem *entry = nullptr;
            QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry),
                                              Q_ARG(int, action)));
            click(entry);
            QQuickItem *picker = find(pickerName);
            QTRY_VERIFY(isShown(picker));
            QTRY_VERIFY(isShown(find(u"pickedCall_0"_qs, picker)));
            QCOMPARE(text(find(u"pickedCall_0"_qs, picker)), u"Hanna Berg"_qs);
            shootBoth(u"walk-"_qs + pickerName);
            click(find(u"pickedCall_0"_qs, picker));
            QTRY_VERIFY(!isShown(picker));
        };
        pick(0, u"callsMerge"_qs);
        QTRY_COMPARE(sent("POST", u"/channel/walk-in-1/merge/walk-out-1"_qs).size(), 1);

        // Conference: the service joins the picked call into the selected one.
        pick(1, u"callsConference"_qs);
        QTRY_COMPARE(sent("POST", u"/channel/walk-out-1/join/walk-in-1"_qs).size(), 1);
        QJsonObject joined = m_calls.calls();
        QJsonObject conference = joined.value(u"walk-out").toObject();
        conference.insert(u"remote", QJsonArray{standInCalls::party(u"Jonas Lind"_qs, u"202"_qs),
                                               standInCalls::party(u"Hanna Berg"_qs,
                                                                   u"+46701230001"_qs)});
        joined.insert(u"walk-out", conference);
        joined.remove(u"walk-in");
        m_calls.setCalls(joined);
        m_calls.push();
        QTRY_COMPARE(calls->count(), 1);
        QTRY_VERIFY(isShown(inRow(0, u"partiesCounter"_qs)));
        QCOMPARE(text(inRow(0, u"partiesCounter"_qs)), u"+1"_qs);
        QVERIFY(!inRow(0, u"callFirstLine"_qs)->property("truncated").toBool());
        shootBoth(u"walk-conference"_qs);
        // The conference's avatar: the group icon, not the party's initials or picture.
        QQuickItem *groupAvatar = inRow(0, u"callAvatar"_qs);
        QQuickItem *groupIcon = find(u"avatarIcon"_qs, groupAvatar);
        QVERIFY(isShown(groupIcon));
        QVERIFY(readsInBothStyles(groupIcon, find(u"avatarFrame"_qs, groupAvatar)));

        // A call dragged onto a colleague in the contacts list: a blind transfer to the
        // colleague's extension.
        // It comes from a colleague's extension under a long name of its own, which the row's
        // second line elides.
        const QString longName =
            u"Erik Dahl at the reception desk of the Gothenburg office, second floor, east "
            u"wing, beside the main entrance and the visitors' lounge"_qs;
        m_calls.ring(u"walk-3"_qs, standInCalls::party(longName, u"204"_qs));
        QTRY_VERIFY(isShown(inRow(1, u"answerButton"_qs)));
        click(inRow(1, u"answerButton"_qs));
        const auto third = [&] { return callOf(u"walk-3"_qs); };
        QTRY_VERIFY(third() && third()->activeChannel() && isShown(inRow(1, u"dragHandle"_qs)));
        QQuickItem *secondLine = inRow(1, u"callSecondLine"_qs);
        QTRY_COMPARE(text(secondLine), longName);
        // Once the row's layout has settled with the answered call's buttons.
        QTRY_VERIFY(secondLine->property("truncated").toBool());
        QQuickItem *holdButton = inRow(1, u"holdButton"_qs);
        QTRY_VERIFY(secondLine->mapToScene({secondLine->width(), 0}).x() <
                    holdButton->mapToScene({0, 0}).x());
        QCOMPARE(text(inRow(1, u"callFirstLine"_qs)), u"Erik Dahl"_qs);
        QTRY_VERIFY(!inRow(1, u"callFirstLine"_qs)->property("truncated").toBool());
        shootBoth(u"walk-long-name"_qs);
        QTRY_COMPARE(models->selectedCall(), third());
        click(find(u"contactsTab"_qs, dashboard));
        QQuickItem *contacts = find(u"contacts"_qs, dashboard);
        const auto maja = zov::contactsModel::findContactById(u"103_user"_qs);
        QVERIFY(maja);
        QQuickItem *target = nullptr;
        QTRY_VERIFY([&] {
            for (int i = 0; i < 20 && !target; ++i) {
                QQuickItem *found = find(u"contactRow_%1"_qs.arg(i), contacts);
                if (found && found->property("contact").value<QObject *>() == maja.data())
                    target = found;
            }
            return isShown(target);
        }());
        QQuickItem *handle = inRow(1, u"dragHandle"_qs);
        const QPoint from = handle->mapToScene({handle->width() / 2, handle->height() / 2}).toPoint();
        const QPoint to = target->mapToScene({target->width() / 2, target->height() / 2}).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(m_window, from + (to - from) * step / 10);
            QTest::qWait(20);
        }
        QTRY_COMPARE(models->draggingCall(), third());
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
        restPointer();
        QQuickItem *dialog = find(u"transfer"_qs);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(models->contactDragTarget(), maja);
        QVERIFY(isShown(find(u"waitOnUserButton"_qs, dialog)));
        QVERIFY(!isShown(find(u"voicemailTransferButton"_qs, dialog)));
        shootBoth(u"walk-transfer-dropped"_qs);
        click(find(u"blindTransferButton"_qs, dialog));
        restPointer();
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_COMPARE(sent("POST", u"/channel/walk-3-1/transfer"_qs).size(), 1);
        QCOMPARE(exten(sent("POST", u"/channel/walk-3-1/transfer"_qs).last()), u"203"_qs);
        // The service hands the call over and it leaves the user's calls.
        m_calls.end(u"walk-3"_qs);
        QTRY_COMPARE(calls->count(), 1);

        // The operator view: the selected call opens with its path, and its buttons take a line
        // of their own under the party, whose name keeps its room in the half row.
        const QString started = QDateTime::currentDateTimeUtc().addSecs(-90).toString(Qt::ISODate);
        m_history.setCallTravel(
            u"walk-out"_qs,
            QJsonArray{
                QJsonObject{{"app", "dremox_did"}, {"dst", "202"}, {"timestamp", started}},
                QJsonObject{{"app", "PbxAppUser"}, {"app_id", "102"}, {"timestamp", started}}});
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        shared->setFullscreenMode(true);
        waitForDashboard(u"operatorDashboard"_qs);
        QQuickItem *operatorStrip = nullptr;
        QTRY_VERIFY(isShown(operatorStrip = find(u"operatorCalls"_qs)));
        models->setSelectedCall(outgoing);
        // The call's next change asks for its path, as the operator view shows every call's.
        m_calls.hold(u"walk-out"_qs);
        m_calls.hold(u"walk-out"_qs, false);
        QTRY_VERIFY(outgoing->callTravel()->count() > 0);
        QQuickItem *opened = find(u"operatorCall_0"_qs, operatorStrip);
        QTRY_COMPARE(opened->height(), 144.0);
        QQuickItem *buttonsLine = find(u"callButtonsLine"_qs, opened);
        QTRY_VERIFY(isShown(buttonsLine));
        QVERIFY(!isShown(find(u"callButtonsBar"_qs, opened)));
        QQuickItem *name = find(u"callFirstLine"_qs, opened);
        QTRY_VERIFY(!name->property("truncated").toBool());
        const auto top = [](QQuickItem *item) { return item->mapToScene({0, 0}).y(); };
        const auto bottom = [](QQuickItem *item) {
            return item->mapToScene({0, item->height()}).y();
        };
        QVERIFY(top(buttonsLine) >= bottom(name));
        // The path under the buttons, whole within the opened row.
        QQuickItem *path = find(u"callTravel"_qs, opened);
        QTRY_VERIFY(isShown(path));
        QVERIFY(top(path) >= bottom(buttonsLine));
        QVERIFY(bottom(path) <= bottom(opened));
        shootBoth(u"walk-operator"_qs);
        QVERIFY(readsInBothStyles(find(u"callTravelLine"_qs, path),
                                  find(u"callRowBody"_qs, opened)));
        // The operator offers a colleague's voicemail: the call goes there blind, to the
        // extension followed by "**1".
        models->setContactDragTarget(zov::contactsModel::findContactById(u"104_user"_qs));
        QVERIFY(models->contactDragTarget());
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(u"globalSignals"_qs), "transferRequest",
                                          Q_ARG(QString, QString()), Q_ARG(bool, false)));
        QTRY_VERIFY(dialog->isVisible());
        QTRY_VERIFY(isShown(find(u"voicemailTransferButton"_qs, dialog)));
        shootBoth(u"walk-transfer-voicemail"_qs);
        click(find(u"voicemailTransferButton"_qs, dialog));
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_COMPARE(sent("POST", u"/channel/walk-out-1/transfer"_qs).size(), 1);
        QCOMPARE(exten(sent("POST", u"/channel/walk-out-1/transfer"_qs).last()), u"204**1"_qs);
        m_calls.end(u"walk-out"_qs);
        QTRY_COMPARE(calls->count(), 0);
        // The normal dashboard comes back without calls.
        shared->setFullscreenMode(false);
        waitForDashboard(u"dashboard"_qs);
        QTRY_VERIFY(find(u"dashboard"_qs) && find(u"movableCalls"_qs));
        QTRY_COMPARE(find(u"movableCalls"_qs)->height(), 0.0);
    }

    // The queues of the stand-in: the list with its figures, the details with statistics,
    // members, a caller that arrives, a member paused through the service, the history with the
    // follow-up form, and the all-queues page.
    void queueScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *queues = m_app.models()->queues();
        QTRY_COMPARE(queues->count(), 2);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(find(QStringLiteral("serviceLevelText"), find(QStringLiteral("queue_7"), list))
                         ->property("text").toString(),
                     QStringLiteral("82%"));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        const auto support = queues->find(QStringLiteral("7")).objectCast<zov::queue>();
        QCOMPARE(m_app.models()->selectedQueue(), support);
        QTRY_COMPARE(find(QStringLiteral("queueTitle"), shown())->property("text").toString(),
                     QStringLiteral("Support"));
        QVERIFY(find(QStringLiteral("transcriptionBadge"), shown())->isVisible());
        click(find(QStringLiteral("queueStatisticsButton"), shown()));
        QTRY_VERIFY(isShown(find(QStringLiteral("queueStats"), shown())));
        QTRY_COMPARE(support->members()->count(), 2);

        m_queues->callerArrives(QStringLiteral("7"), QStringLiteral("c2"), QStringLiteral("+46705550102"));
        QTRY_COMPARE(support->callers()->count(), 2);
        QTRY_VERIFY(find(QStringLiteral("caller_1"), shown()));
        shoot(QStringLiteral("queue-details-light"));
        setStyle(1);
        shoot(QStringLiteral("queue-details-dark"));
        setStyle(0);

        // The splitter between the members and the callers opens at the kept height; a drag
        // snaps to whole rows on release and is kept, and the next opening comes back to it.
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        QQuickItem *upper = find(QStringLiteral("queueDetailsUpper"), shown());
        QVERIFY(upper);
        QTRY_COMPARE(upper->height(), qreal(shared->queueDetailsSplitterSizes()));
        QCOMPARE(shared->queueDetailsSplitterSizes(), 208);
        dragSplitter(find(QStringLiteral("queueDetailsSplitter"), shown()), upper, 60);
        QTRY_COMPARE(shared->queueDetailsSplitterSizes(), 260);
        QTRY_COMPARE(upper->height(), 260.0);
        click(find(QStringLiteral("showAllCallersButton"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("allCallers"));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        QTRY_VERIFY((upper = find(QStringLiteral("queueDetailsUpper"), shown())));
        QTRY_COMPARE(upper->height(), 260.0);
        shootBoth(QStringLiteral("queue-details-split"));
        dragSplitter(find(QStringLiteral("queueDetailsSplitter"), shown()), upper, -70);
        QTRY_COMPARE(shared->queueDetailsSplitterSizes(), 208);
        QTRY_COMPARE(upper->height(), 208.0);

        // Jonas pauses: the service's next event carries it back to his row.
        QQuickItem *jonas = find(QStringLiteral("member_1"), shown());
        QVERIFY(jonas);
        click(find(QStringLiteral("memberPauseSwitch"), jonas));
        QTRY_VERIFY(support->findMemberWithUserId(QStringLiteral("102"))->paused());
        QTRY_COMPARE(support->memberAvailable(), 1);

        // The history with its filters; a missed call opens the follow-up form.
        click(find(QStringLiteral("historyTab"), shown()));
        QTRY_COMPARE(support->history()->count(), 6);
        QQuickItem *missed = nullptr;
        QTRY_VERIFY((missed = find(QStringLiteral("historyRow_0"), shown())));
        click(missed);
        auto *form = find<QObject>(QStringLiteral("handleCallTask"));
        QVERIFY(form);
        QTRY_VERIFY(form->property("opened").toBool());
        QCOMPARE(find(QStringLiteral("historyFooter"), shown())->property("text").toString(),
                 QStringLiteral("No more data"));
        shoot(QStringLiteral("queue-history-light"));
        setStyle(1);
        shoot(QStringLiteral("queue-history-dark"));
        setStyle(0);
        // The form pops up over the window: Escape closes it before the splitter is dragged.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!form->property("visible").toBool());
        // A drag with the history shown: the list follows its pane down to the handle, both
        // ways, with no empty band below it.
        const auto bottom = [](QQuickItem *item) {
            return item->mapToScene({0, item->height()}).y();
        };
        QQuickItem *history = find(QStringLiteral("queueHistory"), shown());
        QQuickItem *historyList = find(QStringLiteral("historyListView"), history);
        QVERIFY(history && historyList);
        for (const int dy : {60, -60}) {
            dragSplitter(find(QStringLiteral("queueDetailsSplitter"), shown()), upper, dy);
            QTRY_COMPARE(upper->height(), dy > 0 ? 260.0 : 208.0);
            QTRY_COMPARE(bottom(historyList), bottom(upper));
            QCOMPARE(bottom(history), bottom(upper));
        }
        click(find(QStringLiteral("missedUnhandledFilter"), shown()));
        QTRY_VERIFY(support->historyFilterMissedUnhandled());
        QTRY_COMPARE(support->history()->count(), 3);
        click(find(QStringLiteral("answeredFilter"), shown()));
        QTRY_VERIFY(support->historyFilterAnswered());
        QVERIFY(!support->historyFilterMissedUnhandled());

        // All queues: the callers of every queue with their queue's name.
        click(find(QStringLiteral("showAllCallersButton"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("allCallers"));
        QTRY_VERIFY(find(QStringLiteral("caller_1"), shown()));
        shoot(QStringLiteral("all-queues-light"));
        setStyle(1);
        shoot(QStringLiteral("all-queues-dark"));
        setStyle(0);
        click(find(QStringLiteral("allCallersHistoryTab"), shown()));
        QTRY_COMPARE(m_app.models()->allQueuesHistory()->count(), 6);

        // The chats of all queues beside their calls: the first page when first shown, the next
        // at the end of the list; a filter of the calls empties them, and showing them again
        // asks anew.
        QJsonArray chatRecords;
        const QDateTime chatEnded = QDateTime::currentDateTimeUtc().addSecs(-1800);
        for (int i = 0; i < 25; ++i)
            chatRecords.append(QJsonObject{
                {"session_id", 700 - i},
                {"omnigroup_id", "g1"},
                {"pbx_user_id", i % 3 ? "101" : "0"},
                {"created_utc", chatEnded.addSecs(-300 - 120 * i).toString(Qt::ISODate)},
                {"terminated_utc", chatEnded.addSecs(-120 * i).toString(Qt::ISODate)},
                {"session_input", QJsonArray{QJsonObject{
                                      {"input_key", "name"},
                                      {"input_value", QStringLiteral("visitor %1").arg(i + 1)}}}}});
        m_queues->setChatRecords(chatRecords);
        zov::list *allChats = m_app.models()->allQueuesWebchatsHistory();
        QCOMPARE(allChats->count(), 0);
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QTRY_COMPARE(allChats->count(), 20);
        QQuickItem *chatList = find(QStringLiteral("allQueuesChatHistory"), shown());
        QTRY_VERIFY(isShown(find(QStringLiteral("queueChatHistoryRow_0"), chatList)));
        QVERIFY(!isShown(find(QStringLiteral("allQueuesHistory"), shown())));
        QCOMPARE(find(QStringLiteral("chatHistoryFooter"), chatList)->property("text").toString(),
                 QStringLiteral("Loading..."));
        shootBoth(QStringLiteral("all-queues-chats"));
        QMetaObject::invokeMethod(find(QStringLiteral("chatHistoryListView"), chatList),
                                  "positionViewAtEnd");
        QTRY_COMPARE(allChats->count(), 25);
        QTRY_COMPARE(find(QStringLiteral("chatHistoryFooter"), chatList)->property("text").toString(),
                     QStringLiteral("No more data"));
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        QTRY_VERIFY(isShown(find(QStringLiteral("allQueuesHistory"), shown())));
        click(find(QStringLiteral("missedUnhandledFilter"), shown()));
        QTRY_COMPARE(m_app.models()->allQueuesHistory()->count(), 3);
        QCOMPARE(allChats->count(), 0);
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QTRY_COMPARE(allChats->count(), 20);
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        click(find(QStringLiteral("missedUnhandledFilter"), shown()));
        QTRY_COMPARE(m_app.models()->allQueuesHistory()->count(), 6);

        // The operator dashboard: the selected queue's members and callers, and the history of
        // all queues.
        shared->setFullscreenMode(true);
        QQuickItem *members = nullptr;
        QTRY_VERIFY((members = find(QStringLiteral("queuesAndMembers"))));
        QTRY_COMPARE(find(QStringLiteral("operatorMembersTitle"), members)->property("text").toString(),
                     QStringLiteral("Support (2)"));
        QQuickItem *callers = find(QStringLiteral("callersAndHistory"));
        QVERIFY(callers);
        QTRY_VERIFY(find(QStringLiteral("caller_1"), callers));
        callers->setProperty("historyOf", 1);
        QTRY_VERIFY(find(QStringLiteral("historyRow_0"), callers));
        shoot(QStringLiteral("operator-queues-light"));
        setStyle(1);
        shoot(QStringLiteral("operator-queues-dark"));
        setStyle(0);
        // Every button and gauge of the two panes stays inside its pane, in this narrow window
        // (the rows wrap) as in a wide one.
        const auto inside = [](QQuickItem *pane, const char *rowName) -> QString {
            QQuickItem *row = pane->findChild<QQuickItem *>(QLatin1String(rowName));
            if (!row)
                return QStringLiteral("%1 missing").arg(QLatin1String(rowName));
            int shown = 0;
            for (QQuickItem *child : row->childItems()) {
                if (!child->isVisible() || child->width() <= 0)
                    continue;
                ++shown;
                const QRectF area = child->mapRectToItem(pane, child->boundingRect());
                if (area.left() < 0 || area.right() > pane->width() + 0.5)
                    return QStringLiteral("%1 of %2 at %3..%4 of %5")
                        .arg(child->objectName(), QLatin1String(rowName))
                        .arg(area.left()).arg(area.right()).arg(pane->width());
            }
            return shown >= 3 ? QString() : QStringLiteral("%1 empty").arg(QLatin1String(rowName));
        };
        const auto checkPanes = [&] {
            for (const char *row : {"operatorMemberActions", "operatorQueueStats"})
                QTRY_COMPARE(inside(members, row), QString());
            for (const char *row : {"operatorCallersChoice", "historyFilters"})
                QTRY_COMPARE(inside(callers, row), QString());
        };
        checkPanes();
        if (QTest::currentTestFailed())
            return;
        const QSize narrow = m_window->size();
        m_window->resize(1600, narrow.height());
        QTRY_VERIFY(members->width() > 700);
        checkPanes();
        if (QTest::currentTestFailed())
            return;
        shootBoth(QStringLiteral("operator-queues-wide"));
        m_window->resize(narrow);
        QTRY_COMPARE(m_window->width(), narrow.width());
        shared->setFullscreenMode(false);
        // Back on the normal dashboard, with its module area loaded, for the tests after this.
        QTRY_VERIFY(!find(QStringLiteral("queuesAndMembers")));
        QTRY_VERIFY(find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard"))));
        QQuickItem *normalArea = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        QTRY_VERIFY(normalArea->property("item").value<QQuickItem *>());
        QTRY_VERIFY(shownAndIdle(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu")))));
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

    // How many of a view's rows (its delegates named `prefix` and their index) show whole in it.
    static int wholeRows(QQuickItem *view, const QString &prefix)
    {
        int whole = 0;
        const auto *content = view->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *row : content->childItems()) {
            if (!row->isVisible() || !row->objectName().startsWith(prefix))
                continue;
            const QRectF at = row->mapRectToItem(view, row->boundingRect());
            whole += at.height() > 0 && at.top() >= -0.5 && at.bottom() <= view->height() + 0.5;
        }
        return whole;
    }

    // Scrolls the picker's list until the row (a delegate's content) is wholly in view.
    static void bringIntoView(QObject *picker, QQuickItem *row)
    {
        QObject *list = search(content(picker), QStringLiteral("selectorList"));
        const int index = row->parentItem()->property("index").toInt();
        constexpr int contain = 4; // ListView.Contain
        // From the end back to the row: the chips under the list take room once one is checked.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTest::qWait(100);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, contain));
        QTest::qWait(100);
    }

    // What a popup shows: its content, which hangs in the window's overlay.
    static QQuickItem *content(QObject *popup)
    {
        return popup ? popup->property("contentItem").value<QQuickItem *>() : nullptr;
    }

    // Drags a vertical splitter's handle, below its `upper` pane, by `dy` pixels and lets go.
    void dragSplitter(QQuickItem *splitter, QQuickItem *upper, int dy)
    {
        QVERIFY(splitter && upper);
        const qreal handle = splitter->property("handleWidth").toReal();
        const QPoint from =
            splitter->mapToScene({splitter->width() / 2, upper->height() + handle / 2}).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            QTest::mouseMove(m_window, from + QPoint(0, dy * step / 6));
            QTest::qWait(20);
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from + QPoint(0, dy));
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

    QList<zov::test::recordedRequest> transfersTo(const QByteArray &body) const
    {
        QList<zov::test::recordedRequest> found;
        for (const auto &request : m_exchange.requests())
            if (request.method == "POST" && request.path.endsWith(QLatin1String("/transfer")) &&
                request.body == body)
                found << request;
        return found;
    }

    // The member picker joins and removes Support's agents through the service, whose events
    // bring the new members; the queue's waiting web chat is taken from its Chats area; its
    // chats history opens the user's own chat; a transcribed call shows its AI summary; a call
    // is handed to the queue by its button and by a drop on the queue; the chat list's picker
    // finds the room of the chosen colleagues.
    void queueMembersChatsAndTransfers()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto support = m_app.models()->queues()->find(QStringLiteral("7")).objectCast<zov::queue>();
        QVERIFY(support);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        QTRY_COMPARE(support->members()->count(), 2);

        // Maja and Erik are checked and joined together; the members come back with the events.
        m_queues->setUserNames({{QStringLiteral("103"), QStringLiteral("Maja Holm")},
                                {QStringLiteral("104"), QStringLiteral("Erik Dahl")}});
        click(find(QStringLiteral("addRemoveMembersButton"), shown()));
        auto *picker = find<QObject>(QStringLiteral("queueMemberPicker"));
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *anna = nullptr;
        QTRY_VERIFY((anna = findRow(content(picker), QStringLiteral("selectorRow_"), "fullName",
                                    u"Anna Berg"_qs)));
        QVERIFY(isShown(find(QStringLiteral("removeMemberButton"), anna)));
        for (const QString &name : {u"Maja Holm"_qs, u"Erik Dahl"_qs}) {
            QQuickItem *row = nullptr;
            QTRY_VERIFY((row = findRow(content(picker), QStringLiteral("selectorRow_"), "fullName", name)));
            bringIntoView(picker, row);
            click(find(QStringLiteral("selectorCheck"), row));
        }
        QTRY_VERIFY(find(QStringLiteral("chip_1"), content(picker)));
        shootBoth(QStringLiteral("queue-member-picker"));
        click(find(QStringLiteral("joinMembersButton"), content(picker)));
        QTRY_VERIFY(!picker->property("visible").toBool());
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/queue/7/member")).size(), 2);
        QTRY_COMPARE(support->members()->count(), 4);
        QTRY_COMPARE(find(QStringLiteral("membersTab"), shown())->property("text").toString(),
                     QStringLiteral("Members (4)"));

        // Erik leaves by the picker's remove button; Maja through the service.
        click(find(QStringLiteral("addRemoveMembersButton"), shown()));
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *erik = nullptr;
        QTRY_VERIFY((erik = findRow(content(picker), QStringLiteral("selectorRow_"), "fullName",
                                    u"Erik Dahl"_qs)));
        QTRY_VERIFY(erik->property("member").toBool());
        bringIntoView(picker, erik);
        click(find(QStringLiteral("removeMemberButton"), erik));
        QTRY_COMPARE(support->members()->count(), 3);
        QVERIFY(!support->findMemberWithUserId(QStringLiteral("104")));
        m_queues->memberLeaves(QStringLiteral("7"), support->findMemberWithUserId(u"103"_qs)->id());
        QTRY_COMPARE(support->members()->count(), 2);

        // A visitor waits in the queue's web chat: the Chats area lists the chat, and its button
        // takes it and shows it.
        m_webchat->visitorArrives(QStringLiteral("601"), QStringLiteral("g1"),
                                  QStringLiteral("Ola Holm"), QStringLiteral("ola@example.com"));
        QQuickItem *chatsTitle = find(QStringLiteral("chatsTitle"), shown());
        QTRY_COMPARE(chatsTitle->property("text").toString(), QStringLiteral("Chats (1)"));
        click(chatsTitle);
        QQuickItem *waiting = nullptr;
        QTRY_VERIFY(isShown(waiting = find(QStringLiteral("queueChat_0"), shown())));
        const auto session = [this] {
            return m_app.models()->webchatSessions()->find(QStringLiteral("601"))
                .objectCast<zov::webchatSession>();
        };
        QCOMPARE(session()->tabColor(), QStringLiteral("#F3E0CC"));
        shootBoth(QStringLiteral("queue-chats"));
        click(find(QStringLiteral("takeQueueChatButton"), waiting));
        QTRY_VERIFY(session() && session()->isReserved());
        auto *popup = find<QObject>(QStringLiteral("webchatDetailsPopup"));
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(m_app.models()->selectedWebchatSession(), session().data());
        m_webchat->visitorLeaves(QStringLiteral("601"));
        QTRY_VERIFY(session() && session()->isEnded());
        click(find(QStringLiteral("closeChatButton"), find(QStringLiteral("webchatDetails"))));
        QTRY_VERIFY(!session());
        QTRY_VERIFY(!popup->property("opened").toBool());
        click(find(QStringLiteral("callersTitle"), shown()));

        // The queue's finished chats: Anna's opens its messages, the missed one cannot.
        const QDateTime finished = QDateTime::currentDateTimeUtc().addSecs(-3600);
        m_queues->setChatRecords(
            {QJsonObject{{"session_id", 401}, {"omnigroup_id", "g1"}, {"pbx_user_id", "101"},
                         {"created_utc", finished.addSecs(-600).toString(Qt::ISODate)},
                         {"terminated_utc", finished.toString(Qt::ISODate)},
                         {"session_input",
                          QJsonArray{QJsonObject{{"input_key", "name"}, {"input_value", "ola holm"}}}}},
             QJsonObject{{"session_id", 400}, {"omnigroup_id", "g1"}, {"pbx_user_id", "0"},
                         {"created_utc", finished.addSecs(-4000).toString(Qt::ISODate)},
                         {"terminated_utc", finished.addSecs(-3600).toString(Qt::ISODate)},
                         {"session_input", QJsonArray()}}});
        // A transcribed call, newest of all.
        QJsonArray records = m_queues->callRecords();
        records.prepend(QJsonObject{{"id", "cdr-ai"},
                                    {"ast_queue_id", "7"},
                                    {"callerid", "+46705550300"},
                                    {"calldate", "2026-12-12T19:30:00"},
                                    {"disposition", "ANSWERED"},
                                    {"answered_by", "Anna Berg"},
                                    {"talk_time", 184},
                                    {"wait_time", 9},
                                    {"transcript_id", "t-demo"},
                                    {"transcript_status", "done"}});
        m_queues->setCallRecords(records);
        click(find(QStringLiteral("historyTab"), shown()));
        // Whatever filter the screen was left with, off again: both histories start over.
        support->updateFilters(false, false, false);
        QTRY_COMPARE(support->history()->count(), 7);
        QTRY_COMPARE(support->webchatHistory()->count(), 2);
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QQuickItem *own = nullptr;
        QTRY_VERIFY(isShown(own = find(QStringLiteral("queueChatHistoryRow_0"), shown())));
        QQuickItem *missedChat = find(QStringLiteral("queueChatHistoryRow_1"), shown());
        QVERIFY(missedChat);
        QCOMPARE(find(QStringLiteral("chatHistoryAgent"), missedChat)->property("text").toString(),
                 QStringLiteral("Missed chat"));
        QVERIFY(!find(QStringLiteral("openChatHistoryButton"), missedChat)->isEnabled());
        QCOMPARE(find(QStringLiteral("chatHistoryFooter"), shown())->property("text").toString(),
                 QStringLiteral("No more data"));
        shootBoth(QStringLiteral("queue-chat-history"));
        click(find(QStringLiteral("openChatHistoryButton"), own));
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("webchatHistoryDetails"));
        QTRY_COMPARE(find(QStringLiteral("webchatHistoryMessages"), shown())->property("count").toInt(), 4);
        click(find(QStringLiteral("backButton"), shown()));
        QTRY_VERIFY(shown()->objectName() != QStringLiteral("webchatHistoryDetails"));

        // The transcribed call's AI summary.
        click(find(QStringLiteral("queuesTab"), dashboard));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("historyTab"), shown()));
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        QQuickItem *transcribed = nullptr;
        QTRY_VERIFY(isShown(transcribed = find(QStringLiteral("historyRow_0"), shown())));
        QVERIFY(!isShown(find(QStringLiteral("summaryButton"),
                              find(QStringLiteral("historyRow_1"), shown()))));
        click(find(QStringLiteral("summaryButton"), transcribed));
        auto *summary = find<QObject>(QStringLiteral("queueSummaryPopup"));
        QVERIFY(summary);
        QTRY_VERIFY(summary->property("opened").toBool());
        QCOMPARE(summary->property("direction").toString(), QStringLiteral("IN"));
        QCOMPARE(summary->property("remoteNumber").toString(), QStringLiteral("+46705550300"));
        QTRY_VERIFY(m_app.models()->selectedTranscription());
        QCOMPARE(m_app.models()->selectedTranscription()->id(), QStringLiteral("t-demo"));
        shootBoth(QStringLiteral("queue-ai-summary"));
        click(find(QStringLiteral("closeSummaryButton")));
        QTRY_VERIFY(!summary->property("visible").toBool());

        // A talking call: the queue row offers the transfer in place of the call button, and a
        // drop of the call on the row hands it over as well.
        using zov::test::standInCalls;
        m_calls.ring(QStringLiteral("q-1"), standInCalls::party(QStringLiteral("Hanna Berg"),
                                                                QStringLiteral("+46701230001")));
        QTRY_COMPARE(m_app.models()->calls()->count(), 1);
        m_calls.answer(QStringLiteral("q-1"));
        const auto call = m_app.models()->calls()->find(QStringLiteral("q-1")).objectCast<zov::call>();
        QVERIFY(call);
        QTRY_VERIFY(call->activeChannel());
        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        click(find(QStringLiteral("callAvatar"), strip));
        QTRY_COMPARE(m_app.models()->selectedCall(), call);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *row = find(QStringLiteral("queue_7"), list);
        QTRY_VERIFY(isShown(find(QStringLiteral("transferToQueueButton"), row)));
        QVERIFY(!isShown(find(QStringLiteral("callQueueButton"), row)));
        shootBoth(QStringLiteral("queue-transfer"));
        click(find(QStringLiteral("transferToQueueButton"), row));
        QTRY_COMPARE(transfersTo("exten=800").size(), 1);
        drag(find(QStringLiteral("dragHandle"), strip), find(QStringLiteral("queue_8"), list));
        QTRY_COMPARE(transfersTo("exten=801").size(), 1);
        m_calls.end(QStringLiteral("q-1"));
        QTRY_COMPARE(m_app.models()->calls()->count(), 0);
        QTRY_VERIFY(isShown(find(QStringLiteral("callQueueButton"), find(QStringLiteral("queue_7"), list))));

        // The chat list's picker: Maja and Erik together are the room that already holds them.
        click(find(QStringLiteral("chatsTab"), dashboard));
        QQuickItem *chats = find(QStringLiteral("chats"), dashboard);
        const qsizetype roomsBefore = m_exchange.requests("POST", QStringLiteral("/chat/room")).size();
        click(find(QStringLiteral("createChatButton"), chats));
        QObject *create = find<QObject>(QStringLiteral("selectorPopup"), chats);
        QVERIFY(create);
        QTRY_VERIFY(create->property("opened").toBool());
        for (const QString &name : {u"Maja Holm"_qs, u"Erik Dahl"_qs}) {
            QQuickItem *person = nullptr;
            QTRY_VERIFY((person = findRow(content(create), QStringLiteral("selectorRow_"), "fullName", name)));
            bringIntoView(create, person);
            QVERIFY(!isShown(find(QStringLiteral("removeMemberButton"), person)));
            click(find(QStringLiteral("selectorCheck"), person));
        }
        shootBoth(QStringLiteral("chat-create-picker"));
        QQuickItem *createButton = find(QStringLiteral("joinMembersButton"), content(create));
        QVERIFY(createButton);
        QCOMPARE(createButton->property("text").toString(), QStringLiteral("Create chat"));
        click(createButton);
        QTRY_COMPARE(m_app.models()->selectedChat()->id(), QStringLiteral("r2"));
        QCOMPARE(m_exchange.requests("POST", QStringLiteral("/chat/room")).size(), roomsBefore);
        QTRY_COMPARE(shown()->objectName(), QStringLiteral("chatDetails"));
        click(find(QStringLiteral("queuesTab"), dashboard));
    }

    // The stand-in's call history: the demo days in sections, a call's path through the menu and
    // the queue, its AI summary and transcript, a finished call from the feed, the missed calls
    // and a search.
    void historyFromTheStandIn()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        click(find(QStringLiteral("historyButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("history"));
        zov::list *rows = m_app.models()->callHistory();
        QTRY_COMPARE(rows->count(), 12);
        QQuickItem *module = shown();
        QTRY_VERIFY(find(QStringLiteral("historyRow_0"), module));
        QQuickItem *first = find(QStringLiteral("historyRow_0"), module);
        QCOMPARE(find(QStringLiteral("firstLine"), first)->property("text").toString(),
                 QStringLiteral("Ola Holm"));
        shoot(QStringLiteral("history-light"));
        setStyle(1);
        shoot(QStringLiteral("history-dark"));
        setStyle(0);

        // The path of the newest call: inbound number, menu and key, queue (waited past its
        // service level), and the user who answered.
        const auto newest = rows->at(0).objectCast<zov::callHistory>();
        click(find(QStringLiteral("callTravelButton"), first));
        QTRY_COMPARE(newest->callTravel()->count(), 5);
        QTRY_VERIFY(newest->expanded());
        QStringList names;
        for (const auto &item : newest->callTravel()->items())
            names << item.objectCast<zov::callTravel>()->displayName();
        QCOMPARE(names, (QStringList{u"+46812340000"_qs, u"Main menu"_qs, u"Press 1"_qs,
                                     u"Support"_qs, u"Anna Berg"_qs}));
        const auto queueStep = newest->callTravel()->at(3).objectCast<zov::callTravel>();
        QCOMPARE(queueStep->warningLevel(), zov::WarningLevel::Notice);
        QTRY_VERIFY(find(QStringLiteral("callTravelStep_4"), first));
        const auto atEnd = [this](QQuickItem *row) {
            QQuickItem *steps = find(QStringLiteral("callTravelSteps"), row);
            return steps->property("contentWidth").toReal() > steps->width()
                   && steps->property("atXEnd").toBool();
        };
        QTRY_VERIFY(atEnd(first));
        shootBoth(QStringLiteral("history-call-travel"));
        checkPathEnds(find(QStringLiteral("callTravel"), first));
        if (QTest::currentTestFailed())
            return;
        // A long path (a caller who wandered the menus), far wider than its row, the same at
        // both ends.
        const auto maja = rows->at(3).objectCast<zov::callHistory>();
        const QDateTime wandered = maja->callDate().toUTC();
        QJsonArray steps{QJsonObject{{"app", "dremox_did"}, {"dst", "+46812340000"},
                                     {"timestamp", wandered.toString(Qt::ISODate)}}};
        for (int menu = 0; menu < 10; ++menu)
            steps.append(QJsonObject{{"app", "PbxAppIvr"},
                                     {"app_name", QStringLiteral("Menu %1").arg(menu + 1)},
                                     {"timestamp", wandered.addSecs(5 + 7 * menu).toString(Qt::ISODate)}});
        steps.append(QJsonObject{{"app", "PbxAppUser"}, {"app_id", "101"},
                                 {"timestamp", wandered.addSecs(100).toString(Qt::ISODate)}});
        steps.append(QJsonObject{{"app", "disconnected"},
                                 {"timestamp", wandered.addSecs(148).toString(Qt::ISODate)}});
        m_history.setCallTravel(maja->callGuid(), steps);
        QQuickItem *wanderer = find(QStringLiteral("historyRow_3"), module);
        click(find(QStringLiteral("callTravelButton"), wanderer));
        QTRY_COMPARE(maja->callTravel()->count(), 12);
        QTRY_VERIFY(find(QStringLiteral("callTravelStep_11"), wanderer));
        QTRY_VERIFY(atEnd(wanderer));
        shootBoth(QStringLiteral("history-call-travel-long"));
        checkPathEnds(find(QStringLiteral("callTravel"), wanderer),
                      QStringLiteral("history-call-travel-long-start"));
        if (QTest::currentTestFailed())
            return;
        click(find(QStringLiteral("callTravelButton"), wanderer));
        QTRY_VERIFY(!maja->expanded());

        // Its AI summary, then the whole transcript.
        click(find(QStringLiteral("summaryButton"), first));
        auto *popup = find<QObject>(QStringLiteral("historySummaryPopup"), module);
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(m_app.models()->selectedTranscription());
        QQuickItem *popupItem = popup->property("contentItem").value<QQuickItem *>();
        QTRY_VERIFY(find(QStringLiteral("summaryText"), popupItem)
                        ->property("text").toString().startsWith(u"Ola Holm's desk phones"_qs));
        shoot(QStringLiteral("history-summary"));
        click(find(QStringLiteral("showMoreButton"), popupItem));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("transcriptionSummary"));
        QCOMPARE(shown()->property("remoteName").toString(), QStringLiteral("Ola Holm"));
        click(find(QStringLiteral("fullTranscriptTab"), shown()));
        QTRY_VERIFY(find(QStringLiteral("transcriptionMessagesView"), shown()));
        QTRY_COMPARE(find(QStringLiteral("transcriptionMessagesView"), shown())
                         ->property("count").toInt(), 4);
        shoot(QStringLiteral("transcript"));
        click(find(QStringLiteral("transcriptBackButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("history"));
        module = shown();

        // A call that has just been missed joins the top, and the counter counts it.
        const int unread = m_app.models()->unreadMissedCallsCount();
        m_history.addRecord(zov::test::standInHistory::record(
            u"live-missed"_qs, u"IN"_qs, u"CANCEL"_qs, u"+46709876543"_qs, u"201"_qs,
            QDateTime::currentDateTime()));
        QTRY_COMPARE(rows->count(), 13);
        QCOMPARE(rows->at(0)->id(), QStringLiteral("live-missed"));
        QTRY_COMPARE(m_app.models()->unreadMissedCallsCount(), unread + 1);

        // The missed calls, then a search.
        click(find(QStringLiteral("historyMissedTab"), module));
        QTRY_COMPARE(m_app.modules()->history()->showType(), QStringLiteral("missed"));
        QTRY_COMPARE(rows->count(), 3);
        shoot(QStringLiteral("history-missed"));
        click(find(QStringLiteral("historyAllTab"), module));
        QTRY_COMPARE(rows->count(), 13);
        find(QStringLiteral("historySearch"), module)->setProperty("text", u"+4670555"_qs);
        QTRY_COMPARE(m_app.modules()->history()->searchText(), QStringLiteral("+4670555"));
        QTRY_COMPARE(rows->count(), 2);
        find(QStringLiteral("historySearch"), module)->setProperty("text", QString());
        QTRY_COMPARE(rows->count(), 13);
    }

    // The web-chat strip, popup and history against the stand-in: a visitor arrives and waits,
    // Anna takes the chat, reads the visitor's markup as text, answers, sees the typing dots and
    // the end of the chat, closes it; then her finished chats in the history and one in detail.
    void webchatScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        QQuickItem *strip = find(QStringLiteral("webchats"), dashboard);
        QVERIFY(strip);
        QTRY_VERIFY(m_app.modules()->webchatSessions()->isInitialized());
        QCOMPARE(strip->height(), 0.0);

        m_webchat->visitorArrives(QStringLiteral("501"), QStringLiteral("g1"),
                                  QStringLiteral("Maja Lind"), QStringLiteral("maja.lind@example.com"));
        QQuickItem *reserve = find(QStringLiteral("webchatReserveButton"), strip);
        QTRY_VERIFY(isShown(reserve));
        QTRY_COMPARE(strip->height(), 56.0);
        shoot(QStringLiteral("webchat-waiting"));

        click(reserve);
        const auto session = [this] {
            return m_app.models()->webchatSessions()->find(QStringLiteral("501"))
                .objectCast<zov::webchatSession>();
        };
        QTRY_VERIFY(session() && session()->isReserved());
        auto *popup = find<QObject>(QStringLiteral("webchatDetailsPopup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY(session()->isExpanded());
        QTRY_VERIFY(find(QStringLiteral("webchatTab_0"), strip));

        m_webchat->visitorSays(
            QStringLiteral("501"),
            QStringLiteral("Hi! <b>Order</b> 5512 https://example.com/orders/5512?a=1&b=2"));
        QTRY_COMPARE(session()->messages()->count(), 1);
        QQuickItem *details = find(QStringLiteral("webchatDetails"));
        QVERIFY(details);
        QTRY_VERIFY(find(QStringLiteral("webchatMessageText"), details));
        // The visitor's markup is text; only the web address became a link.
        const QString drawn =
            find(QStringLiteral("webchatMessageText"), details)->property("text").toString();
        QVERIFY(drawn.contains(QStringLiteral("&lt;b&gt;Order&lt;/b&gt;")));
        // The link's target is the address as the visitor sent it, "&" and all.
        QVERIFY(
            drawn.contains(QStringLiteral("<a href=\"https://example.com/orders/5512?a=1&b=2\">")));

        click(find(QStringLiteral("webchatMessageField"), details));
        typeText(QStringLiteral("Hello Maja"));
        QTRY_VERIFY(session()->isTyping());
        press({QStringLiteral("Return")});
        QTRY_COMPARE(session()->messages()->count(), 2);
        QTRY_VERIFY(!session()->isLoading());
        QCOMPARE(session()->messages()->at(1).objectCast<zov::webchatMessage>()->textContent(),
                 QStringLiteral("Hello Maja"));
        QTRY_VERIFY(!session()->isTyping());
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/user/webchat/session/501/status/typing")).size(), 1);
        m_webchat->visitorTypes(QStringLiteral("501"), true);
        QTRY_VERIFY(session()->remoteIsTyping());
        QTRY_VERIFY(isShown(find(QStringLiteral("webchatTypingIndicator"), details)));
        shoot(QStringLiteral("webchat-popup-light"));
        setStyle(1);
        shoot(QStringLiteral("webchat-popup-dark"));
        setStyle(0);
        m_webchat->visitorTypes(QStringLiteral("501"), false);

        // The emoji picker puts its emoji at the cursor; the field keeps the keyboard.
        click(find(QStringLiteral("webchatEmojiButton"), details));
        auto *picker = find<QObject>(QStringLiteral("emojiPicker"), details);
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QQuickItem *emoji = nullptr;
        auto *grid = find(QStringLiteral("emojiGrid"), details);
        QTRY_VERIFY(QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, emoji),
                                              Q_ARG(int, 0)) &&
                    emoji);
        const QString chosen = emoji->childItems().at(0)->property("text").toString();
        QVERIFY(!chosen.isEmpty());
        click(emoji);
        QTRY_VERIFY(!picker->property("visible").toBool());
        auto *field = find(QStringLiteral("webchatMessageField"), details);
        QTRY_COMPARE(field->property("text").toString(), chosen);
        QVERIFY(session()->isTyping());
        // Emptied again, the field no longer says the user is typing.
        press({QStringLiteral("BackSpace"), QStringLiteral("BackSpace")});
        QTRY_COMPARE(field->property("text").toString(), QString());
        QTRY_VERIFY(!session()->isTyping());

        // Anna corrects her answer and takes back another one, from the buttons that show on
        // hovering her message.
        const auto own = session()->messages()->at(1).objectCast<zov::webchatMessage>();
        QTRY_VERIFY(own->id() != QStringLiteral("0"));
        QQuickItem *ownRow = find(QStringLiteral("webchatMessage_1"), details);
        QVERIFY(ownRow);
        QTest::mouseMove(m_window, ownRow->mapToScene({ownRow->width() - 40, ownRow->height() / 2})
                                       .toPoint());
        QQuickItem *actions = find(QStringLiteral("webchatMessageActions"), ownRow);
        QTRY_VERIFY(isShown(actions));
        shoot(QStringLiteral("webchat-own-message-actions"));
        click(find(QStringLiteral("webchatEditMessageButton"), actions));
        QTRY_VERIFY(own->isEditing());
        QQuickItem *editor = find(QStringLiteral("webchatEditField"), ownRow);
        QTRY_VERIFY(isShown(editor) && editor->hasActiveFocus());
        press({QStringLiteral("ctrl+a")});
        typeText(QStringLiteral("Hello Maja, how can I help?"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(own->isEdited());
        QCOMPARE(own->textContent(), QStringLiteral("Hello Maja, how can I help?"));
        QVERIFY(!own->isEditing());
        QTest::mouseMove(m_window, ownRow->mapToScene({ownRow->width() - 40, ownRow->height() / 2})
                                       .toPoint());
        QTRY_VERIFY(isShown(actions));
        click(find(QStringLiteral("webchatDeleteMessageButton"), actions));
        QTRY_VERIFY(own->isDeleted());
        QTRY_COMPARE(
            find(QStringLiteral("webchatMessageText"), ownRow)->property("text").toString(),
            QStringLiteral("This message has been deleted."));

        // The visitor's link leaves the program only after Anna agrees.
        linkOpensOnlyWhenAgreed(find(QStringLiteral("webchatMessageText"),
                                     find(QStringLiteral("webchatMessage_0"), details)),
                                QStringLiteral("https://example.com/orders/5512?a=1&b=2"));

        // By keyboard: Escape closes the chat and leaves none selected; the tab opens it again,
        // and a click on the open chat's tab closes it.
        QTRY_VERIFY(popup->property("opened").toBool());
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!m_app.models()->selectedWebchatSession());
        QTRY_VERIFY(!session()->isExpanded());
        QQuickItem *tab = find(QStringLiteral("webchatTab_0"), strip);
        m_webchat->visitorSays(QStringLiteral("501"), QStringLiteral("Are you there?"));
        QTRY_COMPARE(session()->unreadMessageCount(), 1);
        tab->forceActiveFocus();
        // A screen reader reads the focused tab as a tab, by the visitor, the channel and what
        // is unread.
        const QList<QJsonObject> focused = screenReader(QStringLiteral("focused"));
        QCOMPARE(focused.size(), 1);
        QCOMPARE(spoken(focused.first()), QStringLiteral("page tab: Maja Lind, Web shop, 1 unread"));
        press({QStringLiteral("Return")});
        QTRY_COMPARE(session()->unreadMessageCount(), 0);
        QTRY_VERIFY(popup->property("opened").toBool());
        QCOMPARE(m_app.models()->selectedWebchatSession(), session());
        QTRY_VERIFY(session()->isExpanded());
        click(tab);
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!m_app.models()->selectedWebchatSession());
        click(tab);
        QTRY_VERIFY(popup->property("opened").toBool());
        // The panel stands over the panes under the strip, which dim; its own close button
        // puts it away as Escape does, and the tab brings it back.
        QQuickItem *dim = nullptr;
        QTRY_VERIFY((dim = find(QStringLiteral("webchatDim"))) && isShown(dim));
        QCOMPARE(qRound(dim->mapToScene({0, 0}).y()), qRound(strip->mapToScene({0, strip->height()}).y()));
        // The popup frees its dimmer once it has closed.
        const QPointer<QQuickItem> dimmed(dim);
        click(find(QStringLiteral("webchatCloseButton"), details));
        QTRY_VERIFY(!popup->property("visible").toBool());
        QVERIFY(!m_app.models()->selectedWebchatSession());
        QTRY_VERIFY(!dimmed || !isShown(dimmed));
        QVERIFY(session() && !session()->isEnded());
        click(tab);
        QTRY_VERIFY(popup->property("opened").toBool());

        // The visitor leaves: the chat stays, ended, with its footer, until Anna closes it.
        m_webchat->visitorLeaves(QStringLiteral("501"));
        QTRY_VERIFY(session() && session()->isEnded());
        QQuickItem *footer = find(QStringLiteral("webchatEndedFooter"), details);
        QTRY_VERIFY(isShown(footer));
        QVERIFY(!find(QStringLiteral("webchatMessageField"), details)->isEnabled());
        shoot(QStringLiteral("webchat-ended"));
        click(find(QStringLiteral("closeChatButton"), details));
        QTRY_VERIFY(!session());
        QTRY_VERIFY(!popup->property("opened").toBool());
        QTRY_COMPARE(strip->height(), 0.0);
        QVERIFY(!m_app.models()->selectedWebchatSession());

        // The finished chats in the history's Chat tab, and one of them in detail.
        click(find(QStringLiteral("historyButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("history"));
        click(find(QStringLiteral("chatHistoryTab"), shown()));
        QTRY_VERIFY(find(QStringLiteral("webchatHistoryRow_1"), shown()));
        shoot(QStringLiteral("webchat-history"));
        click(find(QStringLiteral("webchatHistoryInfoButton"),
                   find(QStringLiteral("webchatHistoryRow_0"), shown())));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("webchatHistoryDetails"));
        QTRY_COMPARE(find(QStringLiteral("webchatHistoryMessages"), shown())->property("count").toInt(), 4);
        shoot(QStringLiteral("webchat-history-details-light"));
        setStyle(1);
        shoot(QStringLiteral("webchat-history-details-dark"));
        setStyle(0);
        click(find(QStringLiteral("backButton"), shown()));
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("webchatHistoryDetails"));
    }

    // Every preference page in both themes; a switch reaches the settings file with the next
    // save, and start at login writes and removes the desktop's autostart entry.
    void preferencePages()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        click(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        QQuickItem *module = area->property("item").value<QQuickItem *>();
        QVERIFY(module && module->objectName() == QStringLiteral("preferences"));
        const QStringList names = {QStringLiteral("general"), QStringLiteral("notifications"),
                                   QStringLiteral("audio"), QStringLiteral("keyboard"),
                                   QStringLiteral("system")};
        for (int tab = 0; tab < names.size(); ++tab) {
            click(find(names[tab] + QStringLiteral("Tab"), module));
            QTRY_VERIFY(module->property("page").value<QQuickItem *>());
            shoot(QStringLiteral("preferences-") + names[tab] + QStringLiteral("-light"));
            setStyle(1);
            shoot(QStringLiteral("preferences-") + names[tab] + QStringLiteral("-dark"));
            setStyle(0);
        }

        click(find(QStringLiteral("generalTab"), module));
        QTRY_VERIFY(module->property("page").value<QQuickItem *>());
        auto *page = module->property("page").value<QQuickItem *>();
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        const bool minimize = shared->appMinimizeOnClose();
        click(find(QStringLiteral("appMinimizeOnCloseBox"), page));
        QCOMPARE(shared->appMinimizeOnClose(), !minimize);
        QVERIFY(QMetaObject::invokeMethod(m_app.settings(), "save"));
        QFile file(zov::settings::sharedPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray users =
            QJsonDocument::fromJson(file.readAll()).object().value(u"users").toArray();
        bool found = false;
        for (const QJsonValue &user : users) {
            if (QUrl::fromPercentEncoding(user[u"login"].toString().toUtf8()) == shared->login()) {
                found = true;
                QCOMPARE(user[u"appMinimizeOnClose"].toBool(), !minimize);
            }
        }
        QVERIFY(found);
        click(find(QStringLiteral("appMinimizeOnCloseBox"), page));
        QCOMPARE(shared->appMinimizeOnClose(), minimize);

        QVERIFY(!QFile::exists(zov::osServices::startupFilePath()));
        click(find(QStringLiteral("startupBox"), page));
        QVERIFY(QFile::exists(zov::osServices::startupFilePath()));
        click(find(QStringLiteral("startupBox"), page));
        QVERIFY(!QFile::exists(zov::osServices::startupFilePath()));
    }

    // The audio page lists the devices the softphone reports: a chosen device is kept by name
    // for the next start, the busy light's switch is kept, and the page runs the microphone
    // meter while it is open.
    void audioPreferencesPage()
    {
        zovPref::user *local = m_app.settings()->qmlSelectedUserLocal();
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        QVERIFY(local && shared);
        // The device list below is not a change the user made: no tray notice for it.
        shared->notifications()->setAudioDevicesChanges(false);
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        click(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *module = find(QStringLiteral("moduleArea"), dashboard)
                                 ->property("item")
                                 .value<QQuickItem *>();
        click(find(QStringLiteral("audioTab"), module));
        QTRY_VERIFY(module->property("page").value<QQuickItem *>());
        auto *page = module->property("page").value<QQuickItem *>();
        QCOMPARE(page->objectName(), QStringLiteral("audioPreferences"));

        // The softphone's engine reports its devices.
        const auto device = [](int id, const QString &name, bool in, bool out, bool isDefault) {
            return QJsonObject{{"id", id},          {"name", name},
                               {"isInput", in},     {"isOutput", out},
                               {"isDefaultInput", in && isDefault},
                               {"isDefaultOutput", out && isDefault}};
        };
        emit m_app.sip()->audioDevicesListRefreshed(
            {device(0, u"Desk microphone"_qs, true, false, true),
             device(1, u"Speakers"_qs, false, true, true),
             device(2, u"Headset"_qs, true, true, false)});
        auto *input = find(QStringLiteral("inputDeviceDropdown"), page);
        auto *output = find(QStringLiteral("outputDeviceDropdown"), page);
        QTRY_COMPARE(input->property("displayText").toString(), u"Desk microphone"_qs);
        QCOMPARE(output->property("displayText").toString(), u"Speakers"_qs);
        QCOMPARE(input->property("count").toInt(), 2);
        QCOMPARE(find(QStringLiteral("ringDeviceDropdown"), page)->property("count").toInt(),
                 int(QMediaDevices::audioOutputs().size()));

        QVERIFY(QMetaObject::invokeMethod(input, "clicked", Q_ARG(QString, u"2"_qs),
                                          Q_ARG(int, 1), Q_ARG(QString, u"Headset"_qs)));
        QCOMPARE(local->audio()->inputDeviceName(), u"Headset"_qs);
        QCOMPARE(m_app.modules()->audioPreferences()->selectedInputDeviceId(), 2);
        QTRY_COMPARE(input->property("displayText").toString(), u"Headset"_qs);

        // The page scrolls the control that takes the keyboard into sight.
        auto *lightBox = find(QStringLiteral("useBusylightBox"), page);
        lightBox->forceActiveFocus();
        QTRY_VERIFY(page->property("contentY").toReal() > 0 ||
                    page->property("contentHeight").toReal() <= page->height());
        const bool light = local->audio()->useBusylight();
        click(lightBox);
        QCOMPARE(local->audio()->useBusylight(), !light);
        shoot(QStringLiteral("preferences-audio-devices"));
        click(lightBox);
        QCOMPARE(local->audio()->useBusylight(), light);
        shared->notifications()->setAudioDevicesChanges(true);
    }

    // The automations of this machine's account: a new one is made and saved through the
    // editor, edited, and removed.
    void automationScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        click(find(QStringLiteral("automationsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        click(find(QStringLiteral("automationsTab"), shown()));
        zov::list *stored = m_app.settings()->qmlSelectedUserLocal()->automations();
        const int before = stored->count();
        click(find(QStringLiteral("createAutomationButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automationDetails"));
        QVERIFY(!shown()->property("edit").toBool());
        type(QStringLiteral("nameField"), QStringLiteral("Look up the caller"), shown());
        QVERIFY(QMetaObject::invokeMethod(find(QStringLiteral("actionDropdown"), shown()),
                                          "clicked", Q_ARG(QString, QStringLiteral("copy")),
                                          Q_ARG(int, 2),
                                          Q_ARG(QString, QStringLiteral("Copy to clipboard"))));
        QTRY_VERIFY(isShown(find(QStringLiteral("templateField"), shown())));
        type(QStringLiteral("templateField"), QStringLiteral("$(REMOTE_NAME) $(REMOTE_NUMBER)"),
             shown());
        click(find(QStringLiteral("triggerOnIncomingCallBox"), shown()));
        shoot(QStringLiteral("automation-details-light"));
        setStyle(1);
        shoot(QStringLiteral("automation-details-dark"));
        setStyle(0);
        click(find(QStringLiteral("saveButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        QCOMPARE(stored->count(), before + 1);
        auto *saved = qobject_cast<zovPref::autom *>(stored->qmlGetByIndex(before));
        QVERIFY(saved);
        QCOMPARE(saved->name(), QStringLiteral("Look up the caller"));
        QCOMPARE(saved->clipboardContentTemplate(),
                 QStringLiteral("$(REMOTE_NAME) $(REMOTE_NUMBER)"));
        QVERIFY(saved->triggerOnIncomingCall());
        QTRY_VERIFY(find(QStringLiteral("automation_") + QString::number(before), shown()));
        shoot(QStringLiteral("automations-light"));
        setStyle(1);
        shoot(QStringLiteral("automations-dark"));
        setStyle(0);

        // Editing works on a copy until Save; Remove takes the stored one away.
        click(find(QStringLiteral("automation_") + QString::number(before), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automationDetails"));
        QVERIFY(shown()->property("edit").toBool());
        type(QStringLiteral("nameField"), QStringLiteral("Renamed"), shown());
        click(find(QStringLiteral("backButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        QCOMPARE(saved->name(), QStringLiteral("Look up the caller"));
        click(find(QStringLiteral("automation_") + QString::number(before), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automationDetails"));
        click(find(QStringLiteral("removeButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        QCOMPARE(stored->count(), before);
    }

    // The integrations tab and details pages: the service's Lime record unblocks the list,
    // one switch on turns the others off, a help desk's connection data and triggers are saved
    // while Back discards, and Lime and Dynamics 365 save their records on the service (a new
    // record's switch works once the service has named it).
    void integrationScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        const auto row = [&](const QString &key) {
            return find(QStringLiteral("integration_") + key, shownItem());
        };
        zovPref::user *user = m_app.settings()->qmlSelectedUserShared();
        QTRY_VERIFY(!m_app.integrations()->blocked());
        QVERIFY(!user->limeIntegration()->isNew());
        QCOMPARE(user->limeIntegration()->token(), QStringLiteral("lime-token"));

        click(find(QStringLiteral("automationsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        click(find(QStringLiteral("integrationsTab"), shownItem()));
        QTRY_VERIFY(isShown(row(QStringLiteral("lime"))));
        click(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("zendesk"))));
        QTRY_VERIFY(user->zendeskIntegration()->enabled());
        click(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("supportpal"))));
        QTRY_VERIFY(user->supportpalIntegration()->enabled());
        QVERIFY(!user->zendeskIntegration()->enabled());
        QVERIFY(!find(QStringLiteral("integrationSwitch"), row(QStringLiteral("zendesk")))
                     ->property("checked")
                     .toBool());
        // Dynamics 365 has no record on the service yet.
        QVERIFY(!find(QStringLiteral("integrationSwitch"), row(QStringLiteral("dynamics365")))
                     ->isEnabled());
        shootBoth(QStringLiteral("integrations"));

        // Lime's switch saves its record at once.
        click(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("lime"))));
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/user/crm/9")).size(), 1);
        QVERIFY(user->limeIntegration()->enabled());
        QVERIFY(!user->supportpalIntegration()->enabled());

        // Zendesk: the connection data, a trigger and a device; Save writes them.
        click(row(QStringLiteral("zendesk")));
        QTRY_COMPARE(shown(), QStringLiteral("integrationDetails"));
        QQuickItem *save = find(QStringLiteral("saveButton"), shownItem());
        QVERIFY(save->isEnabled()); // all empty clears the connection data
        type(QStringLiteral("emailField"), QStringLiteral("not an address"), shownItem());
        type(QStringLiteral("domainField"), QStringLiteral("desk.example.invalid"), shownItem());
        type(QStringLiteral("tokenField"), QStringLiteral("zd-token"), shownItem());
        QTRY_VERIFY(!save->isEnabled());
        type(QStringLiteral("emailField"), QStringLiteral("anna@demo.example"), shownItem());
        QTRY_VERIFY(save->isEnabled());
        click(find(QStringLiteral("triggerOnIncomingCallBox"), shownItem()));
        QTRY_VERIFY(find(QStringLiteral("device_501"), shownItem()));
        click(find(QStringLiteral("device_501"), shownItem()));
        shootBoth(QStringLiteral("integration-details-zendesk"));
        click(save);
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        zovPref::zendeskIntegration *zendesk = user->zendeskIntegration();
        QCOMPARE(zendesk->email(), QStringLiteral("anna@demo.example"));
        QCOMPARE(zendesk->domain(), QStringLiteral("desk.example.invalid"));
        QCOMPARE(zendesk->token(), QStringLiteral("zd-token"));
        QVERIFY(zendesk->triggerOnIncomingCall());
        QCOMPARE(zendesk->phoneDevicesIds(), QStringList{QStringLiteral("501")});

        // Back discards the ticks.
        QTRY_VERIFY(isShown(row(QStringLiteral("freshdesk"))));
        click(row(QStringLiteral("freshdesk")));
        QTRY_COMPARE(shown(), QStringLiteral("integrationDetails"));
        click(find(QStringLiteral("triggerOnHangupCallBox"), shownItem()));
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        QVERIFY(!user->freshdeskIntegration()->triggerOnHangupCall());

        // Dynamics 365: the first save creates the record, whose id the service names.
        QTRY_VERIFY(isShown(row(QStringLiteral("dynamics365"))));
        click(row(QStringLiteral("dynamics365")));
        QTRY_COMPARE(shown(), QStringLiteral("integrationDetails"));
        save = find(QStringLiteral("saveButton"), shownItem());
        for (const auto &[field, text] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"clientIdField", "app-1"}, {"tenantIdField", "tenant-1"},
                 {"clientSecretField", "secret-1"}, {"urlField", "https://crm.example"}}) {
            QVERIFY(!save->isEnabled());
            type(QString::fromLatin1(field), QString::fromLatin1(text), shownItem());
        }
        QVERIFY(!save->isEnabled());
        type(QStringLiteral("apiField"), QStringLiteral("https://crm.example/api"), shownItem());
        QTRY_VERIFY(save->isEnabled());
        shootBoth(QStringLiteral("integration-details-dynamics365"));
        click(save);
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        const auto created = m_exchange.requests("POST", QStringLiteral("/user/crm"));
        QCOMPARE(created.size(), 1);
        const QJsonObject record = QJsonDocument::fromJson(created.first().body).object();
        QCOMPARE(record.value(u"crm_type").toString(), QStringLiteral("dynamics_365"));
        QCOMPARE(record.value(u"settings").toObject().value(u"tenant_id").toString(),
                 QStringLiteral("tenant-1"));
        QVERIFY(!user->dynamics365Integration()->isNew());
        QCOMPARE(user->dynamics365Integration()->id(), QStringLiteral("12"));
        QTRY_VERIFY(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("dynamics365")))
                        ->isEnabled());
        user->limeIntegration()->setEnabled(false);
    }

    // The mailbox and the SMS screens against the stand-in's mailbox: personal and shared
    // voicemails, a shared voicemail taken over in the Handle dialog, the recordings, and an SMS
    // written from a template, sent and confirmed.
    void mailboxAndSmsScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto countOf = [&](const QString &list) {
            QQuickItem *view = find(list, shown());
            return view ? view->property("count").toInt() : -1;
        };
        click(find(QStringLiteral("voicemailsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("voicemailsAndRecordings"));
        QTRY_COMPARE(m_app.currentSubmoduleObjectName(), QStringLiteral("voicemails"));
        QTRY_COMPARE(countOf(QStringLiteral("voicemailsList")), 3);
        shoot(QStringLiteral("mailbox-voicemails-light"));
        setStyle(1);
        shoot(QStringLiteral("mailbox-voicemails-dark"));
        setStyle(0);

        // Play: the voicemail is downloaded to the cache, marked read and given to the player,
        // which takes the search bar's place.
        const auto played = m_app.models()->voicemails()->at(0).objectCast<zov::voicemail>();
        QVERIFY(played->unread());
        click(find(QStringLiteral("playButton"), find(QStringLiteral("voicemail_0"), shown())));
        QQuickItem *player = find(QStringLiteral("mailboxPlayer"), shown());
        QTRY_VERIFY(player->isVisible());
        QCOMPARE(player->property("fileName").toString(), played->cacheFile());
        QVERIFY(!find(QStringLiteral("voicemailsSearch"), shown())->isVisible());
        QFile wav(played->cacheFile());
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(wav.readAll(), zov::test::standInMailbox::wav(1500));
        QTRY_VERIFY(!played->unread());
        shoot(QStringLiteral("mailbox-player-light"));
        click(find(QStringLiteral("closePlayerButton"), player));
        QTRY_VERIFY(!player->isVisible());
        QVERIFY(find(QStringLiteral("voicemailsSearch"), shown())->isVisible());

        click(find(QStringLiteral("sharedTab"), shown()));
        QTRY_VERIFY(!m_app.modules()->voicemails()->personalView());
        QTRY_COMPARE(countOf(QStringLiteral("voicemailsList")), 1);
        // The shared list's row is made after its count changes; only shared rows can be handled.
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = find(QStringLiteral("voicemail_0"), shown()))
                    && isShown(find(QStringLiteral("handleButton"), entry)));
        click(find(QStringLiteral("handleButton"), entry));
        QQuickItem *dialog = find(QStringLiteral("handleVoicemailDialog"), shown());
        QTRY_VERIFY(dialog->isVisible());
        click(find(QStringLiteral("assignButton"), dialog));
        QTRY_COMPARE(find(QStringLiteral("ticketOwnerText"), dialog)->property("text").toString(),
                     QStringLiteral("Anna Berg"));
        QCOMPARE(m_mailbox.tickets().value(u"k1").toObject().value(u"owner_user_id").toString(),
                 QStringLiteral("101"));
        shoot(QStringLiteral("mailbox-handle-light"));
        setStyle(1);
        shoot(QStringLiteral("mailbox-handle-dark"));
        setStyle(0);
        click(find(QStringLiteral("closeHandleButton"), dialog));
        QTRY_VERIFY(!dialog->isVisible());

        click(find(QStringLiteral("recordingsTab"), shown()));
        QTRY_COMPARE(m_app.currentSubmoduleObjectName(), QStringLiteral("recordings"));
        QTRY_COMPARE(countOf(QStringLiteral("recordingsList")), 2);
        shoot(QStringLiteral("mailbox-recordings-light"));
        setStyle(1);
        shoot(QStringLiteral("mailbox-recordings-dark"));
        setStyle(0);

        // The SMS screen, offered by the side menu under the SMS right.
        click(find(QStringLiteral("smsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("sms"));
        QTRY_COMPARE(countOf(QStringLiteral("smsList")), 1);
        click(find(QStringLiteral("newSmsButton"), shown()));
        QQuickItem *editor = find(QStringLiteral("smsEditor"), shown());
        QTRY_VERIFY(editor->height() > 200);
        editor->setProperty("senderText", QStringLiteral("Brasmoor"));
        type(QStringLiteral("receiversField"), QStringLiteral(" +46701234567 ;; 0702"), editor);
        click(find(QStringLiteral("selectTemplateButton"), editor));
        QQuickItem *templates = find(QStringLiteral("messageTemplatesDialog"), shown());
        QTRY_VERIFY(templates->isVisible());
        QTRY_VERIFY(find(QStringLiteral("template_0"), templates));
        click(find(QStringLiteral("selectTemplate"), find(QStringLiteral("template_0"), templates)));
        QTRY_VERIFY(!templates->isVisible());
        QCOMPARE(editor->property("messageText").toString(),
                 QStringLiteral("Please call me back when you have a moment."));
        QVERIFY(find(QStringLiteral("sendButton"), editor)->isEnabled());
        shoot(QStringLiteral("sms-editor-light"));
        setStyle(1);
        shoot(QStringLiteral("sms-editor-dark"));
        setStyle(0);
        click(find(QStringLiteral("sendButton"), editor));
        zov::list *sent = m_app.models()->smsMessages();
        QTRY_COMPARE(sent->count(), 2);
        const auto message = sent->at(0).objectCast<zov::smsMessage>();
        QCOMPARE(message->body(), QStringLiteral("Please call me back when you have a moment."));
        QCOMPARE(m_mailbox.sentSms().at(0).toObject().value(u"sender").toString(),
                 QStringLiteral("Brasmoor"));
        QTRY_VERIFY(!editor->isVisible());
        QTRY_VERIFY(message->confirmed().isValid());
        QCOMPARE(editor->property("messageText").toString(), QString());
        shoot(QStringLiteral("sms-light"));
        setStyle(1);
        shoot(QStringLiteral("sms-dark"));
        setStyle(0);
    }

    // The company's call routing against the stand-in: the cards, a control switched on (the
    // service's update comes back on the feed), another sound chosen for a control, the sound
    // files and the opening hours; each screen in both themes.
    void companyRoutingScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        zov::list *controls = m_app.models()->cfc();
        QTRY_COMPARE(controls->count(), 3);
        QTRY_COMPARE(m_app.models()->timeBasedRoutings()->count(), 3);
        QTRY_COMPARE(m_app.models()->soundFiles()->count(), 5);

        click(find(QStringLiteral("companyButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(shown(), QStringLiteral("company"));
        shootBoth(QStringLiteral("company"));

        click(find(QStringLiteral("cfcCard"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("callFlowControl"));
        const auto night = controls->find(QStringLiteral("11")).objectCast<zov::cfc>();
        const auto support = controls->find(QStringLiteral("12")).objectCast<zov::cfc>();
        QTRY_VERIFY(night->selectedSoundActive() && support->selectedSoundInactive());
        QVERIFY(support->isOff());
        // Support's row, once the control's rights let its switch take clicks. A click while the
        // list lays its rows out anew can miss them: it is tried again until the service has it.
        const auto supportSwitch = [&]() -> QQuickItem * {
            for (int i = 0; i < controls->count(); ++i) {
                QQuickItem *row = find(QStringLiteral("cfc_%1").arg(i), shownItem());
                if (row && row->property("listItem").value<QObject *>() == support.data())
                    return find(QStringLiteral("cfcSwitch"), row);
            }
            return nullptr;
        };
        const auto supportState = [this] {
            return m_routing.controls().at(1).toObject().value(u"state").toInt();
        };
        for (int attempt = 0; attempt < 3 && supportState() != 1; ++attempt) {
            QTRY_VERIFY(supportSwitch() && supportSwitch()->isEnabled());
            click(supportSwitch());
            (void)QTest::qWaitFor([&] { return supportState() == 1; }, 3000);
        }
        QCOMPARE(supportState(), 1);
        QTRY_VERIFY(support->isOn());
        // Switched on, it may not be switched off again by this user.
        QTRY_VERIFY(!find(QStringLiteral("cfcSwitch"), find(QStringLiteral("cfc_1"), shownItem()))
                         ->isEnabled());
        shootBoth(QStringLiteral("call-flow-control"));

        click(find(QStringLiteral("cfcEditButton"), find(QStringLiteral("cfc_0"), shownItem())));
        QTRY_COMPARE(shown(), QStringLiteral("callFlowControlDetails"));
        QTRY_VERIFY(find(QStringLiteral("cfcSound_2"), shownItem()));
        click(find(QStringLiteral("cfcSound_2"), shownItem()));
        QTRY_COMPARE(m_routing.controls().at(0).toObject().value(u"pbx_soundfile_id_on").toString(),
                     QStringLiteral("504"));
        QTRY_COMPARE(night->selectedSoundActive()->id(), QStringLiteral("504"));
        // A sound's play button fetches its WAV file into the player bar.
        // The sounds are read again once the service has the choice, which makes the rows anew:
        // the play button clicked is the one of the row on screen.
        QVERIFY(QTest::qWaitFor([&] {
            QQuickItem *row = find(QStringLiteral("cfcSound_2"), shownItem());
            return row && clickIfKept(find(QStringLiteral("playButton"), row));
        }));
        QQuickItem *bar = find(QStringLiteral("soundFileBar"), shownItem());
        QTRY_VERIFY(isShown(bar));
        QVERIFY(QFile(bar->property("fileName").toString()).size() > 44);
        shootBoth(QStringLiteral("call-flow-control-details"));
        click(find(QStringLiteral("playerStop"), bar));
        QTRY_VERIFY(!bar->isVisible());
        // Record shows the recording panel in place of the screen; its Back brings it back.
        click(find(QStringLiteral("recordButton"), shownItem()));
        QTRY_VERIFY(isShown(find(QStringLiteral("soundRecordingPanel"), shownItem())));
        QVERIFY(!find(QStringLiteral("backButton"), shownItem())->isVisible());
        shootBoth(QStringLiteral("call-flow-control-recording"));
        click(find(QStringLiteral("recordingBackButton"), shownItem()));
        QTRY_VERIFY(!find(QStringLiteral("soundRecordingPanel"), shownItem()));
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("callFlowControl"));
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("company"));

        click(find(QStringLiteral("soundFilesCard"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("soundFiles"));
        QTRY_VERIFY(find(QStringLiteral("soundFile_4"), shownItem()));
        // The screen reads the sound files again as it opens: click the row on screen.
        QVERIFY(QTest::qWaitFor([&] {
            QQuickItem *row = find(QStringLiteral("soundFile_1"), shownItem());
            return row && clickIfKept(find(QStringLiteral("playButton"), row));
        }));
        bar = find(QStringLiteral("soundFileBar"), shownItem());
        QTRY_VERIFY(isShown(bar));
        QVERIFY(bar->property("fileName").toString().endsWith(u"/sound502.wav"));
        shootBoth(QStringLiteral("sound-files"));
        click(find(QStringLiteral("playerStop"), bar));
        QTRY_VERIFY(!bar->isVisible());

        // The creator: its cards, the recording panel, and a sound file made by text-to-speech.
        const auto openCreator = [&] {
            click(find(QStringLiteral("createSoundFileButton"), shownItem()));
            QTRY_COMPARE(shown(), QStringLiteral("soundFilesCreator"));
        };
        openCreator();
        shootBoth(QStringLiteral("sound-file-creator"));
        click(find(QStringLiteral("recordingCard"), shownItem()));
        QQuickItem *recording = nullptr;
        QTRY_VERIFY(isShown(recording = find(QStringLiteral("soundRecordingPanel"), shownItem())));
        QQuickItem *recorderBar = find(QStringLiteral("recorderBar"), recording);
        const QString recorded = recorderBar->property("fileName").toString();
        QVERIFY(recorded.endsWith(u"/record.wav"));
        shootBoth(QStringLiteral("sound-file-recording"));
        // This machine has no microphone: the file is what a recording leaves, and the bar says
        // that the recording has stopped.
        QFile file(recorded);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zov::test::standInRouting::wav(600, 440));
        file.close();
        type(QStringLiteral("recordingNameField"), QStringLiteral("Recorded greeting"), recording);
        QVERIFY(!find(QStringLiteral("recordingSaveButton"), recording)->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(recorderBar, "recordingStopped"));
        click(find(QStringLiteral("recordingSaveButton"), recording));
        // Back on the sound files with the uploaded one first and chosen.
        QTRY_COMPARE(shown(), QStringLiteral("soundFiles"));
        QCOMPARE(m_routing.soundFiles().first().toObject().value(u"name").toString(),
                 QStringLiteral("Recorded greeting"));
        QTRY_COMPARE(find(QStringLiteral("soundFilesList"), shownItem())
                         ->property("currentIndex").toInt(), 0);

        openCreator();
        click(find(QStringLiteral("textToSpeechCard"), shownItem()));
        QQuickItem *tts = nullptr;
        QTRY_VERIFY(isShown(tts = find(QStringLiteral("textToSpeechPanel"), shownItem())));
        // The voice the service names its default ("25") is chosen first.
        QTRY_COMPARE(find(QStringLiteral("ttsVoiceDropdown"), tts)->property("displayText"),
                     QVariant(QStringLiteral("Swedish - Woman")));
        // A lock of three short ticks instead of a minute.
        tts->setProperty("lockSeconds", 3);
        tts->setProperty("tickInterval", 200);
        type(QStringLiteral("ttsTextField"), QStringLiteral("Välkommen till Brasmoor"), tts);
        click(find(QStringLiteral("ttsGenerateButton"), tts));
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/sound/tts/generate")).size(), 1);
        QVERIFY(m_exchange.requests("POST", QStringLiteral("/sound/tts/generate"))
                    .first()
                    .body.contains("&tts=V%C3%A4lkommen%20till%20Brasmoor&tts_voice=25"));
        // The player bar is made when the generated sound has arrived.
        QQuickItem *ttsBar = nullptr;
        QTRY_VERIFY(isShown(ttsBar = find(QStringLiteral("ttsPlayerBar"), tts)) &&
                    ttsBar->property("fileName").toString().endsWith(u"/ttsFile.mp3"));
        QQuickItem *lock = find(QStringLiteral("ttsLockText"), tts);
        QVERIFY(lock->isVisible());
        QVERIFY(!find(QStringLiteral("ttsGenerateButton"), tts)->isEnabled());
        QTRY_COMPARE(lock->property("text").toString(),
                     QStringLiteral("Wait 0 seconds before you can create a new one"));
        QTRY_VERIFY(find(QStringLiteral("ttsGenerateButton"), tts)->isEnabled());
        QVERIFY(!lock->isVisible());
        type(QStringLiteral("ttsNameField"), QStringLiteral("Spoken welcome"), tts);
        shootBoth(QStringLiteral("text-to-speech"));
        click(find(QStringLiteral("ttsSaveButton"), tts));
        // Back on the sound files with the new one first and chosen.
        QTRY_COMPARE(shown(), QStringLiteral("soundFiles"));
        QCOMPARE(m_routing.soundFiles().first().toObject().value(u"name").toString(),
                 QStringLiteral("Spoken welcome"));
        QCOMPARE(m_app.models()->soundFiles()->count(), 7);
        QTRY_COMPARE(find(QStringLiteral("soundFilesList"), shownItem())
                         ->property("currentIndex").toInt(), 0);
        QTRY_VERIFY(find(QStringLiteral("soundFile_0"), shownItem()));
        QCOMPARE(find(QStringLiteral("soundFile_0"), shownItem())->property("listItem")
                     .value<QObject *>()->property("name").toString(),
                 QStringLiteral("Spoken welcome"));
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("company"));

        click(find(QStringLiteral("openingHoursCard"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("openingHours"));
        QVERIFY(m_app.modules()->openingHours()->isModuleVisible());
        QTRY_VERIFY(find(QStringLiteral("routing_2"), shownItem()));
        shootBoth(QStringLiteral("opening-hours"));
        // A routing opens its exceptions in the week view.
        click(find(QStringLiteral("routing_2"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QCOMPARE(m_app.models()->qmlSelectedTimeBasedRouting()->id(), QStringLiteral("31"));
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), 2);

        // An exception sending today's late morning to the reception: created, moved and
        // removed, each step reaching the service and coming back on the feed into the week.
        const QDate today = QDate::currentDate();
        const auto at = [today](int hour, int minute) {
            return QDateTime(today, QTime(hour, minute));
        };
        const auto setMoment = [&](const QString &field, const QDateTime &moment) {
            QVERIFY(QMetaObject::invokeMethod(find(field, shownItem()), "setMoment",
                                              Q_ARG(QVariant, moment)));
        };
        const auto inUtc = [](const QDateTime &moment) {
            return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        };
        // The week view's entry of an exception.
        const auto entryOf = [&](const QString &id) -> QQuickItem * {
            for (QObject *object : sceneObjects(m_window)) {
                auto *item = qobject_cast<QQuickItem *>(object);
                const auto *schedule = item && item->objectName().startsWith(u"weekSchedule_")
                                           ? item->property("schedule").value<QObject *>()
                                           : nullptr;
                if (schedule && schedule->property("id").toString() == id && item->isVisible())
                    return item;
            }
            return nullptr;
        };
        click(find(QStringLiteral("createButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        QTRY_VERIFY(find(QStringLiteral("choice_1"), shownItem()));
        QVERIFY(!find(QStringLiteral("saveButton"), shownItem())->isEnabled());
        click(find(QStringLiteral("choice_1"), shownItem()));
        setMoment(QStringLiteral("from"), at(9, 0));
        setMoment(QStringLiteral("to"), at(11, 0));
        QTRY_VERIFY(find(QStringLiteral("saveButton"), shownItem())->isEnabled());
        shootBoth(QStringLiteral("exception-details"));
        click(find(QStringLiteral("saveButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_routing.exceptions(QStringLiteral("31")).size(), 3);
        const QJsonObject created = m_routing.exceptions(QStringLiteral("31")).last().toObject();
        const QString createdId = created.value(u"id").toString();
        QCOMPARE(created.value(u"schedule").toObject().value(u"name").toString(),
                 QStringLiteral("Reception"));
        QCOMPARE(m_exchange.requests("POST", QStringLiteral("/user/tbr/31/exception")).last().body,
                 QStringLiteral("name=Reception&start=%1&end=%2&pbx_destination_id=902")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(inUtc(at(9, 0)))),
                          QString::fromLatin1(QUrl::toPercentEncoding(inUtc(at(11, 0)))))
                     .toUtf8());
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), 3);
        QTRY_VERIFY(entryOf(createdId));
        // Its box stands from nine to eleven in today's column.
        const int rowHeight =
            find(QStringLiteral("weekView"), shownItem())->property("rowHeight").toInt();
        QCOMPARE(entryOf(createdId)->y(), 9.0 * rowHeight);
        QCOMPARE(entryOf(createdId)->height(), 2.0 * rowHeight);
        shootBoth(QStringLiteral("opening-hours-exception"));

        // Opened from the week, the exception is moved to end at half past twelve.
        click(entryOf(createdId));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        QVERIFY(isShown(find(QStringLiteral("removeButton"), shownItem())));
        QVERIFY(!find(QStringLiteral("exceptionPicker"), shownItem())->isVisible());
        setMoment(QStringLiteral("to"), at(12, 30));
        shootBoth(QStringLiteral("exception-editing"));
        click(find(QStringLiteral("saveButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_routing.exceptions(QStringLiteral("31"))
                         .last().toObject().value(u"schedule").toObject().value(u"end").toString(),
                     inUtc(at(12, 30)));
        // The week is fetched anew after the save and stands empty until the answer comes.
        const auto endOfCreated = [this, &createdId] {
            const auto entry = m_app.models()->tbrScheduleList()->find(createdId);
            return entry ? entry->property("end").toDateTime() : QDateTime();
        };
        QTRY_COMPARE(endOfCreated(), at(12, 30));

        // Removed after the question.
        QTRY_VERIFY(entryOf(createdId));
        click(entryOf(createdId));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        click(find(QStringLiteral("removeButton"), shownItem()));
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_routing.exceptions(QStringLiteral("31")).size(), 2);
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), 2);
        QVERIFY(!m_app.models()->tbrScheduleList()->find(createdId));
    }

    // The exception editor at the smallest size the window takes: its date, hour and minute
    // fields keep widths their texts fit in, and they and the buttons lie inside the pane, while
    // a new exception is chosen and while it is edited after saving; it is removed at the end.
    void exceptionEditorFitsTheSmallestWindow()
    {
        QQuickItem *area = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        const QSize before = m_window->size();
        const auto restore = qScopeGuard([&] { m_window->resize(before); });
        m_window->resize(m_window->minimumSize());
        QTRY_COMPARE(m_window->size(), m_window->minimumSize());

        // The named controls that are hidden or reach beyond the pane.
        const auto fits = [&](const QStringList &names) {
            QStringList outside;
            QQuickItem *pane = shownItem();
            for (const QString &name : names) {
                QQuickItem *item = find(name, pane);
                if (!isShown(item)) {
                    outside << name + QStringLiteral(" (not shown)");
                    continue;
                }
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (at.left() < 0 || at.right() > pane->width() + 0.5 || at.top() < 0 ||
                    at.bottom() > pane->height() + 0.5)
                    outside << QStringLiteral("%1 at %2..%3 of %4").arg(name).arg(at.left())
                                   .arg(at.right()).arg(pane->width());
            }
            return outside;
        };
        const QStringList fields = {QStringLiteral("fromDate"), QStringLiteral("fromHour"),
                                    QStringLiteral("fromMinute"), QStringLiteral("toDate"),
                                    QStringLiteral("toHour"), QStringLiteral("toMinute")};
        // A date field shows "yyyy-MM-dd" whole beside its calendar button.
        const auto datesReadable = [&] {
            for (const QString &name : {QStringLiteral("fromDate"), QStringLiteral("toDate")}) {
                if (find(name, shownItem())->width() < 130)
                    return false;
            }
            return true;
        };

        click(find(QStringLiteral("createButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        QTRY_VERIFY(find(QStringLiteral("choice_1"), shownItem()));
        click(find(QStringLiteral("choice_1"), shownItem()));
        QTRY_VERIFY(isShown(find(QStringLiteral("toMinute"), shownItem())));
        QTRY_COMPARE(fits(fields + QStringList{QStringLiteral("backButton"),
                                               QStringLiteral("saveButton"),
                                               QStringLiteral("exceptionChoices")}),
                     QStringList());
        QVERIFY(datesReadable());
        shootBoth(QStringLiteral("exception-new-smallest-window"));
        // Saved for the late morning, then opened again from the week and edited.
        const QDate today = QDate::currentDate();
        for (const auto &[field, hour] : {std::pair{u"from"_qs, 9}, std::pair{u"to"_qs, 11}}) {
            QVERIFY(QMetaObject::invokeMethod(find(field, shownItem()), "setMoment",
                                              Q_ARG(QVariant, QDateTime(today, QTime(hour, 0)))));
        }
        const int entries = m_app.models()->tbrScheduleList()->count();
        click(find(QStringLiteral("saveButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), entries + 1);
        QQuickItem *entry = nullptr;
        QTRY_VERIFY(entry = [&]() -> QQuickItem * {
            for (QObject *object : sceneObjects(m_window)) {
                auto *item = qobject_cast<QQuickItem *>(object);
                const QObject *schedule = item && item->objectName().startsWith(u"weekSchedule_")
                                              ? item->property("schedule").value<QObject *>()
                                              : nullptr;
                if (schedule && schedule->property("editable").toBool() &&
                    schedule->property("start").toDateTime() == QDateTime(today, QTime(9, 0)) &&
                    item->isVisible())
                    return item;
            }
            return nullptr;
        }());
        click(entry);
        QTRY_COMPARE(shown(), QStringLiteral("exceptionDetails"));
        QTRY_VERIFY(isShown(find(QStringLiteral("removeButton"), shownItem())));
        QTRY_COMPARE(fits(fields + QStringList{QStringLiteral("backButton"),
                                               QStringLiteral("removeButton"),
                                               QStringLiteral("saveButton")}),
                     QStringList());
        QVERIFY(datesReadable());
        shootBoth(QStringLiteral("exception-editing-smallest-window"));
        // Removed again, for the screens after this one.
        click(find(QStringLiteral("removeButton"), shownItem()));
        QTRY_VERIFY(find<QObject>(QStringLiteral("messageBox"))->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_COMPARE(m_app.models()->tbrScheduleList()->count(), entries);
    }

    // The contacts list, the contact editor and the details: a new contact is created with a
    // number, found, renamed and removed again, each step reaching the stand-in's address book;
    // the own user's profile is set from the side menu.
    void contactScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        const auto inBook = [this](const QString &name) {
            for (const QJsonValue &entry : m_directory->addressBook())
                if (entry.toObject().value(u"name").toString() == name)
                    return entry.toObject();
            return QJsonObject();
        };
        zov::models *models = m_app.models();
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("contactsTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("contacts"), dashboard);
        QTRY_VERIFY(isShown(find(QStringLiteral("contactRow_1"), list)));
        // A row opens its options; the colleague busy in a call shows it.
        m_exchange.pushEvent(QStringLiteral("UserStatus"), {{"pbx_user_id", 103}, {"status", 1}});
        click(find(QStringLiteral("contactRow_1"), list));
        QTRY_VERIFY(isShown(find(QStringLiteral("showDetailsButton"), list)));
        shootBoth(QStringLiteral("contacts"));
        m_exchange.pushEvent(QStringLiteral("UserStatus"), {{"pbx_user_id", 103}, {"status", 0}});

        // A new contact with a number.
        click(find(QStringLiteral("addContactButton"), dashboard));
        QTRY_COMPARE(shown(), QStringLiteral("contactCreator"));
        QQuickItem *creator = shownItem();
        click(find(QStringLiteral("contactNameInput"), creator));
        typeText(QStringLiteral("Nora Vik"));
        click(find(QStringLiteral("numberInput"), creator));
        typeText(QStringLiteral("+46701112233"));
        click(find(QStringLiteral("numberAddButton"), creator));
        QTRY_VERIFY(isShown(find(QStringLiteral("number_0"), creator)));
        shootBoth(QStringLiteral("contact-creator"));
        click(find(QStringLiteral("saveButton"), creator));
        QTRY_VERIFY(!inBook(QStringLiteral("Nora Vik")).isEmpty());
        const QString id = inBook(QStringLiteral("Nora Vik")).value(u"id").toString();
        QCOMPARE(inBook(QStringLiteral("Nora Vik")).value(u"pbx_user_id").toString(),
                 QStringLiteral("101"));
        QCOMPARE(inBook(QStringLiteral("Nora Vik")).value(u"fields").toArray().size(), 1);
        QTRY_VERIFY(zov::contactsModel::findContactById(id + QStringLiteral("_contact")));
        QTRY_VERIFY(shown() != QStringLiteral("contactCreator"));
        const auto nora = zov::contactsModel::findContactById(id + QStringLiteral("_contact"));
        QCOMPARE(nora->firstNumber(), QStringLiteral("+46701112233"));

        // Listed at the end of the contacts, its details open from the options.
        const auto rowOf = [this, list](const zov::contact *who) -> QQuickItem * {
            for (int i = 0; i < 40; ++i) {
                QQuickItem *row = find(QStringLiteral("contactRow_%1").arg(i), list);
                if (row && row->property("contact").value<QObject *>() == who)
                    return row;
            }
            return nullptr;
        };
        // The end of a long list can lie below the window's edge.
        QMetaObject::invokeMethod(find<QObject>(QStringLiteral("contactsListView"), list),
                                  "positionViewAtEnd");
        QQuickItem *row = nullptr;
        QTRY_VERIFY(isShown(row = rowOf(nora.data())));
        click(row);
        QTRY_VERIFY(isShown(find(QStringLiteral("showDetailsButton"), row)));
        click(find(QStringLiteral("showDetailsButton"), row));
        QTRY_COMPARE(shown(), QStringLiteral("userDetails"));
        QCOMPARE(models->selectedContact(), nora);
        QTRY_VERIFY(isShown(find(QStringLiteral("number_0"), shownItem())));
        // The pointer rests where nothing shows its hover in the shots.
        QTest::mouseMove(m_window, QPoint(5, m_window->height() - 5));
        shootBoth(QStringLiteral("contact-details"));

        // Renamed in the editor.
        click(find(QStringLiteral("editContactButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("contactCreator"));
        creator = shownItem();
        QQuickItem *name = find(QStringLiteral("contactNameInput"), creator);
        QTRY_COMPARE(name->property("text").toString(), QStringLiteral("Nora Vik"));
        click(name);
        press({QStringLiteral("End")});
        typeText(QStringLiteral("sten"));
        shootBoth(QStringLiteral("contact-editor"));
        click(find(QStringLiteral("saveButton"), creator));
        QTRY_COMPARE(nora->name(), QStringLiteral("Nora Viksten"));
        QCOMPARE(inBook(QStringLiteral("Nora Viksten")).value(u"fields").toArray().size(), 1);
        QTRY_COMPARE(shown(), QStringLiteral("userDetails"));

        // Removed after the question.
        click(find(QStringLiteral("removeContactButton"), shownItem()));
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!zov::contactsModel::findContactById(id + QStringLiteral("_contact")));
        QVERIFY(inBook(QStringLiteral("Nora Viksten")).isEmpty());

        // The own user takes a break for 15 minutes: a one-off entry of the profile's calendar
        // from now on.
        QQuickItem *menu = find(QStringLiteral("sideMenu"));
        m_exchange.setReply("POST", QStringLiteral("/calendar/<arg>/schedule"),
                            zov::test::cannedReply::json(QJsonObject{{"id", "s77"}}));
        click(find(QStringLiteral("ownUserAvatar"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("profile_1"), menu)));
        click(find(QStringLiteral("profile_1"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("proposal_1"), menu)));
        shootBoth(QStringLiteral("profile-durations"));
        click(find(QStringLiteral("proposal_1"), menu));
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/calendar/k2/schedule")).size(), 1);
        const QUrlQuery entry(QString::fromUtf8(
            m_exchange.requests("POST", QStringLiteral("/calendar/k2/schedule")).at(0).body));
        const QDateTime start =
            QDateTime::fromString(entry.queryItemValue(QStringLiteral("start"), QUrl::FullyDecoded), Qt::ISODate);
        const QDateTime end =
            QDateTime::fromString(entry.queryItemValue(QStringLiteral("end"), QUrl::FullyDecoded), Qt::ISODate);
        QVERIFY2(start.isValid() && end.isValid(), qPrintable(entry.toString()));
        QVERIFY(qAbs(start.secsTo(end) - 15 * 60) <= 1);
        QCOMPARE(entry.queryItemValue(QStringLiteral("repeat")), QStringLiteral("no-repeat"));
        QTRY_VERIFY(!isShown(find(QStringLiteral("proposal_1"), menu)));

        // The own user chooses another profile until further notice.
        click(find(QStringLiteral("ownUserAvatar"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("profile_0"), menu)));
        click(find(QStringLiteral("profile_0"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("proposal_0"), menu)));
        const QString profileId = models->ownProfiles()->qmlGetIdByIndex(0);
        const qsizetype before =
            m_exchange.requests("POST", QStringLiteral("/user/101/profile/") + profileId).size();
        click(find(QStringLiteral("proposal_0"), menu));
        QTRY_COMPARE(
            m_exchange.requests("POST", QStringLiteral("/user/101/profile/") + profileId).size(),
            before + 1);
        QTRY_VERIFY(!isShown(find(QStringLiteral("proposal_0"), menu)));
        QTRY_COMPARE(models->ownUser()->selectedProfileType(), zov::ProfileType::Forced);
        QCOMPARE(models->ownUser()->selectedProfile()->id(), profileId);
    }

    // The own user's calendar against the stand-in: the week and the month, an entry made by
    // dragging over today's hours and saved in the editor, changed to repeat weekly, and removed.
    void schedulerScreens()
    {
        m_directory->serveSchedules();
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        const auto stored = [this] { return m_directory->schedules(); };
        zov::scheduler *calendar = m_app.modules()->scheduler();
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("schedulerButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_VERIFY(!m_exchange.requests("GET", QStringLiteral("/user/101/profile/schedule")).isEmpty());
        QCOMPARE(calendar->selectedContact(), m_app.models()->ownUser());

        // Today's 09:00 to 11:00, marked by dragging from the 09 row into the 10 row.
        const QDate today = QDate::currentDate();
        const int column = today.dayOfWeek() - 1;
        QQuickItem *week = find(QStringLiteral("weekView"), shownItem());
        QQuickItem *grid = find(QStringLiteral("weekGrid"), week);
        QTRY_VERIFY(shownAndIdle(grid));
        const qreal rowHeight = week->property("rowHeight").toReal();
        const qreal dayX = grid->width() / 7 * (column + 0.5);
        const auto cellPoint = [grid, dayX, rowHeight](qreal row) {
            return grid->mapToScene({dayX, rowHeight * row}).toPoint();
        };
        QTest::qWait(300);
        QTest::mousePress(m_window, Qt::LeftButton, {}, cellPoint(9.5));
        QTest::mouseMove(m_window, cellPoint(10));
        QTest::mouseMove(m_window, cellPoint(10.5));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, cellPoint(10.5));
        QTRY_COMPARE(shown(), QStringLiteral("scheduleDetails"));
        QQuickItem *editor = shownItem();
        QCOMPARE(editor->property("title").toString(), QStringLiteral("Schedule details"));
        // The form keeps within the page: Save at the right is not cut off.
        QQuickItem *save = find(QStringLiteral("saveButton"), editor);
        QTRY_VERIFY(save->mapRectToItem(editor, save->boundingRect()).right() <= editor->width());

        // The lunch profile (the one with its own calendar), checked among Anna's profiles, and
        // a description.
        QQuickItem *profiles = find(QStringLiteral("profileSelector"), editor);
        const int lunch = m_app.models()->ownUser()->profiles()->findIndex(QStringLiteral("p2"));
        QVERIFY(lunch >= 0);
        click(find(QStringLiteral("profile_%1").arg(lunch), profiles));
        QTRY_COMPARE(checkedProfileName(profiles), QStringLiteral("Lunch"));
        shootBoth(QStringLiteral("schedule-profiles"));
        click(find(QStringLiteral("descriptionField"), editor));
        typeText(QStringLiteral("Planning"));
        shootBoth(QStringLiteral("schedule-new"));
        click(find(QStringLiteral("saveButton"), editor));
        QTRY_COMPARE(stored().size(), 1);
        QJsonObject entry = stored().at(0).toObject();
        const auto moment = [&entry](const char *key) {
            return QDateTime::fromString(entry.value(QLatin1String(key)).toString(), Qt::ISODate);
        };
        QCOMPARE(moment("start"), QDateTime(today, QTime(9, 0)));
        QCOMPARE(moment("end"), QDateTime(today, QTime(11, 0)));
        QCOMPARE(entry.value(u"pbx_profile_id").toString(), QStringLiteral("p2"));
        QCOMPARE(entry.value(u"repeat").toString(), QStringLiteral("no-repeat"));
        QCOMPARE(entry.value(u"name").toString(), QStringLiteral("Planning"));

        // Back in the week, the entry stands in today's column from 09:00 to 11:00.
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        const QString boxName = QStringLiteral("weekSchedule_%1_0").arg(column);
        QQuickItem *box = nullptr;
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())));
        QCOMPARE(box->y(), 9 * rowHeight);
        QCOMPARE(box->height(), 2 * rowHeight);
        shootBoth(QStringLiteral("scheduler-week"));

        // The month shows it on today's day.
        click(find(QStringLiteral("monthTab"), shownItem()));
        QTRY_COMPARE(calendar->viewMode(), zov::scheduler::Monthly);
        const qint64 day = calendar->firstVisibleMonthDay().date().daysTo(today);
        QTRY_VERIFY(isShown(find(QStringLiteral("monthSchedule_%1_0").arg(day), shownItem())));
        shootBoth(QStringLiteral("scheduler-month"));
        // The next month and back: the entries shown go while their icons still stand, and no
        // icon reads an entry that has gone.
        const qsizetype warned = warnings.size();
        QSignalSpy monthBuilt(calendar, &zov::scheduler::monthSchedulesReady);
        click(find(QStringLiteral("nextButton"), shownItem()));
        QTRY_VERIFY(!monthBuilt.isEmpty());
        click(find(QStringLiteral("currentButton"), shownItem()));
        QTRY_VERIFY(isShown(find(QStringLiteral("monthSchedule_%1_0").arg(day), shownItem())));
        QCOMPARE(warnings.mid(warned), QStringList());
        QSignalSpy weekBuilt(calendar, &zov::scheduler::weekSchedulesReady);
        click(find(QStringLiteral("weekTab"), shownItem()));
        QTRY_COMPARE(calendar->viewMode(), zov::scheduler::Weekly);
        QTRY_VERIFY(!weekBuilt.isEmpty());

        // Changed to come back every seven days under a new description.
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())));
        click(box);
        QTRY_COMPARE(shown(), QStringLiteral("scheduleDetails"));
        editor = shownItem();
        QCOMPARE(editor->property("title").toString(), QStringLiteral("Schedule editor"));
        QQuickItem *description = find(QStringLiteral("descriptionField"), editor);
        QTRY_COMPARE(description->property("text").toString(), QStringLiteral("Planning"));
        QCOMPARE(checkedProfileName(find(QStringLiteral("profileSelector"), editor)),
                 QStringLiteral("Lunch"));
        click(find(QStringLiteral("daysButton"), editor));
        QTRY_VERIFY(isShown(find(QStringLiteral("repeatCount"), editor)));
        click(description);
        press({QStringLiteral("End")});
        typeText(QStringLiteral(" weekly"));
        shootBoth(QStringLiteral("schedule-editor"));
        const QString firstId = entry.value(u"id").toString();
        click(find(QStringLiteral("saveButton"), editor));
        QTRY_VERIFY(stored().size() == 1 &&
                    stored().at(0).toObject().value(u"id").toString() != firstId);
        entry = stored().at(0).toObject();
        QCOMPARE(entry.value(u"name").toString(), QStringLiteral("Planning weekly"));
        QCOMPARE(entry.value(u"repeat").toString(), QStringLiteral("daily"));
        QCOMPARE(entry.value(u"repeat_every").toInt(), 7);
        QCOMPARE(moment("start"), QDateTime(today, QTime(9, 0)));
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        // Next week holds it too.
        click(find(QStringLiteral("nextButton"), shownItem()));
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())) &&
                    box->property("schedule").value<QObject *>()->property("start").toDateTime() ==
                        QDateTime(today.addDays(7), QTime(9, 0)));
        shootBoth(QStringLiteral("scheduler-repeated"));
        click(find(QStringLiteral("currentButton"), shownItem()));
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())) &&
                    box->property("schedule").value<QObject *>()->property("start").toDateTime() ==
                        QDateTime(today, QTime(9, 0)));

        // Removed after the question.
        click(box);
        QTRY_COMPARE(shown(), QStringLiteral("scheduleDetails"));
        click(find(QStringLiteral("removeButton"), shownItem()));
        auto *question = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(question->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_VERIFY(stored().isEmpty());
        QTRY_COMPARE(shown(), QStringLiteral("scheduler"));
        QTRY_VERIFY(!isShown(find(boxName, shownItem())));
        shootBoth(QStringLiteral("scheduler-empty"));
    }

    // The operator's user information with the own calendar: on a pane too narrow for both, the
    // information rows come first and the scheduler below them at the pane's width, the page
    // scrolling as one and following the keyboard; on a wide pane they stand side by side.
    void operatorInformation()
    {
        m_directory->serveSchedules();
        const QString notePath = QStringLiteral("/operator/user/<arg>/note");
        m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
            return zov::test::cannedReply::json(QJsonObject{
                {"note", "Runbook: https://example.com/runbook?a=1&b=2\nAsk <b>Maja</b>"}});
        });
        zov::scheduler *calendar = m_app.modules()->scheduler();
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        const QSize size = m_window->size();
        const auto restore = qScopeGuard([&] {
            m_window->resize(size);
            shared->setFullscreenMode(false);
            m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
                return zov::test::cannedReply::json(QJsonObject{});
            });
        });
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        shared->setFullscreenMode(true);
        QTRY_VERIFY(isShown(find(QStringLiteral("operatorDashboard"))));
        click(find(QStringLiteral("schedulerButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *pane = nullptr;
        QTRY_VERIFY((pane = find(QStringLiteral("modulePane"))));
        const auto pageItem = [pane] { return pane->property("item").value<QQuickItem *>(); };
        QTRY_VERIFY_WITH_TIMEOUT(
            pageItem() && pageItem()->objectName() == QStringLiteral("userDetails"), pageLoadMs);
        QQuickItem *page = pageItem();
        QQuickItem *info = find(QStringLiteral("informationColumn"), page);
        QQuickItem *side = find(QStringLiteral("informationSide"), page);
        QQuickItem *scroller = find(QStringLiteral("informationPage"), page);
        QTRY_VERIFY(isShown(find(QStringLiteral("weekGrid"), side)));
        // Today's entry from 09:00 to 11:00, for the calendar to show.
        const QDate today = QDate::currentDate();
        zov::profile *lunch = nullptr;
        for (int i = 0; i < m_app.models()->ownProfiles()->count() && !lunch; ++i)
            if (m_app.models()->ownProfiles()->qmlGetIdByIndex(i) == QStringLiteral("p2"))
                lunch = qobject_cast<zov::profile *>(m_app.models()->ownProfiles()->qmlGetByIndex(i));
        QVERIFY(lunch);
        calendar->qmlCreateSchedule(lunch, QDateTime(today, QTime(9, 0)),
                                    QDateTime(today, QTime(11, 0)), QDateTime(), QStringLiteral("no-repeat"),
                                    1, QStringLiteral("Planning"));
        const QString boxName = QStringLiteral("weekSchedule_%1_0").arg(today.dayOfWeek() - 1);
        QQuickItem *box = nullptr;
        QTRY_VERIFY(isShown(box = find(boxName, side)));
        auto removeEntry = qScopeGuard([&] {
            if (QQuickItem *left = find(boxName))
                QMetaObject::invokeMethod(left->property("schedule").value<QObject *>(), "remove");
        });
        // The scheduler's controls lie within the page's width, none cut off at its edge.
        const auto withinWidth = [page, side](const char *name) {
            QQuickItem *item = side->findChild<QQuickItem *>(QLatin1String(name));
            if (!item)
                return false;
            const QRectF area = item->mapRectToItem(page, item->boundingRect());
            return area.left() >= 0 && area.right() <= page->width();
        };
        const char *controls[] = {"previousButton", "nextButton", "schedulerTabs", "monthTab",
                                  "weekGrid"};

        // At this window's size the pane is narrow: one column.
        QTRY_VERIFY(page->property("oneColumn").toBool());
        QCOMPARE(side->x(), 0);
        QCOMPARE(side->width(), page->width());
        QVERIFY(side->y() >= info->height());
        QVERIFY(side->height() >= 460);
        for (const char *name : controls)
            QVERIFY2(withinWidth(name), name);
        QCOMPARE(scroller->property("contentY").toReal(), 0);
        shootBoth(QStringLiteral("operator-information-narrow"));
        // The operator note is the service's text: its link opens only when Anna agrees.
        QQuickItem *note = find(QStringLiteral("operatorNote"), info);
        QTRY_VERIFY(note && note->property("text").toString().contains(u"<a href"));
        linkOpensOnlyWhenAgreed(note, QStringLiteral("https://example.com/runbook?a=1&b=2"));
        // The keyboard reaches the scheduler's arrows: the page scrolls them into sight.
        QQuickItem *next = find(QStringLiteral("nextButton"), side);
        QMetaObject::invokeMethod(next, "forceActiveFocus", Q_ARG(Qt::FocusReason, Qt::TabFocusReason));
        QTRY_VERIFY(next->hasActiveFocus());
        const auto inSight = [scroller](QQuickItem *item) {
            const QRectF area = item->mapRectToItem(scroller, item->boundingRect());
            return area.top() >= 0 && area.bottom() <= scroller->height();
        };
        QTRY_VERIFY(inSight(next));
        QVERIFY(scroller->property("contentY").toReal() > 0);
        // Scrolled down to the scheduler, the calendar spans the page.
        scroller->setProperty("contentY", side->y());
        shootBoth(QStringLiteral("operator-information-narrow-scheduler"));

        // The editor takes the scheduler's place below the rows, and its name field, which
        // takes the focus, scrolls into sight.
        page->setProperty("editing", true);
        QQuickItem *name = nullptr;
        QTRY_VERIFY((name = find(QStringLiteral("contactNameInput"), side)) &&
                    name->hasActiveFocus());
        QTRY_VERIFY(inSight(name));
        page->setProperty("editing", false);
        QTRY_VERIFY(isShown(find(QStringLiteral("weekGrid"), side)));

        // A wide window: side by side, the page itself still.
        m_window->resize(1600, size.height());
        QTRY_VERIFY(!page->property("oneColumn").toBool());
        QCOMPARE(scroller->property("contentY").toReal(), 0);
        QCOMPARE(side->y(), 0);
        QCOMPARE(side->x(), info->width() + 1);
        QVERIFY(side->width() >= 380);
        QCOMPARE(info->height(), page->height());
        for (const char *name : controls)
            QVERIFY2(withinWidth(name), name);
        QTRY_VERIFY(isShown(find(boxName, side)));
        shootBoth(QStringLiteral("operator-information-wide"));
        removeEntry.dismiss();
        QTRY_VERIFY(isShown(box = find(boxName, side)));
        QMetaObject::invokeMethod(box->property("schedule").value<QObject *>(), "remove");
        QTRY_VERIFY(m_directory->schedules().isEmpty());
    }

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

    // The operator note's editor edits the note's plain text and OK sends that text back: a
    // note with a line break and a link reaches the service as it was, and the page shows the
    // text without the markup of its display form.
    void operatorNoteEditsPlainText()
    {
        const QString note = QStringLiteral("Runbook: https://example.com/runbook\nAsk <b>Maja</b>");
        const QString notePath = QStringLiteral("/operator/user/<arg>/note");
        m_exchange.setHandler("GET", notePath, [note](const zov::test::recordedRequest &) {
            return zov::test::cannedReply::json(QJsonObject{{"note", note}});
        });
        m_exchange.setReply("POST", notePath, zov::test::cannedReply::json(QJsonObject{}));
        const auto restore = qScopeGuard([this, notePath] {
            m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(false);
            m_exchange.setHandler("GET", notePath, [](const zov::test::recordedRequest &) {
                return zov::test::cannedReply::json(QJsonObject{});
            });
        });
        QQuickItem *page = openOperatorInformation();
        QVERIFY(page);
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = find(QStringLiteral("operatorNote"), page)));
        const auto seen = [shown] {
            QTextDocument document;
            if (shown->property("textFormat").toInt() == Qt::RichText)
                document.setHtml(shown->property("text").toString());
            else
                document.setPlainText(shown->property("text").toString());
            return document.toPlainText();
        };
        // The page may still show the note of the test before until this one's answer is in.
        QTRY_COMPARE(seen(), note);
        QVERIFY(shown->property("text").toString().contains(u"<a href"));

        // Opened (as a click beside its link or Return does), the note is in the editor as its
        // plain text.
        QVERIFY(QMetaObject::invokeMethod(shown, "editNote"));
        QQuickItem *editor = find(QStringLiteral("textEditor"));
        QTRY_VERIFY(editor->isVisible());
        QCOMPARE(find(QStringLiteral("textEditorInput"), editor)->property("text").toString(), note);
        shootBoth(QStringLiteral("operator-note-editor"));
        const QString sentPath = QStringLiteral("/operator/user/101/note");
        const qsizetype before = m_exchange.requests("POST", sentPath).size();
        click(find(QStringLiteral("textEditorOk"), editor));
        QTRY_COMPARE(m_exchange.requests("POST", sentPath).size(), before + 1);
        QCOMPARE(m_exchange.requests("POST", sentPath).last().body,
                 QByteArray("note=") + zov::utility::escape(note));
        QTRY_VERIFY(!editor->isVisible());
        QCOMPARE(seen(), note);
    }

    // On a colleague's calendar the schedule editor offers the colleague's profiles, and the
    // entry goes to the calendar of the one checked; the own user's profiles show there how
    // they were chosen only on the own calendar.
    void colleagueScheduleTakesTheirProfile()
    {
        m_directory->serveSchedules();
        const auto profile = [](const char *id, const char *name, const char *calendar) {
            return QJsonObject{
                {"id", id}, {"name", name}, {"pbx_user_id", "102"}, {"priority", 1},
                {"color", "#1565C0"},
                {"pbx_calendar",
                 QJsonArray{QJsonObject{{"pbx_calendar_id", calendar}, {"origin", "api"}}}}};
        };
        m_directory->addProfiles({profile("jp1", "Office", "jk1"),
                                  profile("jp2", "Field work", "jk2")});
        const auto jonas = zov::contactsModel::findContactById(QStringLiteral("102_user"));
        QVERIFY(jonas);
        zov::models *models = m_app.models();
        zov::scheduler *calendar = m_app.modules()->scheduler();
        const auto restore = qScopeGuard([this, models] {
            models->setSelectedContact(nullptr);
            m_app.settings()->qmlSelectedUserShared()->setFullscreenMode(false);
        });
        QQuickItem *page = openOperatorInformation();
        QVERIFY(page);
        models->setSelectedContact(jonas);
        QTRY_COMPARE(calendar->selectedContact(), jonas);
        QTRY_VERIFY(jonas->profiles()->findIndex(QStringLiteral("jp2")) >= 0);

        // A new entry over today's 09:00 to 10:00, as a drag over the week asks for one.
        const QDate today = QDate::currentDate();
        QVERIFY(QMetaObject::invokeMethod(
            find<QObject>(QStringLiteral("globalSignals")), "createSchedule",
            Q_ARG(QVariant, QDateTime(today, QTime(9, 0))),
            Q_ARG(QVariant, QDateTime(today, QTime(10, 0)))));
        QQuickItem *pane = find(QStringLiteral("modulePane"));
        const auto shownItem = [pane] { return pane->property("item").value<QQuickItem *>(); };
        QTRY_VERIFY(shownItem() && shownItem()->objectName() == QStringLiteral("scheduleDetails"));
        QQuickItem *editor = shownItem();
        QQuickItem *selector = find(QStringLiteral("profileSelector"), editor);
        QTRY_COMPARE(selector->property("contact").value<QObject *>(), jonas.data());
        // Jonas's profiles only, none marked with how it was chosen (he is not the own user).
        const int fieldWork = jonas->profiles()->findIndex(QStringLiteral("jp2"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY(isShown(row = find(QStringLiteral("profile_%1").arg(fieldWork), selector)));
        QCOMPARE(selector->property("ownUser").toBool(), false);
        QQuickItem *save = find(QStringLiteral("saveButton"), editor);
        QVERIFY(!save->isEnabled());
        click(row);
        QTRY_COMPARE(checkedProfileName(selector), QStringLiteral("Field work"));
        QTRY_VERIFY(save->isEnabled());
        QTest::mouseMove(m_window, QPoint(5, m_window->height() - 5));
        shootBoth(QStringLiteral("schedule-colleague"));
        click(save);
        QTRY_COMPARE(m_directory->schedules().size(), 1);
        const QJsonObject entry = m_directory->schedules().at(0).toObject();
        QCOMPARE(entry.value(u"pbx_calendar_id").toString(), QStringLiteral("jk2"));
        QCOMPARE(entry.value(u"pbx_user_id").toVariant().toString(), QStringLiteral("102"));
        QCOMPARE(entry.value(u"pbx_profile_id").toString(), QStringLiteral("jp2"));

        // Opened again from Jonas's week, it keeps his profile and can be saved.
        const QString boxName = QStringLiteral("weekSchedule_%1_0").arg(today.dayOfWeek() - 1);
        QQuickItem *box = nullptr;
        QTRY_VERIFY(shownItem() && shownItem()->objectName() == QStringLiteral("userDetails"));
        QTRY_VERIFY(isShown(box = find(boxName, shownItem())));
        // As a click on the box does (it may lie below the narrow page's fold).
        calendar->setProperty("selectedSchedule", box->property("schedule"));
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "scheduleClicked"));
        QTRY_VERIFY(shownItem() && shownItem()->objectName() == QStringLiteral("scheduleDetails"));
        editor = shownItem();
        QTRY_COMPARE(checkedProfileName(find(QStringLiteral("profileSelector"), editor)),
                     QStringLiteral("Field work"));
        QVERIFY(find(QStringLiteral("saveButton"), editor)->isEnabled());
        click(find(QStringLiteral("removeButton"), editor));
        QTRY_VERIFY(find<QObject>(QStringLiteral("messageBox"))->property("opened").toBool());
        press({QStringLiteral("Return")});
        QTRY_VERIFY(m_directory->schedules().isEmpty());
    }

    // A custom end of a profile is checked against the moment of Accept, not the moment the
    // profile was checked: one that has passed meanwhile is refused and said so; one still
    // ahead makes the one-off schedule from the moment of Accept.
    void profileCustomEndCheckedAtAccept()
    {
        m_directory->serveSchedules();
        QQuickItem *menu = find(QStringLiteral("sideMenu"));
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("ownUserAvatar"), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("profile_0"), menu)));
        QQuickItem *editor = find(QStringLiteral("profileEditor"), menu);
        const auto setClock = [editor](const QDateTime &at) {
            QVERIFY(editor->setProperty("testNow", at));
        };
        const auto systemClock = qScopeGuard([editor] { editor->setProperty("testNow", QVariant()); });
        const QDateTime checkedAt(QDate(2030, 1, 7), QTime(10, 0));
        setClock(checkedAt);
        const int lunch = m_app.models()->ownUser()->profiles()->findIndex(QStringLiteral("p2"));
        click(find(QStringLiteral("profile_%1").arg(lunch), menu));
        QTRY_VERIFY(isShown(find(QStringLiteral("customDuration"), menu)));
        click(find(QStringLiteral("customDuration"), menu));
        QQuickItem *accept = find(QStringLiteral("acceptCustom"), menu);
        QTRY_VERIFY(isShown(accept));
        // The end proposed is an hour on: 11:00 that day.
        QVERIFY(accept->isEnabled());
        const QString path = QStringLiteral("/calendar/k2/schedule");
        const qsizetype before = m_exchange.requests("POST", path).size();

        setClock(checkedAt.addSecs(90 * 60));
        click(accept);
        auto *question = find<QObject>(QStringLiteral("messageBox"));
        QTRY_VERIFY(question->property("opened").toBool());
        shootBoth(QStringLiteral("profile-custom-passed"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!question->property("opened").toBool());
        QVERIFY(!accept->isEnabled());
        QCOMPARE(m_exchange.requests("POST", path).size(), before);

        // Noon is still ahead at 11:40.
        editor->setProperty("customHour", 12);
        QTRY_VERIFY(accept->isEnabled());
        setClock(checkedAt.addSecs(100 * 60));
        click(accept);
        QTRY_COMPARE(m_exchange.requests("POST", path).size(), before + 1);
        const QMap<QString, QString> form = [&] {
            QMap<QString, QString> pairs;
            for (const QByteArray &pair : m_exchange.requests("POST", path).last().body.split('&'))
                pairs.insert(QString::fromUtf8(pair.left(pair.indexOf('='))),
                             QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1))));
            return pairs;
        }();
        QCOMPARE(QDateTime::fromString(form.value(u"start"_qs), Qt::ISODate), checkedAt.addSecs(100 * 60));
        QCOMPARE(QDateTime::fromString(form.value(u"end"_qs), Qt::ISODate),
                 QDateTime(checkedAt.date(), QTime(12, 0)));
        QTRY_VERIFY(!isShown(accept));
    }

    // Support's members, reordered by dragging their rows (the order goes to the service once
    // the row is let go) and shown with their status ring, call time and line; the queues list
    // reordered by dragging a queue over another; the preferences' eyes; the history's tips.
    void queueRowsDragAndShowTheirState()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *queues = m_app.models()->queues();
        const auto support = queues->find(QStringLiteral("7")).objectCast<zov::queue>();
        QVERIFY(support);
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        QTRY_VERIFY(support->members()->count() >= 2);

        // The member's line: the time in the call only while in one, the number only while on
        // the line; the avatar is the contact's, ringed by its status.
        const auto member = support->members()->at(0).objectCast<zov::queueMember>();
        QVERIFY(member && member->contact());
        QQuickItem *row = nullptr;
        QTRY_VERIFY(isShown(row = find(QStringLiteral("member_0"), shown())));
        QCOMPARE(find(QStringLiteral("memberAvatar"), row)->property("contact").value<QObject *>(),
                 member->contact().data());
        const auto figures = [this, &row] {
            return find(QStringLiteral("memberFigures"), row)->property("text").toString();
        };
        const zov::ContactStatus::Enum status = member->contact()->status();
        const auto restoreStatus = qScopeGuard([&] { member->contact()->setStatus(status); });
        member->setRemoteNumber(QStringLiteral("+46701119999"));
        member->setLastCall(65);
        member->setDurBridged(5);
        member->contact()->setStatus(zov::ContactStatus::Idle);
        QTRY_VERIFY(!figures().contains(u"+46701119999"_qs));
        QVERIFY(figures().contains(zov::utility::formatSecs(65)));
        member->contact()->setStatus(zov::ContactStatus::InUse);
        QTRY_VERIFY(figures().contains(u"+46701119999"_qs));
        QVERIFY(figures().contains(zov::utility::formatSecs(5)));
        member->contact()->setStatus(zov::ContactStatus::Busy);
        QTRY_VERIFY(figures().contains(zov::utility::formatSecs(65)));
        QVERIFY(figures().contains(u"+46701119999"_qs));
        member->contact()->setStatus(zov::ContactStatus::ExtensionRemoved);
        QTRY_VERIFY(!figures().contains(u"+46701119999"_qs));
        member->contact()->setStatus(status);

        // Reordered by dragging: the first member goes below the second.
        support->setSortMembersBy(zov::queue::Priority);
        shown()->setProperty("reordering", true);
        QTRY_VERIFY(isShown(find(QStringLiteral("dragHandle"), row)));
        const QString first = support->members()->at(0)->id();
        const QString second = support->members()->at(1)->id();
        const auto orders = [this] {
            qsizetype sent = 0;
            for (const auto &request : m_exchange.requests())
                if (request.path == QStringLiteral("/queue/7/member/order"))
                    ++sent;
            return sent;
        };
        const qsizetype ordersBefore = orders();
        drag(find(QStringLiteral("movableAgentDelegate"), find(QStringLiteral("member_0"), shown())),
             find(QStringLiteral("member_1"), shown()));
        QTRY_COMPARE(support->members()->at(1)->id(), first);
        QCOMPARE(support->members()->at(0)->id(), second);
        QTRY_COMPARE(orders(), ordersBefore + 1);
        QTest::mouseMove(m_window, find(QStringLiteral("dragHandle"), find(QStringLiteral("member_0"), shown()))
                                       ->mapToScene({9, 9}).toPoint());
        QTest::qWait(800);
        shootBoth(QStringLiteral("queue-members-reorder"));
        // And back with the keys the tip names.
        QQuickItem *membersList = find(QStringLiteral("membersListView"), shown());
        membersList->forceActiveFocus();
        membersList->setProperty("currentIndex", 1);
        QTest::keyClick(m_window, Qt::Key_Up, Qt::ControlModifier);
        QTRY_COMPARE(support->members()->at(0)->id(), first);
        QTRY_COMPARE(orders(), ordersBefore + 2);
        shown()->setProperty("reordering", false);

        // The history's call times say what they are.
        click(find(QStringLiteral("historyTab"), shown()));
        QQuickItem *historyRow = nullptr;
        QTRY_VERIFY(isShown(historyRow = find(QStringLiteral("historyRow_0"), shown())));
        const bool answered = historyRow->property("isAnswered").toBool();
        QCOMPARE(find(QStringLiteral("callTimeText"), historyRow)->property("tip").toString(),
                 answered ? QStringLiteral("Answered time") : QStringLiteral("Missed time"));
        click(find(QStringLiteral("membersTab"), shown()));

        // Queues dragged in the list: Support goes below the next queue, and back.
        QVERIFY(queues->count() >= 2);
        const QString top = queues->at(0)->id();
        const QString next = queues->at(1)->id();
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queue_") + top, list)),
             find(QStringLiteral("queue_") + next, list));
        QTRY_COMPARE(queues->at(1)->id(), top);
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queue_") + top, list)),
             find(QStringLiteral("queue_") + next, list));
        QTRY_COMPARE(queues->at(0)->id(), top);

        // The preferences: a queue hidden closes the all-queues eye, shown again opens it.
        click(find(QStringLiteral("queueSettingsButton"), list));
        QQuickItem *preferences = find(QStringLiteral("queuesPreferences"), list);
        QTRY_VERIFY(isShown(preferences));
        QVERIFY(preferences->property("allShown").toBool());
        QQuickItem *order0 = find(QStringLiteral("queueOrder_0"), preferences);
        click(find(QStringLiteral("queueEyeButton"), order0));
        QTRY_VERIFY(queues->at(0).objectCast<zov::queue>()->isHidden());
        QVERIFY(!preferences->property("allShown").toBool());
        shootBoth(QStringLiteral("queue-preferences"));
        click(find(QStringLiteral("queueEyeButton"), order0));
        QTRY_VERIFY(!queues->at(0).objectCast<zov::queue>()->isHidden());
        QVERIFY(preferences->property("allShown").toBool());
        // Dragged by its handle there too.
        drag(find(QStringLiteral("movableQueueDelegate"), order0),
             find(QStringLiteral("queueOrder_1"), preferences));
        QTRY_COMPARE(queues->at(1)->id(), top);
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queueOrder_1"), preferences)),
             find(QStringLiteral("queueOrder_0"), preferences));
        QTRY_COMPARE(queues->at(0)->id(), top);
        click(find(QStringLiteral("queuesPreferencesBackButton"), preferences));
        QTRY_VERIFY(!isShown(preferences));
    }

    // A queue row dragged over several rows and let go lands on the row it was let go over,
    // and so does a member row: the queues' order is stored so, and the members' order goes to
    // the service once, as it stood when the row was let go. The queues list shows a filtering
    // view of the queues, which makes its rows anew whenever their order changes below it.
    void queueAndMemberRowsDragOverSeveralRows()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        zov::list *queues = m_app.models()->queues();
        const auto order = [](zov::list *list) {
            QStringList ids;
            for (const auto &item : list->items())
                ids << item->id();
            return ids;
        };
        // Five queues: three more beside Support and Sales, loaded anew in the default order.
        const QJsonArray companyQueues = m_queues->queues();
        QJsonArray five = companyQueues;
        for (const auto &[id, name] : {std::pair{u"91"_qs, u"Billing"_qs},
                                       std::pair{u"92"_qs, u"Onboarding"_qs},
                                       std::pair{u"93"_qs, u"Returns"_qs}})
            five.append(QJsonObject{{"id", id}, {"name", name}, {"pbx_queue_number", u"8"_qs + id},
                                    {"members", QJsonArray{}}, {"callers", QJsonArray{}}});
        m_queues->setQueues(five);
        m_app.modules()->queues()->resetQueuesOrdering();
        QTRY_COMPARE(queues->count(), 5);
        const QStringList loaded = order(queues);
        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(isShown(find(QStringLiteral("queue_") + loaded.at(4), list)));

        // The first queue let go over the fourth: the three between move up.
        QQuickItem *first = find(QStringLiteral("queue_") + loaded.at(0), list);
        QQuickItem *fourth = find(QStringLiteral("queue_") + loaded.at(3), list);
        const QPoint from = first->mapToScene({first->width() / 2, first->height() / 2}).toPoint();
        const QPoint to = fourth->mapToScene({fourth->width() / 2, fourth->height() / 2}).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 12; ++step) {
            QTest::mouseMove(m_window, from + (to - from) * step / 12);
            QTest::qWait(20);
        }
        // Meanwhile a line marks where the queue goes.
        QTRY_VERIFY(isShown(find(QStringLiteral("rowMoverMarker"), list)));
        shootBoth(QStringLiteral("queues-drag"));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
        const QStringList moved = {loaded.at(1), loaded.at(2), loaded.at(3), loaded.at(0), loaded.at(4)};
        QTRY_COMPARE(order(queues), moved);
        QStringList stored;
        for (const QJsonValue &entry : m_app.settings()->qmlSelectedUserShared()->queuesOrder())
            stored << entry.toObject().value(u"id").toString();
        QCOMPARE(stored, moved);
        // And up again, over three rows: the order it had.
        drag(find(QStringLiteral("movableQueueDelegate"), find(QStringLiteral("queue_") + loaded.at(0), list)),
             find(QStringLiteral("queue_") + loaded.at(1), list));
        QTRY_COMPARE(order(queues), loaded);

        // Support's four members: the first let go over the third.
        const auto support = queues->find(QStringLiteral("7")).objectCast<zov::queue>();
        QVERIFY(support);
        m_queues->memberJoins(QStringLiteral("7"), QStringLiteral("103"), QStringLiteral("Maja Holm"));
        m_queues->memberJoins(QStringLiteral("7"), QStringLiteral("104"), QStringLiteral("Erik Dahl"));
        QTRY_COMPARE(support->members()->count(), 4);
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        support->setSortMembersBy(zov::queue::Priority);
        shown()->setProperty("reordering", true);
        QTRY_VERIFY(isShown(find(QStringLiteral("member_3"), shown())));
        const QStringList members = order(support->members());
        const auto orders = [this] {
            QList<zov::test::recordedRequest> sent;
            for (const auto &request : m_exchange.requests())
                if (request.path == QStringLiteral("/queue/7/member/order"))
                    sent << request;
            return sent;
        };
        const auto ordersBefore = orders().size();
        drag(find(QStringLiteral("movableAgentDelegate"), find(QStringLiteral("member_0"), shown())),
             find(QStringLiteral("member_2"), shown()));
        const QStringList reordered = {members.at(1), members.at(2), members.at(0), members.at(3)};
        QTRY_COMPARE(order(support->members()), reordered);
        QTRY_COMPARE(orders().size(), ordersBefore + 1);
        QByteArray body;
        for (int row = 0; row < reordered.size(); ++row)
            body += (row ? "&order[" : "order[") + QByteArray::number(row) + "]=" + reordered.at(row).toUtf8();
        QCOMPARE(orders().constLast().body, body);
        shown()->setProperty("reordering", false);

        // The company as it was.
        for (const QString &user : {u"103"_qs, u"104"_qs})
            m_queues->memberLeaves(QStringLiteral("7"), support->findMemberWithUserId(user)->id());
        QTRY_COMPARE(support->members()->count(), 2);
        m_queues->setQueues(companyQueues);
        m_app.modules()->queues()->resetQueuesOrdering();
        QTRY_COMPARE(queues->count(), 2);
    }

    void notificationsStack()
    {
        const QStringList kinds = {QStringLiteral("default"), QStringLiteral("withCall"),
                                   QStringLiteral("withTextInput")};
        // As the managers ask for them: a missed call names the party and offers a call back,
        // a ringing call names the party over its number, a chat message its sender over the
        // text.
        const QStringList headers = {QStringLiteral("Missed call"), QStringLiteral("Incoming call"),
                                     QStringLiteral("Chat message")};
        const QStringList parties = {QStringLiteral("Bert Lind +46 70 555 01 23"),
                                     QStringLiteral("Bert Lind"), QStringLiteral("Maja Ek")};
        const QStringList texts = {QString(), QStringLiteral("+46 8 123 456"),
                                   QStringLiteral("Can you take the customer on line 2?")};
        const QStringList icons = {QStringLiteral("call_missed.svg"), QStringLiteral("call.svg"),
                                   QStringLiteral("chat.svg")};
        // Earlier screens' notifications (a colleague available, a queue call) may still be up:
        // the stack starts empty so that it holds these three alone.
        auto *model = find<QObject>(QStringLiteral("trayNotifications"))
                          ->property("notifications").value<QObject *>();
        QVERIFY(model);
        QVERIFY(QMetaObject::invokeMethod(model, "clear"));
        for (int i = 0; i < kinds.size(); ++i) {
            m_app.showNotification(
                {}, kinds[i], 0,
                {{"itemId", QString::number(i)},
                 {"itemType", kinds[i]},
                 {"headerText", headers[i]},
                 {"subHeaderText", parties[i]},
                 {"contentText", texts[i]},
                 {"iconName", icons[i]},
                 {"buttonName", i == 0 ? QStringLiteral("Call") : QString()}});
        }
        QObject *windows = find<QObject>(QStringLiteral("notificationWindows"));
        // Three top-level windows to map, and later to close: seconds on a busy two-core machine.
        constexpr int windowsMs = 15000;
        QTRY_COMPARE_WITH_TIMEOUT(windows->property("count").toInt(), 3, windowsMs);
        QTest::qWait(600);
        // What the desktop shows: the main window and the notifications above it, in place.
        const QRect screen = m_window->screen()->geometry();
        QImage desktop(screen.size(), QImage::Format_ARGB32);
        desktop.fill(QColor(QStringLiteral("#5B6770")));
        QPainter painter(&desktop);
        painter.drawImage(m_window->position(), m_window->grabWindow());
        QStringList shownIds;
        for (int row = 0; row < 3; ++row) {
            QQuickWindow *notification = notificationWindow(windows, row);
            QVERIFY(notification && notification->isVisible());
            QCOMPARE(notification->x() + notification->width(), screen.right() + 1 - 20);
            painter.drawImage(notification->position(), notification->grabWindow());
            shownIds << notification->property("notificationId").toString();
        }
        painter.end();
        QVERIFY(desktop.save(m_shots.filePath(QStringLiteral("notifications.png"))));
        for (const QString &id : std::as_const(shownIds))
            m_app.removeNotification(id);
        QTRY_COMPARE_WITH_TIMEOUT(windows->property("count").toInt(), 0, windowsMs);
    }

    // Names of 60 characters at the smallest size the window takes: the queue's, its members',
    // a caller's and the contacts' behind them elide in place, and every named control of each
    // queue screen lies inside its pane; nothing of the pane reaches past its sides.
    void longNamesStayInsideTheQueuePanes_data()
    {
        QTest::addColumn<bool>("operatorView");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("queue details")
            << false << u"queueDetails"_qs
            << QStringList{u"queueTitle"_qs,       u"queueStatisticsButton"_qs,
                           u"addRemoveMembersButton"_qs, u"callQueueButton"_qs,
                           u"sortMembersButton"_qs, u"membersListView"_qs,
                           u"memberName"_qs,       u"memberPauseSwitch"_qs,
                           u"callersListView"_qs,  u"callerName"_qs,
                           u"callerWaitTime"_qs,   u"answerCallerButton"_qs};
        QTest::newRow("all callers")
            << false << u"allCallers"_qs
            << QStringList{u"allCallersTabs"_qs, u"allCallersListView"_qs, u"callerName"_qs,
                           u"callerWaitTime"_qs, u"answerCallerButton"_qs};
        QTest::newRow("operator queues and members")
            << true << u"queuesAndMembers"_qs
            << QStringList{u"operatorQueuesList"_qs,   u"operatorMembersTitle"_qs,
                           u"operatorMemberActions"_qs, u"operatorSortButton"_qs,
                           u"operatorMembersList"_qs,   u"memberName"_qs,
                           u"memberPauseSwitch"_qs};
        QTest::newRow("operator callers")
            << true << u"callersAndHistory"_qs
            << QStringList{u"operatorCallersChoice"_qs, u"operatorCallersList"_qs,
                           u"callerName"_qs, u"callerWaitTime"_qs, u"answerCallerButton"_qs};
    }
    void longNamesStayInsideTheQueuePanes()
    {
        QFETCH(bool, operatorView);
        QFETCH(QString, screen);
        QFETCH(QStringList, names);
        const QSize before = m_window->size();
        const auto restoreSize = qScopeGuard([&] { m_window->resize(before); });
        m_window->resize(m_window->minimumSize());
        QTRY_COMPARE(m_window->size(), m_window->minimumSize());

        const auto queue =
            m_app.models()->queues()->find(u"7"_qs).objectCast<zov::queue>();
        QVERIFY(queue);
        if (queue->callers()->count() == 0)
            m_queues->callerArrives(u"7"_qs, u"long-0"_qs, u"+46705550300"_qs);
        QTRY_VERIFY(queue->callers()->count() > 0);
        QTRY_VERIFY(queue->members()->count() > 0);
        // Every name long, and as it was afterwards.
        const auto longName = [](const QString &first) {
            return (first + u" Westerberg-Lindqvist af Ekenstam och Västra Skogsbygden"_qs)
                .left(60);
        };
        QList<std::function<void()>> restore;
        const auto rename = [&](auto item, const QString &name) {
            restore << [item, was = item->name()] { item->setName(was); };
            item->setName(longName(name));
        };
        const auto restoreNames = qScopeGuard([&] {
            for (const auto &undo : std::as_const(restore))
                undo();
        });
        rename(queue, u"Kundtjänst"_qs);
        for (int i = 0; i < queue->members()->count(); ++i) {
            const auto member = queue->members()->at(i).objectCast<zov::queueMember>();
            rename(member, u"Annika"_qs);
            if (member->contact())
                rename(member->contact(), u"Annika"_qs);
        }
        for (int i = 0; i < queue->callers()->count(); ++i) {
            const auto caller = queue->callers()->at(i).objectCast<zov::queueCaller>();
            rename(caller, u"Hanna"_qs);
            if (caller->contact())
                rename(caller->contact(), u"Hanna"_qs);
        }
        QCOMPARE(queue->name().size(), 60);

        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        const auto leaveOperatorView = qScopeGuard([&] {
            if (shared->fullscreenMode()) {
                shared->setFullscreenMode(false);
                waitForDashboard(u"dashboard"_qs);
            }
        });
        QQuickItem *pane = nullptr;
        if (operatorView) {
            m_app.models()->setSelectedQueue(queue);
            shared->setFullscreenMode(true);
            waitForDashboard(u"operatorDashboard"_qs);
            QTRY_VERIFY(isShown(pane = find(screen)));
        } else {
            QQuickItem *dashboard = find(u"dashboard"_qs);
            QQuickItem *area = find(u"moduleArea"_qs, dashboard);
            click(find(u"queuesTab"_qs, dashboard));
            QQuickItem *list = find(u"queues"_qs, dashboard);
            QTRY_VERIFY(find(u"queue_7"_qs, list));
            click(find(screen == u"allCallers" ? u"showAllCallersButton"_qs : u"queue_7"_qs,
                       list));
            QTRY_COMPARE(nameOf(pane = area->property("item").value<QQuickItem *>()), screen);
            if (screen == u"queueDetails")
                click(find(u"membersTab"_qs, pane));
        }
        QTRY_VERIFY(isShown(find(u"callerName"_qs, pane)) || isShown(find(u"memberName"_qs, pane)));

        const auto outside = [&] {
            QStringList found;
            const QRectF inside(QPointF(-0.5, -0.5), pane->size() + QSizeF(1, 1));
            for (const QString &name : std::as_const(names)) {
                QQuickItem *item = find(name, pane);
                if (!isShown(item)) {
                    found << name + u" (not shown)"_qs;
                    continue;
                }
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (!inside.contains(at))
                    found << u"%1 at (%2, %3)..(%4, %5)"_qs.arg(name).arg(at.left())
                                 .arg(at.top()).arg(at.right()).arg(at.bottom());
            }
            // Sideways, every named item shown in the pane.
            QList<QQuickItem *> pending = pane->childItems();
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeLast();
                if (!item->isVisible() || item->width() <= 0)
                    continue;
                pending << item->childItems();
                if (item->objectName().isEmpty())
                    continue;
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (at.left() < -0.5 || at.right() > pane->width() + 0.5)
                    found << u"%1 across (%2..%3) of %4"_qs.arg(item->objectName())
                                 .arg(at.left()).arg(at.right()).arg(pane->width());
            }
            found.removeDuplicates();
            return found.join(u"; "_qs);
        };
        QTRY_COMPARE(outside(), QString());
        shootBoth(u"long-names-"_qs + screen);
    }

    // The queue details, the operator view's panes and the notifications at the smallest
    // size the window takes: every named control lies inside its pane, the sort button under
    // the tabs, two members whole, the history's filters with the calls/chats choice and two
    // whole calls, the member picker under its own button with its people in line, the
    // operator's callers in whole rows right over a history that shows a whole call; in each
    // notification the texts and buttons keep clear of the close button.
    void queuePanesAndNotificationsFitTheSmallestWindow()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const QSize before = m_window->size();
        const auto restore = qScopeGuard([&] { m_window->resize(before); });
        m_window->resize(m_window->minimumSize());
        QTRY_COMPARE(m_window->size(), m_window->minimumSize());
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        shared->setQueueStatsExpanded(true);

        // The named items under `pane` that are hidden or reach beyond it.
        const auto outside = [this](QQuickItem *pane, const QStringList &names) {
            QStringList found;
            for (const QString &name : names) {
                QQuickItem *item = find(name, pane);
                if (!isShown(item)) {
                    found << name + QStringLiteral(" (not shown)");
                    continue;
                }
                const QRectF at = item->mapRectToItem(pane, item->boundingRect());
                if (at.left() < -0.5 || at.top() < -0.5 || at.right() > pane->width() + 0.5 ||
                    at.bottom() > pane->height() + 0.5)
                    found << QStringLiteral("%1 at (%2, %3)..(%4, %5) of %6 x %7")
                                 .arg(name).arg(at.left()).arg(at.top()).arg(at.right())
                                 .arg(at.bottom()).arg(pane->width()).arg(pane->height());
            }
            return found;
        };
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(item->boundingRect());
        };

        click(find(QStringLiteral("queuesTab"), dashboard));
        QQuickItem *list = find(QStringLiteral("queues"), dashboard);
        QTRY_VERIFY(find(QStringLiteral("queue_7"), list));
        click(find(QStringLiteral("queue_7"), list));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("queueDetails"));
        click(find(QStringLiteral("membersTab"), shown()));
        QTRY_VERIFY(find(QStringLiteral("member_1"), shown()));
        QTRY_COMPARE(outside(shown(), {QStringLiteral("queueTitle"),
                                       QStringLiteral("queueStatisticsButton"),
                                       QStringLiteral("addRemoveMembersButton"),
                                       QStringLiteral("callQueueButton"),
                                       QStringLiteral("queueStats"),
                                       QStringLiteral("queueDetailsTabs"),
                                       QStringLiteral("sortMembersButton"),
                                       QStringLiteral("membersListView"),
                                       QStringLiteral("callersTabs"),
                                       QStringLiteral("callersListView")}).join(u"; "),
                     QString());
        QVERIFY(sceneRect(find(QStringLiteral("sortMembersButton"), shown())).top() >=
                sceneRect(find(QStringLiteral("queueDetailsTabs"), shown())).bottom());
        QCOMPARE(outside(find(QStringLiteral("membersListView"), shown()),
                         {QStringLiteral("member_0"), QStringLiteral("member_1")}).join(u"; "),
                 QString());

        // The member picker opens under its own button, inside the window, and lines its
        // people up whether they are members (no check box) or not.
        QQuickItem *membersButton = find(QStringLiteral("addRemoveMembersButton"), shown());
        click(membersButton);
        auto *picker = find<QObject>(QStringLiteral("queueMemberPicker"));
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        QTest::qWait(300);
        QQuickItem *popup = content(picker)->parentItem();
        const QRectF pickerAt = sceneRect(popup);
        QVERIFY2(QRectF(QPointF(), m_window->size()).contains(pickerAt),
                 qPrintable(QStringLiteral("picker at %1, %2 %3 x %4").arg(pickerAt.x())
                                .arg(pickerAt.y()).arg(pickerAt.width()).arg(pickerAt.height())));
        QVERIFY(pickerAt.top() >= sceneRect(membersButton).bottom());
        QVERIFY(pickerAt.left() >= sceneRect(membersButton).left() - 0.5);
        QSet<int> avatarsAt;
        int members = 0;
        for (QObject *object : sceneObjects(m_window)) {
            auto *row = qobject_cast<QQuickItem *>(object);
            if (!row || !row->objectName().startsWith(u"selectorRow_") || !row->isVisible())
                continue;
            members += row->property("member").toBool();
            avatarsAt << qRound(sceneRect(find(QStringLiteral("selectorAvatar"), row)).left());
        }
        QVERIFY(members > 0);
        QCOMPARE(avatarsAt.size(), 1);
        shootBoth(QStringLiteral("queue-member-picker-smallest-window"));
        QMetaObject::invokeMethod(picker, "close");
        QTRY_VERIFY(!picker->property("visible").toBool());

        // The history in the upper pane's first height: the choice of calls or chats on the
        // filters' row, and two whole calls under them; the chats, chosen there, take the same
        // place.
        const auto support =
            m_app.models()->queues()->find(QStringLiteral("7")).objectCast<zov::queue>();
        support->updateFilters(false, false, false);
        QTRY_VERIFY(support->history()->count() >= 3);
        click(find(QStringLiteral("historyTab"), shown()));
        QTRY_COMPARE(find(QStringLiteral("queueDetailsUpper"), shown())->height(), 208.0);
        QQuickItem *history = nullptr;
        QTRY_VERIFY(isShown(history = find(QStringLiteral("historyListView"), shown())));
        QTRY_VERIFY(find(QStringLiteral("historyRow_1"), history));
        QTRY_COMPARE(outside(shown(), {QStringLiteral("missedUnhandledFilter"),
                                       QStringLiteral("missedHandledFilter"),
                                       QStringLiteral("answeredFilter"),
                                       QStringLiteral("historyListView")}).join(u"; "),
                     QString());
        QTRY_COMPARE(wholeRows(history, QStringLiteral("historyRow_")), 2);
        QQuickItem *kinds = findShown(shown(), QStringLiteral("historyKindTabs"));
        QQuickItem *firstFilter = find(QStringLiteral("missedUnhandledFilter"), shown());
        QVERIFY(kinds);
        QTRY_COMPARE(sceneRect(kinds).top(), sceneRect(firstFilter).top());
        const QRectF kindsAt = sceneRect(kinds);
        QVERIFY(sceneRect(shown()).contains(kindsAt));
        QVERIFY(kindsAt.right() < sceneRect(firstFilter).left());
        shootBoth(QStringLiteral("queue-history-smallest-window"));
        click(findShown(shown(), QStringLiteral("chatHistoryTab")));
        QQuickItem *chats = nullptr;
        QTRY_VERIFY(isShown(chats = find(QStringLiteral("chatHistoryListView"), shown())));
        QVERIFY(!history->isVisible());
        QTRY_COMPARE(sceneRect(findShown(shown(), QStringLiteral("historyKindTabs"))), kindsAt);
        QTRY_COMPARE(sceneRect(chats).top(), sceneRect(history).top());
        click(findShown(shown(), QStringLiteral("callHistoryTab")));
        QTRY_VERIFY(history->isVisible());
        click(find(QStringLiteral("membersTab"), shown()));

        // The operator view: the queue pane's buttons, statistics and two whole members.
        shared->setFullscreenMode(true);
        waitForDashboard(u"operatorDashboard"_qs);
        QQuickItem *pane = nullptr;
        QTRY_VERIFY((pane = find(QStringLiteral("queuesAndMembers"))));
        QTRY_VERIFY(find(QStringLiteral("member_1"), pane));
        QTRY_COMPARE(outside(pane, {QStringLiteral("operatorQueuesList"),
                                    QStringLiteral("operatorMemberActions"),
                                    QStringLiteral("operatorQueueStats"),
                                    QStringLiteral("operatorMembersList")}).join(u"; "),
                     QString());
        QCOMPARE(outside(find(QStringLiteral("operatorMembersList"), pane),
                         {QStringLiteral("member_0"), QStringLiteral("member_1")}).join(u"; "),
                 QString());
        // Its callers and history: as many whole callers as wait with no band under them,
        // and the history's tabs, filters and a whole call under them.
        QQuickItem *lower = find(QStringLiteral("callersAndHistory"));
        QVERIFY(lower);
        QQuickItem *callersList = find(QStringLiteral("operatorCallersList"), lower);
        QQuickItem *operatorHistory = find(QStringLiteral("historyListView"), lower);
        for (int i = support->callers()->count(); i < 2; ++i)
            m_queues->callerArrives(QStringLiteral("7"), QStringLiteral("fit-%1").arg(i),
                                    QStringLiteral("+4670555020%1").arg(i));
        QTRY_VERIFY(support->callers()->count() >= 2);
        QTRY_COMPARE(callersList->property("count").toInt(), support->callers()->count());
        QTRY_VERIFY(find(QStringLiteral("historyRow_0"), operatorHistory));
        QTRY_COMPARE(outside(lower, {QStringLiteral("operatorCallersChoice"),
                                     QStringLiteral("operatorCallersList"),
                                     QStringLiteral("operatorHistoryTabs"),
                                     QStringLiteral("historyFilters"),
                                     QStringLiteral("historyListView")}).join(u"; "),
                     QString());
        QTRY_COMPARE(wholeRows(callersList, QStringLiteral("caller_")), 2);
        QCOMPARE(callersList->height(), 2 * 44.0);
        QVERIFY(sceneRect(find(QStringLiteral("operatorHistoryTabs"), lower)).top() -
                    sceneRect(callersList).bottom() <= 8.5);
        QTRY_VERIFY(wholeRows(operatorHistory, QStringLiteral("historyRow_")) >= 1);
        shootBoth(QStringLiteral("operator-queues-smallest-window"));
        shared->setFullscreenMode(false);
        QTRY_VERIFY(!find(QStringLiteral("queuesAndMembers")));
        QTRY_VERIFY(find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard"))));
        QQuickItem *normalArea = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        QTRY_VERIFY(normalArea->property("item").value<QQuickItem *>());
        QTRY_VERIFY(shownAndIdle(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu")))));

        // The notifications, a missed call from a party whose name and number run long among
        // them: every text and button inside its window and clear of the close button.
        struct toast {
            QString kind;
            QJsonObject data;
            QStringList names;
        };
        const QList<toast> toasts = {
            {QStringLiteral("default"),
             {{"headerText", "Missed call"},
              {"subHeaderText", "Annika Westerberg-Lindqvist +46 70 555 01 23"},
              {"iconName", "call_missed.svg"},
              {"buttonName", "Call back"}},
             {QStringLiteral("headerText"), QStringLiteral("subHeaderText"),
              QStringLiteral("actionButton")}},
            {QStringLiteral("withCall"),
             {{"headerText", "Incoming call"},
              {"subHeaderText", "Annika Westerberg-Lindqvist"},
              {"contentText", "+46 8 123 456"},
              {"iconName", "call.svg"}},
             {QStringLiteral("headerText"), QStringLiteral("subHeaderText"),
              QStringLiteral("contentText"), QStringLiteral("answerButton"),
              QStringLiteral("hangupButton")}},
            {QStringLiteral("withTextInput"),
             {{"headerText", "Chat message"},
              {"subHeaderText", "Maja Ek"},
              {"contentText", "Can you take the customer on line 2? They ask about the invoice."},
              {"iconName", "chat.svg"}},
             {QStringLiteral("headerText"), QStringLiteral("subHeaderText"),
              QStringLiteral("contentText"), QStringLiteral("replyField"),
              QStringLiteral("sendButton")}}};
        for (int i = 0; i < toasts.size(); ++i) {
            QJsonObject data = toasts[i].data;
            data.insert(u"itemId", QString::number(i));
            data.insert(u"itemType", toasts[i].kind);
            m_app.showNotification(QStringLiteral("fit%1").arg(i), toasts[i].kind, 0,
                                   data);
        }
        // The queue's callers above may ring in a notification of their own meanwhile: the
        // three are found by their ids.
        QObject *windows = find<QObject>(QStringLiteral("notificationWindows"));
        const auto fitted = [windows](int i) -> QQuickWindow * {
            for (int row = 0; row < windows->property("count").toInt(); ++row) {
                QQuickWindow *window = notificationWindow(windows, row);
                if (window &&
                    window->property("notificationId").toString() == QStringLiteral("fit%1").arg(i))
                    return window;
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fitted(0) && fitted(1) && fitted(2), 15000);
        for (int row = 0; row < toasts.size(); ++row) {
            QQuickWindow *notification = fitted(row);
            QVERIFY(notification);
            QTRY_VERIFY(notification->isVisible());
            QQuickItem *frame = notification->contentItem();
            QTRY_COMPARE(outside(frame, toasts[row].names + QStringList{QStringLiteral("closeButton")}).join(u"; "),
                         QString());
            QQuickItem *close = find(QStringLiteral("closeButton"), frame);
            const QRectF clear = close->mapRectToItem(frame, close->boundingRect())
                                     .adjusted(-4, -4, 4, 4);
            for (const QString &name : toasts[row].names) {
                QQuickItem *item = find(name, frame);
                QVERIFY2(!item->mapRectToItem(frame, item->boundingRect()).intersects(clear),
                         qPrintable(toasts[row].kind + u' ' + name));
            }
        }
        // The three, stacked as they stand on the desktop, in both styles.
        const auto shootToasts = [&](const QString &name) {
            QTest::qWait(300);
            QImage sheet(380, 30 + 3 * 170, QImage::Format_ARGB32);
            sheet.fill(QColor(QStringLiteral("#5B6770")));
            QPainter painter(&sheet);
            int y = sheet.height();
            for (int row = 0; row < toasts.size(); ++row) {
                const QImage toast = fitted(row)->grabWindow();
                y -= toast.height() + 20;
                painter.drawImage(20, y, toast);
            }
            painter.end();
            QVERIFY(sheet.save(m_shots.filePath(name + QStringLiteral(".png"))));
        };
        shootToasts(QStringLiteral("notifications-fit-light"));
        setStyle(1);
        shootToasts(QStringLiteral("notifications-fit-dark"));
        setStyle(0);
        for (int i = 0; i < toasts.size(); ++i)
            m_app.removeNotification(QStringLiteral("fit%1").arg(i));
        QTRY_VERIFY(!fitted(0) && !fitted(1) && !fitted(2));
    }

    // Calls from links wait for the user's word: Return confirms one, Escape drops the next.
    void callConfirmationsAnswerByKey()
    {
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        const auto calls = [this] {
            const QList<zov::test::recordedRequest> requests = m_exchange.requests();
            return std::count_if(requests.cbegin(), requests.cend(), [](const auto &request) {
                return request.method == "POST" && request.path.endsWith(u"/call");
            });
        };
        QTRY_VERIFY(m_app.models()->selectedPhoneDevice());
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        const auto before = calls();
        // The program takes tel: links as its main() does.
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), &m_app, "calltoProtocolHandler");
        QVERIFY(QDesktopServices::openUrl(QUrl(u"tel:0701"_qs)));
        QTRY_VERIFY(box->property("opened").toBool());
        const QList<QJsonObject> focused = screenReader(QStringLiteral("focused"));
        QStringList heard;
        for (const QJsonObject &object : focused)
            heard << spoken(object);
        QVERIFY2(heard == QStringList{QStringLiteral("push button: Cancel")},
                 qPrintable(heard.join(u", ")));
        press({QStringLiteral("Return")});
        QTRY_COMPARE(calls(), before + 1);
        QTRY_VERIFY(!box->property("visible").toBool());
        QVERIFY(QDesktopServices::openUrl(QUrl(u"tel:0702"_qs)));
        QTRY_VERIFY(box->property("opened").toBool());
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!box->property("visible").toBool());
        QTest::qWait(200);
        QCOMPARE(calls(), before + 1);
        QCOMPARE(m_app.models()->pendingCmdlActions()->count(), 0);
        QDesktopServices::unsetUrlHandler(QStringLiteral("tel"));
    }

    // Mark-to-dial: with a number marked in a window, the system-wide hot key (pressed as the
    // desktop delivers it, whichever window has the keyboard) calls the cleaned number from the
    // selected phone device; the user's clipboard stays as it was.
    void markToDialCallsTheMarkedNumber()
    {
        QVERIFY(m_app.modules()->calls()->markToDial()->available());
        QTRY_VERIFY(m_app.models()->selectedPhoneDevice());
        const QString path = u"/account/"_qs + m_app.models()->selectedPhoneDevice()->id() +
                             u"/call"_qs;
        const auto before = m_exchange.requests("POST", path).size();
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(u"keep me"_qs, QClipboard::Clipboard);
        clipboard->setText(u"tel:+46 (0)70-555 01 01"_qs, QClipboard::Selection);
        press({QStringLiteral("ctrl+period")});
        QTRY_COMPARE(m_exchange.requests("POST", path).size(), before + 1);
        QCOMPARE(m_exchange.requests("POST", path).last().body,
                 QByteArray("exten=00460705550101"));
        QCOMPARE(clipboard->text(QClipboard::Clipboard), u"keep me"_qs);
    }

    // The softphone with real peers: the service provisions it at a kamailio registrar and lists
    // it as a device; baresip calls it, the call rings in the strip and is answered, held,
    // resumed and hung up with the call keys, takes a digit from the dial pad, each step seen at
    // the peer too; then the search bar calls the peer from the softphone and the peer answers.
    void softphoneCallsByKeyboard()
    {
        if (!bareSipPeer::available())
            QSKIP("baresip is not installed: the independent phone is missing");
        if (QStandardPaths::findExecutable(QStringLiteral("kamailio")).isEmpty())
            QSKIP("kamailio is not installed: the registrar is missing");
        using zov::test::standInCalls;
        constexpr int peerWaitMs = 20000;
        const QString softphoneId = QStringLiteral("601");
        const QString peerUser = QStringLiteral("602");
        registrar server;
        const QString serverFailure = server.start();
        QVERIFY2(serverFailure.isEmpty(), qPrintable(serverFailure));

        // The company's devices and the softphone; the provisioning the company file left empty.
        QFile company(QStringLiteral(ZOV_STANDIN_DATA_DIR "/program-company.json"));
        QVERIFY(company.open(QIODevice::ReadOnly));
        QJsonArray companyDevices;
        for (const QJsonValue &route :
             QJsonDocument::fromJson(company.readAll()).object().value(u"routes").toArray())
            if (route.toObject().value(u"path").toString() == QLatin1String("/user/accounts"))
                companyDevices = route.toObject().value(u"body").toArray();
        QJsonArray devices = companyDevices;
        devices.append(QJsonObject{
            {"id", softphoneId}, {"label", "Softphone"}, {"device_type", "SIP"}, {"status", "idle"}});
        m_exchange.setReply("GET", QStringLiteral("/user/accounts"),
                            zov::test::cannedReply::json(devices));
        m_exchange.setReply("GET", QStringLiteral("/user/provisioning"),
                            zov::test::cannedReply::json(QJsonObject{
                                {"pbx_account_id", softphoneId},
                                {"hostname", "127.0.0.1"},
                                {"srtp", "disabled"},
                                {"transport", "udp"},
                                {"port", server.port()},
                                {"username", softphoneId},
                                {"password", registrar::password}}));
        zov::calls *manager = m_app.modules()->calls();
        manager->init();
        QTRY_VERIFY_WITH_TIMEOUT(manager->provisioned(), peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!server.contacts(softphoneId).isEmpty(), peerWaitMs);
        QTRY_VERIFY(m_app.models()->phoneDevices()->find(softphoneId));

        // The service plays a digit into the call at its leg; the call's sound runs between the
        // softphone and the peer, so the digit goes out on the softphone.
        zov::list *calls = m_app.models()->calls();
        const auto relay = connect(
            &m_calls, &standInCalls::dtmfPlayed, this,
            [this, calls](const QString &legId, const QString &digit) {
                for (const auto &item : calls->items()) {
                    const auto one = item.objectCast<zov::call>();
                    const auto leg = one ? one->findChannel(legId, -1) : nullptr;
                    if (leg && leg->isSipChannel())
                        m_app.sip()->dtmf(leg->sipCallId(), digit);
                }
            });
        QTemporaryDir files;
        const QString sound = files.filePath(QStringLiteral("peer.wav"));
        testSound::writeTone(sound, 440, 120, 8000);
        bareSipPeer peer;
        const QString peerFailure = peer.start(peerUser, server.port(), registrar::password, sound);
        QVERIFY2(peerFailure.isEmpty(), qPrintable(peerFailure));
        QTRY_VERIFY_WITH_TIMEOUT(!server.contacts(peerUser).isEmpty(), peerWaitMs);
        // What the peer saw and said, SIP messages included, beside the screenshots.
        const auto keepPeerLog = qScopeGuard([this, &peer] {
            QFile log(m_shots.filePath(QStringLiteral("softphone-peer.log")));
            if (log.open(QIODevice::WriteOnly))
                log.write(peer.output().toUtf8());
        });

        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        QVERIFY(strip);
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());

        // The peer calls; the proxy names the call as the exchange does, and the service reports
        // it ringing at the softphone.
        peer.command(QStringLiteral("dial"),
                     QStringLiteral("sip:%1@127.0.0.1:%2;xguid=kbd-in;xchan=kbd-in-1")
                         .arg(softphoneId)
                         .arg(server.port()));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_RINGING")), 1, peerWaitMs);
        m_calls.ring(QStringLiteral("kbd-in"),
                     standInCalls::party(QStringLiteral("Bare Sip"), peerUser), QStringLiteral("IN"),
                     softphoneId);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 1, peerWaitMs);
        const auto incoming = calls->find(QStringLiteral("kbd-in")).objectCast<zov::call>();
        QVERIFY(incoming);
        QTRY_VERIFY_WITH_TIMEOUT(incoming->sipCallId() != -1 && !incoming->did().isEmpty(),
                                 peerWaitMs);
        QCOMPARE(incoming->channels()->count(), 1);
        QTRY_VERIFY(isShown(find(QStringLiteral("answerButton"), strip)));
        shootBoth(QStringLiteral("softphone-ringing"));

        const auto softphoneUp = [](const QSharedPointer<zov::call> &item) {
            const auto leg = item->findChannel(QString(), item->sipCallId());
            return leg && leg->status() == zov::ChannelStatus::Up && item->activeChannel() == leg;
        };
        press({QStringLiteral("alt+Return")});
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_ESTABLISHED")), 1, peerWaitMs);
        m_calls.answer(QStringLiteral("kbd-in"));
        QTRY_VERIFY_WITH_TIMEOUT(softphoneUp(incoming), peerWaitMs);
        QTRY_VERIFY(isShown(find(QStringLiteral("holdButton"), strip)));
        QVERIFY(!isShown(find(QStringLiteral("answerButton"), strip)));
        shootBoth(QStringLiteral("softphone-answered"));

        // Hold and resume act on the selected call.
        click(find(QStringLiteral("callAvatar"), strip));
        QTRY_COMPARE(m_app.models()->selectedCall(), incoming);
        m_window->requestActivate();
        QTRY_VERIFY(m_window->isActive());
        // The peer's newest offer says whether it is held.
        const auto offers = [&peer] { return peer.received(QStringLiteral("INVITE")); };
        const auto sent = offers().size();
        // The library may send another offer first (a device or session refresh): the held
        // offer is the newest one once the hold is through.
        press({QStringLiteral("alt+h")});
        QTRY_VERIFY_WITH_TIMEOUT(offers().size() > sent
                                     && offers().last().contains(QStringLiteral("a=sendonly")),
                                 peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(incoming->hold() && !incoming->holdBlocked(), peerWaitMs);
        shootBoth(QStringLiteral("softphone-held"));
        const auto held = offers().size();
        press({QStringLiteral("alt+h")});
        QTRY_VERIFY_WITH_TIMEOUT(offers().size() > held
                                     && !offers().last().contains(QStringLiteral("a=sendonly")),
                                 peerWaitMs);
        QTRY_VERIFY(!incoming->hold());
        shootBoth(QStringLiteral("softphone-resumed"));

        // A key of the dial pad reaches the peer as a tone.
        click(find(QStringLiteral("dialPadButton"), strip));
        auto *pad = find<QObject>(QStringLiteral("dialPad"), strip);
        QTRY_VERIFY(pad && pad->property("opened").toBool());
        typeText(QStringLiteral("5"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_DTMF_START"), QStringLiteral("5")),
                                  1, peerWaitMs);
        shootBoth(QStringLiteral("softphone-dial-pad"));
        press({QStringLiteral("Escape")});
        QTRY_VERIFY(!pad->property("opened").toBool());

        press({QStringLiteral("alt+BackSpace")});
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_CLOSED")), 1, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 0, peerWaitMs);
        m_calls.end(QStringLiteral("kbd-in"));
        QTRY_COMPARE(strip->height(), 0.0);

        // The search bar calls the peer from the softphone; the service reports the call under
        // its own GUID with the softphone's call id, and the peer answers.
        const auto desk = m_app.models()->selectedPhoneDevice();
        m_app.models()->setSelectedPhoneDevice(
            m_app.models()->phoneDevices()->find(softphoneId).objectCast<zov::phoneDevice>());
        press({QStringLiteral("ctrl+f")});
        typeText(peerUser);
        shootBoth(QStringLiteral("softphone-search-number"));
        press({QStringLiteral("Return")});
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_INCOMING")), 1, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 1, peerWaitMs);
        const auto placed = calls->at(0).objectCast<zov::call>();
        QCOMPARE(placed->direction(), QStringLiteral("OUT"));
        const auto header = QRegularExpression(QStringLiteral("\nX-PJSIP-CallId: *(\\d+)\r?\n"))
                                .match(peer.output());
        QVERIFY(header.hasMatch());
        QCOMPARE(header.captured(1).toInt(), placed->sipCallId());
        m_calls.setCalls(
            {{"kbd-out",
              QJsonObject{{"direction", "OUT"},
                          {"local", QJsonArray{QJsonObject{{"id", "kbd-out-1"},
                                                           {"state", 4},
                                                           {"pbx_account_id", softphoneId},
                                                           {"pjsip_callid", placed->sipCallId()}}}},
                          {"remote", QJsonArray{standInCalls::party(QStringLiteral("Bare Sip"),
                                                                    peerUser)}}}}});
        m_calls.push();
        QTRY_COMPARE_WITH_TIMEOUT(placed->callGuid(), QStringLiteral("kbd-out"), peerWaitMs);
        QCOMPARE(calls->count(), 1);
        shootBoth(QStringLiteral("softphone-calling"));
        peer.command(QStringLiteral("accept"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_ESTABLISHED")), 2, peerWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(softphoneUp(placed), peerWaitMs);
        shootBoth(QStringLiteral("softphone-peer-answered"));
        peer.command(QStringLiteral("hangup"));
        QTRY_COMPARE_WITH_TIMEOUT(peer.count(QStringLiteral("CALL_CLOSED")), 2, peerWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(calls->count(), 0, peerWaitMs);
        m_calls.end(QStringLiteral("kbd-out"));

        // The company's devices again, the desk phone selected, for the cases that follow.
        disconnect(relay);
        m_app.models()->setSelectedPhoneDevice(desk);
        m_exchange.setReply("GET", QStringLiteral("/user/accounts"),
                            zov::test::cannedReply::json(companyDevices));
        manager->init();
        QTRY_VERIFY(!m_app.models()->phoneDevices()->find(softphoneId));
        QTRY_COMPARE(strip->height(), 0.0);
    }

    // Refused requests are told in the window's error notice, in both styles: a call-control
    // request (the call takes its change back) and the save of a sound file (the creator stays
    // open with what was made).
    void refusedRequestsAreTold()
    {
        using zov::test::cannedReply;
        using zov::test::standInCalls;
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        const auto answerNotice = [&](const QString &text) {
            QTRY_VERIFY(box->property("opened").toBool());
            QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
            QCOMPARE(box->property("text").toString(), text);
        };
        zov::list *calls = m_app.models()->calls();
        m_calls.ring(QStringLiteral("e2e-refused"),
                     standInCalls::party(QStringLiteral("Hanna Berg"), QStringLiteral("+46701230001")));
        QTRY_VERIFY(calls->find(QStringLiteral("e2e-refused")));
        m_calls.answer(QStringLiteral("e2e-refused"));
        const auto call = calls->find(QStringLiteral("e2e-refused")).objectCast<zov::call>();
        QTRY_VERIFY(call->activeChannel());
        m_exchange.setReply("POST", QStringLiteral("/channel/<arg>/hold"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        call->setHold(true);
        answerNotice(QStringLiteral("The call could not be put on hold."));
        QTRY_VERIFY(!call->hold());
        shootBoth(QStringLiteral("error-call-control"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());
        m_calls.serveControl();
        m_calls.end(QStringLiteral("e2e-refused"));
        QTRY_VERIFY(!calls->find(QStringLiteral("e2e-refused")));

        QQuickItem *area = find(QStringLiteral("moduleArea"), find(QStringLiteral("dashboard")));
        QVERIFY(area);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "soundFileCreatorRequest",
                                          Q_ARG(QString, QStringLiteral("soundFiles")),
                                          Q_ARG(QVariant, QVariant())));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("soundFilesCreator"));
        click(find(QStringLiteral("textToSpeechCard"), shown()));
        QTRY_VERIFY(isShown(find(QStringLiteral("textToSpeechPanel"), shown())));
        m_exchange.setReply("POST", QStringLiteral("/sound/tts/<arg>/save"),
                            cannedReply::json(QJsonObject{}));
        m_app.modules()->soundFiles()->saveTTSSound(QStringLiteral("Spoken welcome"), {},
                                                    QStringLiteral("tts-unsaved"));
        answerNotice(QStringLiteral("The sound file could not be saved. Please try again."));
        shootBoth(QStringLiteral("error-sound-file"));
        press({QStringLiteral("Return")});
        QTRY_VERIFY(!box->property("visible").toBool());
        QCOMPARE(nameOf(shown()), QStringLiteral("soundFilesCreator"));
        m_routing.serve();
        click(find(QStringLiteral("ttsBackButton"), shown()));
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("soundFilesCreator"));
    }

    // A recording the service refuses (an HTTP error answer): the sound-file creator leaves
    // "saving" and stays open with the recording, and a call flow control's screen says it too,
    // each in the error notice.
    void refusedRecordingUploadsAreTold()
    {
        using zov::test::cannedReply;
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        const QString notSaved = QStringLiteral("The sound file could not be saved. Please try again.");
        const auto answerNotice = [&] {
            QTRY_VERIFY(box->property("opened").toBool());
            QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
            QCOMPARE(box->property("text").toString(), notSaved);
            press({QStringLiteral("Return")});
            QTRY_VERIFY(!box->property("visible").toBool());
        };
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const int soundFiles = m_app.models()->soundFiles()->count();

        QVERIFY(QMetaObject::invokeMethod(find<QObject>(QStringLiteral("globalSignals")),
                                          "soundFileCreatorRequest",
                                          Q_ARG(QString, QStringLiteral("soundFiles")),
                                          Q_ARG(QVariant, QVariant())));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("soundFilesCreator"));
        QQuickItem *creator = shown();
        click(find(QStringLiteral("recordingCard"), creator));
        QQuickItem *recording = nullptr;
        QTRY_VERIFY(isShown(recording = find(QStringLiteral("soundRecordingPanel"), creator)));
        QQuickItem *recorderBar = find(QStringLiteral("recorderBar"), recording);
        QFile file(recorderBar->property("fileName").toString());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(zov::test::standInRouting::wav(300, 440));
        file.close();
        type(QStringLiteral("recordingNameField"), QStringLiteral("Refused greeting"), recording);
        QVERIFY(QMetaObject::invokeMethod(recorderBar, "recordingStopped"));
        m_exchange.setReply("POST", QStringLiteral("/sound"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        click(find(QStringLiteral("recordingSaveButton"), recording));
        answerNotice();
        QCOMPARE(shown(), creator);
        QVERIFY(!creator->property("saving").toBool());
        QVERIFY(isShown(find(QStringLiteral("soundRecordingPanel"), creator)));
        QCOMPARE(m_app.models()->soundFiles()->count(), soundFiles);
        m_routing.serve();
        click(find(QStringLiteral("recordingBackButton"), creator));
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("soundFilesCreator"));

        const auto night =
            m_app.models()->cfc()->find(QStringLiteral("11")).objectCast<zov::cfc>();
        QVERIFY(night);
        m_app.models()->qmlSetSelectedCfc(night.data());
        QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, 13),
                                  Q_ARG(QVariant, QVariantMap()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callFlowControlDetails"));
        const int sounds = night->sounds()->count();
        m_exchange.setReply("POST", QStringLiteral("/cfc/<arg>/sound"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        night->uploadRecording(QStringLiteral("Refused greeting"), {}, file.fileName());
        QTRY_VERIFY(box->property("opened").toBool());
        shootBoth(QStringLiteral("error-call-flow-control-recording"));
        answerNotice();
        QCOMPARE(night->sounds()->count(), sounds);
        m_routing.serve();
    }

    // A call flow control's switch and sound choice that the service refuses: the error notice
    // says so, and the switch and the choice show again what the exchange routes by.
    void refusedCallFlowControlChangesAreTold()
    {
        using zov::test::cannedReply;
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        const auto answerNotice = [&](const QString &text) {
            QTRY_VERIFY(box->property("opened").toBool());
            QCOMPARE(box->property("header").toString(), QStringLiteral("Error"));
            QCOMPARE(box->property("text").toString(), text);
        };
        const auto dismiss = [&] {
            press({QStringLiteral("Return")});
            QTRY_VERIFY(!box->property("visible").toBool());
        };
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto night =
            m_app.models()->cfc()->find(QStringLiteral("11")).objectCast<zov::cfc>();
        QVERIFY(night);
        QTRY_VERIFY(night->selectedSoundActive());
        const bool wasOn = night->isOn();
        const QString activeId = night->selectedSoundActive()->id();
        m_exchange.setReply("PATCH", QStringLiteral("/cfc/<arg>"),
                            cannedReply::json(QJsonObject{{"error", "refused"}}, 500));
        const auto served = qScopeGuard([this] { m_routing.serve(); });

        QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, 19),
                                  Q_ARG(QVariant, QVariantMap()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callFlowControl"));
        const auto nightSwitch = [&]() -> QQuickItem * {
            for (int i = 0; i < m_app.models()->cfc()->count(); ++i) {
                QQuickItem *row = find(QStringLiteral("cfc_%1").arg(i), shown());
                if (row && row->property("listItem").value<QObject *>() == night.data())
                    return find(QStringLiteral("cfcSwitch"), row);
            }
            return nullptr;
        };
        QTRY_VERIFY(nightSwitch() && nightSwitch()->isEnabled());
        QCOMPARE(nightSwitch()->property("checked").toBool(), wasOn);
        click(nightSwitch());
        answerNotice(QStringLiteral("The call flow control could not be switched."));
        QCOMPARE(night->isOn(), wasOn);
        QTRY_COMPARE(nightSwitch()->property("checked").toBool(), wasOn);
        shootBoth(QStringLiteral("error-call-flow-control-switch"));
        dismiss();

        m_app.models()->qmlSetSelectedCfc(night.data());
        QMetaObject::invokeMethod(dashboard, "setCurrentIndex", Q_ARG(QVariant, 13),
                                  Q_ARG(QVariant, QVariantMap()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("callFlowControlDetails"));
        const int sounds = night->sounds()->count();
        QTRY_VERIFY(find(QStringLiteral("cfcSound_%1").arg(sounds - 1), shown()));
        const auto soundRow = [&](int i) {
            return find(QStringLiteral("cfcSound_%1").arg(i), shown());
        };
        const auto soundId = [&](int i) {
            return qobject_cast<zov::listItem *>(
                       soundRow(i)->property("listItem").value<QObject *>())
                ->id();
        };
        int other = 0;
        while (other < sounds && soundId(other) == activeId)
            ++other;
        QVERIFY(other < sounds);
        click(soundRow(other));
        answerNotice(QStringLiteral("The sound of the call flow control could not be changed."));
        QCOMPARE(night->selectedSoundActive()->id(), activeId);
        for (int i = 0; i < sounds; ++i)
            QTRY_COMPARE(find(QStringLiteral("cfcSoundChoice"), soundRow(i))
                             ->property("checked").toBool(),
                         soundId(i) == activeId);
        shootBoth(QStringLiteral("error-call-flow-control-sound"));
        dismiss();
        click(find(QStringLiteral("backButton"), shown()));
        QTRY_VERIFY(nameOf(shown()) != QStringLiteral("callFlowControlDetails"));
    }

    void feedKeptDownShowsTheRestartPrompt()
    {
        auto *box = find<QObject>(QStringLiteral("messageBox"));
        // The feed goes and stays away longer than the prompt waits.
        m_app.websocket()->setReconnectInterval(std::chrono::seconds(5));
        m_exchange.dropFeedConnections();
        QTRY_VERIFY(!m_app.websocket()->connected());
        QTRY_VERIFY_WITH_TIMEOUT(box->property("visible").toBool(), 5000);
        QCOMPARE(
            box->property("text").toString(),
            QStringLiteral("Connection problem detected. Would you like to restart application?"));
        shoot(QStringLiteral("restart-prompt"));
        QMetaObject::invokeMethod(box, "cancelClicked");
        QMetaObject::invokeMethod(box, "close");
        m_app.websocket()->setReconnectInterval(std::chrono::milliseconds(100));
        QTRY_VERIFY_WITH_TIMEOUT(m_app.websocket()->connected(), 15000);
    }

    void twoFactorLoginAfterTheSessionEnded()
    {
        // The service ends the session: the refresh is refused and the login screen returns.
        m_login.revokeAccessTokens();
        m_login.revokeRefreshTokens();
        m_exchange.dropFeedConnections();
        QQuickItem *auth = find(QStringLiteral("auth"));
        QTRY_VERIFY_WITH_TIMEOUT(auth->isVisible(), 15000);
        auth->setProperty("currentPanel", QStringLiteral("newUser"));
        QQuickItem *panel = find(QStringLiteral("newUserAuth"), auth);
        type(QStringLiteral("usernameField"), QStringLiteral("carl.dahl@demo.example"), panel);
        type(QStringLiteral("passwordField"), QStringLiteral("carl-password-2"), panel);
        click(find(QStringLiteral("loginButton"), panel));
        QTRY_COMPARE(auth->property("currentPanel").toString(), QStringLiteral("tfa"));
        QQuickItem *tfa = find(QStringLiteral("tfaCode"), auth);
        type(QStringLiteral("codeField"), QStringLiteral("000000"), tfa);
        click(find(QStringLiteral("loginButton"), tfa));
        QTRY_COMPARE(status(), QStringLiteral("TFACodeError"));
        QTRY_VERIFY(isShown(find(QStringLiteral("errorMessage"), tfa)));
        shoot(QStringLiteral("login-two-factor"));
        type(QStringLiteral("codeField"), QStringLiteral("424242"), tfa);
        click(find(QStringLiteral("loginButton"), tfa));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Success"), 15000);
        QTRY_VERIFY(isShown(find(QStringLiteral("rootLoader"))));
        // Another new account: the tutorial starts for it too, and "Exit Tutorial" ends it.
        QQuickItem *welcome = find(QStringLiteral("guideWelcome"));
        QTRY_VERIFY(welcome->isVisible() && welcome->opacity() == 1.0);
        click(find(QStringLiteral("guideSkipButton"), welcome));
        QTRY_VERIFY(!welcome->isVisible());
        QVERIFY(m_app.settings()->qmlSelectedUserShared()->tutorialViewed());
        QTest::qWait(300);
        QVERIFY(!find(QStringLiteral("guideSearchBar"))->isVisible());
    }

    void logoutAsksFirst()
    {
        QQuickItem *menu = find(QStringLiteral("sideMenu"));
        click(find(QStringLiteral("ownUserAvatar"), menu));
        click(find(QStringLiteral("logoutButton"), menu));
        QQuickItem *dialog = nullptr;
        QTRY_VERIFY(isShown(dialog = find(QStringLiteral("logoutConfirmationWindow"))));
        shoot(QStringLiteral("logout-confirmation"));
        m_app.settings()->setAutoLogin(true);
        click(find(QStringLiteral("confirmButton"), dialog));
        QVERIFY(!m_app.settings()->autoLogin());
        QVERIFY(m_window->property("forceClose").toBool());
    }

    // The markup run only: every name, caller id, room name, message and SMS the stand-in hands
    // ends with a picture on a loopback listener and bold markup. Through the login, a ringing
    // call and its notification, every screen of the side menu and the operator view, the texts
    // show as they stand and the listener hears nothing.
    void outsideTextStaysText()
    {
        if (!m_markupListener)
            QSKIP("runs in the markup run (tst_mainwindow_markup) only");
        const QString markup = QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\"><b>!</b>")
                                   .arg(m_markupListener->port());
        QQuickItem *auth = find(QStringLiteral("auth"));
        QTRY_VERIFY(isShown(auth));
        auth->setProperty("currentPanel", QStringLiteral("newUser"));
        QQuickItem *panel = find(QStringLiteral("newUserAuth"), auth);
        type(QStringLiteral("usernameField"), m_exchange.account().value(u"username").toString(),
             panel);
        type(QStringLiteral("passwordField"), m_exchange.account().value(u"password").toString(),
             panel);
        click(find(QStringLiteral("loginButton"), panel));
        QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Success"), 15000);
        QQuickItem *welcome = nullptr;
        QTRY_VERIFY((welcome = find(QStringLiteral("guideWelcome"))) && welcome->isVisible() &&
                    welcome->opacity() == 1.0);
        click(find(QStringLiteral("guideSkipButton"), welcome));
        QTRY_VERIFY(!welcome->isVisible());
        waitForDashboard(QStringLiteral("dashboard"));

        // A caller rings while the window is in the background: the call's row and its notice.
        m_app.setIsWindowActive(false);
        m_calls.ring(QStringLiteral("markup-1"),
                     zov::test::standInCalls::party(QStringLiteral("Hanna Berg"),
                                                    QStringLiteral("+46701230001")));
        QQuickItem *strip = find(QStringLiteral("movableCalls"));
        QTRY_VERIFY(isShown(find(QStringLiteral("callFirstLine"), strip)));
        QCOMPARE(find(QStringLiteral("callFirstLine"), strip)->property("text").toString(),
                 QStringLiteral("Hanna Berg") + markup);
        QCOMPARE(find(QStringLiteral("callFirstLine"), strip)->property("textFormat").toInt(),
                 int(Qt::PlainText));
        QObject *windows = find<QObject>(QStringLiteral("notificationWindows"));
        QTRY_COMPARE_WITH_TIMEOUT(windows->property("count").toInt(), 1, 15000);
        QQuickWindow *notice = notificationWindow(windows, 0);
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        QTRY_VERIFY(find(QStringLiteral("subHeaderText"), notice) &&
                    find(QStringLiteral("subHeaderText"), notice)
                        ->property("text")
                        .toString()
                        .endsWith(markup));
        shootWindow(notice, QStringLiteral("markup-notification-light"));
        setStyle(1);
        shootWindow(notice, QStringLiteral("markup-notification-dark"));
        setStyle(0);
        shootBoth(QStringLiteral("markup-calls"));
        m_app.setIsWindowActive(true);
        m_calls.end(QStringLiteral("markup-1"));
        QTRY_COMPARE(m_app.models()->calls()->count(), 0);

        // Every screen of the side menu, and the operator view.
        QQuickItem *menu = find(QStringLiteral("sideMenu"));
        const QStringList screens = {QStringLiteral("voicemails"),  QStringLiteral("history"),
                                     QStringLiteral("scheduler"),   QStringLiteral("automations"),
                                     QStringLiteral("sms"),         QStringLiteral("preferences"),
                                     QStringLiteral("company")};
        for (const QString &screen : screens) {
            QQuickItem *button = find(screen + QStringLiteral("Button"), menu);
            if (!isShown(button))
                continue;
            click(button);
            QTRY_COMPARE(m_app.currentModuleObjectName(),
                         screen == QStringLiteral("voicemails")
                             ? QStringLiteral("voicemailsAndRecordings") : screen);
            if (screen == QStringLiteral("sms"))
                shootBoth(QStringLiteral("markup-sms"));
        }
        // The chat rooms, and a room's messages.
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        click(find(QStringLiteral("chatsTab"), dashboard));
        QQuickItem *rooms = find(QStringLiteral("chats"), dashboard);
        QTRY_VERIFY(isShown(find(QStringLiteral("chat_r1"), rooms)));
        click(find(QStringLiteral("chat_r1"), rooms));
        const auto room = m_app.models()->chats()->find(QStringLiteral("r1")).objectCast<zov::chat>();
        QVERIFY(room);
        QTRY_COMPARE(m_app.currentModuleObjectName(), QStringLiteral("chatDetails"));
        QTRY_VERIFY(room->messages()->count() > 0);
        QQuickItem *messages = nullptr;
        QTRY_VERIFY((messages = find(QStringLiteral("messagesView"))) &&
                    messages->property("contentHeight").toReal() > messages->height());
        // Jonas types: his name in the typing line is text.
        m_exchange.pushEvent(QStringLiteral("ChatRoomWriteStatus"),
                             {{"pbx_chat_room_id", "r1"}, {"pbx_user_id", 102}, {"status", 1}});
        QQuickItem *typing = nullptr;
        QTRY_VERIFY((typing = find(QStringLiteral("typingText"), messages)) && isShown(typing));
        QVERIFY(typing->property("text").toString().contains(markup));
        QCOMPARE(typing->property("textFormat").toInt(), int(Qt::PlainText));
        shootBoth(QStringLiteral("markup-chats"));
        m_exchange.pushEvent(QStringLiteral("ChatRoomWriteStatus"),
                             {{"pbx_chat_room_id", "r1"}, {"pbx_user_id", 102}, {"status", 0}});
        QTRY_VERIFY(!isShown(typing));
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        shared->setFullscreenMode(true);
        QTRY_VERIFY(isShown(find(QStringLiteral("operatorDashboard"))));
        shootBoth(QStringLiteral("markup-operator"));
        shared->setFullscreenMode(false);
        QTRY_VERIFY(!isShown(find(QStringLiteral("operatorDashboard"))));

        // The texts reached the screens. A picture that the program itself asks for now, in rich
        // text, reaches the listener: any of the texts' pictures asked for before it would have
        // come first. None did.
        QVERIFY(std::any_of(m_exchange.requests().cbegin(), m_exchange.requests().cend(),
                            [](const zov::test::recordedRequest &request) {
                                return request.path.startsWith(u"/combifetch");
                            }));
        QQmlComponent component(m_app.engine());
        component.setData(QStringLiteral("import QtQuick\nText { textFormat: Text.RichText; "
                                         "text: '<img src=\"http://127.0.0.1:%1/control.png\">' }")
                              .arg(m_markupListener->port())
                              .toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> control(component.create());
        QVERIFY2(control, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(control.get())->setParentItem(m_window->contentItem());
        QTRY_VERIFY(m_markupListener->paths().contains(QStringLiteral("/control.png")));
        QCOMPARE(m_markupListener->paths(), QStringList{QStringLiteral("/control.png")});
    }

    // A failed case may leave the operator view up: the cases after it start from the dashboard
    // all the same, and fail on their own faults only.
    void cleanup()
    {
        if (!QTest::currentTestFailed())
            return;
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        if (shared && shared->fullscreenMode()) {
            shared->setFullscreenMode(false);
            waitForDashboard(u"dashboard"_qs);
        }
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    }
};

int main(int argc, char *argv[])
{
    // Logging out restarts the program with "forcestart": that copy ends here.
    if (argc > 1 && qstrcmp(argv[1], "forcestart") == 0)
        return 0;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // A machine where nobody has logged in yet: settings, logs and cache of this run only.
    QTemporaryDir home;
    for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(folder, (home.path() + u'/' + QLatin1String(folder)).toUtf8());
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // The program's sound: a private PulseAudio server with two null outputs and a tone for a
    // microphone, so that the softphone lists devices and the audio page's meter runs.
    pulseServer sound;
    const QString soundFailure = sound.start();
    if (!soundFailure.isEmpty()) {
        qCritical("%s", qPrintable(soundFailure));
        return 1;
    }
    int result = 0;
    {
        application app(u"tst-mainwindow-"_qs + QUuid::createUuid().toString(QUuid::Id128), argc,
                        argv);
        tst_mainwindow test(app);
        result = QTest::qExec(&test, argc, argv);
        // The user quits a settled window: what the last screen still loads in the background
        // (on a busy machine, a screen of the closed window after the logout, which no frame
        // drives on any more) is made first, and so is what the quit itself starts loading.
        const auto finishLoading = [&app, &result] {
            QQmlIncubationController *loading = app.engine()->incubationController();
            if (loading && !QTest::qWaitFor([loading] {
                    loading->incubateFor(10);
                    return loading->incubatingObjectCount() == 0;
                }, 20000)) {
                qCritical("the window still loads %d objects", loading->incubatingObjectCount());
                result = 1;
            }
        };
        finishLoading();
        // Leaving the event loop as the program does lets the softphone thread shut down.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        QCoreApplication::exec();
        finishLoading();
        // The window must go down quietly with the application, as it does when the user quits.
        warnings.clear();
        previousHandler = qInstallMessageHandler(collectWarning);
    }
    qInstallMessageHandler(previousHandler);
    if (!warnings.isEmpty()) {
        qCritical("warnings while the application ended:\n%s", qPrintable(warnings.join(u'\n')));
        return result + 1;
    }
    return result;
}

#include "tst_mainwindow.moc"
