#include "calls.h"

#include "application.h"
#include "call.h"
#include "logger.h"
#include "outgoingnumber.h"
#include "phonedevice.h"
#include "registry/models.h"
#include "registry/serverrequest.h"
#include "utility.h"

#include <QScopedValueRollback>
#include <typeinfo>

namespace zov {

namespace {
models *registry()
{
    return application::instance()->models();
}
} // namespace

calls::calls(QObject *parent)
    : QObject(parent)
{
    connect(registry()->pendingCmdlActions(), &list::countChanged, this,
            &calls::processPendingActions);
    // A call confirmed by the user is carried out as soon as it is confirmed.
    connect(registry()->pendingCmdlActions(), &list::dataChanged, this,
            &calls::processPendingActions);
    connect(application::instance()->websocket(), &websocket::userCallsEvent, this,
            &calls::takeCalls, Qt::QueuedConnection);
}

QString calls::moduleName() const
{
    return QString::fromLatin1(typeid(*this).name());
}

void calls::init()
{
    serverRequest::load<phoneDevice>(this, QStringLiteral("/user/accounts"),
                                     *registry()->phoneDevices());
    connect(registry()->phoneDevices(), &list::countChanged, this, &calls::takePhoneDevices,
            Qt::UniqueConnection);
    serverRequest::get(this, QStringLiteral("/user/calls"),
                       [this](const QJsonDocument &reply) { takeCalls(reply.object()); });
    serverRequest::load<outgoingNumber>(this, QStringLiteral("/user/cid"),
                                        *registry()->outgoingNumbers());
    serverRequest::get(this, QStringLiteral("/user/provisioning"), {});
}

void calls::takePhoneDevices()
{
    // Until the user picks one, the first device places the calls.
    if (!registry()->selectedPhoneDevice() && registry()->phoneDevices()->count() > 0)
        registry()->setSelectedPhoneDevice(
            registry()->phoneDevices()->at(0).objectCast<phoneDevice>());
}

void calls::takeCalls(const QJsonObject &report)
{
    const QJsonObject byGuid = report.value(u"calls").toObject();
    list *live = registry()->calls();
    live->deprecateAll();
    for (auto it = byGuid.begin(); it != byGuid.end(); ++it) {
        auto fresh = QSharedPointer<zov::call>::create();
        fresh->parseFromJSON(it.value().toObject());
        fresh->setCallGuid(it.key());
        if (const auto kept = live->find(it.key()).objectCast<zov::call>()) {
            kept->update(fresh);
            kept->setDeprecated(false);
            kept->triggerAutomations();
        } else {
            live->append(fresh);
            fresh->triggerAutomations();
        }
    }
    live->removeDeprecated();
}

void calls::call(const QString &number)
{
    call(number, QVariant());
}

void calls::call(const QString &number, const QVariant &device)
{
    // No device, or QML's null or undefined: the selected device places the call.
    const auto selected = registry()->selectedPhoneDevice();
    const QString given = device.isNull() ? QString() : device.toString();
    const QString deviceId = !given.isEmpty() ? given : (selected ? selected->id() : QString());
    if (deviceId.isEmpty() || number.isEmpty()) {
        logger::instance()->warning(moduleName(), QStringLiteral("no phone device to call from"));
        return;
    }
    serverRequest::send(this, QNetworkAccessManager::PostOperation,
                        QStringLiteral("/account/") +
                            QString::fromLatin1(utility::escape(deviceId)) +
                            QStringLiteral("/call"),
                        QByteArray("exten=") + utility::escape(number));
}

void calls::qmlHangupSelectedOrFirstCall()
{
    auto target = registry()->selectedCall();
    if (!target && registry()->calls()->count() > 0)
        target = registry()->calls()->at(0).objectCast<zov::call>();
    if (!target)
        return;
    for (const auto &leg : target->channels()->items())
        serverRequest::send(this, QNetworkAccessManager::DeleteOperation,
                            QStringLiteral("/channel/") + leg->id());
}

void calls::processPendingActions()
{
    if (!registry()->selectedPhoneDevice()) {
        if (!m_waitingForDevice)
            connect(registry(), &models::selectedPhoneDeviceChanged, this,
                    &calls::processPendingActions);
        m_waitingForDevice = true;
        return;
    }
    if (m_waitingForDevice)
        disconnect(registry(), &models::selectedPhoneDeviceChanged, this,
                   &calls::processPendingActions);
    m_waitingForDevice = false;

    // Removing an action announces the new count, which calls this again.
    if (m_processing)
        return;
    const QScopedValueRollback processing(m_processing, true);
    list *pending = registry()->pendingCmdlActions();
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
