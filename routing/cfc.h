#pragma once

#include "cfcsound.h"
#include "generation.h"
#include "list.h"
#include "listitem.h"

#include <QPointer>
#include <QSharedPointer>

namespace zov {

class restAPIManager;

/*
 * A call flow control of the company: a switch of the exchange that sends calls to one
 * destination while on and to another while off. The item holds the sounds that can be chosen
 * for its sound-file destinations and reads them anew whenever its sound-file ids may have
 * changed (each fill and each update), selecting the ones it plays.
 *
 * Switching and choosing sounds are optimistic: the screen sets the state or a sound and calls
 * patchState or patchSounds; the event feed later brings the service's values through update.
 * A change the service refuses is taken back to what the exchange routes by and announced with
 * changeFailed.
 * The permission flags come only from the first fill; the screens enforce them.
 */
class cfc : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(bool isOff READ isOff NOTIFY dataChanged)
    Q_PROPERTY(bool isOn READ isOn NOTIFY dataChanged)
    Q_PROPERTY(int state READ state WRITE setState NOTIFY dataChanged)
    Q_PROPERTY(zov::cfcSound *selectedSoundActive READ qmlSelectedSoundActive WRITE
                   qmlSetSelectedSoundActive NOTIFY dataChanged)
    Q_PROPERTY(zov::cfcSound *selectedSoundInactive READ qmlSelectedSoundInactive WRITE
                   qmlSetSelectedSoundInactive NOTIFY dataChanged)
    Q_PROPERTY(zov::list *sounds READ sounds CONSTANT)
    Q_PROPERTY(bool permissionOpen READ permissionOpen CONSTANT)
    Q_PROPERTY(bool permissionClose READ permissionClose CONSTANT)
    Q_PROPERTY(bool permissionUpdate READ permissionUpdate CONSTANT)
    Q_PROPERTY(bool permissionUpdateInactive READ permissionUpdateInactive CONSTANT)

public:
    // `rest` carries the control's requests; without it none is sent.
    explicit cfc(restAPIManager *rest = nullptr);

    QString name() const { return m_server.name; }
    QString description() const { return m_server.description; }
    QString destinationIdOn() const { return m_server.destinationIdOn; }
    QString destinationIdOff() const { return m_server.destinationIdOff; }
    QString soundFileIdOn() const { return m_server.soundFileIdOn; }
    QString soundFileIdOff() const { return m_server.soundFileIdOff; }
    QString number() const { return m_server.number; }
    // 0 off, above 0 on, -1 when the service's value could not be read.
    int state() const { return m_server.state; }
    bool isOff() const { return m_server.state == 0; }
    bool isOn() const { return m_server.state > 0; }
    bool permissionOpen() const { return m_permissionOpen; }
    bool permissionClose() const { return m_permissionClose; }
    bool permissionUpdate() const { return m_permissionUpdate; }
    bool permissionUpdateInactive() const { return m_permissionUpdateInactive; }
    zov::list *sounds() { return &m_sounds; }
    QSharedPointer<cfcSound> selectedSoundActive() const { return m_selectedSoundActive; }
    QSharedPointer<cfcSound> selectedSoundInactive() const { return m_selectedSoundInactive; }
    cfcSound *qmlSelectedSoundActive() const { return m_selectedSoundActive.data(); }
    cfcSound *qmlSelectedSoundInactive() const { return m_selectedSoundInactive.data(); }

    void setName(const QString &value);
    void setState(int value);
    void setSelectedSoundActive(const QSharedPointer<cfcSound> &sound);
    void setSelectedSoundInactive(const QSharedPointer<cfcSound> &sound);
    // The sound of `sounds` with the given sound's id (none for null or an unknown id).
    void qmlSetSelectedSoundActive(zov::cfcSound *sound);
    void qmlSetSelectedSoundInactive(zov::cfcSound *sound);

    bool parseFromJSON(const QJsonObject &json) override;
    // Takes the texts and the state of a newer copy, not its permissions.
    bool update(const QSharedPointer<zov::listItem> &other) override;

    // Asks for the sounds that can be chosen, unless neither destination is a sound file.
    void browseSounds();

public slots:
    // Sends the state the item holds (on or off).
    void patchState();
    // Sends the selected sounds as the sound-file destinations.
    void patchSounds();
    // Uploads a WAV file as a new sound of this control; it is put first in `sounds`.
    void uploadRecording(const QString &name, const QString &description, const QString &fileName);

signals:
    // A recording was not saved as a sound of this control; `message` tells the user why.
    void uploadFailed(const QString &message);
    // The service refused a switch or a sound choice, which the item has taken back; `message`
    // tells the user.
    void changeFailed(const QString &message);

private:
    // "/cfc/<id>", empty for an id that cannot be a path segment: then nothing is sent.
    QString path() const;
    void selectSound(QSharedPointer<cfcSound> &held, zov::cfcSound *sound);
    static void readPermission(const QJsonObject &permissions, QStringView key, bool &target);

    QPointer<restAPIManager> m_rest;
    struct serverFields
    {
        QString name;
        QString description;
        QString destinationIdOn;
        QString destinationIdOff;
        QString soundFileIdOn;
        QString soundFileIdOff;
        QString number;
        int state = 0;
    } m_server;
    // The state the exchange routes by, as far as the item knows: the service's last value or
    // the last switch it took. A refused switch goes back to it.
    int m_routedState = 0;
    bool m_permissionOpen = false;
    bool m_permissionClose = false;
    bool m_permissionUpdate = false;
    bool m_permissionUpdateInactive = false;
    QSharedPointer<cfcSound> m_selectedSoundActive;
    QSharedPointer<cfcSound> m_selectedSoundInactive;
    zov::list m_sounds;
    // Only the newest sound list counts: an older answer may arrive after it.
    generation m_soundRuns;
};

} // namespace zov
