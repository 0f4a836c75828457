/*
 * A user or contact of the company directory. parseFromJSON takes both whole contact objects and
 * partial feed updates; fields, schedules and avatars are kept as plain data until a screen asks
 * for their list models. Requests for favourites, settings, notes, profiles and profile exceptions
 * go through the REST manager in contactsEnvironment, and their answers update the contact. For
 * users a repeating timer watches for the next scheduled event to start and then asks the service
 * for the one after it. A process-wide counter rises whenever any contact's numbers may have
 * changed.
 */
#include "contact.h"

#include "avatar.h"
#include "contactsenvironment.h"
#include "contactsmodel.h"
#include "field.h"
#include "notifier.h"
#include "profile.h"
#include "restapimanager.h"
#include "schedule.h"
#include "serverrequest.h"
#include "utility.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMutex>
#include <QSet>
#include <QTimer>

#include <climits>

namespace zov {

namespace {
// Ids end in one of these suffixes; isUser and isContact test only that ending.
const QString userSuffix = QStringLiteral("_user");
const QString contactSuffix = QStringLiteral("_contact");

bool isWork(const QString &type)
{
    return type == QLatin1String("work");
}
bool isHome(const QString &type)
{
    return type == QLatin1String("home");
}
bool isMobile(const QString &type)
{
    return type == QLatin1String("mobile");
}
bool isEmail(const QString &type)
{
    return type == QLatin1String("email");
}
bool isCustom(const QString &type)
{
    return type == QLatin1String("custom");
}
bool isTag(const QString &type)
{
    return type == QLatin1String("tag");
}
bool isNumber(const QString &type)
{
    // "work", "mobile", "home" and the plain "number" all count as phone numbers; "email",
    // "custom" and "tag" do not.
    return isWork(type) || isMobile(type) || isHome(type) || type == QLatin1String("number");
}

// Texts that many contacts carry alike (a department's name and id, an origin, a folder title,
// a creator's id): every contact takes one company-wide copy instead of its own.
QString shared(const QString &text)
{
    // The set is shared across threads and therefore locked. An empty text is returned without
    // taking the lock.
    static QMutex guard;
    static QSet<QString> texts;
    if (text.isEmpty())
        return text;
    const QMutexLocker locked(&guard);
    auto found = texts.constFind(text);
    // The stored copy is returned, so equal texts share one buffer through Qt's implicit sharing.
    if (found == texts.cend())
        found = texts.insert(text);
    return *found;
}

void readShared(const QJsonObject &json, QStringView key, QString &target)
{
    // An absent key leaves the target unchanged.
    if (json.contains(key))
        target = shared(utility::parseString(json.value(key)));
}

QString folderTitle(const char *text)
{
    // Translated under the "zov::contact" context and then shared, so every contact in a folder
    // holds the same title text.
    return shared(QCoreApplication::translate("zov::contact", text));
}

ProfileType::Enum profileTypeOf(const QString &text)
{
    if (text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
        return ProfileType::Default;
    if (text.compare(QLatin1String("forced"), Qt::CaseInsensitive) == 0)
        return ProfileType::Forced;
    // Both "scheduled" and "calendar" mean a scheduled profile. Case is ignored, and any other
    // text is Unknown.
    if (text.compare(QLatin1String("scheduled"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("calendar"), Qt::CaseInsensitive) == 0)
        return ProfileType::Scheduled;
    return ProfileType::Unknown;
}

// The display HTML of an operator's note: nothing of the plain text stays markup, only the line
// breaks and links made here are.
QString noteForDisplay(const QString &text)
{
    return utility::fixLinks(utility::fixSpecialCharacters(text));
}
} // namespace

namespace {
// Process-wide: code holding an earlier numbersGeneration() value can tell that some contact's
// numbers have changed since.
quint64 s_numbersGeneration = 0;
} // namespace

quint64 contact::numbersGeneration()
{
    return s_numbersGeneration;
}

void contact::numbersChanged()
{
    // Raised by extension changes and by every read of "fields", even when the fields come out
    // equal.
    ++s_numbersGeneration;
}

zov::list *contact::avatars()
{
    // Created on first use, so a contact that is never shown holds no list.
    if (!m_avatars)
        m_avatars = std::make_unique<zov::list>();
    return m_avatars.get();
}

namespace {
QList<list::itemPtr> fieldObjects(const QList<fieldData> &data)
{
    QList<list::itemPtr> made;
    made.reserve(data.size());
    for (const fieldData &entry : data)
        made.append(QSharedPointer<field>::create(entry));
    return made;
}
} // namespace

zov::list *contact::fields()
{
    if (!m_fields) {
        m_fields = std::make_unique<zov::list>();
        // The field objects are built once from the plain data, which is then dropped. From now on
        // only m_fields holds the fields, and later parses update it.
        m_fields->update(fieldObjects(m_fieldData));
        m_fieldData = {};
    }
    return m_fields.get();
}

template <class Visit> void contact::visitFields(Visit visit) const
{
    // Walks whichever form holds the fields now. The visitor returns true to stop early.
    if (!m_fields) {
        for (const fieldData &entry : m_fieldData) {
            if (visit(entry.id, entry.type, entry.value))
                return;
        }
        return;
    }
    for (const auto &item : m_fields->items()) {
        const auto entry = item.objectCast<field>();
        if (entry && visit(entry->id(), entry->type(), entry->value()))
            return;
    }
}

zov::list *contact::schedules()
{
    if (!m_schedules) {
        m_schedules = std::make_unique<zov::list>();
        // Works like fields(): the parsed schedule items move into the model, and the plain list
        // is emptied.
        m_schedules->update(m_scheduleItems);
        m_scheduleItems = {};
    }
    return m_schedules.get();
}

contact::contact()
    : m_nextEventDelay(int(contactsEnvironment::drawNextEventDelay().count()))
{}

contact::~contact() = default;

bool contact::isUser() const
{
    // Only the id suffix decides: "42_user" is a user, "7_contact" is a contact, and an id with
    // neither suffix is neither.
    return id().endsWith(userSuffix);
}

bool contact::isContact() const
{
    return id().endsWith(contactSuffix);
}

QString contact::fullName() const
{
    // Without a surname the name stands alone, with no trailing space.
    return m_surname.isEmpty() ? m_name : m_name + QLatin1Char(' ') + m_surname;
}

// Each generated setter emits dataChanged only when assign reports a change.
#define ZOV_CONTACT_SETTER(setter, member)                                                         \
    void contact::setter(const QString &value)                                                     \
    {                                                                                              \
        if (assign(member, value))                                                                 \
            emit dataChanged();                                                                    \
    }
ZOV_CONTACT_SETTER(setBaseId, m_baseId)
ZOV_CONTACT_SETTER(setPbxUserId, m_pbxUserId)
ZOV_CONTACT_SETTER(setOwnerId, m_ownerId)
ZOV_CONTACT_SETTER(setCreatorId, m_creatorId)
ZOV_CONTACT_SETTER(setName, m_name)
ZOV_CONTACT_SETTER(setSurname, m_surname)
ZOV_CONTACT_SETTER(setAvatarId, m_avatarId)
ZOV_CONTACT_SETTER(setTextNote, m_textNote)
ZOV_CONTACT_SETTER(setCountry, m_country)
ZOV_CONTACT_SETTER(setOrigin, m_origin)
ZOV_CONTACT_SETTER(setAlias, m_alias)
ZOV_CONTACT_SETTER(setCountryId, m_countryId)
ZOV_CONTACT_SETTER(setOperatorNote, m_operatorNote)
ZOV_CONTACT_SETTER(setStatusText, m_statusText)
ZOV_CONTACT_SETTER(setSelectedProfileScheduleId, m_selectedProfileScheduleId)
ZOV_CONTACT_SETTER(setFolder, m_folder)
ZOV_CONTACT_SETTER(setNextCallCallerId, m_nextCallCallerId)
ZOV_CONTACT_SETTER(setForceCallerId, m_forceCallerId)
#undef ZOV_CONTACT_SETTER

#define ZOV_CONTACT_FLAG(setter, member)                                                           \
    void contact::setter(bool value)                                                               \
    {                                                                                              \
        if (assign(member, value))                                                                 \
            emit dataChanged();                                                                    \
    }
ZOV_CONTACT_FLAG(setHideNumber, m_hideNumber)
ZOV_CONTACT_FLAG(setCallWaiting, m_callWaiting)
ZOV_CONTACT_FLAG(setTranscriptionEnabled, m_transcriptionEnabled)
ZOV_CONTACT_FLAG(setIsHidden, m_isHidden)
ZOV_CONTACT_FLAG(setNewIdleContact, m_newIdleContact)
ZOV_CONTACT_FLAG(setWaitingForIdle, m_waitingForIdle)
ZOV_CONTACT_FLAG(setIsMember, m_isMember)
ZOV_CONTACT_FLAG(setIsLoaded, m_isLoaded)
#undef ZOV_CONTACT_FLAG

void contact::setExtension(const QString &value)
{
    if (!assign(m_extension, value))
        return;
    // The extension is one of the contact's numbers, so the generation counter moves as well.
    numbersChanged();
    emit dataChanged();
}

void contact::setStatus(ContactStatus::Enum value)
{
    if (assign(m_status, value))
        emit dataChanged();
}

void contact::setSelectedProfileType(ProfileType::Enum value)
{
    if (assign(m_selectedProfileType, value))
        emit dataChanged();
}

void contact::setFolderPriority(int value)
{
    if (assign(m_folderPriority, value))
        emit dataChanged();
}

void contact::setSelectedProfile(const QSharedPointer<profile> &value)
{
    // Always emits, even when the same profile is set again.
    m_selectedProfile = value;
    emit dataChanged();
}

void contact::qmlSetSelectedProfile(zov::profile *value)
{
    const list *profiles = contactsEnvironment::profiles();
    // The QML object is swapped for the shared pointer with the same id in the profiles list. A
    // null argument, no list or an unknown id selects none.
    setSelectedProfile(value && profiles ? profiles->find(value->id()).objectCast<profile>()
                                         : nullptr);
}

void contact::setSelectedAvatar(const QSharedPointer<avatar> &value)
{
    m_selectedAvatar = value;
    emit dataChanged();
}

void contact::qmlSetSelectedAvatar(zov::avatar *value)
{
    // Resolved against avatars() by id in the same way; an unknown id selects none.
    setSelectedAvatar(value ? avatars()->find(value->id()).objectCast<avatar>() : nullptr);
}

void contact::setFixedAvatar(const QString &path)
{
    // The path serves as both the id and the cache URL. The avatar is active, selected and
    // appended to avatars(), which creates the list if needed.
    auto fixed = QSharedPointer<avatar>::create();
    fixed->setId(path);
    fixed->setCacheUrl(path);
    fixed->setActive(true);
    m_selectedAvatar = fixed;
    avatars()->append(fixed);
}

void contact::setIsFavorite(bool favorite)
{
    // Favourites sort first (0), users next (1), other contacts last (2).
    if (favorite) {
        m_folder = folderTitle("Favorites");
        m_folderPriority = 0;
    } else if (isUser()) {
        m_folder = folderTitle("Users");
        m_folderPriority = 1;
    } else {
        m_folder = folderTitle("Contacts");
        m_folderPriority = 2;
    }
    // Folder and priority were set without signals; the model re-sorts, then one dataChanged
    // follows.
    if (contactsModel *model = contactsEnvironment::model())
        model->sortAndUpdate(false);
    emit dataChanged();
}

void contact::setNextEvent(const QSharedPointer<schedule> &value)
{
    if (m_nextEvent == value)
        return;
    m_nextEvent = value;
    emit dataChanged();
}

QSharedPointer<schedule> contact::activeSchedule() const
{
    QSharedPointer<schedule> found;
    int lowest = INT_MAX;
    // Reads the model when it exists and the parsed items otherwise, so the answer does not depend
    // on whether a screen has opened the schedules.
    for (const auto &item : m_schedules ? m_schedules->items() : m_scheduleItems) {
        const auto entry = item.objectCast<schedule>();
        // The active schedule with the lowest profilePriority wins. On a tie the earlier one
        // stays, because the comparison is strict.
        if (entry && entry->profilePriority() < lowest && entry->isActive()) {
            found = entry;
            lowest = entry->profilePriority();
        }
    }
    return found;
}

zov::listProxy *contact::fieldView(std::unique_ptr<listProxy> &view, fieldFilter filter)
{
    // Built once per slot: later calls return the same proxy, whatever filter they pass.
    if (!view) {
        view = std::make_unique<listProxy>();
        // Calling fields() here turns the plain field data into the model the proxy filters.
        zov::list *source = fields();
        view->setSourceModel(source);
        // Each source row is looked up by its row number and kept when its field's type passes the
        // filter.
        view->setFilterFunction([source, filter](int row) {
            const auto entry = source->at(row).objectCast<field>();
            return entry && filter(entry->type());
        });
    }
    return view.get();
}

zov::listProxy *contact::mobileNumbers()
{
    return fieldView(m_mobileNumbers, isMobile);
}

zov::listProxy *contact::allNumbers()
{
    return fieldView(m_allNumbers, isNumber);
}

zov::listProxy *contact::emails()
{
    return fieldView(m_emails, isEmail);
}

zov::listProxy *contact::customFields()
{
    return fieldView(m_customFields, isCustom);
}

zov::listProxy *contact::searchTags()
{
    return fieldView(m_searchTags, isTag);
}

zov::listProxy *contact::profiles()
{
    if (!m_profiles) {
        m_profiles = std::make_unique<listProxy>();
        list *shared = contactsEnvironment::profiles();
        // Without a registered profiles list the proxy has no source and stays empty.
        if (shared) {
            m_profiles->setSourceModel(shared);
            m_profiles->setFilterFunction([this, shared](int row) {
                const auto entry = shared->at(row).objectCast<profile>();
                // Keeps the profiles whose userId equals this contact's base id; a profile with an
                // empty userId never matches.
                return entry && !entry->userId().isEmpty() && entry->userId() == m_baseId;
            });
            // The filter runs again whenever the shared list's count changes.
            connect(shared, &list::countChanged, m_profiles.get(), &listProxy::invalidate);
        }
    }
    return m_profiles.get();
}

QString contact::firstOfType(fieldFilter filter) const
{
    QString found;
    // Stops at the first field of that type, in field order. When none matches, the result is
    // empty.
    visitFields([&](const QString &, const QString &type, const QString &value) {
        if (!filter(type))
            return false;
        found = value;
        return true;
    });
    return found;
}

QString contact::firstNumber() const
{
    return firstOfType(isNumber);
}

QString contact::firstEmail() const
{
    return firstOfType(isEmail);
}

QString contact::firstMobileNumber() const
{
    return firstOfType(isMobile);
}

QString contact::firstHomeNumber() const
{
    return firstOfType(isHome);
}

QString contact::firstWorkNumber() const
{
    return firstOfType(isWork);
}

QString contact::getValueFromFieldId(const QString &fieldId) const
{
    QString found;
    // Ids are compared exactly; an unknown id gives an empty text.
    visitFields([&](const QString &id, const QString &, const QString &value) {
        if (id != fieldId)
            return false;
        found = value;
        return true;
    });
    return found;
}

bool contact::containsText(const QString &text) const
{
    // Every space-separated word must appear somewhere, ignoring case: "ann smith" matches name
    // "Anna" with surname "Smith". An empty or blank query matches every contact.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const auto has = [&word](const QString &in) {
            return in.contains(word, Qt::CaseInsensitive);
        };
        // Name, surname, extension, text note and department are tried before any field value.
        if (has(m_name) || has(m_surname) || has(m_extension) || has(m_textNote) ||
            has(m_department))
            continue;
        bool inField = false;
        visitFields([&](const QString &, const QString &, const QString &value) {
            // The walk stops at the first field that contains the word.
            inField = has(value);
            return inField;
        });
        if (!inField)
            return false;
    }
    return true;
}

QStringList contact::reducedNumbers() const
{
    QStringList all;
    // The extension comes first, then every number-typed field, each passed through
    // trimCountryCode. An empty extension is left out, while field results are kept even when
    // empty.
    if (const QString extension = utility::trimCountryCode(m_extension); !extension.isEmpty())
        all.append(extension);
    visitFields([&all](const QString &, const QString &type, const QString &value) {
        if (isNumber(type))
            all.append(utility::trimCountryCode(value));
        return false;
    });
    return all;
}

bool contact::containsNumber(const QString &number) const
{
    // Both sides pass through the same trimCountryCode, so stored numbers and the number asked
    // about are reduced alike.
    return containsReducedNumber(utility::trimCountryCode(number));
}

bool contact::containsReducedNumber(const QString &reduced) const
{
    // The whole list is rebuilt on each call.
    return reducedNumbers().contains(reduced);
}

bool contact::update(const QSharedPointer<zov::listItem> &)
{
    // Newer copies are not merged; the existing contact only emits dataChanged again.
    emit dataChanged();
    return true;
}

bool contact::parseFromJSON(const QJsonObject &json)
{
    // The JSON "id" goes to m_baseId, which the request paths use; the item's own id() is not read
    // here.
    readString(json, u"id", m_baseId);
    readShared(json, u"creator_pbx_user_id", m_creatorId);
    readShared(json, u"pbx_user_id", m_pbxUserId);
    readString(json, u"name", m_name);
    readShared(json, u"origin", m_origin);
    // The generation counter moves only when the extension text actually changes.
    if (json.contains(u"extension")) {
        const QString before = m_extension;
        readString(json, u"extension", m_extension);
        if (m_extension != before)
            numbersChanged();
    }
    readString(json, u"surname", m_surname);
    readString(json, u"note_text", m_textNote);
    readString(json, u"pbx_avatar_id", m_avatarId);
    if (json.contains(u"status"))
        m_status = ContactStatus::Enum(utility::parseInt(json.value(u"status"), -1));
    readString(json, u"status_text", m_statusText);
    readShared(json, u"pbx_country_id", m_countryId);
    readString(json, u"profile_pbx_calendar_schedule_id", m_selectedProfileScheduleId);
    readShared(json, u"department_name", m_department);
    readShared(json, u"department_id", m_departmentId);

    if (json.contains(u"hide_user")) {
        // A JSON boolean is meant as itself; otherwise only the text "0" is "not hidden".
        const QJsonValue hidden = json.value(u"hide_user");
        // Any text other than "0", "1" included, hides the contact; false and "0" do not.
        m_isHidden =
            hidden.isBool() ? hidden.toBool() : utility::parseString(hidden) != QLatin1String("0");
    }

    // The priority-contact flag: set by the key, cleared by a null value or by a whole
    // contact object without it. The feed's status and presence updates do not carry the key
    // and leave the flag alone.
    if (json.contains(u"pbx_profile_exception_id"))
        m_containsProfileException = !json.value(u"pbx_profile_exception_id").isNull();
    else if (json.contains(u"name"))
        m_containsProfileException = false;

    // A new avatar is made only when the avatar id differs from the selected one, so repeated feed
    // updates do not download again. The base id is passed as its pbx user id.
    if (!m_avatarId.isEmpty() && (!m_selectedAvatar || m_selectedAvatar->id() != m_avatarId))
        m_selectedAvatar = avatar::create(m_avatarId, m_baseId);

    // The folder is chosen only while the priority is -1, as refresh() sets it. Later parses keep
    // the folder, and setIsFavorite changes it.
    if (m_folderPriority == -1) {
        // A favourite carries a true "favorite" (a favourite id, or true): a false or null
        // value is no favourite.
        const bool favorite =
            json.contains(u"favorite") && utility::parseBool(json.value(u"favorite"), false);
        if (favorite) {
            m_folder = folderTitle("Favorites");
            m_folderPriority = 0;
        } else if (isUser()) {
            m_folder = folderTitle("Users");
            m_folderPriority = 1;
        } else {
            m_folder = folderTitle("Contacts");
            m_folderPriority = 2;
        }
    }

    readString(json, u"nextcall_callerid_pbx_did_id", m_nextCallCallerId);
    // When the key is absent, an empty caller id becomes "0" and a value already held stays.
    if (!readString(json, u"force_callerid_pbx_did_id", m_forceCallerId) &&
        m_forceCallerId.isEmpty())
        m_forceCallerId = QStringLiteral("0");

    if (json.contains(u"fields")) {
        const QJsonArray array = json.value(u"fields").toArray();
        QList<fieldData> kept;
        kept.reserve(array.size());
        for (const QJsonValue &value : array) {
            fieldData entry = fieldData::fromJSON(value.toObject());
            // Fields lacking either an id or a value are dropped.
            if (!entry.value.isEmpty() && !entry.id.isEmpty())
                kept.append(std::move(entry));
        }
        kept.squeeze();
        // Once the model exists, updates go through it so that views see them; before that the new
        // data simply replaces the plain list.
        if (m_fields)
            m_fields->update(fieldObjects(kept));
        else
            m_fieldData = std::move(kept);
        numbersChanged();
    }

    // "pbx_profile_type" wins over "type". An empty or absent value leaves the profile type as it
    // was.
    QString typeText = utility::parseString(
        json.contains(u"pbx_profile_type") ? json.value(u"pbx_profile_type") : json.value(u"type"));
    if (!typeText.isEmpty())
        m_selectedProfileType = profileTypeOf(typeText);

    QString profileId;
    // The first key that is present and not null wins, in this order: a null pbx_profile_id and a
    // force_pbx_profile_id of "5" give "5".
    for (const QStringView key : {u"pbx_profile_id", u"force_pbx_profile_id",
                                  u"schedule_pbx_profile_id", u"default_pbx_profile_id"}) {
        const QJsonValue value = json.value(key);
        if (!value.isUndefined() && !value.isNull()) {
            profileId = utility::parseString(value);
            break;
        }
    }
    list *profiles = contactsEnvironment::profiles();
    bool askForProfile = false;
    if (!profileId.isEmpty()) {
        // With embedded profiles, the selected profile comes from the shared list when known, else
        // from its embedded object, which is also added. The others are added only when
        // m_parseAllProfiles is set.
        if (json.contains(u"profiles")) {
            for (const QJsonValue &value : json.value(u"profiles").toArray()) {
                const QJsonObject object = value.toObject();
                const QJsonValue idValue = object.value(u"id");
                // Only a string id counts, so a numeric "id" never selects.
                const bool selected = idValue.isString() && idValue.toString() == profileId;
                if (selected) {
                    auto known =
                        profiles ? profiles->find(profileId).objectCast<profile>() : nullptr;
                    if (!known) {
                        known = QSharedPointer<profile>::create();
                        known->parseFromJSON(object);
                        if (profiles)
                            profiles->append(known);
                    }
                    m_selectedProfile = known;
                } else if (m_parseAllProfiles && profiles) {
                    auto entry = QSharedPointer<profile>::create();
                    entry->parseFromJSON(object);
                    profiles->append(entry);
                }
            }
        } else {
            // Without embedded profiles only the shared list is searched. A miss leaves the
            // selection null and asks the service once parsing ends.
            m_selectedProfile =
                profiles ? profiles->find(profileId).objectCast<profile>() : nullptr;
            askForProfile = !m_selectedProfile;
        }
    }

    // Changed only when "transcription" is an object holding "enabled".
    if (const QJsonValue transcription = json.value(u"transcription");
        transcription.toObject().contains(u"enabled"))
        m_transcriptionEnabled =
            utility::parseBool(transcription.toObject().value(u"enabled"), false);

    // Only the first of these keys present is read, even when its array is empty. An empty array
    // keeps the current schedules, which refresh() has cleared beforehand.
    for (const QStringView key :
         {u"schedule_pbx_profile", u"current_schedule_pbx_profile", u"schedules"}) {
        if (!json.contains(key))
            continue;
        const QJsonArray array = json.value(key).toArray();
        if (!array.isEmpty()) {
            QList<list::itemPtr> entries;
            entries.reserve(array.size());
            for (const QJsonValue &value : array) {
                auto entry = QSharedPointer<schedule>::create();
                entry->parseFromJSON(value.toObject());
                entries.append(entry);
            }
            if (m_schedules)
                m_schedules->update(entries);
            else
                m_scheduleItems = std::move(entries);
        }
        break;
    }

    // Only for ids ending in "_contact": the first linked department's id wins.
    if (isContact() && json.contains(u"departments")) {
        const QJsonArray departments = json.value(u"departments").toArray();
        if (!departments.isEmpty())
            m_departmentId =
                shared(utility::parseString(departments.first().toObject().value(u"department_id")));
        else if (!json.contains(u"department_id"))
            // The contact's whole list of links is empty: it has left its department.
            m_departmentId.clear();
    }
    // With neither a department name nor a department id, the contact is filed under the
    // translated "Others".
    if (m_department.isEmpty() && m_departmentId.isEmpty())
        m_department = shared(QCoreApplication::translate("zov::contact", "Others"));

    // A contact marked as waiting gets one notice when its status turns Idle. The flags flip here,
    // so a second Idle update brings no second notice.
    const bool becameAvailable = m_status == ContactStatus::Idle && m_waitingForIdle;
    if (becameAvailable) {
        m_newIdleContact = true;
        m_waitingForIdle = false;
    }
    // Only users watch for their next event; each parse restarts the check interval.
    if (isUser())
        restartNextEventCheck();
    // Asked only after all fields are read; the answer arrives later and sets the selected
    // profile.
    if (askForProfile)
        requestProfile(profileId);
    emit dataChanged();
    // The notice comes after dataChanged, so views already show the new status.
    if (becameAvailable)
        showAvailableNotice();
    return true;
}

void contact::refresh(const QJsonObject &json)
{
    // Forces the folder to be chosen again from this reply's "favorite".
    m_folderPriority = -1;
    // A reply without an avatar id drops the selected avatar. parseFromJSON alone would keep it,
    // because it changes the avatar only when an id is given.
    if (utility::parseString(json.value(u"pbx_avatar_id")).isEmpty()) {
        m_avatarId.clear();
        m_selectedAvatar.reset();
    }
    // Cleared so that a reply without schedules leaves none, instead of the old ones.
    if (m_schedules)
        m_schedules->clear();
    else
        m_scheduleItems.clear();
    parseFromJSON(json);
    emit refreshed();
}

void contact::showAvailableNotice()
{
    notifier *desktop = contactsEnvironment::desktop();
    if (!desktop)
        return;
    // The notification id is "idleContact" followed by the contact id, so each contact has its own
    // notification.
    desktop->showNotification(
        QStringLiteral("idleContact") + id(), QStringLiteral("default"), 7000,
        {{"itemId", id()},
         {"itemType", "idleContact"},
         {"headerText", QCoreApplication::translate("QObject", "User available")},
         {"subHeaderText", fullName()},
         {"contentText", QString()},
         {"iconName", "person.svg"},
         {"buttonName", QCoreApplication::translate("QObject", "Call")}});
}

// Requests ----------------------------------------------------------------------------------

void contact::send(int operation, const QString &path, const QByteArray &body)
{
    // Without a REST manager nothing is sent.
    if (restAPIManager *rest = contactsEnvironment::rest())
        serverRequest::send(*rest, this, QNetworkAccessManager::Operation(operation), path, body);
}

void contact::pickupCall()
{
    send(QNetworkAccessManager::PostOperation,
         QStringLiteral("/user/pickup/") + contactsEnvironment::segment(m_baseId));
}

void contact::toggleFavorite()
{
    restAPIManager *rest = contactsEnvironment::rest();
    if (!rest)
        return;
    // The direction is decided now; the folder moves when the service has agreed.
    const bool toggle = m_folderPriority != 0;
    const QString path = (isUser() ? QStringLiteral("/user/") : QStringLiteral("/contact/")) +
                         contactsEnvironment::segment(m_baseId) + QStringLiteral("/favorite");
    serverRequest::send(*rest, this,
                        toggle ? QNetworkAccessManager::PostOperation
                               : QNetworkAccessManager::DeleteOperation,
                        path, {}, [this, toggle](const QJsonDocument &) { setIsFavorite(toggle); });
}

void contact::switchSetting(bool &setting, bool yes, QLatin1String key)
{
    const bool before = setting;
    // The new value shows at once, before the request, and stays when there is no REST manager.
    if (assign(setting, yes))
        emit dataChanged();
    restAPIManager *rest = contactsEnvironment::rest();
    if (!rest)
        return;
    // The switch shows the new value at once; when the service refuses it, it goes back, unless
    // a newer choice or the feed has set it meanwhile.
    serverRequest::send(
        *rest, this, QNetworkAccessManager::CustomOperation,
        QStringLiteral("/user/") + contactsEnvironment::segment(m_baseId),
        QByteArray(key.data(), key.size()) + (yes ? "=1" : "=0"),
        serverRequest::answerHandler([this, &setting, before, yes](const sessionAnswer &answer) {
            // Reverts only when the request failed and the setting still holds what was sent. For
            // example false to true fails while still true, so it goes back to false. If the user
            // has switched to false meanwhile, nothing happens.
            if (answer.failed() && setting == yes && assign(setting, before))
                emit dataChanged();
        }));
}

void contact::requestHideNumber(bool yes)
{
    switchSetting(m_hideNumber, yes, QLatin1String("default_hidden_callerid"));
}

void contact::requestCallWaiting(bool yes)
{
    switchSetting(m_callWaiting, yes, QLatin1String("status_callwaiting"));
}

QString contact::notePath() const
{
    // Users and contacts have separate note paths, both keyed by the base id.
    return (isUser() ? QStringLiteral("/operator/user/") : QStringLiteral("/operator/contact/")) +
           contactsEnvironment::segment(m_baseId) + QStringLiteral("/note");
}

void contact::requestOperatorNote()
{
    restAPIManager *rest = contactsEnvironment::rest();
    if (!rest)
        return;
    // saves holds the save count at the moment the read is sent.
    serverRequest::get(*rest, this, notePath(),
                       [this, saves = m_noteSaves](const QJsonDocument &reply) {
                           // A note the service took since the read was sent is newer than
                           // what it brings.
                           if (m_noteSaveTaken > saves)
                               return;
                           const QJsonObject object = reply.object();
                           if (!object.contains(u"note"))
                               return;
                           // The stored text is refreshed even while a save is pending, so a
                           // refusal can fall back to it.
                           m_storedNoteText = utility::parseString(object.value(u"note"));
                           // The typed note stays on screen until its save is answered; a
                           // refusal then shows what this read brought.
                           if (m_noteSavesPending == 0)
                               setNote(m_storedNoteText);
                       });
}

void contact::requestOperatorNoteUpdate(const QString &text)
{
    restAPIManager *rest = contactsEnvironment::rest();
    if (!rest)
        return;
    // The first of overlapping saves records the note shown now as the fallback.
    if (m_noteSavesPending++ == 0)
        m_storedNoteText = m_operatorNoteText;
    // Each save gets a rising number, which reads and answers compare against.
    const int save = ++m_noteSaves;
    serverRequest::send(
        *rest, this, QNetworkAccessManager::PostOperation, notePath(),
        serverRequest::form({{QLatin1String("note"), text}}),
        serverRequest::answerHandler([this, save, text](const sessionAnswer &answer) {
            // Counted down on every answer, whether it succeeded or failed.
            --m_noteSavesPending;
            if (!answer.failed()) {
                // Answers may cross: an older save taken after a newer one is not the note.
                if (save > m_noteSaveTaken) {
                    m_noteSaveTaken = save;
                    m_storedNoteText = text;
                }
                return;
            }
            // A newer save stands on screen until its own answer.
            if (save == m_noteSaves)
                setNote(m_storedNoteText);
            // The signal carries the refused text.
            emit operatorNoteUpdateFailed(text);
        }));
    // The typed text shows at once, before any answer arrives.
    setNote(text);
}

void contact::setNote(const QString &text)
{
    // The service hands quotes back as entities; the editor shows them as typed.
    QString plain = text;
    // Only &quot; is turned back; other entities stay as received.
    plain.replace(QLatin1String("&quot;"), QLatin1String("\""));
    const bool changed = assign(m_operatorNoteText, plain);
    // Both forms are assigned before the check, so one dataChanged follows when either of them
    // changed.
    if (assign(m_operatorNote, noteForDisplay(plain)) || changed)
        emit dataChanged();
}

void contact::requestProfile(const QString &profileId)
{
    restAPIManager *rest = contactsEnvironment::rest();
    if (!rest)
        return;
    serverRequest::get(*rest, this,
                       QStringLiteral("/profile/") + contactsEnvironment::segment(profileId),
                       [this](const QJsonDocument &reply) {
                           auto read = QSharedPointer<profile>::create();
                           read->parseFromJSON(reply.object());
                           list *profiles = contactsEnvironment::profiles();
                           // Appended only when its id is new. The fetched object is selected
                           // either way.
                           if (profiles && !profiles->contains(read->id()))
                               profiles->append(read);
                           setSelectedProfile(read);
                       });
}

void contact::requestProfileException(bool yes)
{
    restAPIManager *rest = contactsEnvironment::rest();
    if (!rest)
        return;
    serverRequest::send(*rest, this,
                        yes ? QNetworkAccessManager::PostOperation
                            : QNetworkAccessManager::DeleteOperation,
                        QStringLiteral("/contact/") + contactsEnvironment::segment(m_baseId) +
                            QStringLiteral("/profileexception"),
                        {}, [this, yes](const QJsonDocument &reply) {
                            // Set only when adding and the reply carries the exception id. A
                            // removal always clears the flag.
                            m_containsProfileException =
                                yes && reply.object().contains(u"pbx_profile_exception_id");
                            emit dataChanged();
                        });
}

void contact::toggleProfileException()
{
    // The direction comes from the current flag: set clears it, unset sets it.
    requestProfileException(!m_containsProfileException);
}

// Next event --------------------------------------------------------------------------------

void contact::restartNextEventCheck()
{
    // Made on first use and reused; each parse of a user restarts it.
    if (!m_nextEventCheck) {
        m_nextEventCheck = std::make_unique<QTimer>();
        connect(m_nextEventCheck.get(), &QTimer::timeout, this, &contact::updateNextEvent);
    }
    m_nextEventCheck->start(contactsEnvironment::nextEventCheckInterval());
}

void contact::updateNextEvent()
{
    // Nothing happens while there is no known next event or it has not started yet.
    if (!m_nextEvent || contactsEnvironment::now() < m_nextEvent->start())
        return;
    if (!m_nextEventRequest) {
        m_nextEventRequest = std::make_unique<QTimer>();
        m_nextEventRequest->setSingleShot(true);
        connect(m_nextEventRequest.get(), &QTimer::timeout, this, &contact::requestUpdateNextEvent);
    }
    // Single-shot: the request goes out m_nextEventDelay milliseconds after its latest start.
    m_nextEventRequest->start(m_nextEventDelay);
}

void contact::requestUpdateNextEvent()
{
    restAPIManager *rest = contactsEnvironment::rest();
    // Checked again when the timer fires, since the event may have been replaced meanwhile. No
    // request goes out without an access token.
    if (!m_nextEvent || contactsEnvironment::now() < m_nextEvent->start() || !rest ||
        rest->accessToken().isEmpty())
        return;
    // The time zone goes out escaped: "Etc/GMT+3" must not arrive as "Etc/GMT 3".
    const QString path = QStringLiteral("/user/%1/profile/schedule/next?timezone=%2")
                             .arg(contactsEnvironment::segment(m_baseId),
                                  contactsEnvironment::segment(contactsEnvironment::timeZoneId()));
    serverRequest::get(*rest, this, path, [this](const QJsonDocument &reply) {
        auto next = QSharedPointer<schedule>::create();
        next->parseFromJSON(reply.object());
        // A reply without a valid start clears the next event, so the checks stop asking until one
        // is set again.
        setNextEvent(next->start().isValid() ? next : nullptr);
    });
}

} // namespace zov
