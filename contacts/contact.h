#pragma once

#include "contactstatus.h"
#include "field.h"
#include "list.h"
#include "listitem.h"
#include "listproxy.h"
#include "profiletype.h"

#include <QSharedPointer>
#include <QStringList>
#include <memory>

class QTimer;

namespace zov {

class avatar;
class profile;
class schedule;
struct sessionAnswer;

/*
 * Every person the client knows: a company user (id "<id>_user", the signed-in user among them)
 * or an address-book contact ("<id>_contact"); other owners may give other ids (a queue member
 * without an account). It holds the identity, the line status and presence profile, the fields
 * (numbers, e-mail addresses, tags, custom values), the avatar, the profile schedules and the
 * folder of the contact list, and it answers the searches by text and by number that the
 * contacts model runs over all contacts.
 *
 * Whoever creates a contact sets its id first and then parses the service's object; later
 * objects (full ones or the feed's partial ones) update it in place and change only what they
 * carry. The contact's own requests (favourite, pick-up, the own user's call settings, the
 * operator's note, profiles) and its next-event check are on this class too.
 */
class contact : public listItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("avatar.h")
    Q_MOC_INCLUDE("profile.h")
    Q_MOC_INCLUDE("schedule.h")
    Q_PROPERTY(QString baseId READ baseId WRITE setBaseId NOTIFY dataChanged)
    Q_PROPERTY(QString ownerId READ ownerId WRITE setOwnerId NOTIFY dataChanged)
    Q_PROPERTY(QString creatorId READ creatorId WRITE setCreatorId NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString surname READ surname WRITE setSurname NOTIFY dataChanged)
    Q_PROPERTY(QString avatarId READ avatarId WRITE setAvatarId NOTIFY dataChanged)
    Q_PROPERTY(QString textNote READ textNote WRITE setTextNote NOTIFY dataChanged)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY dataChanged)
    Q_PROPERTY(QString origin READ origin WRITE setOrigin NOTIFY dataChanged)
    Q_PROPERTY(QString alias READ alias WRITE setAlias NOTIFY dataChanged)
    Q_PROPERTY(QString extension READ extension WRITE setExtension NOTIFY dataChanged)
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY dataChanged)
    Q_PROPERTY(QString countryId READ countryId WRITE setCountryId NOTIFY dataChanged)
    Q_PROPERTY(
        QString nextCallCallerId READ nextCallCallerId WRITE setNextCallCallerId NOTIFY dataChanged)
    Q_PROPERTY(QString department READ department CONSTANT)
    Q_PROPERTY(QString departmentId READ departmentId CONSTANT)
    Q_PROPERTY(QString operatorNote READ operatorNote WRITE setOperatorNote NOTIFY dataChanged)
    Q_PROPERTY(QString operatorNoteText READ operatorNoteText NOTIFY dataChanged)
    Q_PROPERTY(zov::ContactStatus::Enum status READ status WRITE setStatus NOTIFY dataChanged)
    Q_PROPERTY(QString statusText READ statusText WRITE setStatusText NOTIFY dataChanged)
    Q_PROPERTY(bool isUser READ isUser CONSTANT)
    Q_PROPERTY(bool isContact READ isContact CONSTANT)
    Q_PROPERTY(bool isFavorite READ isFavorite CONSTANT)
    Q_PROPERTY(bool isCommon READ isCommon NOTIFY dataChanged)
    Q_PROPERTY(bool transcriptionEnabled READ transcriptionEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool newIdleContact READ newIdleContact WRITE setNewIdleContact NOTIFY dataChanged)
    Q_PROPERTY(bool waitingForIdle READ waitingForIdle WRITE setWaitingForIdle NOTIFY dataChanged)
    Q_PROPERTY(bool hideNumber READ hideNumber NOTIFY dataChanged)
    Q_PROPERTY(bool callWaiting READ callWaiting NOTIFY dataChanged)
    Q_PROPERTY(bool isMember READ isMember NOTIFY dataChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded WRITE setIsLoaded NOTIFY dataChanged)
    Q_PROPERTY(bool containsProfileException READ containsProfileException NOTIFY dataChanged)
    Q_PROPERTY(zov::profile *selectedProfile READ qmlSelectedProfile WRITE qmlSetSelectedProfile
                   NOTIFY dataChanged)
    Q_PROPERTY(zov::ProfileType::Enum selectedProfileType READ selectedProfileType WRITE
                   setSelectedProfileType NOTIFY dataChanged)
    Q_PROPERTY(QString selectedProfileScheduleId READ selectedProfileScheduleId WRITE
                   setSelectedProfileScheduleId NOTIFY dataChanged)
    Q_PROPERTY(zov::listProxy *profiles READ profiles CONSTANT)
    Q_PROPERTY(zov::schedule *activeSchedule READ qmlActiveSchedule NOTIFY dataChanged)
    Q_PROPERTY(zov::schedule *nextEvent READ qmlNextEvent NOTIFY dataChanged)
    Q_PROPERTY(zov::avatar *selectedAvatar READ qmlSelectedAvatar WRITE qmlSetSelectedAvatar NOTIFY
                   dataChanged)
    Q_PROPERTY(zov::list *avatars READ avatars CONSTANT)
    Q_PROPERTY(zov::list *schedules READ schedules CONSTANT)
    Q_PROPERTY(zov::list *fields READ fields CONSTANT)
    Q_PROPERTY(zov::listProxy *mobileNumbers READ mobileNumbers CONSTANT)
    Q_PROPERTY(zov::listProxy *allNumbers READ allNumbers CONSTANT)
    Q_PROPERTY(zov::listProxy *emails READ emails CONSTANT)
    Q_PROPERTY(zov::listProxy *customFields READ customFields CONSTANT)
    Q_PROPERTY(zov::listProxy *searchTags READ searchTags CONSTANT)

public:
    contact();
    ~contact() override;

    // Identity. The kind follows from the id's ending.
    QString baseId() const { return m_baseId; }
    void setBaseId(const QString &value);
    bool isUser() const;
    bool isContact() const;
    // A company-wide address-book contact (a private one names its owner in pbxUserId).
    bool isCommon() const { return m_pbxUserId.isEmpty() && isContact(); }
    QString pbxUserId() const { return m_pbxUserId; }
    void setPbxUserId(const QString &value);
    QString ownerId() const { return m_ownerId; }
    void setOwnerId(const QString &value);
    QString creatorId() const { return m_creatorId; }
    void setCreatorId(const QString &value);

    QString name() const { return m_name; }
    void setName(const QString &value);
    QString surname() const { return m_surname; }
    void setSurname(const QString &value);
    // The name, and the surname after a blank when there is one.
    QString fullName() const;
    QString avatarId() const { return m_avatarId; }
    void setAvatarId(const QString &value);
    QString textNote() const { return m_textNote; }
    void setTextNote(const QString &value);
    QString country() const { return m_country; }
    void setCountry(const QString &value);
    QString origin() const { return m_origin; }
    void setOrigin(const QString &value);
    QString alias() const { return m_alias; }
    void setAlias(const QString &value);
    QString extension() const { return m_extension; }
    void setExtension(const QString &value);
    QString countryId() const { return m_countryId; }
    void setCountryId(const QString &value);
    QString department() const { return m_department; }
    QString departmentId() const { return m_departmentId; }
    // The operator's note as display HTML: the service's text with "<", ">", quotes and line
    // breaks escaped, and addresses turned into links.
    QString operatorNote() const { return m_operatorNote; }
    void setOperatorNote(const QString &value);
    // The same note as plain text, as the service keeps it: what the note editor edits and sends
    // back, so that an edit never stores the display markup.
    QString operatorNoteText() const { return m_operatorNoteText; }

    // Line status and presence.
    ContactStatus::Enum status() const { return m_status; }
    void setStatus(ContactStatus::Enum value);
    QString statusText() const { return m_statusText; }
    void setStatusText(const QString &value);
    QSharedPointer<profile> selectedProfile() const { return m_selectedProfile; }
    zov::profile *qmlSelectedProfile() const { return m_selectedProfile.data(); }
    void setSelectedProfile(const QSharedPointer<profile> &value);
    // Takes the entry with the profile's id from models.profiles (null when none).
    void qmlSetSelectedProfile(zov::profile *value);
    ProfileType::Enum selectedProfileType() const { return m_selectedProfileType; }
    void setSelectedProfileType(ProfileType::Enum value);
    QString selectedProfileScheduleId() const { return m_selectedProfileScheduleId; }
    void setSelectedProfileScheduleId(const QString &value);
    bool containsProfileException() const { return m_containsProfileException; }

    // The contact list's folder: 0 favourite, 1 user, 2 address-book contact, -1 until the first
    // parse; other values come from outside.
    QString folder() const { return m_folder; }
    void setFolder(const QString &value);
    int folderPriority() const { return m_folderPriority; }
    void setFolderPriority(int value);
    bool isFavorite() const { return m_folderPriority == 0; }
    // Moves the contact to "Favorites", or back to "Users" or "Contacts", and sorts the
    // contacts model again.
    void setIsFavorite(bool favorite);

    // The own user's call settings and caller ids.
    bool hideNumber() const { return m_hideNumber; }
    void setHideNumber(bool value);
    bool callWaiting() const { return m_callWaiting; }
    void setCallWaiting(bool value);
    bool transcriptionEnabled() const { return m_transcriptionEnabled; }
    void setTranscriptionEnabled(bool value);
    QString nextCallCallerId() const { return m_nextCallCallerId; }
    void setNextCallCallerId(const QString &value);
    // The number id forced as caller id; "0" when none was ever given.
    QString forceCallerId() const { return m_forceCallerId; }
    void setForceCallerId(const QString &value);

    // Flags of the screens.
    bool isHidden() const { return m_isHidden; }
    void setIsHidden(bool value);
    bool newIdleContact() const { return m_newIdleContact; }
    void setNewIdleContact(bool value);
    bool waitingForIdle() const { return m_waitingForIdle; }
    void setWaitingForIdle(bool value);
    bool isMember() const { return m_isMember; }
    void setIsMember(bool value);
    bool isLoaded() const { return m_isLoaded; }
    void setIsLoaded(bool value);
    // The own user's contact adds every profile it carries to models.profiles.
    void setParseAllProfiles(bool value) { m_parseAllProfiles = value; }

    // Lists and views.
    // Made on first use too: address-book contacts have no avatars or schedules, and until a
    // screen asks for a user's schedules they are kept plainly.
    zov::list *avatars();
    zov::list *schedules();
    // The list is made on first use as well; until then the parsed fields are kept plainly, so
    // that the thousands of contacts that are never opened carry no list model.
    zov::list *fields();
    // The views are made on first use: most contacts are never shown in detail.
    zov::listProxy *profiles();
    zov::listProxy *mobileNumbers();
    zov::listProxy *allNumbers();
    zov::listProxy *emails();
    zov::listProxy *customFields();
    zov::listProxy *searchTags();
    QSharedPointer<avatar> selectedAvatar() const { return m_selectedAvatar; }
    zov::avatar *qmlSelectedAvatar() const { return m_selectedAvatar.data(); }
    void setSelectedAvatar(const QSharedPointer<avatar> &value);
    // Takes the entry with the avatar's id from `avatars` (null when none).
    void qmlSetSelectedAvatar(zov::avatar *value);
    // A fixed local picture (the assistant's).
    void setFixedAvatar(const QString &path);
    // Among the schedules active now, the one of the lowest profile priority.
    QSharedPointer<schedule> activeSchedule() const;
    zov::schedule *qmlActiveSchedule() const { return activeSchedule().data(); }
    QSharedPointer<schedule> nextEvent() const { return m_nextEvent; }
    zov::schedule *qmlNextEvent() const { return m_nextEvent.data(); }
    void setNextEvent(const QSharedPointer<schedule> &value);

    // Searches of the contacts model.
    // Every blank-separated word is in the name, surname, extension, note, department or a
    // field's value, in any letter case; an empty text matches.
    bool containsText(const QString &text) const;
    // The extension or a number field is the number, both without country code.
    bool containsNumber(const QString &number) const;
    // The same for a number already reduced with utility::trimCountryCode.
    bool containsReducedNumber(const QString &reduced) const;
    // The extension (when there is one) and the number fields, without country code.
    QStringList reducedNumbers() const;
    // Grows whenever the extension or the number fields of any contact change, so that an
    // index of numbers knows when it is out of date. The contact counts its own changes; whoever
    // changes `fields` otherwise (the feed's field events) says so with numbersChanged().
    static quint64 numbersGeneration();
    static void numbersChanged();

    bool parseFromJSON(const QJsonObject &json) override;
    // Takes a whole contact object of a contacts load in place, as a contact made anew from it
    // would be: the folder follows its "favorite", and an avatar or schedules it no longer
    // carries are gone. Then `refreshed` asks the screens that show the contact to read again
    // what a load does not bring (the operator note).
    void refresh(const QJsonObject &json);
    // Contacts are brought up to date by parsing into the existing object.
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    QString firstNumber() const;
    QString firstEmail() const;
    QString firstMobileNumber() const;
    QString firstHomeNumber() const;
    QString firstWorkNumber() const;
    QString getValueFromFieldId(const QString &fieldId) const;
    QString getNumberFromFieldId(const QString &fieldId) const
    {
        return getValueFromFieldId(fieldId);
    }

    // Requests of the screens.
    void pickupCall();
    void toggleFavorite();
    void requestHideNumber(bool yes);
    void requestCallWaiting(bool yes);
    void requestOperatorNote();
    void requestOperatorNoteUpdate(const QString &text);
    void requestProfile(const QString &profileId);
    void requestProfileException(bool yes);
    void toggleProfileException();
    // Kept for the screens; the manager refreshes the company's next events.
    void updateScheduledEvents() {}

    // Starts the request for the next profile change once the known one has come.
    void updateNextEvent();

signals:
    void refreshed();
    // The service refused the note typed as `text`, or could not be reached; the note shown is
    // the stored one again.
    void operatorNoteUpdateFailed(const QString &text);

private slots:
    void requestUpdateNextEvent();

private:
    using fieldFilter = bool (*)(const QString &type);
    zov::listProxy *fieldView(std::unique_ptr<listProxy> &view, fieldFilter filter);
    QString firstOfType(fieldFilter filter) const;
    void send(int operation, const QString &path, const QByteArray &body = {});
    void switchSetting(bool &setting, bool yes, QLatin1String key);
    void showAvailableNotice();
    void restartNextEventCheck();

    QString notePath() const;
    // Takes the note's plain text and makes its display form.
    void setNote(const QString &text);

    QString m_baseId;
    QString m_ownerId;
    QString m_creatorId;
    QString m_name;
    QString m_surname;
    QString m_avatarId;
    QString m_textNote;
    QString m_country;
    QString m_origin;
    QString m_alias;
    QString m_extension;
    QString m_folder;
    QString m_countryId;
    QString m_nextCallCallerId;
    QString m_department;
    QString m_departmentId;
    QString m_operatorNote;
    QString m_operatorNoteText;
    // The note the service holds as far as this program knows: the one shown when a save was
    // sent with none under way, or one read or saved since. A refused save goes back to it.
    QString m_storedNoteText;
    // Counts the note's saves: only the latest save's refusal takes the shown note back.
    int m_noteSaves = 0;
    // The saves without an answer yet: while one is under way its text stays on screen.
    int m_noteSavesPending = 0;
    // The number of the latest save the service took: a read sent before it is stale.
    int m_noteSaveTaken = 0;
    QString m_statusText;
    QString m_pbxUserId;
    QString m_forceCallerId;
    QString m_selectedProfileScheduleId;
    ContactStatus::Enum m_status = ContactStatus::ExtensionHintRemoved;
    ProfileType::Enum m_selectedProfileType = ProfileType::Unknown;
    int m_folderPriority = -1;
    bool m_newIdleContact = false;
    bool m_waitingForIdle = false;
    bool m_hideNumber = false;
    bool m_callWaiting = false;
    bool m_isHidden = false;
    bool m_isMember = false;
    bool m_parseAllProfiles = false;
    bool m_isLoaded = false;
    bool m_transcriptionEnabled = false;
    bool m_containsProfileException = false;

    QSharedPointer<profile> m_selectedProfile;
    QSharedPointer<avatar> m_selectedAvatar;
    QSharedPointer<schedule> m_nextEvent;
    std::unique_ptr<zov::list> m_avatars;
    // The schedules: in m_schedules once it exists, else plainly in m_scheduleItems.
    std::unique_ptr<zov::list> m_schedules;
    QList<list::itemPtr> m_scheduleItems;
    // The fields: in m_fields once it exists, else plainly in m_fieldData.
    std::unique_ptr<zov::list> m_fields;
    QList<fieldData> m_fieldData;
    // Calls visit(id, type, value) for each field in order until it returns true.
    template <class Visit> void visitFields(Visit visit) const;
    std::unique_ptr<listProxy> m_profiles;
    std::unique_ptr<listProxy> m_mobileNumbers;
    std::unique_ptr<listProxy> m_allNumbers;
    std::unique_ptr<listProxy> m_emails;
    std::unique_ptr<listProxy> m_customFields;
    std::unique_ptr<listProxy> m_searchTags;

    // The next-event check (every 300 s, users only) and the delayed request it starts.
    std::unique_ptr<QTimer> m_nextEventCheck;
    std::unique_ptr<QTimer> m_nextEventRequest;
    int m_nextEventDelay = 0;
};

} // namespace zov
