#include "support/mainwindowrig.h"

#include "chats.h"
#include "linkpreviews.h"
#include "modules.h"

// The stand-in in its markup mode (ZOV_STANDIN_MARKUP set): every name and message the service
// hands names a picture on a loopback listener, which must hear nothing but the chat's own link
// previews.
class tst_mainwindow_markup : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private slots:
    void initTestCase() override
    {
        startProgram();
    }

    // The markup run only: every name, caller id, room name, message and SMS the stand-in hands
    // ends with a picture on a loopback listener and bold markup. Through the login, a ringing
    // call and its notification, every screen of the side menu and the operator view, the texts
    // show as they stand and the listener hears nothing but the link previews' own fetches: the
    // quoted address in a chat message is a link, and its preview is loaded as such.
    void outsideTextStaysText()
    {
        if (!m_markupListener)
            QSKIP("runs in the markup run (tst_mainwindow_markup) only");
        const QString markup = QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\"><b>!</b>")
                                   .arg(m_markupListener->port());
        const QUrl picture(QStringLiteral("http://127.0.0.1:%1/x.png").arg(m_markupListener->port()));
        int previewFetches = 0;
        QObject counting;
        connect(m_app.modules()->chats()->previews(), &zov::linkPreviews::fetchEnded, &counting,
                [&previewFetches, picture](const QUrl &url) {
                    if (url == picture)
                        ++previewFetches;
                });
        logIn();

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
        QQuickItem *operatorView = find(QStringLiteral("operatorDashboard"));
        // Shot once its lists have come in (the queues, the selected queue's members, its caller
        // and its history), not while they load: a shot taken at once showed the statistics
        // beside empty lists.
        const auto rows = [this, operatorView](const QString &list) {
            QQuickItem *view = find(list, operatorView);
            return isShown(view) ? view->property("count").toInt() : 0;
        };
        QTRY_VERIFY(rows(QStringLiteral("operatorQueuesList")) > 0 &&
                    rows(QStringLiteral("operatorMembersList")) > 0 &&
                    rows(QStringLiteral("operatorCallersList")) > 0 &&
                    rows(QStringLiteral("historyListView")) > 0);
        shootBoth(QStringLiteral("markup-operator"));
        shared->setFullscreenMode(false);
        QTRY_VERIFY(!isShown(find(QStringLiteral("operatorDashboard"))));

        // The texts reached the screens. A picture that the program itself asks for now, in rich
        // text, reaches the listener: any of the texts' pictures asked for before it would have
        // come first. None did, but for each fetch of the link previews: a text shown as markup
        // would be one request more than the previews made.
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
        const auto heard = [this] {
            QStringList paths = m_markupListener->paths();
            paths.removeOne(QStringLiteral("/control.png"));
            return paths;
        };
        QVERIFY(previewFetches > 0);
        QTRY_COMPARE(heard(), QStringList(previewFetches, QStringLiteral("/x.png")));
    }

    // A shot shows the screen as it stands once made: rows that a loader makes in the
    // background, here slow to make, are all in it, where a shot half a second after the load
    // began held a few of them.
    void shotsWaitForWhatIsMadeInTheBackground()
    {
        QQmlComponent component(m_app.engine());
        component.setData("import QtQuick\n"
                          "Loader { asynchronous: true; sourceComponent: Column { Repeater { "
                          "model: 40; Item { width: 10; height: 2; Component.onCompleted: { "
                          "const end = Date.now() + 25; while (Date.now() < end) {} } } } } }",
                          QUrl());
        std::unique_ptr<QObject> loader(component.create());
        QVERIFY2(loader, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(loader.get())->setParentItem(m_window->contentItem());
        shoot(QStringLiteral("made-in-background"));
        QFile::remove(m_shots.filePath(QStringLiteral("made-in-background.png")));
        const auto *column = loader->property("item").value<QQuickItem *>();
        QVERIFY(column);
        QCOMPARE(column->childItems().size(), 40 + 1); // the rows and their repeater
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_markup>(argc, argv);
}

#include "tst_mainwindow_markup.moc"
