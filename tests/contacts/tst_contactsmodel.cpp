/*
 * Qt Test cases that drive the contacts model through a fresh model registry per test, filling its
 * master list with contacts parsed from JSON and checking the rows of its current and popup lists,
 * each rendered as short text by describe. init installs a contacts environment holding the REST
 * manager and the registry, and hands the model a callback that returns the current user
 * preferences object. cleanup uninstalls the environment and drops the registry, while the user
 * object is only replaced at the next init. Tests change preferences or search text, call
 * sortAndUpdate or update, and compare rows, some also counting model signals to show that folding
 * edits rows without a reset.
 */
#include "contact.h"
#include "contactrowitem.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "department.h"
#include "models.h"
#include "restapimanager.h"
#include "user.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// A row as text: "H:<folder>", "D:<department>", or "C:<name>" and "|<name>" for the second.
QStringList describe(const zov::list &rows)
{
    QStringList text;
    for (const auto &item : rows.items()) {
        // The cast is unchecked, so every item in the list must be a contactRowItem.
        const auto row = item.staticCast<zov::contactRowItem>();
        // A header is checked first, so a row carrying both a header and a department name is
        // described as a folder; only rows with neither are read as contacts, which needs contact1
        // set.
        if (!row->header().isEmpty())
            text << u"H:"_s + row->header();
        else if (!row->departmentName().isEmpty())
            text << u"D:"_s + row->departmentName();
        else
            text << u"C:"_s + row->contact1()->name() +
                        (row->contact2() ? u"|"_s + row->contact2()->name() : QString());
    }
    return text;
}

// Wraps plain item lists, such as those from buildContactsList or listsDiff, in a temporary list
// so the same description applies.
QStringList describe(const QList<zov::list::itemPtr> &rows)
{
    zov::list list;
    list.update(rows);
    return describe(list);
}
} // namespace

// The rows of the contacts screens and of the member picker, built from the master list.
class tst_contactsmodel : public QObject
{
    Q_OBJECT

    zov::restAPIManager m_rest;
    // Recreated in every init and reset in cleanup, so each test starts with an empty master list.
    std::unique_ptr<zov::models> m_registry;
    // Reached by the model only through the callback set in init; cleanup resets only the
    // registry, so the object lives until the next init replaces it.
    std::unique_ptr<zovPref::user> m_user;

    zov::contactsModel *model() { return m_registry->contactsModel(); }

    // Appends to the master list without sorting or rebuilding rows, so callers sort or update
    // afterwards.
    QSharedPointer<zov::contact> add(const QString &id, const QJsonObject &json)
    {
        auto entry = QSharedPointer<zov::contact>::create();
        entry->setId(id);
        entry->parseFromJSON(json);
        model()->master()->append(entry);
        return entry;
    }

    // Favourites: the user Fia and the contact Fred; Sales: Anna, bo; Support: Cia; no
    // department: Dan; the address-book contact Ola.
    void addCompany()
    {
        // The extension is "2" plus the name, e.g. "2Dan", which removingAndLookingUp later looks
        // up as a number; empty department arguments and a null favourite leave those keys out.
        const auto user = [](const QString &name, const QString &department,
                             const QString &departmentId, const QJsonValue &favorite = {}) {
            QJsonObject json{{"name", name}, {"extension", "2" + name}};
            if (!department.isEmpty())
                json.insert("department_name", department);
            if (!departmentId.isEmpty())
                json.insert("department_id", departmentId);
            if (!favorite.isNull())
                json.insert("favorite", favorite);
            return json;
        };
        // Added out of name order and with a lower-case "bo", so the rows show the sort order
        // rather than the order of insertion.
        add(u"6_user"_s, user(u"Dan"_s, {}, {}));
        add(u"1_user"_s, user(u"Cia"_s, u"Support"_s, u"d2"_s));
        add(u"2_user"_s, user(u"bo"_s, u"Sales"_s, u"d1"_s));
        add(u"3_user"_s, user(u"Anna"_s, u"Sales"_s, u"d1"_s));
        add(u"4_user"_s, user(u"Fia"_s, u"Sales"_s, u"d1"_s, "f1"));
        add(u"9_contact"_s, {{"name", "Ola"}});
        add(u"8_contact"_s, {{"name", "Fred"}, {"favorite", "f2"}});
        model()->sortAndUpdate(true);
    }

private slots:
    void init()
    {
        // Each test starts with fullscreen mode off; only the two-column case turns it on.
        m_user = std::make_unique<zovPref::user>();
        m_user->setFullscreenMode(false);
        m_registry = std::make_unique<zov::models>(m_rest);
        zov::contactsEnvironment::install({&m_rest, m_registry.get(), nullptr});
        // The lambda captures this, so the model reads whichever user object m_user holds at each
        // call.
        model()->setPreferences([this] { return m_user.get(); });
    }

    void cleanup()
    {
        // Uninstalled with the same pointers while the registry still exists.
        zov::contactsEnvironment::uninstall({&m_rest, m_registry.get(), nullptr});
        m_registry.reset();
    }

    void anEmptyListHasItsTwoFolders()
    {
        // The tester checks the list model's consistency on every change it signals during this
        // test.
        QAbstractItemModelTester tester(model()->currentModel());
        // With no contacts both folder headers still appear, but no Favorites header.
        model()->sortAndUpdate(true);
        QCOMPARE(describe(*model()->currentModel()), (QStringList{u"H:Users"_s, u"H:Contacts"_s}));
    }

    void foldersDepartmentsAndColumns_data()
    {
        QTest::addColumn<bool>("twoColumns");
        QTest::addColumn<bool>("departments");
        QTest::addColumn<QStringList>("rows");
        // Each contact takes its own row, and users are grouped under department rows, with Dan,
        // who has none, under Others.
        QTest::newRow("one column")
            << false << true
            << QStringList{u"H:Favorites"_s, u"C:Fia"_s,    u"C:Fred"_s, u"H:Users"_s,
                           u"D:Sales"_s,     u"C:Anna"_s,   u"C:bo"_s,   u"D:Support"_s,
                           u"C:Cia"_s,       u"D:Others"_s, u"C:Dan"_s,  u"H:Contacts"_s,
                           u"C:Ola"_s};
        // Two columns pair contacts per row, e.g. Fia|Fred and Anna|bo, leaving Cia and Dan alone
        // as each is the only one in its group.
        QTest::newRow("two columns")
            << true << true
            << QStringList{u"H:Favorites"_s, u"C:Fia|Fred"_s, u"H:Users"_s, u"D:Sales"_s,
                           u"C:Anna|bo"_s,   u"D:Support"_s,  u"C:Cia"_s,   u"D:Others"_s,
                           u"C:Dan"_s,       u"H:Contacts"_s, u"C:Ola"_s};
        // Without departments the users follow one another with no department rows.
        QTest::newRow("no departments")
            << false << false
            << QStringList{u"H:Favorites"_s, u"C:Fia"_s, u"C:Fred"_s, u"H:Users"_s,    u"C:Anna"_s,
                           u"C:bo"_s,        u"C:Cia"_s, u"C:Dan"_s,  u"H:Contacts"_s, u"C:Ola"_s};
    }
    void foldersDepartmentsAndColumns()
    {
        QFETCH(bool, twoColumns);
        QFETCH(bool, departments);
        m_user->setFullscreenMode(twoColumns);
        // Slim mode is set to the inverse, so only the two-column case has fullscreen on and slim
        // off.
        m_user->setFullscreenContactsSlimMode(!twoColumns);
        m_user->setShowContactsDepartments(departments);
        addCompany();
        QTEST(describe(*model()->currentModel()), "rows");
        // Departments are kept in the preferences, the users without one last as "Others".
        QStringList names;
        for (const auto &item : m_user->departments()->items())
            names << item.staticCast<zovPref::department>()->name();
        // The preferences list holds Others first, although its row comes after Sales and Support
        // on screen.
        QCOMPARE(names, (QStringList{u"Others"_s, u"Sales"_s, u"Support"_s}));
        QVERIFY(model()->hasDepartments());
    }

    void searchingOpensWhatIsFolded()
    {
        addCompany();
        // Folding Users hides all its department and user rows, while Favorites keeps Fia.
        m_user->setCollapsedFolers({u"Users"_s});
        // Hiding Support by its id d2 only shows in the rows after the update that follows.
        model()->findDepartment(u"d2"_s)->setVisible(false);
        model()->update();
        QCOMPARE(describe(*model()->currentModel()),
                 (QStringList{u"H:Favorites"_s, u"C:Fia"_s, u"C:Fred"_s, u"H:Users"_s,
                              u"H:Contacts"_s, u"C:Ola"_s}));
        m_user->setCollapsedFolers({});
        model()->update();
        QVERIFY(!describe(*model()->currentModel()).contains(u"C:Cia"_s));
        QVERIFY(!describe(*model()->currentModel()).contains(u"D:Support"_s));
        // The search bar's text shows the hidden department's users again.
        m_registry->setSearchText(u"ci"_s);
        QCOMPARE(describe(*model()->currentModel()),
                 (QStringList{u"H:Users"_s, u"D:Support"_s, u"C:Cia"_s, u"H:Contacts"_s}));
    }

    void noFavouritesFolderWhenTheFirstIsNoFavourite()
    {
        auto stray = QSharedPointer<zov::contact>::create(); // never parsed: priority -1
        stray->setId(u"5_user"_s);
        stray->setName(u"Stray"_s);
        addCompany();
        // Inserted at the front after sorting, so update alone keeps it first, ahead of the
        // favourites.
        model()->master()->insert(0, stray);
        model()->update();
        QCOMPARE(describe(*model()->currentModel()).first(), u"H:Users"_s);
    }

    // Folding changes only the folder's or department's rows, without a reset.
    void foldingMovesOnlyTheBlock()
    {
        addCompany();
        zov::list *rows = model()->currentModel();
        const QStringList all = describe(*rows);
        // rows is kept across the folding calls, so the spies and the describes below also show
        // the current model stays the same object.
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy departments(model(), &zov::contactsModel::collapsedDepartmentsChanged);

        // Collapsing Sales (d1) keeps its department row but drops Anna and bo, so rows 3 to 5
        // become Users, Sales, Support.
        model()->collapseDepartment(true, u"d1"_s);
        QCOMPARE(describe(*rows).mid(3, 3),
                 (QStringList{u"H:Users"_s, u"D:Sales"_s, u"D:Support"_s}));
        // Repeating the collapse and naming an unknown id emit no further change, so the spy stays
        // at one.
        model()->collapseDepartment(true, u"d1"_s);
        model()->collapseDepartment(true, u"nope"_s);
        QCOMPARE(departments.size(), 1);
        model()->collapseDepartment(false, u"d1"_s);
        QCOMPARE(describe(*rows), all);

        // Passing true folds the folder and records Users in the preferences' collapsed folders.
        model()->expandFolder(true, u"Users"_s);
        QCOMPARE(describe(*rows), (QStringList{u"H:Favorites"_s, u"C:Fia"_s, u"C:Fred"_s,
                                               u"H:Users"_s, u"H:Contacts"_s, u"C:Ola"_s}));
        QCOMPARE(m_user->collapsedFolders(), QStringList{u"Users"_s});
        model()->expandFolder(false, u"Users"_s);
        QCOMPARE(describe(*rows), all);
        QCOMPARE(reset.size(), 0);
        // One removal and one insertion each for the department and for the folder, with no reset.
        QCOMPARE(removed.size(), 2);
        QCOMPARE(inserted.size(), 2);
    }

    void theOrderOfNames()
    {
        m_user->setShowContactsDepartments(false);
        add(u"1_user"_s, {{"name", "anna"}, {"surname", "Z"}});
        add(u"2_user"_s, {{"name", "Anna"}, {"surname", "A"}});
        add(u"3_user"_s, {{"name", "Anna"}, {"surname", "B"}});
        add(u"4_user"_s, {{"name", "Bert"}});
        model()->sortAndUpdate(false);
        // Names equal but for case end the comparison: "anna" keeps its place.
        QCOMPARE(describe(*model()->currentModel()).mid(1, 4),
                 (QStringList{u"C:anna"_s, u"C:Anna"_s, u"C:Anna"_s, u"C:Bert"_s}));
        // The master list itself is sorted: its second entry is the Anna with surname A, after
        // "anna", whose surname Z plays no part.
        QCOMPARE(model()->master()->at(1)->property("surname").toString(), u"A"_s);

        // The alternative order: starting with the text, then by its position, then the rest.
        m_user->setAlternativeContactsSorting(true);
        add(u"5_user"_s, {{"name", "Ebba"}, {"surname", "Bert"}});
        add(u"6_user"_s, {{"name", "Ubert"}});
        m_registry->setSearchText(u"be"_s);
        // With "be", Bert starts with it, Ubert has it at position 1, and Ebba matches only
        // through its surname Bert, so it comes last; no headers are shown.
        QCOMPARE(describe(*model()->currentModel()),
                 (QStringList{u"C:Bert"_s, u"C:Ubert"_s, u"C:Ebba"_s}));
        m_registry->setSearchText(QString());
        // Clearing the search brings back the folder layout.
        QCOMPARE(describe(*model()->currentModel()).first(), u"H:Users"_s);
    }

    void keyboardNavigation()
    {
        addCompany();
        const zov::list *rows = model()->currentModel();
        // Fia (4_user) is the first visible user, being the first favourite.
        QCOMPARE(model()->firstVisibleUserId(), u"4_user"_s);
        // An empty id starts from the top, giving the first contact row at index 1.
        const QString first = model()->nextContactId(QString());
        QCOMPARE(first, rows->at(1)->id());
        QCOMPARE(model()->nextContactId(first), rows->at(2)->id());
        // Past the header and department rows.
        QCOMPARE(model()->nextContactId(rows->at(2)->id()), rows->at(5)->id());
        const QString last = model()->prevContactId(QString());
        QCOMPARE(last, rows->at(rows->count() - 1)->id());
        // Moving past either end, or from an unknown id, yields a null string instead of wrapping
        // around.
        QVERIFY(model()->nextContactId(last).isNull());
        QVERIFY(model()->prevContactId(first).isNull());
        QVERIFY(model()->nextContactId(u"nope"_s).isNull());
        // Row ids are composite strings ending in the contact's id.
        QCOMPARE(first, u"header__department__contact1_4_user"_s);
    }

    void theMemberPicker()
    {
        addCompany();
        const auto anna = zov::contactsModel::findContactById(u"3_user"_s);
        const auto cia = zov::contactsModel::findContactById(u"1_user"_s);
        // Members get their own header and leave their groups, so Support, with only Cia,
        // disappears; Fred and Ola are not offered.
        model()->setPopupMembersModel({anna, cia});
        QCOMPARE(describe(*model()->popupModel()),
                 (QStringList{u"H:Members"_s, u"C:Anna"_s, u"C:Cia"_s, u"H:Favorites"_s, u"C:Fia"_s,
                              u"H:Users"_s, u"D:Sales"_s, u"C:bo"_s, u"D:Others"_s, u"C:Dan"_s}));
        // Setting the members also marks the contact object itself.
        QVERIFY(anna->isMember());
        // "an" keeps Anna among members and Dan among the rest; groups without a match lose their
        // headers, but Members stays.
        model()->setPopupSearchText(u"an"_s);
        QCOMPARE(
            describe(*model()->popupModel()),
            (QStringList{u"H:Members"_s, u"C:Anna"_s, u"H:Users"_s, u"D:Others"_s, u"C:Dan"_s}));
        model()->setPopupShowMembersOnly(true);
        model()->setPopupSearchText(u"zz"_s);
        // With members only and a search matching no one, just the Members header remains.
        QCOMPARE(describe(*model()->popupModel()), QStringList{u"H:Members"_s});
        model()->clearPopupMembersModel();
        // Clearing the members leaves the popup list fully empty, headers included.
        QCOMPARE(describe(*model()->popupModel()), QStringList());
    }

    void listsDiffFindsTheBlock()
    {
        addCompany();
        const QList<zov::list::itemPtr> all = model()->buildContactsList({}, false);
        QList<zov::list::itemPtr> difference;
        // Equal lists give -1 and leave the difference empty.
        QCOMPARE(zov::contactsModel::listsDiff(all, all, difference), -1);
        QVERIFY(difference.isEmpty());
        // Dropping rows 4 to 6, Sales and its two users, makes index 4 the first mismatch, and the
        // difference is exactly that block.
        const QList<zov::list::itemPtr> shorter = all.mid(0, 4) + all.mid(7);
        QCOMPARE(zov::contactsModel::listsDiff(shorter, all, difference), 4);
        QCOMPARE(describe(difference), (QStringList{u"D:Sales"_s, u"C:Anna"_s, u"C:bo"_s}));
    }

    void removingAndLookingUp()
    {
        addCompany();
        QSignalSpy reset(model()->currentModel(), &QAbstractItemModel::modelReset);
        // Even an unknown id rebuilds the rows, emitting one reset.
        model()->removeContact(u"nope"_s);
        QCOMPARE(reset.size(), 1);
        model()->removeContact(u"9_contact"_s);
        QVERIFY(!describe(*model()->currentModel()).contains(u"C:Ola"_s));
        QVERIFY(!zov::contactsModel::findContactById(u"9_contact"_s));
        // Id lookup is case-sensitive: 3_USER finds nothing although 3_user exists.
        QVERIFY(!zov::contactsModel::findContactById(u"3_USER"_s));
        // The first in list order holds the number.
        add(u"7_contact"_s,
            {{"name", "Twin"},
             {"fields",
              QJsonArray{QJsonObject{{"id", "t"}, {"type", "work"}, {"field", "2Dan"}}}}});
        // Twin is appended after sorting, so Dan, whose extension is also 2Dan, is found ahead of
        // it.
        QCOMPARE(zov::contactsModel::findContactByNumber(u"2Dan"_s)->name(), u"Dan"_s);
        // An empty number finds no contact.
        QVERIFY(!zov::contactsModel::findContactByNumber(QString()));
        model()->clear();
        // clear empties the master list itself, not only the rows.
        QCOMPARE(model()->master()->count(), 0);
    }
};

QTEST_MAIN(tst_contactsmodel)
#include "tst_contactsmodel.moc"
