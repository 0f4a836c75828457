#pragma once

#include "list.h"
#include "listproxy.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace zov {

class contact;
class field;
class models;
class restAPIManager;
struct sessionAnswer;

/*
 * The form behind the contact editor: the name, the kind of contact (private, common, or
 * common in a department), the department and the fields (numbers, e-mail addresses, tags,
 * custom values) of a new address-book contact or of the one being edited.
 *
 * send() creates the contact, update() changes the contact the form was loaded with by
 * qmlEditSelectedContact(). Each save is a short chain: the contact itself, then its
 * department link when that changes, then the stored contact is fetched and shown in the
 * contacts model at once. The form keeps its values until the service has taken the contact,
 * so a refused save loses nothing the user typed: `saved` then says the form is empty again,
 * `saveFailed` that it is not. The contact in the lists changes only with the fetched answer.
 */
class contactCreator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString contactName READ contactName WRITE setContactName NOTIFY contactNameChanged)
    Q_PROPERTY(bool commonContact READ commonContact WRITE setCommonContact NOTIFY
                   commonContactChanged)
    Q_PROPERTY(bool departmentContact READ departmentContact WRITE setDepartmentContact NOTIFY
                   departmentContactChanged)
    Q_PROPERTY(QString departmentId READ departmentId WRITE setDepartmentId NOTIFY
                   departmentIdChanged)
    Q_PROPERTY(zov::listProxy *numbers READ numbers CONSTANT)
    Q_PROPERTY(zov::listProxy *emails READ emails CONSTANT)
    Q_PROPERTY(zov::listProxy *tags READ tags CONSTANT)
    Q_PROPERTY(zov::listProxy *customFields READ customFields CONSTANT)

public:
    contactCreator(restAPIManager &rest, models &registry, QObject *parent = nullptr);

    QString contactName() const { return m_contactName; }
    void setContactName(const QString &value);
    bool commonContact() const { return m_commonContact; }
    void setCommonContact(bool value);
    bool departmentContact() const { return m_departmentContact; }
    void setDepartmentContact(bool value);
    QString departmentId() const { return m_departmentId; }
    void setDepartmentId(const QString &value);

    zov::list *fields() { return &m_fields; }
    zov::listProxy *numbers() { return &m_numbers; }
    zov::listProxy *emails() { return &m_emails; }
    zov::listProxy *tags() { return &m_tags; }
    zov::listProxy *customFields() { return &m_customFields; }
    // The id of the contact the form edits; empty for a new one.
    QString editedContactId() const { return m_editedId; }

    // The form body of a save: the name, the owner, then each field's type and value.
    QByteArray formBody(bool forUpdate) const;

public slots:
    // Adds a field, unless one of that type with that value is in the form already.
    void qmlCreateField(const QString &type, const QString &value);
    void qmlRemoveField(zov::field *field);
    // Loads the selected contact into the form; update() then changes that contact.
    void qmlEditSelectedContact();
    void update();
    void send();
    // Empties the form without announcing each value (the screen clears its inputs itself).
    void reset();

signals:
    void contactNameChanged();
    void commonContactChanged();
    void departmentContactChanged();
    void departmentIdChanged();
    // The service took the contact; the form is empty again.
    void saved();
    // The save did not reach the service or was refused; the form keeps its values.
    void saveFailed();
    // The save of a form the user has since left, for the contact `name`, was refused; the
    // newer form is not concerned.
    void earlierSaveFailed(const QString &name);

private:
    // Announces the answer of a save of that form, made for the contact `name`; true when the
    // service took the contact.
    bool takeAnswer(const sessionAnswer &answer, int form, const QString &name);
    void sendFinished(const sessionAnswer &answer, int form, const QString &name,
                      bool isDepartmentContact, const QString &departmentId);
    void updateFinished(const QString &contactId, bool isDepartmentContact,
                        const QString &departmentId);
    void requestCreateDepartmentContact(const QString &baseContactId, const QString &departmentId);
    void requestRemoveDepartmentContact(const QString &baseContactId, const QString &departmentId);
    void requestUpdateDepartmentContact(const QString &baseContactId,
                                        const QString &oldDepartmentId,
                                        const QString &newDepartmentId);
    void requestContactDetails(const QString &baseContactId);
    void contactDetailsFinished(const QJsonDocument &reply);
    QString ownUserBaseId() const;

    restAPIManager &m_rest;
    models &m_registry;
    QString m_contactName;
    QString m_departmentId;
    QString m_editedId;
    // Counts the forms: reset() starts a new one, and a save's answer empties only its own.
    int m_form = 0;
    bool m_commonContact = false;
    bool m_departmentContact = false;
    zov::list m_fields;
    zov::listProxy m_numbers;
    zov::listProxy m_emails;
    zov::listProxy m_tags;
    zov::listProxy m_customFields;
};

} // namespace zov
