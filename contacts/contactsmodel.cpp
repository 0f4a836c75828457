/*
 * Holds the master list of contacts and builds from it the rows the views show: a single-column
 * and a two-column row list, and a popup list for picking members. Sorting the master list comes
 * first; update and updatePopupModel then filter by the search text, group the matches under
 * Favorites, Users (optionally by department) and Contacts headers, and pack the contacts into row
 * items through rowBuilder. A static instance pointer serves the id and number lookups, and the
 * number index is built lazily and dropped whenever the master list changes its rows or order.
 * Collapsing a folder or department diffs the rebuilt rows against the shown ones and inserts or
 * removes only that span.
 */
#include "contactsmodel.h"

#include "department.h"
#include "listproxy.h"
#include "user.h"
#include "utility.h"

#include <QMap>

#include <climits>

namespace zov {

namespace {
QString favoritesTitle()
{
    return contactsModel::tr("Favorites");
}
QString usersTitle()
{
    return contactsModel::tr("Users");
}
QString contactsTitle()
{
    return contactsModel::tr("Contacts");
}
QString membersTitle()
{
    return contactsModel::tr("Members");
}

// Unchecked cast, used on items of the master list; the lookups use the checked objectCast
// instead.
QSharedPointer<contact> asContact(const list::itemPtr &item)
{
    return item.staticCast<contact>();
}
} // namespace

contactsModel *contactsModel::s_instance = nullptr;

contactsModel::contactsModel(QObject *parent)
    : QObject(parent)
{
    // The latest model built serves the static finders; the destructor clears the pointer only if
    // it still points here.
    s_instance = this;
    connect(this, &contactsModel::popupSearchTextChanged, this, &contactsModel::updatePopupModel);
    // Any change of row set or order in the master list drops the number index, which lookUpNumber
    // rebuilds on the next lookup.
    connect(&m_allContacts, &QAbstractItemModel::rowsInserted, this,
            &contactsModel::dropNumberIndex);
    connect(&m_allContacts, &QAbstractItemModel::rowsRemoved, this,
            &contactsModel::dropNumberIndex);
    connect(&m_allContacts, &QAbstractItemModel::rowsMoved, this, &contactsModel::dropNumberIndex);
    connect(&m_allContacts, &QAbstractItemModel::modelReset, this, &contactsModel::dropNumberIndex);
    connect(&m_allContacts, &QAbstractItemModel::layoutChanged, this,
            &contactsModel::dropNumberIndex);
}

contactsModel::~contactsModel()
{
    if (s_instance == this)
        s_instance = nullptr;
}

QSharedPointer<contact> contactsModel::findContactById(const QString &id)
{
    if (!s_instance || id.isEmpty())
        return {};
    // objectCast yields null when the item found is not a contact.
    return s_instance->m_allContacts.find(id).objectCast<contact>();
}

QSharedPointer<contact> contactsModel::findContactByNumber(const QString &number)
{
    if (!s_instance || number.isEmpty())
        return {};
    // The number is looked up in the form trimCountryCode gives; the index keys come from each
    // contact's reducedNumbers().
    return s_instance->lookUpNumber(utility::trimCountryCode(number));
}

QSharedPointer<contact> contactsModel::lookUpNumber(const QString &reduced)
{
    // Rebuilt when dropped or when contact::numbersGeneration() has moved since the last build, so
    // a number change on any contact invalidates it. A number shared by several contacts maps to
    // the first in master-list order, which is why a sort drops the index.
    if (!m_numberIndexValid || m_numberIndexGeneration != contact::numbersGeneration()) {
        m_numberIndex.clear();
        for (const auto &item : m_allContacts.items()) {
            const auto entry = item.objectCast<contact>();
            if (!entry)
                continue;
            for (const QString &own : entry->reducedNumbers()) {
                if (!m_numberIndex.contains(own))
                    m_numberIndex.insert(own, entry);
            }
        }
        m_numberIndexGeneration = contact::numbersGeneration();
        m_numberIndexValid = true;
    }
    // An unknown number yields a null pointer.
    return m_numberIndex.value(reduced);
}

void contactsModel::setPreferences(std::function<zovPref::user *()> preferences)
{
    m_preferences = std::move(preferences);
}

zovPref::user *contactsModel::preferences() const
{
    if (m_preferences) {
        if (zovPref::user *user = m_preferences())
            return user;
    }
    // Without a provider, or when it yields null, a default preferences object is made once and
    // kept, so every caller gets a non-null pointer.
    if (!m_defaults)
        m_defaults = QSharedPointer<zovPref::user>::create();
    return m_defaults.data();
}

void contactsModel::setGlobalSearchText(const QString &text)
{
    m_searchText = text;
    // With alternative sorting the master order depends on the search text, so the list is sorted
    // again; otherwise only the rows are rebuilt.
    if (preferences()->alternativeContactsSorting())
        sortAndUpdate(false);
    else
        update();
}

bool contactsModel::twoColumnMode() const
{
    const zovPref::user *user = preferences();
    return user->fullscreenMode() && !user->fullscreenContactsSlimMode();
}

zov::list *contactsModel::currentModel()
{
    return twoColumnMode() ? &m_twoColumnRows : &m_singleColumnRows;
}

void contactsModel::setPopupSearchText(const QString &text)
{
    // Equal text returns early, so updatePopupModel, wired to the signal in the constructor, does
    // not run.
    if (m_popupSearchText == text)
        return;
    m_popupSearchText = text;
    emit popupSearchTextChanged();
}

void contactsModel::setPopupShowMembersOnly(bool value)
{
    if (m_popupShowMembersOnly == value)
        return;
    m_popupShowMembersOnly = value;
    emit popupShowMembersOnlyChanged();
}

void contactsModel::setPopupMembersModel(const QList<contactPtr> &members)
{
    // Membership decides which users appear under Members and which among the rest, so the popup
    // is rebuilt at once.
    m_popupMembersModel = members;
    updatePopupModel();
}

void contactsModel::clearPopupMembersModel()
{
    m_popupMembersModel.clear();
    updatePopupModel();
}

void contactsModel::removeContact(const QString &id)
{
    m_allContacts.remove(id);
    update();
    updatePopupModel();
}

void contactsModel::clear()
{
    // The number index is dropped before the clear, whatever signals the clear emits.
    dropNumberIndex();
    m_allContacts.clear();
    m_singleColumnRows.clear();
    m_twoColumnRows.clear();
    m_popupModel.clear();
}

QList<contactsModel::contactPtr> contactsModel::filteredContacts(const QString &text) const
{
    QList<contactPtr> found;
    for (const auto &item : m_allContacts.items()) {
        const auto entry = asContact(item);
        if (entry->containsText(text))
            found.append(entry);
    }
    return found;
}

QList<contactsModel::contactPtr> contactsModel::filteredPopupContacts(const QString &text) const
{
    QList<contactPtr> found;
    for (const auto &item : m_allContacts.items()) {
        const auto entry = asContact(item);
        // Only users outside the member list qualify; each is flagged as a non-member, while
        // buildPopupContactsList flags the members true.
        if (entry->isUser() && entry->containsText(text) && !m_popupMembersModel.contains(entry)) {
            entry->setIsMember(false);
            found.append(entry);
        }
    }
    return found;
}

void contactsModel::rowBuilder::pack(const contactPtr &contact)
{
    // The first pack makes the first row, so a builder that packs nothing holds no contact row.
    if (!current) {
        current = QSharedPointer<contactRowItem>::create();
        rows.append(current);
    }
    // A non-null result is a row that addContact started; it is appended and the next contacts go
    // into it.
    if (const auto next = current->addContact(contact, twoColumns)) {
        rows.append(next);
        current = next;
    }
}

QSharedPointer<zovPref::department> contactsModel::findDepartment(const QString &id) const
{
    return preferences()->departments()->find(id).objectCast<zovPref::department>();
}

bool contactsModel::isDepartmentVisible(const QString &id) const
{
    const auto found = findDepartment(id);
    return found && found->visible();
}

void contactsModel::walkUsers(rowBuilder &builder, const QList<contactPtr> &users,
                              bool searching) const
{
    // Without departments the users are packed in list order; favourites (priority 0) are skipped
    // here because they have their own folder.
    const bool byDepartment = preferences()->showContactsDepartments();
    QString lastDepartment;
    for (const auto &entry : users) {
        if (!entry->isUser() || entry->folderPriority() == 0)
            continue;
        if (!byDepartment) {
            builder.pack(entry);
            continue;
        }
        const auto department = findDepartment(entry->departmentId());
        // Outside a search, users of an unknown or hidden department are left out; while searching
        // every match shows.
        if (!searching && (!department || !department->visible()))
            continue;
        // A header is added each time the department name differs from the previous user's, so
        // users must arrive grouped, as contactLessThan1 orders them when departments are shown.
        // Example: users in A, A, B give header A, two users, header B, one user.
        if (m_hasDepartments && entry->department() != lastDepartment &&
            !entry->department().isEmpty()) {
            builder.append(
                contactRowItem::createDepartment(entry->departmentId(), entry->department()));
            lastDepartment = entry->department();
        }
        // A collapsed department keeps the header added above, but not its users.
        if (!searching && department && department->collapsed())
            continue;
        builder.pack(entry);
    }
}

QList<list::itemPtr> contactsModel::buildContactsList(const QString &search, bool twoColumns)
{
    const QList<contactPtr> filtered = filteredContacts(search);
    rowBuilder builder;
    builder.twoColumns = twoColumns;
    const bool searching = !search.isEmpty();
    const QStringList collapsed = preferences()->collapsedFolders();
    const QString favorites = favoritesTitle();
    const QString users = usersTitle();
    const QString contacts = contactsTitle();

    // Favourites sort first because priority 0 is the lowest, so the folder exists only if the
    // first match is a favourite.
    if (!filtered.isEmpty() && filtered.first()->folderPriority() == 0) {
        builder.append(contactRowItem::createHeader(favorites, FolderType::HeaderFavorites, false));
        // A search opens every folder, whatever the collapsed list holds.
        if (searching || !collapsed.contains(favorites)) {
            for (const auto &entry : filtered) {
                if (entry->folderPriority() == 0)
                    builder.pack(entry);
            }
        }
    }
    // Unlike Favorites, the Users and Contacts headers are added even when nothing matches.
    builder.append(contactRowItem::createHeader(users, FolderType::HeaderUsers, true));
    if (searching || !collapsed.contains(users))
        walkUsers(builder, filtered, searching);
    builder.append(contactRowItem::createHeader(contacts, FolderType::HeaderContacts, false));
    if (searching || !collapsed.contains(contacts)) {
        for (const auto &entry : filtered) {
            if (entry->isContact() && entry->folderPriority() != 0)
                builder.pack(entry);
        }
    }
    return builder.rows;
}

// Used while searching with alternative sorting: no headers, and the contacts are packed in the
// relevance order that sortAndUpdate gave the master list.
QList<list::itemPtr> contactsModel::buildAlternativeSortedContactsList(const QString &search,
                                                                       bool twoColumns) const
{
    rowBuilder builder;
    builder.twoColumns = twoColumns;
    for (const auto &entry : filteredContacts(search))
        builder.pack(entry);
    return builder.rows;
}

QList<list::itemPtr> contactsModel::buildPopupContactsList(const QString &search)
{
    const QList<contactPtr> users = filteredPopupContacts(search);
    rowBuilder builder;
    // Members come first under their own header, each matched against the search and flagged as a
    // member; null entries are skipped.
    if (!m_popupMembersModel.isEmpty()) {
        builder.append(
            contactRowItem::createHeader(membersTitle(), FolderType::HeaderMembers, false));
        for (const auto &member : m_popupMembersModel) {
            if (member && member->containsText(search)) {
                member->setIsMember(true);
                builder.pack(member);
            }
        }
    }
    // In members-only mode the popup ends after the members, with no favourites or users.
    if (m_popupShowMembersOnly)
        return builder.rows;
    if (!users.isEmpty() && users.first()->folderPriority() == 0) {
        builder.append(
            contactRowItem::createHeader(favoritesTitle(), FolderType::HeaderFavorites, false));
        for (const auto &entry : users) {
            if (entry->folderPriority() == 0)
                builder.pack(entry);
        }
    }
    builder.append(contactRowItem::createHeader(usersTitle(), FolderType::HeaderUsers, true));
    // The popup has no Contacts folder and no collapsed-folder check, though walkUsers still
    // leaves out hidden and collapsed departments unless searching.
    walkUsers(builder, users, !search.isEmpty());
    return builder.rows;
}

// Orders by folder priority ascending; then, for non-favourite users with departments shown, users
// with a department before those without, then by department name; then by name and surname,
// case-insensitive.
bool contactsModel::contactLessThan1(const list::itemPtr &left, const list::itemPtr &right) const
{
    const auto a = asContact(left);
    const auto b = asContact(right);
    if (a->folderPriority() != b->folderPriority())
        return a->folderPriority() < b->folderPriority();
    if (a->folderPriority() != 0 && a->isUser() && preferences()->showContactsDepartments()) {
        const bool aNone = a->departmentId().isEmpty();
        const bool bNone = b->departmentId().isEmpty();
        if (aNone && !bNone)
            return false;
        if (!aNone && bNone)
            return true;
        if (a->department() != b->department())
            return a->department() < b->department();
    }
    if (a->name() != b->name())
        return a->name().compare(b->name(), Qt::CaseInsensitive) < 0;
    return a->surname().compare(b->surname(), Qt::CaseInsensitive) < 0;
}

namespace {
// Scores the contact by where the search starts in "name surname": at 0 it scores INT_MAX, at
// position n INT_MAX - n, with no match 0. Example: search "cd" in "ab cd" is found at 3 and
// scores INT_MAX - 3, below a contact whose name starts with "cd".
int relevance(const contact &entry, const QString &search)
{
    const QString full = entry.name() + QLatin1Char(' ') + entry.surname();
    const qsizetype at = full.indexOf(search, 0, Qt::CaseInsensitive);
    if (at == 0)
        return INT_MAX;
    if (at > 0)
        return INT_MAX - int(at);
    return 0;
}
} // namespace

bool contactsModel::contactLessThan2(const list::itemPtr &left, const list::itemPtr &right) const
{
    // The arguments are swapped so that the higher score sorts first; equal scores compare equal
    // and their order is left to the sort.
    return relevance(*asContact(right), m_searchText) < relevance(*asContact(left), m_searchText);
}

void contactsModel::sortAndUpdate(bool initDepartments)
{
    // The order decides which contact a shared number finds.
    dropNumberIndex();
    if (!m_searchText.isEmpty() && preferences()->alternativeContactsSorting())
        m_allContacts.sort(false, [this](const list::itemPtr &a, const list::itemPtr &b) {
            return contactLessThan2(a, b);
        });
    else
        m_allContacts.sort(false, [this](const list::itemPtr &a, const list::itemPtr &b) {
            return contactLessThan1(a, b);
        });
    // The sort dropped the master list's index of ids: make it now, with the rows, rather than
    // in the first feed event that looks a contact up.
    m_allContacts.findIndex(QString());
    // Departments are rebuilt only when asked, because that rewrites the preferences' department
    // list.
    if (initDepartments)
        initDepartmentsList();
    update();
    updatePopupModel();
}

void contactsModel::update()
{
    const bool twoColumns = twoColumnMode();
    const QList<list::itemPtr> rows =
        preferences()->alternativeContactsSorting() && !m_searchText.isEmpty()
            ? buildAlternativeSortedContactsList(m_searchText, twoColumns)
            : buildContactsList(m_searchText, twoColumns);
    // Only the row list of the current column mode receives the new rows.
    currentModel()->update(rows);
}

void contactsModel::updatePopupModel()
{
    m_popupModel.update(buildPopupContactsList(m_popupSearchText));
}

void contactsModel::initDepartmentsList()
{
    zovPref::user *user = preferences();
    zov::list *departments = user->departments();
    // Every known department is marked deprecated; those still named by a contact are unmarked and
    // renamed, new ids are appended, and the rest are removed. Existing department objects are
    // kept, so their visible and collapsed settings survive a reload.
    departments->deprecateAll();
    QMap<QString, QString> names;
    for (const auto &item : m_allContacts.items()) {
        const auto entry = asContact(item);
        // Once set, department headers appear in walkUsers; nothing in this file sets it back to
        // false.
        if (!entry->departmentId().isEmpty())
            m_hasDepartments = true;
        // The first non-empty name seen for an id wins. Contacts without a department are
        // collected under the empty id, which then gets a department entry of its own.
        const auto known = names.constFind(entry->departmentId());
        if (known == names.constEnd() || known->isEmpty())
            names.insert(entry->departmentId(), entry->department());
    }
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        if (const auto existing = departments->find(it.key()).objectCast<zovPref::department>()) {
            existing->setDeprecated(false);
            existing->setName(it.value());
        } else {
            auto made = QSharedPointer<zovPref::department>::create();
            made->setId(it.key());
            made->setName(it.value());
            departments->append(made);
        }
    }
    departments->removeDeprecated();
    user->sortedDepartments()->invalidate();
}

// Collects, in order, the items of the longer list whose ids are absent from the shorter, and
// returns the index of the first of them in the longer list, or -1 when there are none. Example:
// longer ids [h, a, b, c, k], shorter [h, k] give [a, b, c] and 1. The callers treat them as one
// contiguous span from that index.
int contactsModel::listsDiff(const QList<list::itemPtr> &a, const QList<list::itemPtr> &b,
                             QList<list::itemPtr> &out)
{
    const QList<list::itemPtr> &longer = a.size() < b.size() ? b : a;
    const QList<list::itemPtr> &shorter = a.size() < b.size() ? a : b;
    out.clear();
    QSet<QString> ids;
    for (const auto &item : shorter)
        ids.insert(item->id());
    int first = -1;
    for (qsizetype i = longer.size() - 1; i >= 0; --i) {
        if (!ids.contains(longer.at(i)->id())) {
            out.prepend(longer.at(i));
            first = int(i);
        }
    }
    return first;
}

void contactsModel::expandFolder(bool yes, const QString &folder)
{
    zovPref::user *user = preferences();
    QStringList collapsed = user->collapsedFolders();
    // A true yes adds the folder to the collapsed list and removes its rows below; a false one
    // opens it.
    if (yes)
        collapsed.append(folder);
    else
        collapsed.removeAll(folder);
    user->setCollapsedFolers(collapsed);

    list *rows = currentModel();
    const QList<list::itemPtr> rebuilt = buildContactsList(m_searchText, twoColumnMode());
    QList<list::itemPtr> difference;
    // After a collapse the rebuilt list is the shorter, after an opening the longer, so the span
    // is removed from or inserted at its first index. Nothing changes when both hold the same
    // rows, as while searching.
    const int at = listsDiff(rebuilt, rows->items(), difference);
    if (at < 0 || difference.isEmpty())
        return;
    if (yes)
        rows->remove(at, int(difference.size()));
    else
        rows->insert(at, difference);
}

void contactsModel::collapseDepartment(bool yes, const QString &departmentId)
{
    const auto department = findDepartment(departmentId);
    // An unknown department or an unchanged state returns without the signal.
    if (!department || department->collapsed() == yes)
        return;
    department->setCollapsed(yes);
    list *rows = currentModel();
    const QList<list::itemPtr> rebuilt = buildContactsList(m_searchText, twoColumnMode());
    QList<list::itemPtr> difference;
    const int at = listsDiff(rebuilt, rows->items(), difference);
    if (at >= 0 && !difference.isEmpty()) {
        if (yes)
            rows->remove(at, int(difference.size()));
        else
            rows->insert(at, difference);
    }
    emit collapsedDepartmentsChanged();
}

QList<contactsModel::rowPtr> contactsModel::contactRows() const
{
    QList<rowPtr> rows;
    // const_cast only to reach the non-const currentModel; the rows are only read.
    const list *current = const_cast<contactsModel *>(this)->currentModel();
    for (const auto &item : current->items()) {
        const auto row = item.staticCast<contactRowItem>();
        // Header and department rows are skipped.
        if (row->isContactRow())
            rows.append(row);
    }
    return rows;
}

QString contactsModel::firstVisibleUserId() const
{
    for (const auto &row : contactRows()) {
        if (row->contact1() && row->contact1()->isUser())
            return row->contact1()->id();
        if (row->contact2() && row->contact2()->isUser())
            return row->contact2()->id();
    }
    // An empty string, not a null one, when no user is shown.
    return QStringLiteral("");
}

QString contactsModel::nextContactId(const QString &id) const
{
    const list *current = const_cast<contactsModel *>(this)->currentModel();
    const QList<list::itemPtr> &items = current->items();
    qsizetype from = 0;
    // An empty id starts from the first row; an id that matches no row yields a null string.
    // Header rows are skipped until a contact row is found.
    if (!id.isEmpty()) {
        from = -1;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i)->id() == id) {
                from = i + 1;
                break;
            }
        }
        if (from < 0)
            return {};
    }
    for (qsizetype i = from; i < items.size(); ++i) {
        if (items.at(i).staticCast<contactRowItem>()->isContactRow())
            return items.at(i)->id();
    }
    return {};
}

QString contactsModel::prevContactId(const QString &id) const
{
    const list *current = const_cast<contactsModel *>(this)->currentModel();
    const QList<list::itemPtr> &items = current->items();
    qsizetype from = items.size() - 1;
    if (!id.isEmpty()) {
        // -2 marks a missing id, because -1 is the start when the id is the first row, and the
        // loop then finds nothing.
        from = -2;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i)->id() == id) {
                from = i - 1;
                break;
            }
        }
        if (from == -2)
            return {};
    }
    for (qsizetype i = from; i >= 0; --i) {
        if (items.at(i).staticCast<contactRowItem>()->isContactRow())
            return items.at(i)->id();
    }
    return {};
}

} // namespace zov
