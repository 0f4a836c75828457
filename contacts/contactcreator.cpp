/*
 * Holds the contact editor's form and sends it to the service. Setters announce only real changes,
 * and four filtered views show the form's field list by type. send() and update() copy the form
 * values and the form counter before their request, so takeAnswer can judge each answer against
 * the form being typed now. A taken save goes on to create, change or remove the contact's
 * department link, and then fetches the stored contact, which contactDetailsFinished parses into
 * the contacts model.
 */
#include "contactcreator.h"

#include "contact.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "field.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "serverrequest.h"
#include "utility.h"

#include <QJsonObject>

namespace zov {

namespace {
// Field ids of the form count on for the life of the process, over every use of the form.
int s_fieldCounter = 0;

// Returns true only when the value differed and was stored, so setters emit their signal once per
// real change: setting the name "Ann" twice emits contactNameChanged once.
template <class T> bool assignValue(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

// Makes `view` a filter over `source` that keeps only field rows whose type is listed. `accepted`
// is captured by copy, so the initializer list need not outlive the call. `source` is captured by
// reference, so it must outlive the view; the constructor uses members declared before the views.
// Rows that are not field objects are filtered out.
void filterByType(listProxy &view, zov::list &source, std::initializer_list<QLatin1String> types)
{
    const QList<QLatin1String> accepted(types);
    view.setSourceModel(&source);
    view.setFilterFunction([&source, accepted](int row) {
        const auto entry = source.at(row).objectCast<field>();
        return entry && accepted.contains(entry->type());
    });
}

// Builds a service address from a fixed head, the id passed through contactsEnvironment::segment,
// and an optional tail, e.g. "/contact/" + segment(id) + "/department".
QString path(QLatin1String head, const QString &baseId, QLatin1String tail = {})
{
    return head + contactsEnvironment::segment(baseId) + tail;
}
} // namespace

contactCreator::contactCreator(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{
    // Numbers are fields of any of these four types. A field whose type is in none of the lists
    // shows in no view, but it stays in m_fields and formBody still sends it.
    filterByType(m_numbers, m_fields,
                 {QLatin1String("work"), QLatin1String("mobile"), QLatin1String("number"),
                  QLatin1String("home")});
    filterByType(m_emails, m_fields, {QLatin1String("email")});
    filterByType(m_tags, m_fields, {QLatin1String("tag")});
    filterByType(m_customFields, m_fields, {QLatin1String("custom")});
}

void contactCreator::setContactName(const QString &value)
{
    if (assignValue(m_contactName, value))
        emit contactNameChanged();
}

void contactCreator::setCommonContact(bool value)
{
    if (assignValue(m_commonContact, value))
        emit commonContactChanged();
}

void contactCreator::setDepartmentContact(bool value)
{
    if (assignValue(m_departmentContact, value))
        emit departmentContactChanged();
}

void contactCreator::setDepartmentId(const QString &value)
{
    if (assignValue(m_departmentId, value))
        emit departmentIdChanged();
}

// Only an exact type-and-value match is a duplicate: the value "123" as "work" and again as
// "mobile" gives two fields.
void contactCreator::qmlCreateField(const QString &type, const QString &value)
{
    for (const auto &item : m_fields.items()) {
        const auto entry = item.objectCast<field>();
        if (entry && entry->type() == type && entry->value() == value)
            return;
    }
    auto entry = QSharedPointer<field>::create();
    // Pre-increment makes the first id "1". The counter is never reset, so ids made by this
    // function are never reused within the process.
    entry->setId(QString::number(++s_fieldCounter));
    entry->setValue(value);
    entry->setType(type);
    m_fields.append(entry);
}

void contactCreator::qmlRemoveField(zov::field *entry)
{
    // A null pointer is ignored; the field is removed by its id.
    if (entry)
        m_fields.remove(entry->id());
}

void contactCreator::reset()
{
    // The counter moves first, so the answer of a save sent before this point no longer matches
    // m_form and cannot empty the new form. The values are cleared without their change signals.
    ++m_form;
    m_contactName.clear();
    m_departmentId.clear();
    m_editedId.clear();
    m_commonContact = false;
    m_departmentContact = false;
    m_fields.clear();
}

void contactCreator::qmlEditSelectedContact()
{
    // Each load starts a new form. With no selected contact the form stays empty and m_editedId
    // stays empty, so update() then emits saveFailed.
    reset();
    const QSharedPointer<contact> selected = m_registry.selectedContact();
    if (!selected)
        return;
    m_editedId = selected->id();
    // The contact's own field objects: the form removes and adds rows of its own list only.
    m_fields.update(selected->fields()->items());
    // The setters run after reset(), so each emits only where the loaded value differs from the
    // emptied one.
    setContactName(selected->name());
    setCommonContact(selected->isCommon());
    // The department flag is derived from the contact having a department id at all.
    setDepartmentContact(!selected->departmentId().isEmpty());
    setDepartmentId(selected->departmentId());
}

// Empty when the registry knows no own user; send() and update() refuse a private contact in that
// case.
QString contactCreator::ownUserBaseId() const
{
    const QSharedPointer<contact> own = m_registry.ownUser();
    return own ? own->baseId() : QString();
}

QByteArray contactCreator::formBody(bool forUpdate) const
{
    // Example: private contact "Ann", owner "42", one mobile field "123" gives
    // name=Ann&pbx_user_id=42&fields[0][type]=mobile&fields[0][field]=123, each value passed
    // through utility::escape. A new common contact sends no pbx_user_id at all.
    QByteArray body = "name=" + utility::escape(m_contactName);
    if (!m_commonContact)
        body += "&pbx_user_id=" + utility::escape(ownUserBaseId());
    else if (forUpdate)
        // A common contact has no owner: the change says so.
        body += "&pbx_user_id=";
    // The index counts only field objects, so skipped rows leave no gap in the numbering.
    int index = 0;
    for (const auto &item : m_fields.items()) {
        const auto entry = item.objectCast<field>();
        if (!entry)
            continue;
        const QByteArray prefix = "&fields[" + QByteArray::number(index++) + "]";
        body += prefix + "[type]=" + utility::escape(entry->type());
        body += prefix + "[field]=" + utility::escape(entry->value());
    }
    return body;
}

void contactCreator::send()
{
    // This is checked before anything is sent; the form keeps its values.
    if (!m_commonContact && ownUserBaseId().isEmpty()) {
        // A private contact without its owner would become everyone's.
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("own user unknown, contact not sent"), {});
        emit saveFailed();
        return;
    }
    // The values are copied now because the user can change or reset the form before the answer
    // arrives. The handler uses what was sent, and the name lets a refused earlier save be
    // reported as that contact's.
    const bool isDepartment = m_departmentContact;
    const QString department = m_departmentId;
    const int form = m_form;
    // The form is not emptied here; takeAnswer does that only once the service has taken the
    // contact.
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/contact"), formBody(false),
                        serverRequest::answerHandler([this, isDepartment, department, form,
                                                      name = m_contactName](
                                                         const sessionAnswer &answer) {
                            sendFinished(answer, form, name, isDepartment, department);
                        }));
}

bool contactCreator::takeAnswer(const sessionAnswer &answer, int form, const QString &name)
{
    // The answer of a form the user has left: the newer one being typed stays as it is, and
    // a refusal is told as that earlier contact's.
    const bool current = form == m_form;
    // A refusal stops the chain: no department link and no fetch follow.
    if (answer.failed()) {
        if (current)
            emit saveFailed();
        else
            emit earlierSaveFailed(name);
        return false;
    }
    // A taken save of an earlier form emits nothing and leaves the newer form alone, but it still
    // returns true, so that contact's department link and fetch go on.
    if (current) {
        reset();
        emit saved();
    }
    return true;
}

void contactCreator::sendFinished(const sessionAnswer &answer, int form, const QString &name,
                                  bool isDepartmentContact, const QString &departmentId)
{
    // `saved` has already been emitted here, so a taken answer without a usable id ends the chain
    // silently.
    if (!takeAnswer(answer, form, name))
        return;
    // A body that is not valid JSON gives an empty object, which fails the "id" check below.
    const QJsonObject object = QJsonDocument::fromJson(answer.body).object();
    if (!object.contains(u"id"))
        return;
    const QString baseId = utility::parseString(object.value(u"id"));
    if (baseId.isEmpty())
        return;
    // A department flag without a department id is treated as no department.
    if (isDepartmentContact && !departmentId.isEmpty())
        requestCreateDepartmentContact(baseId, departmentId);
    else
        requestContactDetails(baseId);
}

void contactCreator::update()
{
    // The contact the form was loaded with, not whichever is selected by now.
    const QSharedPointer<contact> edited = contactsModel::findContactById(m_editedId);
    // Refuses when no contact was loaded, or when the loaded one has left the contacts model
    // since.
    if (m_editedId.isEmpty() || !edited) {
        emit saveFailed();
        return;
    }
    if (!m_commonContact && ownUserBaseId().isEmpty()) {
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("own user unknown, contact not changed"), {});
        emit saveFailed();
        return;
    }
    const QString contactId = edited->id();
    const bool isDepartment = m_departmentContact;
    // An unflagged form passes no department, which makes updateFinished remove any link the
    // contact has.
    const QString department = isDepartment ? m_departmentId : QString();
    // This matches the empty pbx_user_id that formBody(true) sends for a common contact. The
    // handler writes it to the local contact as soon as the save is taken.
    const QString owner = m_commonContact ? QString() : ownUserBaseId();
    const int form = m_form;
    // The edited contact is addressed by its base id under "/contact/".
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::CustomOperation,
        path(QLatin1String("/contact/"), edited->baseId()), formBody(true),
        serverRequest::answerHandler([this, contactId, isDepartment, department, owner, form,
                                      name = m_contactName](const sessionAnswer &answer) {
            if (!takeAnswer(answer, form, name))
                return;
            // The contact is looked up again by id because it can leave the model while the
            // request is on its way.
            if (const auto changed = contactsModel::findContactById(contactId))
                changed->setPbxUserId(owner);
            updateFinished(contactId, isDepartment, department);
        }));
}

// Compares the department the form asked for with the one the stored contact has. Example: form
// asks for "D2". If the contact has none, the link is created. If it has "D1", the link is moved.
// If it has "D2", only the fetch runs. If the form asks for none and the contact has "D1", that
// link is removed.
void contactCreator::updateFinished(const QString &contactId, bool isDepartmentContact,
                                    const QString &departmentId)
{
    const QSharedPointer<contact> changed = contactsModel::findContactById(contactId);
    if (!changed)
        return;
    const QString baseId = changed->baseId();
    const QString current = changed->departmentId();
    if (isDepartmentContact && !departmentId.isEmpty()) {
        if (current.isEmpty())
            requestCreateDepartmentContact(baseId, departmentId);
        else if (current != departmentId)
            requestUpdateDepartmentContact(baseId, current, departmentId);
        else
            requestContactDetails(baseId);
    } else if (!current.isEmpty()) {
        // No department any more: the link the contact has goes, whatever the form held.
        requestRemoveDepartmentContact(baseId, current);
    } else {
        requestContactDetails(baseId);
    }
}

void contactCreator::requestCreateDepartmentContact(const QString &baseContactId,
                                                    const QString &departmentId)
{
    // Posts the department id to the contact's department address; the reply handler then fetches
    // the contact, so the model shows the new link.
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        path(QLatin1String("/contact/"), baseContactId,
                             QLatin1String("/department")),
                        "department_id=" + utility::escape(departmentId),
                        serverRequest::replyHandler([this, baseContactId](const QJsonDocument &) {
                            requestContactDetails(baseContactId);
                        }));
}

void contactCreator::requestRemoveDepartmentContact(const QString &baseContactId,
                                                    const QString &departmentId)
{
    // An empty department id sends nothing, so no fetch follows either.
    if (departmentId.isEmpty())
        return;
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        path(QLatin1String("/contact/"), baseContactId,
                             QLatin1String("/department/")) +
                            contactsEnvironment::segment(departmentId),
                        {}, serverRequest::replyHandler([this, baseContactId](const QJsonDocument &) {
                            requestContactDetails(baseContactId);
                        }));
}

void contactCreator::requestUpdateDepartmentContact(const QString &baseContactId,
                                                    const QString &oldDepartmentId,
                                                    const QString &newDepartmentId)
{
    // The delete of the old link has no handler. The create is sent at once without waiting for
    // it, and the fetch comes from the create's handler.
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        path(QLatin1String("/contact/"), baseContactId,
                             QLatin1String("/department/")) +
                            contactsEnvironment::segment(oldDepartmentId));
    requestCreateDepartmentContact(baseContactId, newDepartmentId);
}

void contactCreator::requestContactDetails(const QString &baseContactId)
{
    // Fetches the stored contact by its base id; the reply goes to contactDetailsFinished.
    serverRequest::get(m_rest, this, path(QLatin1String("/contact/"), baseContactId),
                       serverRequest::replyHandler(
                           [this](const QJsonDocument &reply) { contactDetailsFinished(reply); }));
}

// A contact already in the model is parsed in place, so screens holding that object see the
// change; otherwise a new one is made. A reply without an id changes nothing.
void contactCreator::contactDetailsFinished(const QJsonDocument &reply)
{
    const QJsonObject object = reply.object();
    const QString baseId = utility::parseString(object.value(u"id"));
    if (baseId.isEmpty())
        return;
    // The model keeps contacts under base id plus "_contact": "17" becomes "17_contact".
    const QString fullId = baseId + QStringLiteral("_contact");
    contactsModel *model = m_registry.contactsModel();
    QSharedPointer<contact> found = contactsModel::findContactById(fullId);
    const bool isNew = !found;
    if (isNew) {
        found = QSharedPointer<contact>::create();
        found->setId(fullId);
    }
    found->parseFromJSON(object);
    // The contact is appended only after it is parsed, so the list never holds an empty contact.
    if (isNew)
        model->master()->append(found);
    // update() runs for both new and changed contacts.
    model->update();
}

} // namespace zov
