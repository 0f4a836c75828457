#pragma once

#include "channel.h"
#include "list.h"

#include <QSet>
#include <QSharedPointer>
#include <utility>

namespace zov {

// One live call of the user as the service reports it: its channels, the channel that is up and
// the steps of its path through the exchange.
class call : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString callGuid READ callGuid NOTIFY dataChanged)
    Q_PROPERTY(QString direction READ direction NOTIFY dataChanged)
    Q_PROPERTY(zov::channel *activeChannel READ qmlActiveChannel NOTIFY dataChanged)
    Q_PROPERTY(zov::list *callTravel READ callTravel CONSTANT)
    Q_PROPERTY(zov::list *channels READ channels CONSTANT)

public:
    call() = default;

    QString callGuid() const { return m_callGuid; }
    // The service names calls by the key of the calls object, not inside it.
    void setCallGuid(const QString &guid);
    QString direction() const { return m_direction; }
    QSharedPointer<channel> activeChannel() const { return m_activeChannel; }
    channel *qmlActiveChannel() const { return m_activeChannel.data(); }
    zov::list *callTravel() { return &m_callTravel; }
    zov::list *channels() { return &m_channels; }
    // The softphone call id of the first channel that has one; -1 when none has.
    int sipCallId() const;

    // The first call of the list that is the same call by any of the given keys: the GUID, a
    // channel with that id or that channel object, or the softphone call id. Empty texts, a
    // null channel and -1 are no keys. `row` receives the call's row, or -1.
    static QSharedPointer<call> findCall(const zov::list *calls, const QString &guid,
                                         const QString &channelId,
                                         const QSharedPointer<channel> &channel, int sipCallId,
                                         int *row = nullptr);

    // The placeholders of the user's automations with this call's values: the dialled and
    // diversion numbers, then, when the call has a remote party, its number and name.
    QList<std::pair<QString, QString>> automationVariables() const;
    // Runs every automation of `automations` (the selected local user's) whose incoming- or
    // outgoing-call trigger matches this call on one of its phone devices; each runs at most
    // once per call.
    void triggerAutomations(const zov::list &automations);

    // Reads "direction", "did", "diversion", the channels of "local" (an "Up" channel becomes
    // the active one) and the first remote party of "remote".
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    bool hasChannel(const QString &channelId, const QSharedPointer<channel> &channel) const;
    bool onPhoneDevices(const QStringList &deviceIds) const;

    QString m_callGuid;
    QString m_direction;
    QString m_did;
    QString m_diversion;
    bool m_hasRemoteParty = false;
    QString m_remoteNumber;
    QString m_remoteName;
    QSet<QString> m_triggeredAutomationIds;
    QSharedPointer<channel> m_activeChannel;
    zov::list m_channels;
    zov::list m_callTravel;
};

} // namespace zov
