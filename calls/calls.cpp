#include "calls.h"

#include "call.h"
#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "outgoingnumber.h"
#include "pendingcmdlaction.h"
#include "phonedevice.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"
#include "websocket.h"

#include <QScopedValueRollback>

namespace zov {

calls::calls(restAPIManager &rest, models &registry, websocket &feed, settings &store,
             QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_settings(store)
{
    connect(m_registry.pendingCmdlActions(), &list::countChanged, this,
            &calls::processPendingActions);
    // A call confirmed by the user is carried out as soon as it is confirmed.
    connect(m_registry.pendingCmdlActions(), &list::dataChanged, this,
            &calls::processPendingActions);
    connect(&feed, &websocket::userCallsEvent, this, &calls::takeCalls, Qt::QueuedConnection);
}

void calls::init()
{
    m_runs.next();
    serverRequest::load<phoneDevice>(m_rest, this, QStringLiteral("/user/accounts"),
                                     *m_registry.phoneDevices(), {}, &m_runs);
    connect(m_registry.phoneDevices(), &list::countChanged, this, &calls::takePhoneDevices,
            Qt::UniqueConnection);
    serverRequest::get(
        m_rest, this, QStringLiteral("/user/calls"),
        m_runs.guard([this](const QJsonDocument &reply) { takeCalls(reply.object()); }));
    serverRequest::load<outgoingNumber>(m_rest, this, QStringLiteral("/user/cid"),
                                        *m_registry.outgoingNumbers(), {}, &m_runs);
    serverRequest::get(m_rest, this, QStringLiteral("/user/provisioning"));
}

void calls::takePhoneDevices()
{
    // Until the user picks one, the first device places the calls.
    if (!m_registry.selectedPhoneDevice() && m_registry.phoneDevices()->count() > 0)
        m_registry.setSelectedPhoneDevice(
            m_registry.phoneDevices()->at(0).objectCast<phoneDevice>());
}

void calls::takeCalls(const QJsonObject &report)
{
    const QJsonObject byGuid = report.value(u"calls").toObject();
    list *live = m_registry.calls();
    live->deprecateAll();
    for (auto it = byGuid.begin(); it != byGuid.end(); ++it) {
        auto fresh = QSharedPointer<zov::call>::create();
        fresh->parseFromJSON(it.value().toObject());
        fresh->setCallGuid(it.key());
        if (const auto kept = live->find(it.key()).objectCast<zov::call>()) {
            kept->update(fresh);
            kept->setDeprecated(false);
            triggerAutomations(*kept);
        } else {
            live->append(fresh);
            triggerAutomations(*fresh);
        }
    }
    live->removeDeprecated();
}

void calls::triggerAutomations(zov::call &call)
{
    if (zovPref::user *user = m_settings.qmlSelectedUserLocal())
        call.triggerAutomations(*user->automations());
}

void calls::call(const QString &number)
{
    call(number, QVariant());
}

void calls::call(const QString &number, const QVariant &device)
{
    // No device, or QML's null or undefined: the selected device places the call.
    const auto selected = m_registry.selectedPhoneDevice();
    const QString given = device.isNull() ? QString() : device.toString();
    const QString deviceId = !given.isEmpty() ? given : (selected ? selected->id() : QString());
    if (deviceId.isEmpty() || number.isEmpty()) {
        logger::instance()->warning(moduleName(this),
                                    QStringLiteral("no phone device to call from"));
        return;
    }
    serverRequest::send(m_rest, this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/account/") +
                            QString::fromLatin1(utility::escape(deviceId)) +
                            QStringLiteral("/call"),
                        serverRequest::form({{QLatin1String("exten"), number}}));
}

void calls::qmlHangupSelectedOrFirstCall()
{
    auto target = m_registry.selectedCall();
    if (!target && m_registry.calls()->count() > 0)
        target = m_registry.calls()->at(0).objectCast<zov::call>();
    if (!target)
        return;
    for (const auto &leg : target->channels()->items())
        serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                            QStringLiteral("/channel/") +
                                QString::fromLatin1(utility::escape(leg->id())));
}

void calls::processPendingActions()
{
    if (!m_registry.selectedPhoneDevice()) {
        if (!m_waitingForDevice)
            connect(&m_registry, &models::selectedPhoneDeviceChanged, this,
                    &calls::processPendingActions);
        m_waitingForDevice = true;
        return;
    }
    if (m_waitingForDevice)
        disconnect(&m_registry, &models::selectedPhoneDeviceChanged, this,
                   &calls::processPendingActions);
    m_waitingForDevice = false;

    // Removing an action announces the new count, which calls this again.
    if (m_processing)
        return;
    const QScopedValueRollback processing(m_processing, true);
    list *pending = m_registry.pendingCmdlActions();
    for (int row = pending->count() - 1; row >= 0; --row) {
        const auto action = pending->at(row).objectCast<pendingCmdlAction>();
        if (!action || !action->confirmed())
            continue;
        if (action->type() == QLatin1String("call")) {
            pending->remove(row);
            call(action->data());
        } else if (action->type() == QLatin1String("hangup")) {
            pending->remove(row);
            qmlHangupSelectedOrFirstCall();
        }
    }
}

} // namespace zov
