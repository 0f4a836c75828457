/*
 * Loads the address book at session start as a chain of steps: colors, then icons and the own
 * user, then users and the paged contacts together. Each step is retried until it succeeds, as
 * long as its run is the current one. When both users and contacts are done, `initialized` fires
 * and startUp sorts the model, keeps the selection and fetches each user's next scheduled event.
 * The websocket's events are applied to contacts already in the model. The own user's call
 * settings are kept and reapplied whenever the registry names an own user.
 */
#include "contacts.h"

#include "color.h"
#include "contact.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "field.h"
#include "icon.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "profile.h"
#include "schedule.h"
#include "serverrequest.h"
#include "utility.h"
#include "websocket.h"

#include <QJsonArray>
#include <QTimer>

#include <utility>

namespace zov {

namespace {
// Users and address-book contacts share one list; the suffix keeps their ids apart: service id
// "17" becomes "17_user" or "17_contact".
const QString userSuffix = QStringLiteral("_user");
const QString contactSuffix = QStringLiteral("_contact");

QSharedPointer<contact> findContact(const QString &id)
{
    return contactsModel::findContactById(id);
}

// The owner of a field or schedule event, by the item's own owner id.
QSharedPointer<contact> ownerOf(const QString &ownerId)
{
    // An empty owner id gives null without a lookup.
    return ownerId.isEmpty() ? nullptr : findContact(ownerId);
}

QSharedPointer<schedule> scheduleOf(const QJsonObject &object)
{
    // Each call makes a new schedule parsed from the object.
    auto entry = QSharedPointer<schedule>::create();
    entry->parseFromJSON(object);
    return entry;
}

QSharedPointer<contact> scheduleOwner(const schedule &entry)
{
    // Schedules name their owner by base id, so the user suffix is added here.
    return entry.userId().isEmpty() ? nullptr : findContact(entry.userId() + userSuffix);
}
} // namespace

contacts::contacts(restAPIManager &rest, models &registry, websocket *feed, notifier *desktop,
                   QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_desktop(desktop)
{
    // The environment is installed before any handler can run; parseContact later takes the
    // contacts model from it.
    contactsEnvironment::install({&rest, &registry, desktop});
    // First of all handlers of `initialized`: the rows are built before the rest starts.
    connect(this, &contacts::initialized, this, &contacts::startUp);
    // Without a feed only the load itself runs; no live changes arrive.
    if (feed) {
        connect(feed, &websocket::userUpdateEvent, this, &contacts::userUpdate);
        connect(feed, &websocket::userStatusEvent, this, &contacts::userStatus);
        connect(feed, &websocket::userFieldCreateEvent, this, &contacts::fieldCreateOrUpdate);
        connect(feed, &websocket::userFieldUpdateEvent, this, &contacts::fieldCreateOrUpdate);
        connect(feed, &websocket::contactFieldCreateEvent, this, &contacts::fieldCreateOrUpdate);
        connect(feed, &websocket::contactFieldUpdateEvent, this, &contacts::fieldCreateOrUpdate);
        connect(feed, &websocket::userFieldRemoveEvent, this, &contacts::fieldRemove);
        connect(feed, &websocket::contactFieldRemoveEvent, this, &contacts::fieldRemove);
        connect(feed, &websocket::userScheduleCreateEvent, this, &contacts::userScheduleCreate);
        connect(feed, &websocket::userScheduleRemoveEvent, this, &contacts::userScheduleRemove);
        connect(feed, &websocket::userScheduleUpdateEvent, this, &contacts::userScheduleUpdate);
        connect(feed, &websocket::userScheduleNextEvent, this, &contacts::userScheduleNext);
    }
    // A change of selection fetches that contact's profiles.
    connect(&registry, &models::selectedContactChanged, this,
            &contacts::loadSelectedContactProfiles);
    // One connection for the life of the manager: the own user's call settings reach the own
    // user's contact whenever the registry names it.
    connect(&registry, &models::ownUserChanged, this, &contacts::applyOwnSettings);
}

contacts::~contacts()
{
    contactsEnvironment::uninstall({&m_rest, &m_registry, m_desktop});
}

// Each step is tagged with the run that started it. An answer from an earlier run is dropped, and
// a failure is asked again after m_retryInterval with the same handler. Example: if init() runs
// again while a retry waits, the timer finds the run stale and does nothing.
void contacts::loadStep(const QString &path, std::function<void(const QJsonDocument &)> handler)
{
    const int run = m_runs.value();
    serverRequest::get(m_rest, this, path, [this, run, path, handler](const sessionAnswer &answer) {
        if (!m_runs.isCurrent(run))
            return;
        if (!answer.failed()) {
            handler(QJsonDocument::fromJson(answer.body));
            return;
        }
        // Without this step the session would start no further: ask again while the run is
        // the current one.
        logger::instance()->error(moduleName(this), QStringLiteral("loading failed, retrying"),
                                  path.section(QLatin1Char('?'), 0, 0));
        QTimer::singleShot(m_retryInterval, this, [this, run, path, handler] {
            if (m_runs.isCurrent(run))
                loadStep(path, handler);
        });
    });
}

void contacts::init()
{
    // A new run first makes every answer of the previous chain stale. The flags are cleared so
    // `initialized` waits for this run's users and contacts.
    m_runs.next();
    m_usersParsed = false;
    m_contactsParsed = false;
    logger::instance()->info(moduleName(this), QStringLiteral("app initialization"));
    loadStep(QStringLiteral("/color"), [this](const QJsonDocument &reply) { takeColors(reply); });
    // Unread counters are asked for at once, without waiting for the chain.
    m_registry.updateUnreadCounters();
}

void contacts::takeColors(const QJsonDocument &reply)
{
    QList<list::itemPtr> colors;
    for (const QJsonValue &value : reply.array()) {
        auto entry = QSharedPointer<color>::create();
        entry->parseFromJSON(value.toObject());
        colors.append(entry);
    }
    // The registry's color list is replaced before the next step is asked for.
    m_registry.colors()->update(colors);
    loadStep(QStringLiteral("/combifetch?read_user[]=profiles&read_user[]=avatars"
                            "&read_user[]=fields&read_user[]=schedules"
                            "&read_user[]=unread&browse_icons[]=svg"),
             [this](const QJsonDocument &reply) { takeIconsAndOwnUser(reply); });
}

void contacts::takeIconsAndOwnUser(const QJsonDocument &reply)
{
    const QJsonObject object = reply.object();
    // Icons are optional in the answer and are replaced only when present.
    if (object.contains(u"icons")) {
        QList<list::itemPtr> icons;
        for (const QJsonValue &value : object.value(u"icons").toArray()) {
            auto entry = QSharedPointer<icon>::create();
            entry->parseFromJSON(value.toObject());
            icons.append(entry);
        }
        m_registry.iconList()->update(icons);
    }
    // Without the own user the chain ends here: populate() is not called, and `initialized` does
    // not fire for this run.
    if (!object.contains(u"user")) {
        logger::instance()->error(moduleName(this), QStringLiteral("own user missing"));
        return;
    }
    parseOwnUser(object.value(u"user").toObject());
    populate();
}

void contacts::parseOwnUser(const QJsonObject &object)
{
    // The previous load's profiles go.
    m_registry.profiles()->clear();
    m_parsedOwnUser = QSharedPointer<contact>::create();
    m_parsedOwnUser->setParseAllProfiles(true);
    m_parsedOwnUser->parseFromJSON(object);
    // The own user gets the same id form as every other user, so the registry can find it in the
    // list.
    m_parsedOwnUser->setId(m_parsedOwnUser->baseId() + userSuffix);

    if (object.contains(u"default_hidden_callerid")) {
        // -1 is passed as parseInt's fallback, and the setting counts as on for any result other
        // than 0. The has-flags let applyOwnSettings touch only settings the load has seen.
        m_ownHideNumber = utility::parseInt(object.value(u"default_hidden_callerid"), -1) != 0;
        m_hasOwnHideNumber = true;
    }
    if (object.contains(u"status_callwaiting")) {
        m_ownCallWaiting = utility::parseInt(object.value(u"status_callwaiting"), -1) != 0;
        m_hasOwnCallWaiting = true;
    }

    // Found when the list still holds the previous load's contacts (a reconnection); on the
    // first load the users' answer links the own user.
    if (m_registry.setOwnUser(m_parsedOwnUser->id()))
        linkOwnUser();
    else if (m_usersParsed) {
        m_registry.contactsModel()->master()->append(m_parsedOwnUser);
        m_registry.setOwnUser(m_parsedOwnUser->id());
    }
    if (m_parsedOwnUser->isHidden())
        emit ownUserIsHidden();
    // Applied now for an own user that is already listed; ownUserChanged applies them again when
    // one is named later.
    applyOwnSettings();
}

void contacts::linkOwnUser()
{
    const auto own = m_registry.ownUser();
    // Nothing to copy when the listed contact is the parsed object itself.
    if (!own || !m_parsedOwnUser || own == m_parsedOwnUser)
        return;
    // These come only with the own user's object.
    own->setNextCallCallerId(m_parsedOwnUser->nextCallCallerId());
    own->setForceCallerId(m_parsedOwnUser->forceCallerId());
    own->setTranscriptionEnabled(m_parsedOwnUser->transcriptionEnabled());
}

void contacts::applyOwnSettings()
{
    const auto own = m_registry.ownUser();
    if (!own)
        return;
    // A setting the load has not seen leaves the contact's own value.
    if (m_hasOwnHideNumber)
        own->setHideNumber(m_ownHideNumber);
    if (m_hasOwnCallWaiting)
        own->setCallWaiting(m_ownCallWaiting);
}

void contacts::populate()
{
    // The list is emptied before users and contacts are asked for.
    m_registry.contactsModel()->clear();
    loadStep(QStringLiteral("/combifetch?browse_users[]=profiles&browse_users[]=current_schedules"
                            "&browse_users[]=fields"),
             [this](const QJsonDocument &reply) { takeUsers(reply); });
    // The first contacts page is asked for alongside the users. Each answer sets its own flag, and
    // whichever comes second completes the load.
    requestContactsPage(0);
}

void contacts::requestContactsPage(int from)
{
    // The first page keeps the plain address the service has always been asked; later pages
    // say where they start.
    QString path = QStringLiteral("/user/contacts?limit=%1").arg(m_pageSize);
    if (from > 0)
        path += QStringLiteral("&limit_from=%1").arg(from);
    loadStep(path, [this, from](const QJsonDocument &reply) { takeContactsPage(reply, from); });
}

void contacts::takeUsers(const QJsonDocument &reply)
{
    const QJsonObject object = reply.object();
    if (object.contains(u"users"))
        parseUsers(object.value(u"users").toArray());
    // The flag is set even when "users" is missing, so the load can still complete.
    m_usersParsed = true;
    checkInitialized();
}

void contacts::takeContactsPage(const QJsonDocument &reply, int from)
{
    const QJsonObject object = reply.object();
    const QJsonArray page = object.value(u"contacts").toArray();
    // Only contacts not listed yet: a service that ignores limit_from answers every page with
    // the first one.
    QJsonArray fresh;
    // Ids are matched with the contact suffix because that is how the list keeps contacts.
    const list &master = *m_registry.contactsModel()->master();
    for (const QJsonValue &value : page)
        if (!master.contains(utility::parseString(value.toObject().value(u"id")) + contactSuffix))
            fresh.append(value);
    if (object.contains(u"contacts"))
        parseContacts(fresh);
    // A full page may have more behind it: the address book is not cut at one page. A full page
    // with nothing new would be asked for again and again, and the session would never start.
    if (page.size() >= m_pageSize && m_pageSize > 0) {
        if (!fresh.isEmpty()) {
            requestContactsPage(from + int(page.size()));
            return;
        }
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("address book page brought no new contact, "
                                                   "paging stopped"),
                                    QStringLiteral("limit_from=%1").arg(from));
    }
    m_contactsParsed = true;
    checkInitialized();
}

// Parses every object into a contact with the given suffix and inserts them all at the end of the
// list at once.
void contacts::appendParsed(const QJsonArray &array, const QString &suffix)
{
    list *master = m_registry.contactsModel()->master();
    // The selected contact is the one object that screens hold on to (an open edit, the answer
    // of a note on its way): a load that brings it again updates it in place, as the feed's
    // objects do, and lists it instead of a contact made anew.
    QSharedPointer<contact> selected = m_registry.selectedContact();
    // A selected contact that is still listed needs no reuse.
    if (selected && master->contains(selected))
        selected.reset();
    QList<list::itemPtr> parsed;
    parsed.reserve(array.size());
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        const QString id = utility::parseString(object.value(u"id")) + suffix;
        if (selected && selected->id() == id) {
            selected->refresh(object);
            // std::exchange clears the local pointer, so the selected object is reused at most
            // once even if its id comes twice.
            parsed.append(std::exchange(selected, {}));
            continue;
        }
        auto entry = QSharedPointer<contact>::create();
        entry->setId(id);
        entry->parseFromJSON(object);
        parsed.append(entry);
    }
    master->insert(master->count(), parsed);
}

void contacts::parseUsers(const QJsonArray &array)
{
    // The own user is searched only after the users are in the list.
    appendParsed(array, userSuffix);
    if (!m_parsedOwnUser)
        return;
    if (m_registry.setOwnUser(m_parsedOwnUser->id())) {
        linkOwnUser();
        return;
    }
    logger::instance()->error(moduleName(this), QStringLiteral("own user not found"),
                              m_parsedOwnUser->id());
    // An own user missing from the users' answer is listed from its own parsed object, so the
    // registry still has an own user.
    m_registry.contactsModel()->master()->append(m_parsedOwnUser);
    m_registry.setOwnUser(m_parsedOwnUser->id());
}

void contacts::parseContacts(const QJsonArray &array)
{
    appendParsed(array, contactSuffix);
}

void contacts::checkInitialized()
{
    // Each run sets each flag once; the second of the two emits.
    if (m_usersParsed && m_contactsParsed)
        emit initialized();
}

void contacts::startUp()
{
    // Sorts the model with the newly loaded contacts before the selection is checked.
    m_registry.contactsModel()->sortAndUpdate(true);
    // The load brought the selected contact again in the same object; one that is gone is
    // selected no more. Kept, it is selected still and no change of the selection loads its
    // profiles, which the load emptied: they are asked for again here.
    if (const auto selected = m_registry.selectedContact()) {
        const auto kept = findContact(selected->id());
        // A contact that is gone clears the selection, since `kept` is null then.
        m_registry.setSelectedContact(kept);
        // When the same object stays selected, the registry has no change to report, so the
        // profiles are fetched here directly.
        if (kept == selected)
            loadSelectedContactProfiles();
    }
    updateScheduledEvents();
}

// Each key of the reply is a user's base id and its value that user's next event. Events without a
// valid start are skipped and leave the user's previous event. The handler is wrapped with the
// current run, like the load steps.
void contacts::updateScheduledEvents()
{
    // The time zone goes out escaped: "Etc/GMT+3" must not arrive as "Etc/GMT 3".
    serverRequest::get(m_rest, this,
                       QStringLiteral("/user/profile/schedule/next/company?timezone=") +
                           contactsEnvironment::segment(contactsEnvironment::timeZoneId()),
                       m_runs.guard([](const QJsonDocument &reply) {
                           const QJsonObject byUser = reply.object();
                           for (auto it = byUser.begin(); it != byUser.end(); ++it) {
                               const auto owner = findContact(it.key() + userSuffix);
                               if (!owner)
                                   continue;
                               const auto next = scheduleOf(it.value().toObject());
                               if (next->start().isValid())
                                   owner->setNextEvent(next);
                           }
                       }));
}

void contacts::loadSelectedContactProfiles()
{
    const auto selected = m_registry.selectedContact();
    // Only users have profiles to fetch.
    if (!selected || !selected->isUser())
        return;
    serverRequest::get(m_rest, this,
                       QStringLiteral("/user/%1/profiles?limit=200")
                           .arg(contactsEnvironment::segment(selected->baseId())),
                       [this](const QJsonDocument &reply) {
                           const QJsonObject object = reply.object();
                           if (!object.contains(u"profiles"))
                               return;
                           list *profiles = m_registry.profiles();
                           for (const QJsonValue &value : object.value(u"profiles").toArray()) {
                               auto entry = QSharedPointer<profile>::create();
                               entry->parseFromJSON(value.toObject());
                               // Profiles are matched by id, so a repeated fetch adds no
                               // duplicate.
                               if (!profiles->contains(entry->id()))
                                   profiles->append(entry);
                           }
                       });
}

void contacts::notificationAnswered(const QString &itemId, const QString &itemType,
                                    const QJsonObject &)
{
    // Only answers to an idle contact's notification dial. The item id is the contact's full model
    // id, and nothing is dialled without a dial callback.
    if (itemType != QLatin1String("idleContact"))
        return;
    const auto found = findContact(itemId);
    if (found && m_dial)
        m_dial(found->extension());
}

// Feed --------------------------------------------------------------------------------------

void contacts::parseContact(const QJsonObject &object, bool isContact, const QString &idKey,
                            bool createNew)
{
    // The feed names users either by pbx_user_id or by id, so the caller passes the key to read.
    const QString id =
        utility::parseString(object.value(idKey)) + (isContact ? contactSuffix : userSuffix);
    auto found = findContact(id);
    const bool made = !found;
    if (made) {
        // Feed updates for contacts not in the list are ignored unless the caller asks to create
        // them.
        if (!createNew)
            return;
        found = QSharedPointer<contact>::create();
        found->setId(id);
    }
    found->parseFromJSON(object);
    if (made) {
        // The contact is appended only when the environment has a contacts model.
        if (contactsModel *model = contactsEnvironment::model())
            model->master()->append(found);
    }
}

void contacts::userUpdate(const QJsonObject &object)
{
    const bool hide = object.contains(u"default_hidden_callerid");
    const bool waiting = object.contains(u"status_callwaiting");
    // Events without call settings are plain user updates and never create a user.
    if (!hide && !waiting) {
        parseContact(object, false,
                     object.contains(u"pbx_user_id") ? QStringLiteral("pbx_user_id")
                                                     : QStringLiteral("id"),
                     false);
        return;
    }
    // Call settings are looked up by "id" only, and are set only for settings present in the
    // event.
    const auto found = findContact(utility::parseString(object.value(u"id")) + userSuffix);
    if (!found)
        return;
    if (hide)
        found->setHideNumber(utility::parseInt(object.value(u"default_hidden_callerid"), -1) != 0);
    if (waiting)
        found->setCallWaiting(utility::parseInt(object.value(u"status_callwaiting"), -1) != 0);
}

void contacts::userStatus(const QJsonObject &object)
{
    // Status events never add a user; an unknown one is ignored.
    parseContact(object, false,
                 object.contains(u"pbx_user_id") ? QStringLiteral("pbx_user_id")
                                                 : QStringLiteral("id"),
                 false);
}

void contacts::fieldCreateOrUpdate(const QJsonObject &object)
{
    auto entry = QSharedPointer<field>::create();
    entry->parseFromJSON(object);
    // A field's contact id is used as it stands, unlike a schedule's owner, which gets the user
    // suffix.
    const auto owner = ownerOf(entry->contactId());
    if (!owner)
        return;
    // An existing field is updated in place, so views holding it stay valid.
    if (const auto existing = owner->fields()->find(entry->id()))
        existing->update(entry);
    else
        owner->fields()->append(entry);
    // Called after both an add and an update.
    contact::numbersChanged();
}

void contacts::fieldRemove(const QJsonObject &object)
{
    // A stack field is enough here: only its id and owner are read.
    field entry;
    entry.parseFromJSON(object);
    if (const auto owner = ownerOf(entry.contactId())) {
        owner->fields()->remove(entry.id());
        contact::numbersChanged();
    }
}

void contacts::userScheduleCreate(const QJsonObject &object)
{
    const auto entry = scheduleOf(object);
    // An event whose owner is not listed is dropped.
    if (const auto owner = scheduleOwner(*entry))
        owner->schedules()->append(entry);
}

void contacts::userScheduleRemove(const QJsonObject &object)
{
    const auto entry = scheduleOf(object);
    if (const auto owner = scheduleOwner(*entry))
        owner->schedules()->remove(entry->id());
}

void contacts::userScheduleUpdate(const QJsonObject &object)
{
    const auto entry = scheduleOf(object);
    if (const auto owner = scheduleOwner(*entry)) {
        // An update for a schedule the owner does not hold is dropped, not appended.
        if (const auto existing = owner->schedules()->find(entry->id()))
            existing->update(entry);
    }
}

void contacts::userScheduleNext(const QJsonObject &object)
{
    // Events without pbx_user_id are ignored.
    if (!object.contains(u"pbx_user_id"))
        return;
    const auto owner = findContact(utility::parseString(object.value(u"pbx_user_id")) + userSuffix);
    if (!owner)
        return;
    const auto next = scheduleOf(object);
    // An event without a valid start clears the user's next event.
    owner->setNextEvent(next->start().isValid() ? next : nullptr);
}

} // namespace zov
