/*
 * Tests the shared list model: the model signals and count changes each edit reports, or the lack
 * of them, and look-ups by id and by row. It also covers what happens to items: how they signal
 * their rows, ask to leave, are kept or dropped after they leave, and are handed to QML. Each case
 * builds a watchedList, whose model tester and spies exist before any data, so every change is
 * both checked for model consistency and counted. Setup data is added first and the spies are
 * cleared after it, so counts cover only the step under test.
 */
#include "list.h"
#include "listproxy.h"
#include "testitem.h"

#include <QAbstractItemModelTester>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using zov::list;
using itemPtr = zov::list::itemPtr;

namespace {

// A list with the model tester attached before any data, and spies on its signals.
struct watchedList
{
    list model;
    // Attached before any rows exist, so it checks every change the list reports from the first
    // one on.
    QAbstractItemModelTester tester{&model};
    QSignalSpy inserted{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy removed{&model, &QAbstractItemModel::rowsRemoved};
    QSignalSpy moved{&model, &QAbstractItemModel::rowsMoved};
    QSignalSpy resets{&model, &QAbstractItemModel::modelReset};
    QSignalSpy changed{&model, &QAbstractItemModel::dataChanged};
    QSignalSpy countChanged{&model, &list::countChanged};
    QSignalSpy itemsMoved{&model, &list::itemsMoved};

    // The appends made here are wiped from the spies, so a test counts only its own changes.
    explicit watchedList(const QStringList &ids = {})
    {
        for (const QString &id : ids)
            model.append(testItem::make(id));
        clearSpies();
    }
    void clearSpies()
    {
        for (QSignalSpy *spy :
             {&inserted, &removed, &moved, &resets, &changed, &countChanged, &itemsMoved})
            spy->clear();
    }
    QStringList ids() const
    {
        QStringList result;
        for (const itemPtr &item : model.items())
            result.append(item->id());
        return result;
    }
    // A total of 0 means that no edit was reported to views in any form.
    int modelSignals() const
    {
        return int(inserted.count() + removed.count() + moved.count() + resets.count() +
                   changed.count() + countChanged.count() + itemsMoved.count());
    }
};

} // namespace

class tst_list : public QObject
{
    Q_OBJECT

private slots:
    void insert_data();
    void insert();
    void singleRemovals();
    void rangeAndResetRemovals();
    void replacingTheSequence();
    void move_data();
    void move();
    void sort();
    void duplicateIds();
    void itemSignals();
    void syncWithServerReply();
    void lookUps();
    void idChangesKeepLookUpsRight();
    void qmlKeepsWhatItBorrows_data();
    void qmlKeepsWhatItBorrows();
    void anItemThatLeftActsNoMore_data();
    void anItemThatLeftActsNoMore();
};

void tst_list::insert_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("newIds");
    QTest::addColumn<QStringList>("expected");

    // The starting list, expected whenever the insert is refused.
    const QStringList none = {"a", "b", "c"};
    // Row 3 equals the size, so inserting there appends.
    QTest::newRow("at the end") << 3 << QStringList{"x", "y"}
                                << QStringList{"a", "b", "c", "x", "y"};
    QTest::newRow("at the front") << 0 << QStringList{"x"} << QStringList{"x", "a", "b", "c"};
    QTest::newRow("in the middle")
        << 1 << QStringList{"x", "y"} << QStringList{"a", "x", "y", "b", "c"};
    // Only rows 0 to size are accepted; 4 on a three-item list is refused.
    QTest::newRow("beyond the end") << 4 << QStringList{"x"} << none;
    QTest::newRow("negative row") << -1 << QStringList{"x"} << none;
    // An empty insert is no change and must emit nothing.
    QTest::newRow("nothing to insert") << 1 << QStringList{} << none;
}

void tst_list::insert()
{
    QFETCH(int, row);
    QFETCH(QStringList, newIds);
    QFETCH(QStringList, expected);

    watchedList w({"a", "b", "c"});
    QList<itemPtr> items;
    for (const QString &id : newIds)
        items.append(testItem::make(id));
    w.model.insert(row, items);

    QCOMPARE(w.ids(), expected);
    // Every refused or empty insert leaves three items, and then no signal at all may have been
    // sent.
    if (expected.size() == 3) {
        QCOMPARE(w.modelSignals(), 0);
        return;
    }
    QCOMPARE(w.inserted.count(), 1);
    // rowsInserted carries (parent, first, last): two items at row 1 give 1 to 2.
    QCOMPARE(w.inserted.first().at(1).toInt(), row);
    QCOMPARE(w.inserted.first().at(2).toInt(), row + newIds.size() - 1);
    QCOMPARE(w.countChanged.count(), 1);
    QCOMPARE(w.model.property("count").toInt(), expected.size());
}

// Trace: taking b leaves a c d e; taking row 0 leaves c d e; removing d at row 1 leaves c e;
// removing row 1 leaves c.
void tst_list::singleRemovals()
{
    watchedList w({"a", "b", "c", "d", "e"});
    const auto expectOneRemoval = [&](int row) {
        QCOMPARE(w.removed.count(), 1);
        QCOMPARE(w.removed.first().at(1).toInt(), row);
        QCOMPARE(w.countChanged.count(), 1);
        w.clearSpies();
    };

    const itemPtr b = w.model.at(1);
    // take by id hands back the same shared item that the list held.
    QCOMPARE(w.model.take("b"), b);
    expectOneRemoval(1);
    QCOMPARE(w.model.take(0)->id(), "a");
    expectOneRemoval(0);
    QVERIFY(w.model.remove("d"));
    expectOneRemoval(1);
    QVERIFY(w.model.remove(1));
    expectOneRemoval(1);
    QCOMPARE(w.ids(), QStringList{"c"});

    // Unknown ids and rows outside the list change nothing.
    QVERIFY(w.model.take("zz").isNull());
    QVERIFY(w.model.take(1).isNull());
    QVERIFY(!w.model.remove(-1));
    QVERIFY(!w.model.remove("zz"));
    QCOMPARE(w.modelSignals(), 0);
}

void tst_list::rangeAndResetRemovals()
{
    watchedList w({"a", "b", "a", "c", "d"});
    // Removes three rows from row 1 (b, the second a, c) with a single rowsRemoved.
    w.model.remove(1, 3);
    QCOMPARE(w.ids(), (QStringList{"a", "d"}));
    QCOMPARE(w.removed.count(), 1);
    QCOMPARE(w.countChanged.count(), 1);
    w.clearSpies();
    // A negative row, a zero count and a range past the end (rows 1 and 2 of two) are all refused.
    for (const auto &[row, count] : {std::pair{-1, 1}, {0, 0}, {1, 2}})
        w.model.remove(row, count);
    QCOMPARE(w.modelSignals(), 0);

    w.model.append(testItem::make("a"));
    w.clearSpies();
    // removeAll removes every item with that id, both a's here, through a model reset rather than
    // row removals.
    QVERIFY(w.model.removeAll("a"));
    QCOMPARE(w.ids(), QStringList{"d"});
    QCOMPARE(w.resets.count(), 1);
    QCOMPARE(w.countChanged.count(), 1);

    // No match still resets the model, without countChanged.
    w.clearSpies();
    QVERIFY(!w.model.removeAll("zz"));
    QCOMPARE(w.resets.count(), 1);
    QCOMPARE(w.countChanged.count(), 0);

    // The first clear empties the list and reports the count change.
    w.model.clear();
    QCOMPARE(w.model.count(), 0);
    QCOMPARE(w.countChanged.count(), 1);
    w.clearSpies();
    w.model.clear();
    // Clearing an empty list still resets the model but reports no count change.
    QCOMPARE(w.resets.count(), 1);
    QCOMPARE(w.countChanged.count(), 0);
}

void tst_list::replacingTheSequence()
{
    watchedList w({"a", "b"});
    list other;
    other.append(testItem::make("x"));
    other.append(testItem::make("y"));

    // Both lists hold two items, so the reset comes without countChanged.
    w.model.update(other);
    QCOMPARE(w.ids(), (QStringList{"x", "y"}));
    QCOMPARE(w.model.at(0), other.at(0)); // the same objects, shared
    QCOMPARE(w.resets.count(), 1);
    QCOMPARE(w.countChanged.count(), 0);

    // From two items to one, so this time the count change is reported.
    w.model.update(QList<itemPtr>{testItem::make("z")});
    QCOMPARE(w.countChanged.count(), 1);

    w.clearSpies();
    // reset reports countChanged every time, even when the count stays the same, as in the second
    // call.
    w.model.reset(other);
    QCOMPARE(w.countChanged.count(), 1);
    w.model.reset(other);
    QCOMPARE(w.countChanged.count(), 2);

    w.clearSpies();
    watchedList third;
    // Assignment resets the target, and reports no count change even though an empty list gets two
    // items.
    third.model = other;
    QCOMPARE(third.ids(), (QStringList{"x", "y"}));
    QCOMPARE(third.resets.count(), 1);
    QCOMPARE(third.countChanged.count(), 0);
}

void tst_list::move_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");

    // from is the item's row now and to its final row: moving down shifts the items between them
    // up by one.
    QTest::newRow("down") << 2 << 5 << QStringList{"0", "1", "3", "4", "5", "2", "6"};
    QTest::newRow("up") << 5 << 2 << QStringList{"0", "1", "5", "2", "3", "4", "6"};
    QTest::newRow("to the end") << 0 << 6 << QStringList{"1", "2", "3", "4", "5", "6", "0"};
    // A move onto its own row, or one with either row outside 0 to 6, is refused and emits
    // nothing.
    QTest::newRow("same row") << 3 << 3 << QStringList();
    QTest::newRow("from outside") << -1 << 2 << QStringList();
    QTest::newRow("to outside") << 2 << 7 << QStringList();
}

void tst_list::move()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);

    const QStringList ids = {"0", "1", "2", "3", "4", "5", "6"};
    watchedList w(ids);
    w.model.move(from, to);
    if (expected.isEmpty()) {
        QCOMPARE(w.ids(), ids);
        QCOMPARE(w.modelSignals(), 0);
        return;
    }
    QCOMPARE(w.ids(), expected);
    QCOMPARE(w.moved.count(), 1);
    QCOMPARE(w.itemsMoved.count(), 1);
    // to is the item's final row, whichever direction it moved.
    QCOMPARE(w.model.findIndex(ids.at(from)), to);
}

void tst_list::sort()
{
    watchedList w;
    for (const auto &[id, name] : {std::pair{"1", "b"}, {"2", "a"}, {"3", "b"}, {"4", "a"}})
        w.model.append(testItem::make(id, name));
    w.clearSpies();
    const auto byName = [](const itemPtr &l, const itemPtr &r) {
        return l->displayText() < r->displayText();
    };

    // With true the new order arrives as a model reset.
    w.model.sort(true, byName);
    // The sort is stable: items "2" and "4" both read "a" and keep their relative order, as do "1"
    // and "3".
    QCOMPARE(w.ids(), (QStringList{"2", "4", "1", "3"})); // equal names keep their order
    QCOMPARE(w.resets.count(), 1);
    QCOMPARE(w.countChanged.count(), 0);

    // Without a reset the views hear a layout change: a proxy maps its rows to the new order
    // and a persistent index stays on its item.
    zov::listProxy view;
    view.setSourceModel(&w.model);
    // The proxy keeps only rows whose text is "b", which after the first sort are "1" then "3".
    view.setFilterFunction([&w](int row) { return w.model.at(row)->displayText() == "b"; });
    QCOMPARE(view.at(0)->id(), "1");
    const QPersistentModelIndex kept = w.model.index(w.model.findIndex("2"));
    QSignalSpy layouts(&w.model, &QAbstractItemModel::layoutChanged);
    w.clearSpies();
    const auto byIdDown = [](const itemPtr &l, const itemPtr &r) { return l->id() > r->id(); };
    // With false the list reports a layout change, so proxies and persistent indexes follow the
    // items.
    w.model.sort(false, byIdDown);
    QCOMPARE(w.ids(), (QStringList{"4", "3", "2", "1"}));
    QCOMPARE(w.model.findIndex("1"), 3);
    QCOMPARE(w.resets.count(), 0);
    QCOMPARE(layouts.count(), 1);
    QCOMPARE(view.count(), 2);
    // Reversed by id, the "b" items now come as "3" then "1".
    QCOMPARE(view.at(0)->id(), "3");
    QCOMPARE(view.at(1)->id(), "1");
    // Item "2" was at row 0 and is now at row 2; the persistent index moved with it.
    QCOMPARE(kept.row(), 2);
    // An order that stays is no change.
    w.model.sort(false, byIdDown);
    QCOMPARE(layouts.count(), 1);
}

void tst_list::duplicateIds()
{
    watchedList w;
    const itemPtr first = testItem::make("dup", "first");
    const itemPtr second = testItem::make("dup", "second");
    w.model.append(testItem::make("other"));
    w.model.append(first);
    w.model.append(second);

    // With two items sharing an id, look-ups by id return the lowest row.
    QCOMPARE(w.model.find("dup"), first);
    QCOMPARE(w.model.findIndex("dup"), 1);
    QCOMPARE(w.model.qmlGetById("dup"), first.data());

    // The second one asks to go: the lower row with its id goes.
    second->removeFromSourceModel();
    QCOMPARE(w.model.count(), 3); // only after the emitting code has returned
    QTRY_COMPARE(w.model.count(), 2);
    QCOMPARE(w.model.find("dup"), second);
    QCOMPARE(w.model.take("dup"), second);
    QVERIFY(!w.model.contains("dup"));
}

void tst_list::itemSignals()
{
    watchedList w({"a", "b"});
    auto viaInsert = w.model.at(1);
    viaInsert->setEnabled(false);
    QCOMPARE(w.changed.count(), 1);
    // setEnabled refreshes exactly one row: both corners of the changed range are row 1.
    QCOMPARE(w.changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(w.changed.first().at(1).toModelIndex().row(), 1);

    // A taken item and one that entered through update do not refresh rows.
    w.clearSpies();
    const itemPtr taken = w.model.take(0);
    taken->setDisplayIconName("icon.svg");
    const itemPtr viaUpdate = testItem::make("u");
    // update brings items in without connecting to them, so viaUpdate's later changes and its
    // removal request are ignored.
    w.model.update(QList<itemPtr>{viaInsert, viaUpdate});
    viaUpdate->setEnabled(false);
    viaUpdate->removeFromSourceModel();
    QCoreApplication::processEvents();
    QCOMPARE(w.changed.count(), 0);
    QCOMPARE(w.model.count(), 2);
    // Taking part in update did not cut viaInsert's connection from its append.
    viaInsert->setEnabled(true); // still connected from its insert
    QCOMPARE(w.changed.count(), 1);

    // A removal request from an item that is gone by then does nothing.
    QPointer<zov::listItem> watched = viaInsert.data();
    viaInsert->removeFromSourceModel();
    w.model.update(QList<itemPtr>{viaUpdate});
    // update already dropped the list's share, so this releases the last one and deletes the item
    // before its queued request runs.
    viaInsert.reset();
    QVERIFY(watched.isNull());
    QCoreApplication::processEvents();
    // The queued request finds no item and removes nothing.
    QCOMPARE(w.ids(), QStringList{"u"});

    // The list's share is released on removal.
    QPointer<zov::listItem> last = w.model.at(0).data();
    w.model.append(testItem::make("solo"));
    QPointer<zov::listItem> solo = w.model.at(1).data();
    // The list holds the only share of solo, so once its removal runs the item is deleted.
    solo->removeFromSourceModel();
    QTRY_VERIFY(solo.isNull());
    // Removing one item leaves the others' objects alive.
    QVERIFY(!last.isNull());
}

void tst_list::syncWithServerReply()
{
    watchedList w;
    // Marks every item deprecated, updates each match found by id and clears its mark, appends new
    // ones, and finally drops whatever is still marked; it returns whether anything was dropped.
    const auto sync = [&](const char *reply) {
        w.model.deprecateAll();
        for (const QJsonValue &value : QJsonDocument::fromJson(reply).array()) {
            auto fresh = QSharedPointer<testItem>::create();
            fresh->parseFromJSON(value.toObject());
            if (const itemPtr existing = w.model.find(fresh->id())) {
                existing->update(fresh);
                existing->setDeprecated(false);
            } else {
                w.model.append(fresh);
            }
        }
        return w.model.removeDeprecated();
    };

    QVERIFY(
        !sync(R"([{"id": 1, "name": "Ann"}, {"id": 2, "name": "Bo"}, {"id": 3, "name": "Cy"}])"));
    const itemPtr bo = w.model.at(1);
    w.clearSpies();

    // Id 1 is gone, 2 is renamed, 3 is unchanged and 4 is new, so one item is dropped, one updated
    // and one appended.
    QVERIFY(
        sync(R"([{"id": 4, "name": "Di"}, {"id": 2, "name": "Bob"}, {"id": 3, "name": "Cy"}])"));
    QCOMPARE(w.ids(), (QStringList{"2", "3", "4"}));
    QCOMPARE(w.model.at(0), bo); // kept its object: QML delegates and selections survive
    QCOMPARE(bo->displayText(), "Bob");
    // Only the rename emits dataChanged; "Cy" is equal, so its update is silent.
    QCOMPARE(w.changed.count(), 1);
    QCOMPARE(w.inserted.count(), 1);
    QCOMPARE(w.removed.count(), 1);
    // One for the append, one for the removal and one at the end of removeDeprecated.
    QCOMPARE(w.countChanged.count(), 3);
    for (const itemPtr &item : w.model.items())
        QVERIFY(!item->deprecated());

    // Two items share an id: the lower row is updated, the other one goes.
    w.model.append(testItem::make("2", "copy"));
    QVERIFY(sync(R"([{"id": 2, "name": "Bert"}, {"id": 3}, {"id": 4}])"));
    QCOMPARE(w.ids(), (QStringList{"2", "3", "4"}));
    QCOMPARE(w.model.at(0), bo);
    QCOMPARE(bo->displayText(), "Bert");
}

void tst_list::lookUps()
{
    watchedList w;
    // Only this item is copyable; the second one gives no copy.
    w.model.append(QSharedPointer<testItem>::create("a", "Anna", true));
    w.model.append(testItem::make("b", "Bo"));

    QCOMPARE(w.model.rowCount(), 2);
    QCOMPARE(w.model.rowCount(w.model.index(0)), 0);
    // Only one role is named, yet data() also answers UserRole + 2 with the display text.
    QCOMPARE(w.model.roleNames(), (QHash<int, QByteArray>{{Qt::UserRole + 1, "listItem"}}));
    const QModelIndex first = w.model.index(0);
    QCOMPARE(w.model.data(first, Qt::UserRole + 1).value<zov::listItem *>(), w.model.at(0).data());
    QCOMPARE(w.model.data(first, Qt::UserRole + 2).toString(), "Anna");
    // DisplayRole has no value; the item or its text must be asked for through the user roles.
    QVERIFY(!w.model.data(first, Qt::DisplayRole).isValid());
    QVERIFY(!w.model.data(QModelIndex(), Qt::UserRole + 1).isValid());

    // nextTo(-1) gives row 0; asking past either end gives a null pointer.
    QCOMPARE(w.model.nextTo(-1), w.model.at(0));
    QVERIFY(w.model.nextTo(1).isNull());
    QCOMPARE(w.model.prevTo(1), w.model.at(0));
    QVERIFY(w.model.prevTo(0).isNull());
    QCOMPARE(w.model.qmlGetByIndex(1), w.model.at(1).data());
    QVERIFY(!w.model.qmlGetByIndex(2));
    QVERIFY(!w.model.qmlGetById("zz"));
    QCOMPARE(w.model.qmlGetIdByIndex(1), "b");
    QCOMPARE(w.model.qmlGetIdByIndex(-1), QString());
    QCOMPARE(w.model.displayText(0), "Anna");
    QCOMPARE(w.model.displayText(5), QString());
    QCOMPARE(w.model.findIndex("zz"), -1);
    QVERIFY(w.model.contains(w.model.at(1)));
    // contains compares the item objects, not ids: a new item with the same id is not in the list.
    QVERIFY(!w.model.contains(testItem::make("b")));

    // copyAt gives a new object that the caller owns, or nullptr for an item that cannot be copied
    // or a row outside the list.
    std::unique_ptr<zov::listItem> copy(w.model.copyAt(0));
    QVERIFY(copy);
    QVERIFY(copy.get() != w.model.at(0).data());
    QCOMPARE(copy->displayText(), "Anna");
    QVERIFY(!w.model.copyAt(1));
    QVERIFY(!w.model.copyAt(2));
}

void tst_list::idChangesKeepLookUpsRight()
{
    watchedList w({"a", "b", "c"});
    QCOMPARE(w.model.findIndex("b"), 1); // the look-ups are indexed from here on
    // Renaming an item moves its entry in the id look-up; the old id then finds nothing.
    w.model.at(1)->setId("renamed");
    QCOMPARE(w.model.findIndex("b"), -1);
    QCOMPARE(w.model.findIndex("renamed"), 1);

    // The same for items that came in through update.
    w.model.update(QList<itemPtr>{testItem::make("x"), testItem::make("y")});
    QCOMPARE(w.model.findIndex("y"), 1);
    // Two items now share "x", and the look-up gives the lower row.
    w.model.at(1)->setId("x");
    QCOMPARE(w.model.findIndex("x"), 0);
    // Once row 0 is renamed, "x" is found at row 1.
    w.model.at(0)->setId("z");
    QCOMPARE(w.model.findIndex("x"), 1);
    QCOMPARE(w.model.find("z"), w.model.at(0));
}

void tst_list::qmlKeepsWhatItBorrows_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("kept");
    // Items the list or proxy hands out must survive the collector, because the list still holds
    // them.
    QTest::newRow("list row") << "items.qmlGetByIndex(0)" << true;
    QTest::newRow("list id") << "items.qmlGetById('a')" << true;
    QTest::newRow("view row") << "view.qmlGetByIndex(0)" << true;
    // A copy is QML's own: it goes once unused, which shows that the collector did run.
    QTest::newRow("copy") << "items.copyAt(0)" << false;
}

// QML's garbage collector deletes a parentless object that a method returned to it unless the
// object is marked as C++'s; a shared item deleted so would leave its list with a dangling
// pointer.
void tst_list::qmlKeepsWhatItBorrows()
{
    QFETCH(QString, call);
    QFETCH(bool, kept);
    list items;
    items.append(QSharedPointer<testItem>::create("a", "Anna", true));
    zov::listProxy view;
    view.setSourceModel(&items);
    QJSEngine engine;
    // The models themselves are marked as C++-owned, so only the handed-out objects are left for
    // the collector to decide on.
    for (QObject *model : std::initializer_list<QObject *>{&items, &view})
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    engine.globalObject().setProperty("items", engine.newQObject(&items));
    engine.globalObject().setProperty("view", engine.newQObject(&view));

    QPointer<QObject> handed;
    {
        const QJSValue got = engine.evaluate(call);
        handed = got.toQObject();
        QVERIFY(handed);
        QCOMPARE(engine.evaluate(call + ".displayText").toString(), "Anna");
    }
    engine.collectGarbage();
    // Delivers pending deferred deletes, so that any deletion queued through them has happened
    // before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(!handed.isNull(), kept);
    // The list's own item is still whole, whatever the collector did to the handed object.
    QCOMPARE(items.at(0)->displayText(), "Anna");
}

void tst_list::anItemThatLeftActsNoMore_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("taken") << "take";
    QTest::newRow("removed with its neighbour") << "remove";
    QTest::newRow("removed by id") << "removeAll";
    QTest::newRow("cleared") << "clear";
    // update with only "b" drops the old "a" as well.
    QTest::newRow("replaced by update") << "update";
}

// An item that left the list but lives on elsewhere (a reload replaced it, a view still holds
// it) neither refreshes nor removes the rows of its successor with the same id.
void tst_list::anItemThatLeftActsNoMore()
{
    // Each branch removes the first "a" from the list while the test keeps its own share.
    QFETCH(QString, how);
    watchedList w({"a", "b"});
    const itemPtr old = w.model.at(0);
    const itemPtr successor = testItem::make("a");
    if (how == u"take") {
        w.model.take(0);
    } else if (how == u"remove") {
        w.model.remove(0, 2);
    } else if (how == u"removeAll") {
        w.model.removeAll("a");
    } else if (how == u"clear") {
        w.model.clear();
    } else {
        w.model.update(QList<itemPtr>{testItem::make("b")});
    }
    // The successor has the same id, so the list's id look-up would match it if the old item were
    // still heard.
    w.model.append(successor);
    w.clearSpies();

    old->setEnabled(false);
    // A removal request by id from the old item would hit its successor if the item were still
    // connected.
    old->removeFromSourceModel();
    // Runs the queued removal request so its lack of effect is seen.
    QCoreApplication::processEvents();
    QCOMPARE(w.changed.count(), 0);
    QVERIFY(w.model.contains(successor));

    // Taken back in, it is the list's again.
    w.model.append(old);
    old->setEnabled(true);
    QCOMPARE(w.changed.count(), 1);
}

QTEST_GUILESS_MAIN(tst_list)
#include "tst_list.moc"
