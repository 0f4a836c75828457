// One account's preference tree: its JSON form, its shortcuts and its departments.
#include "autom.h"
#include "department.h"
#include "shortcut.h"
#include "user.h"

#include <QJsonArray>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QtTest>

using namespace zovPref;

namespace {
// Builds a department by parsing an object with only an id and a name; every other field keeps its
// default.
QSharedPointer<department> makeDepartment(const QString &id, const QString &name)
{
    auto item = QSharedPointer<department>::create();
    item->parseFromJSON({{"id", id}, {"name", name}});
    return item;
}

// Collects each row's display text in view order, so a test can compare how a proxy sorts and
// filters.
QStringList names(const zov::listProxy &view)
{
    QStringList result;
    for (int row = 0; row < view.count(); ++row)
        result.append(view.displayText(row));
    return result;
}
} // namespace

class tst_user : public QObject
{
    Q_OBJECT

private slots:
    void newUserWritesEveryDefault();
    void everyValueSurvivesWriteAndRead();
    void readerKeepsWhatIsAbsentOrMalformed();
    void windowGeometry_data();
    void windowGeometry();
    void storedShortcutsReplaceDefaults();
    void shortcutLookups();
    void shortcutNewSequence();
    void shortcutWriteAndRead();
    void visibleShortcutsFollowFullscreen();
    void departmentViewsAndSlots();
    void settersSignalOnChangeOnly();
};

void tst_user::newUserWritesEveryDefault()
{
    // A default user's JSON form, which has 40 keys.
    const QJsonObject json = user().toJSON();
    QCOMPARE(json.size(), 40);
    // Expected values of the scalar and array keys. markToDialHotkey is stored with "+"
    // percent-encoded as "%2B".
    const QJsonObject scalars{
        {"markToDialHotkey", "Cmd%2B."},
        {"login", ""},
        {"isSaml", true},
        {"refreshToken", ""},
        {"language", ""},
        {"selectedPhoneDeviceId", ""},
        {"showInteractionsTrigger", "never"},
        {"windowScreenId", ""},
        {"windowVisibility", 2},
        {"queueDetailsSplitterSizes", 208},
        {"windowGeometry", QJsonArray{-1, -1, 944, 754}},
        {"enableAnimations", true},
        {"fullscreenContactsSlimMode", true},
        {"showContactsDepartments", true},
        {"showCallTravel", true},
        {"queuesOrder", QJsonArray()},
        {"collapsedFolders", QJsonArray()},
        {"automations", QJsonArray()},
        {"departments", QJsonArray()},
    };
    for (auto it = scalars.begin(); it != scalars.end(); ++it)
        QVERIFY2(json.value(it.key()) == it.value(), qPrintable(it.key()));
    // Any boolean key not listed above must be false.
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.value().isBool() && !scalars.contains(it.key()))
            QVERIFY2(!it.value().toBool(), qPrintable(it.key())); // every other switch is off
    }
    // There are 23 default shortcuts, the same count visibleShortcuts gives outside fullscreen.
    QCOMPARE(json.value("shortcuts").toArray().size(), 23);
    // Each sub-object must equal what a default object of its own type writes.
    QCOMPARE(json.value("audio").toObject(), audio().toJSON());
    QCOMPARE(json.value("notifications").toObject(), notifications().toJSON());
    QCOMPARE(json.value("zendeskIntegration").toObject(), zendeskIntegration().toJSON());
    // These integrations exist on the user but are never written to its JSON.
    QVERIFY(!json.contains("limeIntegration"));
    QVERIFY(!json.contains("dynamics365Integration"));
}

void tst_user::everyValueSurvivesWriteAndRead()
{
    // A login with "+", spaces, a valid and an invalid percent escape, non-Latin text and 50,000
    // more characters. Any encoding step that does not round-trip would change it.
    const QString odd = QStringLiteral("al+ice %41%zz 東京 ") + QString(50000, QChar(u'ß'));
    user original;
    original.setLogin(odd);
    original.setRefreshToken(QStringLiteral("rt/+=%2F"));
    original.setLanguage(QStringLiteral("Svenska"));
    original.setSelectedPhoneDeviceId(QStringLiteral("dev%20ice"));
    original.setShowInteractionsTrigger(QStringLiteral("inoutAnswered"));
    original.setWindowScreenId(QStringLiteral("DELL U2720Q%41"));
    original.setIsSaml(false);
    original.setTutorialViewed(true);
    original.setEnableAnimations(false);
    original.setWindowVisibility(4);
    original.setQueueDetailsSplitterSizes(0);
    original.setWindowGeometry(QRectF(10, -20, 800, 600));
    original.setCollapsedFolers({QString(), QStringLiteral("Friends & Family"), odd});
    original.setQueuesOrder(QJsonArray{QJsonObject{{"id", "q1"}, {"isHidden", true}}});
    original.audio()->setInputDeviceName(QStringLiteral("USB %41 Mic"));
    original.notifications()->setNewRecording(false);
    original.hubspotIntegration()->setRefreshToken(QStringLiteral("hub+spot"));
    original.zendeskIntegration()->setEmail(QStringLiteral("agent@example.com"));
    // Set on an integration that is not written, so the copy must come back without it.
    original.limeIntegration()->setDomain(QStringLiteral("never stored"));
    original.departments()->append(makeDepartment("d1", "Support"));
    auto automation = QSharedPointer<autom>::create();
    automation->setName(QStringLiteral("Open %s"));
    original.automations()->append(automation);
    // Changing one shortcut makes the stored list differ from the defaults it replaces on reading.
    original.findShortcut("toggleHoldCall")->setNewSequence(QStringLiteral("Ctrl+Shift+K"));

    user copy;
    // The spies start before parsing: reading emits dataChanged once for the whole parse and no
    // loginChanged, even though the login changes.
    QSignalSpy loginChanged(&copy, &user::loginChanged);
    QSignalSpy changed(&copy, &zov::listItem::dataChanged);
    QVERIFY(copy.parseFromJSON(original.toJSON()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(loginChanged.count(), 0);

    // The copy writes identical JSON, and its login, id and display text all return the decoded
    // login.
    QCOMPARE(copy.toJSON(), original.toJSON());
    QCOMPARE(copy.login(), odd);
    QCOMPARE(copy.id(), odd);
    QCOMPARE(copy.displayText(), odd);
    QCOMPARE(copy.refreshToken(), QStringLiteral("rt/+=%2F"));
    QCOMPARE(copy.selectedPhoneDeviceId(), QStringLiteral("dev%20ice"));
    QCOMPARE(copy.collapsedFolders(), original.collapsedFolders());
    QCOMPARE(copy.audio()->inputDeviceName(), QStringLiteral("USB %41 Mic"));
    QCOMPARE(copy.findShortcut("toggleHoldCall")->sequence(), QKeySequence("Ctrl+Shift+K"));
    QCOMPARE(copy.departments()->count(), 1);
    QCOMPARE(copy.automations()->at(0)->displayText(), QStringLiteral("Open %s"));
    QVERIFY(copy.limeIntegration()->domain().isEmpty());
}

void tst_user::readerKeepsWhatIsAbsentOrMalformed()
{
    user item;
    item.setMarkToDialHotkey(QStringLiteral("Ctrl+Alt+D"));
    const QJsonObject written = item.toJSON();
    // Each "+" in the hotkey is written as "%2B".
    QCOMPARE(written.value("markToDialHotkey").toString(), QStringLiteral("Ctrl%2BAlt%2BD"));

    user reread;
    reread.parseFromJSON(written);
    QCOMPARE(reread.markToDialHotkey(), QStringLiteral("Cmd+.")); // written, never read back

    user anonymous;
    // Wrongly typed values plus an unknown key, with no login.
    anonymous.parseFromJSON({{"isSaml", "0"}, {"windowVisibility", "maximised"}, {"unknown", 1}});
    QVERIFY(anonymous.login().isEmpty());
    QVERIFY(anonymous.id().isEmpty());
    // A string where a bool is expected reads as false, not the default true. A word where a
    // number is expected gives -1, not the default 2.
    QVERIFY(!anonymous.isSaml());
    QCOMPARE(anonymous.windowVisibility(), -1);
    // An absent integration keeps its default form.
    QCOMPARE(anonymous.hubspotIntegration()->toJSON(), hubspotIntegration().toJSON());
}

void tst_user::windowGeometry_data()
{
    // Each row gives a stored windowGeometry value and the rectangle read from it. The default
    // rectangle is (-1, -1, 944, 754).
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QRectF>("expected");
    const QRectF defaults(-1, -1, 944, 754);
    QTest::newRow("four numbers") << QJsonValue(QJsonArray{10, 20, 300, 400})
                                  << QRectF(10, 20, 300, 400);
    // Only an array of exactly four entries is used; other lengths and non-arrays keep the
    // default.
    QTest::newRow("three numbers") << QJsonValue(QJsonArray{10, 20, 300}) << defaults;
    QTest::newRow("five numbers") << QJsonValue(QJsonArray{1, 2, 3, 4, 5}) << defaults;
    QTest::newRow("not an array") << QJsonValue("10,20,300,400") << defaults;
    // Entries are read one by one: 1.5 and true each become -1, "2" becomes 2 and 300 stays,
    // giving (-1, 2, 300, -1).
    QTest::newRow("fraction and text")
        << QJsonValue(QJsonArray{1.5, "2", 300, true}) << QRectF(-1, 2, 300, -1);
}

void tst_user::windowGeometry()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QRectF, expected);
    user item;
    item.parseFromJSON({{"windowGeometry", stored}});
    QCOMPARE(item.windowGeometry(), expected);
}

void tst_user::storedShortcutsReplaceDefaults()
{
    const QJsonObject one = user().findShortcut("hangupCall")->toJSON();
    user item;
    // A stored list replaces the defaults entirely, so only the one shortcut remains.
    item.parseFromJSON({{"shortcuts", QJsonArray{one}}});
    QCOMPARE(item.visibleShortcuts()->count(), 1);
    QVERIFY(item.findShortcut("hangupCall"));
    QVERIFY(!item.findShortcut("searchFieldActivate"));

    user keeps;
    // An empty stored list keeps all 23 defaults.
    keeps.parseFromJSON({{"shortcuts", QJsonArray()}});
    QCOMPARE(keeps.visibleShortcuts()->count(), 23);
}

void tst_user::shortcutLookups()
{
    user item;
    shortcut *hangup = item.findShortcut("hangupCall");
    QVERIFY(hangup);
    // Lookups by id are case-sensitive. Display text puts " + " between keys and shows Alt as
    // "Option" on macOS.
    QCOMPARE(hangup->sequenceText(), QStringLiteral("Alt+Backspace"));
    QCOMPARE(hangup->category(), QStringLiteral("Calling"));
#ifdef Q_OS_MACOS
    QCOMPARE(hangup->displayText(), QStringLiteral("Option + Backspace"));
#else
    QCOMPARE(hangup->displayText(), QStringLiteral("Alt + Backspace"));
#endif
    QVERIFY(!item.findShortcut("HangupCall"));

    // The in-use check compares text exactly, so "Ctrl + F" with spaces is not found.
    QVERIFY(item.isShortcutSequenceInUse("Ctrl+F"));
    QVERIFY(!item.isShortcutSequenceInUse("Ctrl + F"));
    // This shortcut holds four key combinations, written joined by ", ".
    QCOMPARE(item.findShortcut("switchSideMenuView")->sequence().count(), 4);
    QCOMPARE(item.findShortcut("switchSideMenuView")->sequenceText(),
             QStringLiteral("Alt+1, Alt+2, Alt+3, Alt+4"));
    // This shortcut's sequence is a two-key chord, R followed by T.
    QCOMPARE(item.findShortcut("transferOrRejoinAttendedTransfer")->sequence(),
             QKeySequence(Qt::Key_R, Qt::Key_T));

    // Matching text input emits triggeredByTextInput on that shortcut and returns true. Input that
    // matches nothing returns false and emits nothing.
    QSignalSpy answer(item.findShortcut("answerIncomingCall"), &shortcut::triggeredByTextInput);
    QVERIFY(item.processTextInputSequence("Alt+Return"));
    QCOMPARE(answer.count(), 1);
    QVERIFY(!item.processTextInputSequence("Ctrl+Q"));
    QCOMPARE(answer.count(), 1);
}

void tst_user::shortcutNewSequence()
{
    user item;
    shortcut *hold = item.findShortcut("toggleHoldCall");
    QSignalSpy holdChanged(hold, &zov::listItem::dataChanged);
    // A new sequence changes the sequence and display text and emits dataChanged once; the new
    // text then counts as in use.
    hold->setNewSequence(QStringLiteral("Ctrl+Shift+K"));
    QCOMPARE(hold->sequence(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    QCOMPARE(hold->displayText(), QStringLiteral("Ctrl + Shift + K"));
    QCOMPARE(holdChanged.count(), 1);
    QVERIFY(item.isShortcutSequenceInUse("Ctrl+Shift+K"));

    shortcut *tab = item.findShortcut("switchToContactsTab");
    QSignalSpy tabChanged(tab, &zov::listItem::dataChanged);
    // On this shortcut a new sequence is ignored: the old text stays and no signal comes.
    tab->setNewSequence(QStringLiteral("Ctrl+9"));
    QCOMPARE(tab->sequenceText(), QStringLiteral("Ctrl+1"));
    QCOMPARE(tabChanged.count(), 0);
}

void tst_user::shortcutWriteAndRead()
{
    user item;
    // Each written shortcut, parsed on its own, must match the default with the same id in every
    // field compared here.
    for (const auto &stored : item.toJSON().value("shortcuts").toArray()) {
        shortcut copy;
        copy.parseFromJSON(stored.toObject());
        const shortcut *original = item.findShortcut(copy.id());
        QVERIFY(original);
        QCOMPARE(copy.sequence(), original->sequence());
        QCOMPARE(copy.displayText(), original->displayText());
        QCOMPARE(copy.category(), original->category());
        QCOMPARE(copy.description(), original->description());
        QCOMPARE(copy.editable(), original->editable());
        QCOMPARE(copy.visibleInFullscreen(), original->visibleInFullscreen());
    }
}

void tst_user::visibleShortcutsFollowFullscreen()
{
    user item;
    QCOMPARE(item.visibleShortcuts()->count(), 23);
    // Fullscreen mode hides 4 of the 23 shortcuts, switchToCallsTab among them; leaving it shows
    // all 23 again.
    item.setFullscreenMode(true);
    QCOMPARE(item.visibleShortcuts()->count(), 19);
    QCOMPARE(item.visibleShortcuts()->findIndex("switchToCallsTab"), -1);
    item.setFullscreenMode(false);
    QCOMPARE(item.visibleShortcuts()->count(), 23);

    user stored;
    // A stored fullscreenMode has the same effect when read.
    stored.parseFromJSON({{"fullscreenMode", true}});
    QCOMPARE(stored.visibleShortcuts()->count(), 19);
}

void tst_user::departmentViewsAndSlots()
{
    user item;
    // The names differ only in case or start with a non-ASCII letter, and one department has an
    // empty id.
    for (const auto &[id, name] : QList<std::pair<QString, QString>>{
             {"1", "b"}, {"2", "B"}, {"", "Äpfel"}, {"3", "a"}, {"4", "Z"}})
        item.departments()->append(makeDepartment(id, name));
    // The sorted view puts uppercase before lowercase and "Äpfel" last. The filtered view leaves
    // out "Äpfel", the department with the empty id.
    QCOMPARE(names(*item.sortedDepartments()), QStringList({"B", "Z", "a", "b", "Äpfel"}));
    QCOMPARE(names(*item.sortedAndFilteredDepartments()), QStringList({"B", "Z", "a", "b"}));

    // Toggling a visible department hides it. An unknown id is ignored, and unknown ids report not
    // collapsed.
    item.toggleDepartmentVisible("2");
    QVERIFY(!item.departments()->find("2").staticCast<department>()->visible());
    item.toggleDepartmentVisible("missing");
    QVERIFY(!item.isDepartmentCollapsed("missing"));
    item.departments()->find("3").staticCast<department>()->setCollapsed(true);
    QVERIFY(item.isDepartmentCollapsed("3"));

    item.setCollapsedFolers({"Favourites"});
    QSignalSpy folders(&item, &user::collapsedFoldersChanged);
    // Expanding clears the collapsed folders and the department's collapsed flag, yet emits no
    // collapsedFoldersChanged.
    item.expandAllDepartmentsAndFolders();
    QVERIFY(item.collapsedFolders().isEmpty());
    QCOMPARE(folders.count(), 0);
    QVERIFY(!item.isDepartmentCollapsed("3"));
}

void tst_user::settersSignalOnChangeOnly()
{
    user item;
    const QMetaObject *meta = item.metaObject();
    // Starting at propertyOffset checks only properties that user itself declares. Writing back
    // each current value must emit no notify signal.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            continue;
        QSignalSpy spy(&item, property.notifySignal());
        QVERIFY(property.write(&item, property.read(&item)));
        QVERIFY2(spy.isEmpty(), property.name());
    }

    QSignalSpy geometry(&item, &user::windowGeometryChanged);
    // A height that differs by about 1e-13 counts as unchanged and emits nothing, while a change
    // of one unit emits once.
    item.setWindowGeometry(QRectF(-1, -1, 944, 754.0000000000001));
    QCOMPARE(geometry.count(), 0);
    item.setWindowGeometry(QRectF(-1, -1, 944, 755));
    QCOMPARE(geometry.count(), 1);
}

QTEST_MAIN(tst_user)
#include "tst_user.moc"
