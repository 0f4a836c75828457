/*
 * Builds and changes the rows of the contacts screens. Factories make folder and department rows.
 * addContact fills contact rows one or two contacts wide and hands back a fresh row when the
 * current one is full. id() joins the header, department name and contact ids. Every setter
 * notifies through the one dataChanged signal.
 */
#include "contactrowitem.h"

namespace zov {

QSharedPointer<contactRowItem>
contactRowItem::createHeader(const QString &title, FolderType::Enum type, bool filteringEnabled)
{
    // A header row has no contacts; it is told apart from a contact row by its non-empty title.
    auto row = QSharedPointer<contactRowItem>::create();
    row->m_header = title;
    row->m_folderType = type;
    row->m_filteringEnabled = filteringEnabled;
    return row;
}

QSharedPointer<contactRowItem> contactRowItem::createDepartment(const QString &departmentId,
                                                                const QString &departmentName)
{
    auto row = QSharedPointer<contactRowItem>::create();
    row->m_departmentId = departmentId;
    row->m_departmentName = departmentName;
    row->m_folderType = FolderType::Department;
    return row;
}

// Example: header "Users", no department, first contact "5_user" gives
// "header_Users_department__contact1_5_user". Rows with equal header, department name and contacts
// get equal ids.
QString contactRowItem::id() const
{
    QString text =
        QStringLiteral("header_") + m_header + QStringLiteral("_department_") + m_departmentName;
    if (m_contact1)
        text += QStringLiteral("_contact1_") + m_contact1->id();
    if (m_contact2)
        text += QStringLiteral("_contact2_") + m_contact2->id();
    return text;
}

// Example in one column: the first call fills contact1 and returns null, and the second returns a
// new row holding the contact. In two columns the second call fills contact2, and the third
// returns the new row.
QSharedPointer<contactRowItem>
contactRowItem::addContact(const QSharedPointer<zov::contact> &contact, bool twoColumns)
{
    if (!m_contact1) {
        setContact1(contact);
        return {};
    }
    if (twoColumns && !m_contact2) {
        setContact2(contact);
        return {};
    }
    auto next = QSharedPointer<contactRowItem>::create();
    // The new row is set up directly, so no signal is emitted for it.
    next->m_contact1 = contact;
    return next;
}

bool contactRowItem::containsContact(const QString &id) const
{
    return (m_contact1 && m_contact1->id() == id) || (m_contact2 && m_contact2->id() == id);
}

// Each setter emits dataChanged only when assign reports a change.
void contactRowItem::setHeader(const QString &value)
{
    if (assign(m_header, value))
        emit dataChanged();
}

void contactRowItem::setDepartmentName(const QString &value)
{
    if (assign(m_departmentName, value))
        emit dataChanged();
}

void contactRowItem::setDepartmentId(const QString &value)
{
    if (assign(m_departmentId, value))
        emit dataChanged();
}

void contactRowItem::setExpanded(bool value)
{
    if (assign(m_expanded, value))
        emit dataChanged();
}

void contactRowItem::setFilteringEnabled(bool value)
{
    if (assign(m_filteringEnabled, value))
        emit dataChanged();
}

void contactRowItem::setFolderType(FolderType::Enum value)
{
    if (assign(m_folderType, value))
        emit dataChanged();
}

void contactRowItem::setContact1(const QSharedPointer<zov::contact> &value)
{
    if (assign(m_contact1, value))
        emit dataChanged();
}

void contactRowItem::setContact2(const QSharedPointer<zov::contact> &value)
{
    if (assign(m_contact2, value))
        emit dataChanged();
}

} // namespace zov
