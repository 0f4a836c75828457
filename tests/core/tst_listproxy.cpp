/*
 * Exercises listProxy over a zov::list source through proxyFixture, whose constructor attaches the
 * proxy and whose model tester and countChanged spy watch the proxy from before any data arrives.
 * Items go in through the source and are read back by proxy row, so every check passes through the
 * proxy's filter, count limit and sort. The tests pin down when count changes are announced, how
 * the limit meets filtering and sorting, what lookups give for hidden or out-of-range rows, and
 * that a replaced source is no longer followed.
 */
#include "listproxy.h"
#include "testitem.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using zov::list;
using zov::listProxy;
using itemPtr = zov::list::itemPtr;

namespace {

// A source list and a proxy over it, the model tester attached before any data.
struct proxyFixture
{
    list source;
    listProxy proxy;
    // Declared after proxy so it is built after it; members are destroyed in reverse order, so the
    // tester and the spy go before the proxy they watch.
    QAbstractItemModelTester tester{&proxy};
    QSignalSpy countChanged{&proxy, &listProxy::countChanged};

    // The source is set after the tester exists, so the tester also sees how the proxy reacts to
    // getting its source.
    proxyFixture() { proxy.setSourceModel(&source); }
    void add(const QString &id, const QString &name = {})
    {
        source.append(testItem::make(id, name));
    }
    QStringList ids() const
    {
        QStringList result;
        // Walks proxy rows in view order, so the list reflects filtering, the limit and sorting
        // together.
        for (int row = 0; row < proxy.rowCount(); ++row)
            result.append(proxy.qmlGetIdByIndex(row));
        return result;
    }
    // Takes a source row, not a proxy row; an id that does not parse gives toInt 0 and so counts
    // as even.
    bool sourceIdIsEven(int sourceRow) const { return source.at(sourceRow)->id().toInt() % 2 == 0; }
};

} // namespace

class tst_listproxy : public QObject
{
    Q_OBJECT

private slots:
    void showsEverythingByDefault();
    void countLimit_data();
    void countLimit();
    void countAnnouncements();
    void sorting();
    void lookUps();
    void changingTheSource();
};

void tst_listproxy::showsEverythingByDefault()
{
    proxyFixture f;
    for (const QString id : {"3", "1", "2"})
        f.add(id);
    QCOMPARE(f.ids(), (QStringList{"3", "1", "2"}));
    // With no limit set the limit is the largest int, so no row is cut.
    QCOMPARE(f.proxy.countLimit(), 2147483647);
    QCOMPARE(f.proxy.property("count").toInt(), 3);
    // The first user role hands back the raw item pointer of the source row; roleNames exposes it
    // as "listItem".
    QCOMPARE(f.proxy.data(f.proxy.index(0, 0), Qt::UserRole + 1).value<zov::listItem *>(),
             f.source.at(0).data());
    QCOMPARE(f.proxy.roleNames().value(Qt::UserRole + 1), "listItem");
}

void tst_listproxy::countLimit_data()
{
    QTest::addColumn<bool>("withFilter");
    QTest::addColumn<QStringList>("expected");

    // With no filter function the limit of 3 keeps the first three source rows.
    QTest::newRow("limit alone") << false << QStringList{"1", "2", "3"};
    // Once a filter function is set, it alone decides: all five rows show despite the limit of 3.
    QTest::newRow("filter decides") << true << QStringList{"1", "2", "3", "4", "5"};
}

void tst_listproxy::countLimit()
{
    QFETCH(bool, withFilter);
    QFETCH(QStringList, expected);

    proxyFixture f;
    QSignalSpy limitChanged(&f.proxy, &listProxy::countLimitChanged);
    f.proxy.setCountLimit(3);
    // The repeated call with the same value must not announce again.
    f.proxy.setCountLimit(3);
    QCOMPARE(limitChanged.count(), 1);
    if (withFilter)
        f.proxy.setFilterFunction([](int) { return true; });
    for (const QString id : {"1", "2", "3", "4", "5"})
        f.add(id);
    // The limit keeps source rows, whatever the order of the view.
    f.proxy.setLessThanFunction([](QModelIndex l, QModelIndex r) { return l.row() > r.row(); });
    // The comparator sorts source rows in descending order, so the view is the kept rows reversed,
    // e.g. 3, 2, 1 for the limit alone.
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(f.ids(), expected);
}

void tst_listproxy::countAnnouncements()
{
    proxyFixture f;
    f.proxy.setFilterFunction([&f](int row) { return f.sourceIdIsEven(row); });
    // Id 1 is odd and filtered out, so the count stays 0 and nothing is announced.
    f.add("1");
    QCOMPARE(f.countChanged.count(), 0);
    f.add("2");
    QCOMPARE(f.countChanged.count(), 1);
    QCOMPARE(f.proxy.count(), 1);

    // A new filter shows its rows at once; the count is announced with the next source change.
    f.proxy.setFilterFunction([](int) { return true; });
    QCOMPARE(f.proxy.count(), 2);
    QCOMPARE(f.countChanged.count(), 1);
    // Disabling an item is a source change, which releases the pending announcement.
    f.source.at(0)->setEnabled(false);
    QCOMPARE(f.countChanged.count(), 2);

    // A lower limit applies to rows filtered later, not to those already shown.
    f.proxy.setFilterFunction({});
    f.proxy.setCountLimit(1);
    QCOMPARE(f.proxy.count(), 2);
    f.add("3");
    QCOMPARE(f.proxy.count(), 2);
    // Only a re-run of the filter applies the limit of 1, leaving the first source row.
    f.proxy.invalidate();
    QCOMPARE(f.ids(), QStringList{"1"});
    // A removal is a source change, so the count is announced again.
    f.source.remove("3");
    QCOMPARE(f.countChanged.count(), 3);
}

void tst_listproxy::sorting()
{
    proxyFixture f;
    for (const auto &[id, name] : {std::pair{"1", "Cy"}, {"2", "Al"}, {"3", "Bo"}})
        f.add(id, name);
    // l and r are source indexes, so their rows index the source directly; the order becomes Al,
    // Bo, Cy, that is ids 2, 3, 1.
    f.proxy.setLessThanFunction([&f](QModelIndex l, QModelIndex r) {
        return f.source.at(l.row())->displayText() < f.source.at(r.row())->displayText();
    });
    QCOMPARE(f.ids(), (QStringList{"2", "3", "1"}));

    // A changed item moves to its place.
    auto al = f.source.find("2");
    // Renamed to Dee it sorts after Cy.
    al->update(testItem::make("2", "Dee"));
    QCOMPARE(f.ids(), (QStringList{"3", "1", "2"}));
    f.add("4", "Aa");
    QCOMPARE(f.ids(), (QStringList{"4", "3", "1", "2"}));
    // The pointer found before the update is still the one in the last row, so the update changed
    // the item rather than replacing it.
    QCOMPARE(f.proxy.last(), al);
}

void tst_listproxy::lookUps()
{
    proxyFixture f;
    // An empty proxy has no last item and returns a null pointer.
    QVERIFY(f.proxy.last().isNull());
    for (const auto &[id, name] :
         {std::pair{"1", "one"}, {"2", "two"}, {"3", "three"}, {"4", "four"}})
        f.add(id, name);
    // With the even filter the view holds source rows 1 and 3, ids 2 and 4.
    f.proxy.setFilterFunction([&f](int row) { return f.sourceIdIsEven(row); });

    // Proxy row 1 maps to source row 3.
    QCOMPARE(f.proxy.at(1), f.source.at(3));
    QVERIFY(f.proxy.at(-1).isNull());
    QVERIFY(f.proxy.at(f.proxy.rowCount()).isNull());
    QCOMPARE(f.proxy.last(), f.source.at(3));
    // findIndex answers with the proxy row, not the source row.
    QCOMPARE(f.proxy.findIndex("4"), 1);
    QCOMPARE(f.proxy.findIndex("3"), -1); // only in a hidden row
    // Lookups by id see only rows the filter shows.
    QCOMPARE(f.proxy.findItem("2"), f.source.at(1));
    QVERIFY(f.proxy.findItem("1").isNull());
    QVERIFY(f.proxy.contains(f.source.at(1)));
    QVERIFY(!f.proxy.contains(f.source.at(0)));
    QCOMPARE(f.proxy.displayText(0), "two");
    // A row past the end gives an empty text.
    QCOMPARE(f.proxy.displayText(2), QString());
    QCOMPARE(f.proxy.qmlGetIdByIndex(-1), QString());
}

void tst_listproxy::changingTheSource()
{
    proxyFixture f;
    f.add("1");
    list other;
    other.append(testItem::make("a"));
    other.append(testItem::make("b"));
    // Clears the announcements made while filling the first source, so only those after the swap
    // are counted.
    f.countChanged.clear();

    f.proxy.setSourceModel(&other);
    QCOMPARE(f.ids(), (QStringList{"a", "b"}));
    // Swapping the source does not by itself announce the count.
    QCOMPARE(f.countChanged.count(), 0);

    // Only the new source is followed.
    f.add("2");
    QCOMPARE(f.countChanged.count(), 0);
    other.remove("a");
    // A removal from the new source is followed and announced.
    QCOMPARE(f.countChanged.count(), 1);
    QCOMPARE(f.proxy.count(), 1);
}

QTEST_GUILESS_MAIN(tst_listproxy)
#include "tst_listproxy.moc"
