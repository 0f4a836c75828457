/*
 * Holds one call flow control's service values and the sounds that can be chosen for it, and sends
 * its switch, its sound choices and new recordings to the service. parseFromJSON and update fill
 * the server fields, set m_routedState to the state just read and then call browseSounds, whose
 * answer replaces the sound list and reselects the sounds named by the two sound-file ids. The
 * patch methods send what the screen has set. When the service accepts, they record the sent
 * values as what the exchange uses; when it refuses, they put the state or the sounds back to
 * those values. Each request is skipped when no client is held or the path is empty.
 */
#include "cfc.h"

#include "restapimanager.h"
#include "serverrequest.h"
#include "sounddownload.h"
#include "utility.h"
#include "wavupload.h"

#include <QJsonArray>

namespace zov {

cfc::cfc(restAPIManager *rest)
    : m_rest(rest)
{}

// Like the other setters here, it emits dataChanged only when assign reports that the value
// changed.
void cfc::setName(const QString &value)
{
    if (assign(m_server.name, value))
        emit dataChanged();
}

void cfc::setState(int value)
{
    if (assign(m_server.state, value))
        emit dataChanged();
}

void cfc::setSelectedSoundActive(const QSharedPointer<cfcSound> &sound)
{
    if (assign(m_selectedSoundActive, sound))
        emit dataChanged();
}

void cfc::setSelectedSoundInactive(const QSharedPointer<cfcSound> &sound)
{
    if (assign(m_selectedSoundInactive, sound))
        emit dataChanged();
}

// Shared by both QML setters. The pointer from QML is swapped for the shared pointer that m_sounds
// holds for the same id, so the selection shares ownership with the list. Passing the sound
// already held returns without a signal.
void cfc::selectSound(QSharedPointer<cfcSound> &held, zov::cfcSound *sound)
{
    if (held.data() == sound)
        return;
    held = sound ? m_sounds.find(sound->id()).objectCast<cfcSound>() : nullptr;
    emit dataChanged();
}

void cfc::qmlSetSelectedSoundActive(zov::cfcSound *sound)
{
    selectSound(m_selectedSoundActive, sound);
}

void cfc::qmlSetSelectedSoundInactive(zov::cfcSound *sound)
{
    selectSound(m_selectedSoundInactive, sound);
}

void cfc::readPermission(const QJsonObject &permissions, QStringView key, bool &target)
{
    // A missing key keeps the flag as it was. A null, array or object value revokes the right: for
    // example true, 2 or "1" grant it, while false, 0, "0" or null deny it.
    if (!permissions.contains(key))
        return;
    // A JSON false must not read as a right: only true, or a number or numeric text other than
    // 0, grants it.
    const QJsonValue value = permissions.value(key);
    if (value.isBool())
        target = value.toBool();
    else if (value.isDouble() || value.isString())
        target = utility::parseInt(value, 0) != 0;
    else
        target = false;
}

bool cfc::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_server.name);
    readString(json, u"description", m_server.description);
    readString(json, u"pbx_destination_id_on", m_server.destinationIdOn);
    readString(json, u"pbx_destination_id_off", m_server.destinationIdOff);
    readString(json, u"pbx_soundfile_id_on", m_server.soundFileIdOn);
    readString(json, u"pbx_soundfile_id_off", m_server.soundFileIdOff);
    readString(json, u"number", m_server.number);
    // Without a "state" key the previous state stays; a value parseInt cannot read becomes -1.
    if (json.contains(u"state"))
        m_server.state = utility::parseInt(json.value(u"state"), -1);
    // This runs after every fill, so a later refused switch goes back to the value just read.
    m_routedState = m_server.state;
    // Permissions are read only here; update never copies them.
    if (json.contains(u"permissions")) {
        const QJsonObject permissions = json.value(u"permissions").toObject();
        readPermission(permissions, u"open", m_permissionOpen);
        readPermission(permissions, u"close", m_permissionClose);
        readPermission(permissions, u"update", m_permissionUpdate);
        readPermission(permissions, u"update_inactive", m_permissionUpdateInactive);
    }
    // The sound-file ids may have changed, so the choosable sounds and the selections are read
    // again.
    browseSounds();
    emit dataChanged();
    return true;
}

bool cfc::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<cfc>();
    // An item that is not a cfc is refused and this one is left unchanged.
    if (!newer)
        return false;
    setDeprecated(newer->deprecated());
    setId(newer->id());
    // All server fields, the state included, are copied at once. The selections stay until a sound
    // list arrives, and they are not replaced at all when browseSounds returns early.
    m_server = newer->m_server;
    m_routedState = m_server.state;
    browseSounds();
    emit dataChanged();
    return true;
}

QString cfc::path() const
{
    return soundDownload::path({QStringLiteral("cfc"), id()});
}

void cfc::browseSounds()
{
    // Without a client, a usable path or at least one sound-file id, no request is sent and the
    // list and selections stay as they were.
    if (!m_rest || path().isEmpty() ||
        (m_server.soundFileIdOn.isEmpty() && m_server.soundFileIdOff.isEmpty()))
        return;
    m_soundRuns.next();
    serverRequest::get(*m_rest, this, path() + QStringLiteral("/sound"),
                       m_soundRuns.guard([this](const QJsonDocument &reply) {
                           QList<list::itemPtr> sounds;
                           for (const QJsonValue &value : reply.array()) {
                               // Each sound gets this control's id and the client, which it needs
                               // to fetch its own file.
                               auto sound = QSharedPointer<cfcSound>::create(id(), m_rest);
                               sound->parseFromJSON(value.toObject());
                               sounds << sound;
                           }
                           m_sounds.update(sounds);
                           // The selections are derived again from the server ids, so a choice
                           // that was not sent is dropped; an id missing from the list leaves the
                           // selection null.
                           m_selectedSoundActive =
                               m_sounds.find(m_server.soundFileIdOn).objectCast<cfcSound>();
                           m_selectedSoundInactive =
                               m_sounds.find(m_server.soundFileIdOff).objectCast<cfcSound>();
                           emit dataChanged();
                       }));
}

void cfc::patchState()
{
    if (!m_rest || path().isEmpty())
        return;
    // The state is normalised to 0 or 1: for example a state of 2 is sent as 1, and -1
    // (unreadable) is sent as 0.
    const int sent = m_server.state > 0 ? 1 : 0;
    serverRequest::send(
        *m_rest, this, QNetworkAccessManager::CustomOperation, path(),
        sent ? "state=1" : "state=0",
        serverRequest::answerHandler([this, sent](const sessionAnswer &answer) {
            if (!answer.failed()) {
                m_routedState = sent;
                return;
            }
            // The exchange routes as before: so does the switch, unless a newer choice has
            // been made meanwhile.
            if ((m_server.state > 0 ? 1 : 0) == sent)
                setState(m_routedState);
            emit changeFailed(tr("The call flow control could not be switched."));
        }));
}

void cfc::patchSounds()
{
    if (!m_rest || path().isEmpty())
        return;
    // Every value escaped, so that no id can add a field.
    QByteArray body;
    // Only selected sounds are sent. With none selected the body stays empty.
    if (m_selectedSoundActive)
        body = serverRequest::form(
            {{QLatin1String("pbx_soundfile_id_on"), m_selectedSoundActive->id()}});
    if (m_selectedSoundInactive) {
        // The '&' joins the two form parts only when the first one is present.
        if (!body.isEmpty())
            body += '&';
        body += serverRequest::form(
            {{QLatin1String("pbx_soundfile_id_off"), m_selectedSoundInactive->id()}});
    }
    serverRequest::send(
        *m_rest, this, QNetworkAccessManager::CustomOperation, path(), body,
        serverRequest::answerHandler([this, sentOn = m_selectedSoundActive,
                                      sentOff = m_selectedSoundInactive](
                                         const sessionAnswer &answer) {
            if (!answer.failed()) {
                // The exchange plays these now; a later refusal goes back to them.
                if (sentOn)
                    m_server.soundFileIdOn = sentOn->id();
                if (sentOff)
                    m_server.soundFileIdOff = sentOff->id();
                return;
            }
            // The exchange plays what it played before: each choice goes back to it, unless a
            // newer choice has been made meanwhile.
            bool changed = false;
            // The test compares pointers, so a newer choice of another sound is kept. The revert
            // looks up the last accepted id, which yields null when that sound is no longer
            // listed.
            if (sentOn && m_selectedSoundActive == sentOn)
                changed |= assign(m_selectedSoundActive,
                                  m_sounds.find(m_server.soundFileIdOn).objectCast<cfcSound>());
            if (sentOff && m_selectedSoundInactive == sentOff)
                changed |= assign(m_selectedSoundInactive,
                                  m_sounds.find(m_server.soundFileIdOff).objectCast<cfcSound>());
            if (changed)
                emit dataChanged();
            emit changeFailed(tr("The sound of the call flow control could not be changed."));
        }));
}

void cfc::uploadRecording(const QString &name, const QString &description, const QString &fileName)
{
    if (!m_rest || path().isEmpty())
        return;
    // The time is taken when the upload starts and becomes the new sound's added time, because the
    // answer is read only for its id.
    const QDateTime added = QDateTime::currentDateTime();
    wavUpload::refusal why = wavUpload::refusal::none;
    const bool sent = wavUpload::send(
        *m_rest, this, path() + QStringLiteral("/sound"), name, description, fileName,
        [this, name, added](const sessionAnswer &reply) {
            const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
            // A failed reply, or one without an id, is reported with the message for no particular
            // refusal, and the sound list stays unchanged.
            if (reply.failed() || !answer.contains(u"id")) {
                emit uploadFailed(wavUpload::failureMessage(wavUpload::refusal::none));
                return;
            }
            // Only the id, the name and the added time are set; the sound is not read back from
            // the service.
            auto sound = QSharedPointer<cfcSound>::create(id(), m_rest);
            sound->setId(utility::parseString(answer.value(u"id")));
            sound->setName(name);
            sound->setAdded(added);
            m_sounds.insert(0, sound);
        },
        &why);
    // wavUpload::send fills why when it does not send, and only then is a failure emitted here.
    if (sent)
        return;
    // From the event loop, as the service's answer would come: the screen has finished asking.
    QMetaObject::invokeMethod(
        this, [this, message = wavUpload::failureMessage(why)] { emit uploadFailed(message); },
        Qt::QueuedConnection);
}

} // namespace zov
