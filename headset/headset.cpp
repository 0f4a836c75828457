/*
 * Builds one sdk link per linked type and routes data both ways through them. Outgoing call
 * requests pass through sendRequest(), which picks the links that are enabled and report a
 * connected headset. Incoming bytes arrive as socketReadyRead, are split into JSON messages by the
 * link, and handleMessage() turns each message into a signal, with the call messages looked up in
 * a table. Enabling is set per link by enableHeadset(); connection is set per link from the
 * helper's own headsetConnected and headsetRemoved messages.
 */
#include "headset.h"

#include <QJsonObject>
#include <QJsonValue>

namespace zov {

const QList<HeadsetType> &headset::linkedTypes()
{
    // This order is the order of m_links and of links().
    static const QList<HeadsetType> types{HeadsetType::Epos, HeadsetType::Jabra,
                                          HeadsetType::Plantronics, HeadsetType::Yealink};
    return types;
}

headset::headset(const QString &applicationDir)
    : headset(applicationDir, options{})
{}

headset::headset(const QString &applicationDir, const options &settings)
    : m_applicationDir(applicationDir)
{
    // A type missing from settings.ports gets port 0 from QHash::value.
    for (HeadsetType type : linkedTypes())
        m_links.append(new sdk(type, settings.ports.value(type), applicationDir, settings.timing,
                               settings.ownPeer, settings.token));
    for (sdk *link : std::as_const(m_links)) {
        connect(link, &sdk::socketReadyRead, this, &headset::sdkSocketReadyRead);
        connect(link, &sdk::log, this, &headset::log);
        connect(link, &sdk::error, this, &headset::error);
    }
}

headset::~headset()
{
    // Ask every helper first, so that their endings overlap instead of adding up.
    for (sdk *link : std::as_const(m_links))
        link->terminateHelper();
    // The links are deleted only after every helper has been asked to end.
    qDeleteAll(m_links);
}

sdk *headset::link(HeadsetType type) const
{
    // None and AutoDetect are not linked types, so for them this is always nullptr.
    for (sdk *link : m_links)
        if (link->type() == type)
            return link;
    return nullptr;
}

void headset::enableHeadset(HeadsetType type)
{
    // Jabra enables the Jabra link and disables the other three; None matches no link and disables
    // all.
    for (sdk *link : std::as_const(m_links))
        link->setEnabled(type == HeadsetType::AutoDetect || type == link->type());
}

void headset::sendRequest(const QString &type, int callId, sdk *except)
{
    // A link with no connected headset gets nothing, even when enabled.
    for (sdk *link : std::as_const(m_links))
        if (link != except && link->isEnabled() && link->isDeviceConnected())
            link->sendRequest(type, callId);
}

void headset::setCallActivate(int callId)
{
    sendRequest(QStringLiteral("callActivate"), callId);
}
void headset::setCallHold(int callId)
{
    sendRequest(QStringLiteral("callHold"), callId);
}
void headset::setCallUnhold(int callId)
{
    sendRequest(QStringLiteral("callUnhold"), callId);
}
void headset::setCallIncoming(int callId)
{
    sendRequest(QStringLiteral("callIncoming"), callId);
}
void headset::setCallOutgoing(int callId)
{
    sendRequest(QStringLiteral("callOutgoing"), callId);
}
void headset::setCallMicrophoneMute(int callId)
{
    sendRequest(QStringLiteral("callMicrophoneMute"), callId);
}
void headset::setCallMicrophoneUnmute(int callId)
{
    sendRequest(QStringLiteral("callMicrophoneUnmute"), callId);
}
void headset::setCallLocalAnswer(int callId)
{
    sendRequest(QStringLiteral("callLocalAnswer"), callId);
}
void headset::setCallLocalHangup(int callId)
{
    sendRequest(QStringLiteral("callLocalHangup"), callId);
}
void headset::setCallLocalReject(int callId)
{
    sendRequest(QStringLiteral("callLocalReject"), callId);
}
void headset::setCallRemoteAnswer(int callId)
{
    sendRequest(QStringLiteral("callRemoteAnswer"), callId);
}
void headset::setCallRemoteHangup(int callId)
{
    sendRequest(QStringLiteral("callRemoteHangup"), callId);
}
void headset::setCallRemoteReject(int callId)
{
    sendRequest(QStringLiteral("callRemoteReject"), callId);
}

void headset::sdkSocketReadyRead(const QByteArray &data)
{
    // Only a call through the signal has an sdk as sender; any other call returns here.
    auto *link = qobject_cast<sdk *>(sender());
    if (!link)
        return;
    // The link keeps what a read left unfinished, so a message split across reads arrives whole.
    const QList<QJsonObject> messages = link->readMessages(data);
    for (const QJsonObject &message : messages)
        handleMessage(link, message);
}

namespace {

using callSignal = void (headset::*)(int);

const QHash<QString, callSignal> &callSignals()
{
    static const QHash<QString, callSignal> signalsByType{
        {QStringLiteral("callDisconnected"), &headset::callDisconnected},
        {QStringLiteral("callAccepted"), &headset::callAccepted},
        {QStringLiteral("callRejected"), &headset::callRejected},
        {QStringLiteral("callHold"), &headset::callHold},
        {QStringLiteral("callUnhold"), &headset::callUnhold},
        {QStringLiteral("callMuted"), &headset::callMuted},
        {QStringLiteral("callUnmuted"), &headset::callUnmuted},
    };
    return signalsByType;
}

} // namespace

void headset::handleMessage(sdk *link, const QJsonObject &message)
{
    // A message without a type is dropped; a type that is not a string reads as empty and matches
    // nothing below.
    if (!message.contains(QLatin1String("type")))
        return;
    const QString type = message.value(QLatin1String("type")).toString();
    const auto text = [&message](const char *key) {
        return message.value(QLatin1String(key)).toString();
    };

    // A missing or non-numeric callId is sent as -1.
    if (const auto found = callSignals().constFind(type); found != callSignals().constEnd()) {
        // Button messages from a disabled link are dropped.
        if (link->isEnabled())
            emit(this->*found.value())(message.value(QLatin1String("callId")).toInt(-1));
    } else if (type == QLatin1String("callOriginated")) {
        // A call placed for a helper is as much a button as any other: only from enabled links.
        if (link->isEnabled())
            emit callOriginated(text("number"));
    } else if (type == QLatin1String("log")) {
        // Log and error lines pass whether the link is enabled or not.
        emit log(text("text"));
    } else if (type == QLatin1String("error")) {
        emit error(text("text"));
    } else if (type == QLatin1String("headsetConnected")) {
        // Set before the signal, so a slot that sends a request at once already reaches this link.
        link->setDeviceConnected(true);
        emit headsetConnected(link->type(), text("name"));
    } else if (type == QLatin1String("headsetRemoved")) {
        link->setDeviceConnected(false);
        emit headsetRemoved(link->type(), text("name"));
    } else if (type == QLatin1String("headsetAvailable")) {
        // Unlike connected and removed, this leaves the link's connected flag as it was; types not
        // listed here are dropped.
        emit headsetAvailable(link->type(), text("name"));
    }
}

} // namespace zov
