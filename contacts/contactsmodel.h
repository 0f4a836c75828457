#pragma once

#include "contact.h"
#include "contactrowitem.h"
#include "list.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

namespace zovPref {
class department;
class user;
} // namespace zovPref

namespace zov {

/*
 * The master list of every company user and address-book contact, and the rows the contacts
 * screens show: folder rows ("Favorites", "Users", "Contacts"), department rows in the users
 * folder, and contact rows of one contact, or two side by side in the fullscreen grid; plus the
 * rows of the member picker of the queue and chat screens. The registry holds the one instance.
 *
 * Look-ups for the rest of the program (calls, queues, web chat, chats, mailbox): every other
 * subsystem finds the person behind an id or a number with the two static functions below. They
 * read the registry's master list on the main thread and never lock.
 *   - findContactById("<id>_user" or "<id>_contact"): exact, case-sensitive id; null when none.
 *   - findContactByNumber(number): the first contact, in master-list order, whose extension or
 *     one of whose number fields equals the number, both without country code (contact::
 *     containsNumber); null when none or for an empty number.
 * Both return shared pointers that stay valid after a reload empties the list.
 */
class contactsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::list *master READ master CONSTANT)
    Q_PROPERTY(zov::list *currentModel READ currentModel CONSTANT)
    Q_PROPERTY(zov::list *popupModel READ popupModel CONSTANT)
    Q_PROPERTY(zov::list *departments READ departments CONSTANT)
    Q_PROPERTY(QString popupSearchText READ popupSearchText WRITE setPopupSearchText NOTIFY
                   popupSearchTextChanged)
    Q_PROPERTY(bool popupShowMembersOnly READ popupShowMembersOnly WRITE setPopupShowMembersOnly
                   NOTIFY popupShowMembersOnlyChanged)
    Q_PROPERTY(QStringList collapsedDepartments READ collapsedDepartments NOTIFY
                   collapsedDepartmentsChanged)

public:
    using contactPtr = QSharedPointer<zov::contact>;
    using rowPtr = QSharedPointer<contactRowItem>;

    explicit contactsModel(QObject *parent = nullptr);
    ~contactsModel() override;

    // The look-ups of the whole program (see the class comment).
    static QSharedPointer<contact> findContactById(const QString &id);
    static QSharedPointer<contact> findContactByNumber(const QString &number);

    // Where the model reads the user's contact-list preferences (never null when set); without
    // it the model uses defaults of its own.
    void setPreferences(std::function<zovPref::user *()> preferences);
    // The main search bar's text; the registry passes every change.
    void setGlobalSearchText(const QString &text);
    QString globalSearchText() const { return m_searchText; }

    // The master list, in the order of the last sort.
    zov::list *master() { return &m_allContacts; }
    zov::list *allContacts() { return &m_allContacts; }
    // One or two contacts per row, as the fullscreen and slim modes ask.
    zov::list *currentModel();
    zov::list *singleColumnRows() { return &m_singleColumnRows; }
    zov::list *twoColumnRows() { return &m_twoColumnRows; }
    zov::list *popupModel() { return &m_popupModel; }
    zov::list *departments() { return &m_departments; }
    QStringList collapsedDepartments() const { return m_collapsedDepartments; }
    bool hasDepartments() const { return m_hasDepartments; }

    QString popupSearchText() const { return m_popupSearchText; }
    void setPopupSearchText(const QString &text);
    bool popupShowMembersOnly() const { return m_popupShowMembersOnly; }
    void setPopupShowMembersOnly(bool value);
    void setPopupMembersModel(const QList<contactPtr> &members);

    void removeContact(const QString &id);
    void clear();

    QList<contactPtr> filteredContacts(const QString &text) const;
    QList<contactPtr> filteredPopupContacts(const QString &text) const;
    QList<list::itemPtr> buildContactsList(const QString &search, bool twoColumns);
    QList<list::itemPtr> buildAlternativeSortedContactsList(const QString &search,
                                                            bool twoColumns) const;
    QList<list::itemPtr> buildPopupContactsList(const QString &search);
    // The unmatched rows of the longer list, and the first row of them; -1 when none.
    static int listsDiff(const QList<list::itemPtr> &a, const QList<list::itemPtr> &b,
                         QList<list::itemPtr> &out);
    bool contactLessThan1(const list::itemPtr &a, const list::itemPtr &b) const;
    bool contactLessThan2(const list::itemPtr &a, const list::itemPtr &b) const;
    QSharedPointer<zovPref::department> findDepartment(const QString &id) const;
    bool isDepartmentVisible(const QString &id) const;

public slots:
    void update();
    void sortAndUpdate(bool initDepartments);
    void sortAndUpdate() { sortAndUpdate(false); }
    void updatePopupModel();
    void clearPopupMembersModel();
    void initDepartmentsList();
    void expandFolder(bool yes, const QString &folder);
    void collapseDepartment(bool yes, const QString &departmentId);
    QString firstVisibleUserId() const;
    QString nextContactId(const QString &id) const;
    QString prevContactId(const QString &id) const;

signals:
    void collapsedDepartmentsChanged();
    void popupSearchTextChanged();
    void popupMembersModelChanged();
    void popupShowMembersOnlyChanged();

private:
    // A builder of rows: the current row takes the next contact.
    struct rowBuilder
    {
        QList<list::itemPtr> rows;
        rowPtr current;
        bool twoColumns = false;
        void pack(const contactPtr &contact);
        void append(const rowPtr &row)
        {
            rows.append(row);
            current.reset();
        }
    };
    zovPref::user *preferences() const;
    bool twoColumnMode() const;
    void walkUsers(rowBuilder &builder, const QList<contactPtr> &users, bool searching) const;
    QList<rowPtr> contactRows() const;

    // The first contact of each number (reduced as contact::containsNumber does), in
    // master-list order; made again after the list or any contact's numbers changed.
    QSharedPointer<contact> lookUpNumber(const QString &reduced);
    void dropNumberIndex() { m_numberIndexValid = false; }

    static contactsModel *s_instance;
    QHash<QString, QSharedPointer<contact>> m_numberIndex;
    quint64 m_numberIndexGeneration = 0;
    bool m_numberIndexValid = false;
    std::function<zovPref::user *()> m_preferences;
    mutable QSharedPointer<zovPref::user> m_defaults;
    QString m_searchText;
    QStringList m_collapsedDepartments;
    bool m_hasDepartments = false;
    bool m_popupShowMembersOnly = false;
    QString m_popupSearchText;
    zov::list m_popupModel;
    QList<contactPtr> m_popupMembersModel;
    zov::list m_allContacts;
    zov::list m_singleColumnRows;
    zov::list m_twoColumnRows;
    zov::list m_departments;
};

} // namespace zov
