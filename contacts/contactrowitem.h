#pragma once

#include "contact.h"
#include "foldertype.h"
#include "listitem.h"

namespace zov {

// One row of the contacts screens: a folder row ("Favorites", "Users", "Contacts", "Members"),
// a department row, or a contact row with one contact, or two side by side in the fullscreen
// grid. Rows are made anew on every build and carry no state of their own.
class contactRowItem : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString header READ header WRITE setHeader NOTIFY dataChanged)
    Q_PROPERTY(
        QString departmentName READ departmentName WRITE setDepartmentName NOTIFY dataChanged)
    Q_PROPERTY(QString departmentId READ departmentId WRITE setDepartmentId NOTIFY dataChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY dataChanged)
    Q_PROPERTY(
        bool filteringEnabled READ filteringEnabled WRITE setFilteringEnabled NOTIFY dataChanged)
    Q_PROPERTY(
        zov::FolderType::Enum folderType READ folderType WRITE setFolderType NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *contact READ qmlContact1 NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *contact1 READ qmlContact1 NOTIFY dataChanged)
    Q_PROPERTY(zov::contact *contact2 READ qmlContact2 NOTIFY dataChanged)

public:
    contactRowItem() = default;

    static QSharedPointer<contactRowItem> createHeader(const QString &title, FolderType::Enum type,
                                                       bool filteringEnabled);
    static QSharedPointer<contactRowItem> createDepartment(const QString &departmentId,
                                                           const QString &departmentName);

    // "header_<header>_department_<name>", then "_contact1_<id>" and "_contact2_<id>".
    QString id() const override;
    bool parseFromJSON(const QJsonObject &) override { return true; }
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

    // Places the contact in this row (first, or second in two columns); a full row gives a new
    // row with the contact, which the caller appends.
    QSharedPointer<contactRowItem> addContact(const QSharedPointer<zov::contact> &contact,
                                              bool twoColumns);
    bool containsContact(const QString &id) const;
    bool isContactRow() const { return m_header.isEmpty() && m_departmentName.isEmpty(); }

    QString header() const { return m_header; }
    void setHeader(const QString &value);
    QString departmentName() const { return m_departmentName; }
    void setDepartmentName(const QString &value);
    QString departmentId() const { return m_departmentId; }
    void setDepartmentId(const QString &value);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool value);
    bool filteringEnabled() const { return m_filteringEnabled; }
    void setFilteringEnabled(bool value);
    FolderType::Enum folderType() const { return m_folderType; }
    void setFolderType(FolderType::Enum value);
    QSharedPointer<zov::contact> contact1() const { return m_contact1; }
    QSharedPointer<zov::contact> contact2() const { return m_contact2; }
    zov::contact *qmlContact1() const { return m_contact1.data(); }
    zov::contact *qmlContact2() const { return m_contact2.data(); }
    void setContact(const QSharedPointer<zov::contact> &value) { setContact1(value); }
    void setContact1(const QSharedPointer<zov::contact> &value);
    void setContact2(const QSharedPointer<zov::contact> &value);

private:
    QString m_header;
    QString m_departmentName;
    QString m_departmentId;
    bool m_expanded = false;
    bool m_filteringEnabled = false;
    FolderType::Enum m_folderType = FolderType::NonFolder;
    QSharedPointer<zov::contact> m_contact1;
    QSharedPointer<zov::contact> m_contact2;
};

} // namespace zov
