/*
 * Runs the softphone's SIP side on one thread. It starts the library, provisions a single account,
 * places and receives calls, and forwards the program's per-call requests to the matching call
 * object. Calls live in the calls list; outside the worker each is known by its slot id plus
 * sipCallIdOffset, and findCall maps that id back. addCall wires each call's answered, refused and
 * ended signals to the worker's own signals, and an ended call leaves the list through a queued
 * removal. init must succeed before accounts or calls are used, shutdown tears down in a fixed
 * order, and library failures leave through emitError as the error signal.
 */
#include "sipworker.h"

#include "libraryerror.h"
#include "tones.h"

#include <QDebug>
#include <QJsonObject>
#include <QSysInfo>
#include <linphone++/linphone.hh>
#include <random>
#include <utility>

namespace {

// Codec preference: wideband first, then the narrowband codecs of the telephone network.
constexpr std::pair<const char *, int> codecPriorities[] = {
    {"G722", 255},
    {"opus", 254},
    {"PCMA/8000", 253},
    {"PCMU/8000", 252},
};

// Local ports are drawn at random from a block of portRange values: SIP from 49152 to 50151, media
// from 55000 to 55999. The range itself is also handed to the library along with each first port.
constexpr int sipPortFirst = 49152;
constexpr int mediaPortFirst = 55000;
constexpr int portRange = 1000;
// Registration lifetime given to the account, in seconds.
constexpr int registrationSec = 300;
constexpr int voiceDscp = 46; // expedited forwarding

// Case-insensitive: "yes" makes SRTP mandatory, "prefer" makes it optional, and any other text,
// empty included, turns it off.
accountConfig::srtpUse srtpUse(const QString &srtp)
{
    const QString mode = srtp.toLower();
    if (mode == QLatin1String("yes")) {
        return accountConfig::srtpUse::mandatory;
    }
    if (mode == QLatin1String("prefer")) {
        return accountConfig::srtpUse::optional;
    }
    return accountConfig::srtpUse::disabled;
}

// What of a dialled number may reach the SIP URI: digits, * and #, and one leading +. So no
// caller-controlled text can add URI parameters, headers or another host.
QString dialable(const QString &number)
{
    QString kept;
    // Example: " +1 (555) 12#" keeps "+155512#", and "1+2" keeps "12", since a plus after the
    // first kept character is dropped. Digits outside ASCII are dropped too.
    for (const QChar c : number.trimmed()) {
        if (c.isDigit() && c.unicode() < 128)
            kept.append(c);
        else if (c == u'*' || c == u'#')
            kept.append(c);
        else if (c == u'+' && kept.isEmpty())
            kept.append(c);
    }
    // A lone plus carries nothing to dial, so it gives an empty result, which callers treat as
    // nothing to dial.
    return kept == QLatin1String("+") ? QString() : kept;
}

// Case-insensitive mapping to the endpoint's transports. Any other name throws a libraryError with
// status 0, which createAccount catches before it changes anything.
endpoint::transportType transportType(const QString &transport)
{
    const QString name = transport.toLower();
    if (name == QLatin1String("tls")) {
        return endpoint::transportType::tls;
    }
    if (name == QLatin1String("tcp")) {
        return endpoint::transportType::tcp;
    }
    if (name == QLatin1String("udp")) {
        return endpoint::transportType::udp;
    }
    throw libraryError{0, QStringLiteral("Invalid transport"), QString()};
}

} // namespace

sipWorker::sipWorker(QObject *parent)
    : QObject(parent)
{
    // Every request of the program wakes the library before it runs.
    installEventFilter(&sipEndpoint);
    // Direct: the handler runs inside the account's callback, which the library makes from its
    // iteration in this thread.
    connect(&sipAccount, &account::incomingCall, this, &sipWorker::incomingCall,
            Qt::DirectConnection);
    connect(&tester, &microphoneTester::levelChanged, this, &sipWorker::voiceStrengthLevelChanged);
    connect(&tester, &microphoneTester::error, this, &sipWorker::error);
    // A failed registration reaches the program as an Account error carrying the library's status
    // and reason.
    connect(&sipAccount, &account::registrationFailed, this, [this](int status, QString reason) {
        emitError(SipError::Account, {status, QStringLiteral("Registration failed"), reason}, {});
    });
}

void sipWorker::setIterateIntervals(qint64 busyMs, qint64 idleMs, qint64 lingerMs)
{
    using std::chrono::milliseconds;
    // Each value is handed over as std::chrono::milliseconds; the endpoint's pacing decides how
    // they are used.
    sipEndpoint.setIterateIntervals(
        {milliseconds(busyMs), milliseconds(idleMs), milliseconds(lingerMs)});
}

void sipWorker::init(QString branding, QString appVersion, QString versionBuild,
                     QString versionBranch)
{
    // Static: built on the first call only, so a later init keeps the first values. Shape:
    // branding, version, build and branch separated by spaces, then a slash and the operating
    // system's name.
    static const QString userAgent =
        QStringLiteral("%1 %2 %3 %4/%5")
            .arg(branding, appVersion, versionBuild, versionBranch, QSysInfo::prettyProductName());
    try {
        // Order: create, init with the user agent, set codec priorities, then start. The tone
        // player gets the core only once the library runs.
        sipEndpoint.libCreate();
        sipEndpoint.libInit(userAgent);
        for (const auto &[codec, priority] : codecPriorities) {
            // A codec the library rejects is only logged; the others keep their priority and
            // initialization goes on.
            const int status = sipEndpoint.codecSetPriority(QLatin1String(codec), priority);
            if (status == 0) {
                qDebug() << "Codec" << codec << "priority set to" << priority;
            } else {
                qWarning() << "Failed to set priority for" << codec << "status =" << status;
            }
        }
        sipEndpoint.libStart();
        wavPlayer::instance().setCore(sipEndpoint.core());
    } catch (const libraryError &error) {
        // On failure neither the device list nor initialized is emitted.
        emitError(SipError::Init, error, {});
        return;
    }
    // Devices are listed only after the library has started.
    refreshAudioDevices();
    emit initialized();
}

void sipWorker::createAccount(QString host, QString username, QString password, QString srtp,
                              QString transport, int port)
{
    std::random_device seed("/dev/urandom");
    std::mt19937 generator(seed());
    // Fresh random ports on each call. The SIP port is used only when a transport is created, and
    // the media port for every new or modified account config.
    std::uniform_int_distribution<int> sipPort(sipPortFirst, sipPortFirst + portRange - 1);
    std::uniform_int_distribution<int> mediaPort(mediaPortFirst, mediaPortFirst + portRange - 1);
    // Whether an account exists decides between modifying it and creating a new one.
    const bool exists = sipAccount.isValid();
    try {
        // An account that moves to another transport gets a port of that transport only: the
        // core's previous one closes (setting the core's transports replaces them all). A name
        // the softphone does not know stops here, before anything changes.
        const endpoint::transportType type = transportType(transport);
        const bool movesTransport = exists && type != transportType(this->transport);
        if (exists) {
            // Identical values, compared exactly, keep the account and its calls; only
            // handleIpChange runs.
            if (isProvisioned(host, username, password, srtp, transport, port)) {
                sipEndpoint.handleIpChange();
                return;
            }
            // Any changed value ends every live call before the account is reconfigured.
            sipEndpoint.hangupAllCalls();
        } else {
            sipEndpoint.transportCreate(type, sipPort(generator), portRange);
        }
        // Stored before the config is built, because provisionedConfig reads these fields.
        this->host = host;
        this->username = username;
        this->password = password;
        this->srtp = srtp;
        this->transport = transport;
        this->port = port;

        // Example: username u, host h, port 5060 and transport tls give idUri sip:u@h and
        // registrar sip:h:5060;transport=tls.
        const accountConfig config = provisionedConfig(mediaPort(generator));
        if (exists) {
            // The old account's unregistration leaves through the old transport, before it closes.
            sipAccount.modify(config);
            if (movesTransport)
                sipEndpoint.transportCreate(type, sipPort(generator), portRange);
            emit accountModified();
        } else {
            sipAccount.create(sipEndpoint, config);
            emit accountCreated();
        }
    } catch (const libraryError &error) {
        // Any failure, an unknown transport included, is reported as an Account error.
        emitError(SipError::Account, error, {});
    }
}

void sipWorker::shutdown()
{
    // Whatever fails here, the thread must end: the program waits for it at exit.
    try {
        // Calls are hung up only while an account exists. The tone player is detached next, which
        // stops every tone, then the meter, the call table, the account and finally the library
        // are shut down.
        if (sipAccount.isValid())
            sipEndpoint.hangupAllCalls();
        wavPlayer::instance().setCore(nullptr);
        tester.stop();
        calls.clear();
        sipAccount.shutdown();
        sipEndpoint.libDestroy();
    } catch (const libraryError &error) {
        qDebug() << "SIP: shutdown error:" << error.title << error.reason;
    }
    emit finished();
}

void sipWorker::setMicrophoneTesterEnabled(bool enable)
{
    // Without a running library there is no meter to start, and nothing to tell the user: the
    // failed start has been reported already.
    if (!enable)
        tester.stop();
    else if (sipEndpoint.isStarted())
        tester.start(defaultMicrophone, defaultSpeaker);
}

// Each new call starts from the defaults held at this moment; later default changes reach it
// through the setDefault methods.
callSettings sipWorker::newCallSettings(int id) const
{
    callSettings settings;
    settings.callId = id;
    settings.playbackDevice = defaultSpeaker;
    settings.captureDevice = defaultMicrophone;
    settings.speakerLevel = speakerDefaultLevel;
    settings.microphoneLevel = microphoneDefaultLevel;
    return settings;
}

QSharedPointer<call> sipWorker::addCall(const std::shared_ptr<linphone::Call> &libraryCall, int id)
{
    auto added = QSharedPointer<call>::create(sipEndpoint, libraryCall, newCallSettings(id));
    // Example: slot 2 is known outside the worker as 102.
    const int sipCallId = id + sipCallIdOffset;
    // Answer and refusal go out under the external id captured here.
    connect(added.get(), &call::answered, this,
            [this, sipCallId](bool isOutgoing) { emit callAnswered(sipCallId, isOutgoing); });
    connect(added.get(), &call::refused, this, [this, sipCallId](int status, QString reason) {
        emit callRefused(sipCallId, status, reason);
    });
    // Queued: the call object may go with its entry, and its own callback is still running.
    // By then a new call may have taken the ended call's slot, so the entry goes by identity.
    connect(
        added.get(), &call::ended, this,
        [this, ended = added.get(), sipCallId](bool isOutgoing, bool rejected) {
            emit callHangup(sipCallId, isOutgoing, rejected);
            removeCall(ended);
        },
        Qt::QueuedConnection);
    // Appended last, so the list keeps arrival order and findCall's reverse search meets the
    // newest call first.
    calls.append(added);
    return added;
}

void sipWorker::removeCall(const call *ended)
{
    // Matches by object address, not by slot id. Dropping the entry releases the list's shared
    // reference to the call.
    calls.removeIf([ended](const QSharedPointer<call> &each) { return each.get() == ended; });
}

// The newest entry of a slot: an ended call whose removal is still queued may share the id.
QSharedPointer<call> sipWorker::findCall(int callId) const
{
    // Example: slot 3 ends and its removal is queued, then a new call takes slot 3. Searching from
    // the back returns the new call for id 103.
    for (auto it = calls.crbegin(); it != calls.crend(); ++it) {
        if ((*it)->id() + sipCallIdOffset == callId)
            return *it;
    }
    return {};
}

// Example: number *21*123#, host h, port 5060 and transport udp give
// sip:*21*123%23@h:5060;transport=udp. Both callers pass a number that dialable has filtered.
QString sipWorker::destinationUri(const QString &number) const
{
    // '#' (service codes such as *21*number#) would start the URI's fragment: it goes escaped.
    return QStringLiteral("sip:%1@%2:%3;transport=%4")
        .arg(QString(number).replace(u'#', QLatin1String("%23")), host, QString::number(port),
             transport);
}

void sipWorker::makeCall(QString number)
{
    qDebug() << "SIP: makeCall -" << number;
    // Filtered outside the try, so the error report can still name the number as typed.
    const QString dialled = dialable(number);
    try {
        // The user waits for the call: a refusal here is reported like the library's own.
        if (calls.size() >= sipEndpoint.calls().size())
            throw libraryError{-1, QStringLiteral("makeCall"),
                               QStringLiteral("maximum active calls exceeded")};
        // An input with nothing dialable, such as letters only, is refused as an error rather than
        // dialled.
        if (dialled.isEmpty())
            throw libraryError{-1, QStringLiteral("makeCall"),
                               QStringLiteral("nothing to dial in ") + number};
        auto core = sipEndpoint.core();
        // The id is taken in this thread, where incoming calls are handled too, so no INVITE
        // can take it between the prediction and the call.
        const int id = sipEndpoint.calls().nextId();
        // A negative id means the endpoint's table has no free slot.
        if (id < 0)
            throw libraryError{-1, QStringLiteral("makeCall"), QStringLiteral("no free call slot")};
        auto params = core->createCallParams(nullptr);
        // The external id travels to the other side in a custom header of the INVITE.
        params->addCustomHeader("X-PJSIP-CallId", std::to_string(id + sipCallIdOffset));
        // A null address and a null placed call both end as a MakeCall error, and nothing is added
        // to the table.
        const auto address = core->createAddress(destinationUri(dialled).toStdString());
        if (!address)
            throw libraryError{-1, QStringLiteral("makeCall"), QStringLiteral("invalid address")};
        const auto placed = core->inviteAddressWithParams(address, params);
        if (!placed)
            throw libraryError{-1, QStringLiteral("makeCall"),
                               QStringLiteral("the library did not place the call")};
        // The placed call claims the predicted slot, and only then enters the worker's table.
        sipEndpoint.calls().take(placed);
        addCall(placed, id);
        // The signal carries the number as typed, not the filtered one.
        emit callInitialized(id + sipCallIdOffset, sipAccount.getId(), number);
    } catch (const libraryError &error) {
        qDebug() << "make call error:" << error.reason;
        // The number goes with the error, so that the user hears which call was not placed.
        emitError(SipError::MakeCall, error, number);
    }
}

void sipWorker::answer(int callId)
{
    qDebug() << "SIP: answer -" << callId;
    // An id that matches no call does nothing, and the same holds for each per-call request below.
    if (const auto found = findCall(callId))
        found->answer();
}

void sipWorker::hangup(int callId)
{
    qDebug() << "SIP: hangup -" << callId;
    if (const auto found = findCall(callId))
        found->hangup();
}

void sipWorker::hold(int callId)
{
    qDebug() << "SIP: hold -" << callId;
    if (const auto found = findCall(callId))
        found->setHold(true);
}

void sipWorker::unhold(int callId)
{
    qDebug() << "SIP: unhold -" << callId;
    if (const auto found = findCall(callId))
        found->setHold(false);
}

void sipWorker::transfer(int callId, QString number)
{
    qDebug() << "SIP: transfer -" << callId << number;
    const auto found = findCall(callId);
    if (!found)
        return;
    // A SIP URI goes as it is; a number goes to the registrar, as a call would.
    if (number.startsWith(QLatin1String("sip:")) || number.startsWith(QLatin1String("sips:"))) {
        // A URI is passed through without filtering.
        found->transfer(number);
        return;
    }
    const QString dialled = dialable(number);
    // A number with nothing dialable is only logged; no error signal goes out.
    if (dialled.isEmpty()) {
        qDebug() << "transfer to:" << number << "error";
        return;
    }
    found->transfer(destinationUri(dialled));
}

void sipWorker::dtmf(int callId, QString digits)
{
    qDebug() << "SIP: dtmf -" << callId << digits;
    if (const auto found = findCall(callId))
        found->dtmf(digits);
}

void sipWorker::activateCall(int callId)
{
    qDebug() << "SIP: activateCall -" << callId;
    // Iterates a copy of the list, so a change to the table during the loop does not disturb it.
    // The matching call is enabled and every other one disabled, so an unknown id disables all of
    // them.
    const auto all = calls;
    for (const auto &each : all)
        each->setEnable(each->id() + sipCallIdOffset == callId);
}

void sipWorker::refreshAudioDevices()
{
    try {
        QJsonArray list;
        // Each device becomes a JSON object with its id, its name, and its input, output and
        // default flags. A library failure sends an AudioDevices error instead of a list.
        for (const endpoint::deviceInfo &device : sipEndpoint.refreshAudioDevices()) {
            list.append(QJsonObject{{QStringLiteral("id"), device.id},
                                    {QStringLiteral("name"), device.name},
                                    {QStringLiteral("isInput"), device.isInput},
                                    {QStringLiteral("isOutput"), device.isOutput},
                                    {QStringLiteral("isDefaultInput"), device.isDefaultInput},
                                    {QStringLiteral("isDefaultOutput"), device.isDefaultOutput}});
        }
        emit audioDevicesListRefreshed(list);
    } catch (const libraryError &error) {
        emitError(SipError::AudioDevices, error, {});
    }
}

void sipWorker::setSpeaker(int callId, int deviceId)
{
    qDebug() << "SIP: setSpeaker -" << callId << deviceId;
    if (const auto found = findCall(callId))
        found->setSpeaker(deviceId);
}

void sipWorker::setMicrophone(int callId, int deviceId)
{
    qDebug() << "SIP: setMicrophone -" << callId << deviceId;
    if (const auto found = findCall(callId))
        found->setMicrophone(deviceId);
}

void sipWorker::setDefaultSpeaker(int deviceId)
{
    qDebug() << "SIP: setDefaultSpeaker -" << deviceId;
    // Stored for new calls and applied to every live call, replacing any per-call choice.
    defaultSpeaker = deviceId;
    const auto all = calls;
    for (const auto &each : all)
        each->setSpeaker(deviceId);
}

void sipWorker::setDefaultMicrophone(int deviceId)
{
    qDebug() << "SIP: setDefaultMicrophone -" << deviceId;
    // Same as setDefaultSpeaker, for the capture side.
    defaultMicrophone = deviceId;
    const auto all = calls;
    for (const auto &each : all)
        each->setMicrophone(deviceId);
}

void sipWorker::setSpeakerLevel(int callId, float level)
{
    // The level signal is emitted only when the call exists, so the program hears only of changes
    // that a call took.
    if (const auto found = findCall(callId)) {
        found->setSpeakerLevel(level);
        emit speakerLevelChanged(callId, level);
    }
}

void sipWorker::setMicrophoneLevel(int callId, float level)
{
    if (const auto found = findCall(callId)) {
        found->setMicrophoneLevel(level);
        emit microphoneLevelChanged(callId, level);
    }
}

void sipWorker::setSpeakerDefaultLevel(float level)
{
    // New default for later calls, also pushed to all live calls; the microphone default below
    // works the same way.
    speakerDefaultLevel = level;
    const auto all = calls;
    for (const auto &each : all)
        each->setSpeakerLevel(level);
}

void sipWorker::setMicrophoneDefaultLevel(float level)
{
    microphoneDefaultLevel = level;
    const auto all = calls;
    for (const auto &each : all)
        each->setMicrophoneLevel(level);
}

void sipWorker::muteSpeaker(int callId)
{
    qDebug() << "SIP: muteSpeaker -" << callId;
    // A mute or unmute is confirmed by signal only for a known call.
    if (const auto found = findCall(callId)) {
        found->muteSpeaker();
        emit speakerMuted(callId);
    }
}

void sipWorker::unmuteSpeaker(int callId)
{
    qDebug() << "SIP: unmuteSpeaker -" << callId;
    if (const auto found = findCall(callId)) {
        found->unmuteSpeaker();
        emit speakerUnmuted(callId);
    }
}

void sipWorker::muteMicrophone(int callId)
{
    qDebug() << "SIP: muteMicrophone -" << callId;
    if (const auto found = findCall(callId)) {
        found->muteMicrophone();
        emit microphoneMuted(callId);
    }
}

void sipWorker::unmuteMicrophone(int callId)
{
    qDebug() << "SIP: unmuteMicrophone -" << callId;
    if (const auto found = findCall(callId)) {
        found->unmuteMicrophone();
        emit microphoneUnmuted(callId);
    }
}

// Tone settings are forwarded to the process-wide player, which takes its own lock.
void sipWorker::setDisconnectToneFile(QString file) { wavPlayer::instance().setDisconnectToneFile(file); }
void sipWorker::setRingToneFile(QString file) { wavPlayer::instance().setRingToneFile(file); }
void sipWorker::setRingingToneFile(QString file) { wavPlayer::instance().setRingingToneFile(file); }
void sipWorker::setWaitingToneFile(QString file) { wavPlayer::instance().setWaitingToneFile(file); }
void sipWorker::setBusyToneFile(QString file) { wavPlayer::instance().setBusyToneFile(file); }
void sipWorker::enableDisconnectTone(bool yes) { wavPlayer::instance().enableDisconnectTone(yes); }
void sipWorker::enableRingTone(bool yes) { wavPlayer::instance().enableRingTone(yes); }
void sipWorker::enableRingingTone(bool yes) { wavPlayer::instance().enableRingingTone(yes); }
void sipWorker::enableWaitingTone(bool yes) { wavPlayer::instance().enableWaitingTone(yes); }
void sipWorker::enableBusyTone(bool yes) { wavPlayer::instance().enableBusyTone(yes); }

void sipWorker::incomingCall(std::shared_ptr<linphone::Call> call)
{
    // take assigns a slot, or returns a negative id when none is free. Such a call is declined as
    // busy and never enters the table.
    const int id = sipEndpoint.calls().take(call);
    if (id < 0) {
        call->decline(linphone::Reason::Busy);
        return;
    }
    // The call is in the table before it is reported ringing, so findCall can already reach it.
    addCall(call, id);
    call->notifyRinging();
    // The library's interface allows a call without remote parameters (an INVITE without SDP
    // still has them): such a call rings without the service's headers.
    const auto remote = call->getRemoteParams();
    const auto header = [&remote](const char *name) {
        return remote ? QString::fromStdString(remote->getCustomHeader(name)) : QString();
    };
    const auto from = call->getRemoteAddress();
    // Only the user part before the first ';' is kept: "5551234;phone-context=x" gives "5551234".
    const QString number = QString::fromStdString(from->getUsername()).section(u';', 0, 0);
    // X-GUID and X-ChannelID are empty when the remote sent no such header or no parameters at
    // all.
    emit callIncoming(id + sipCallIdOffset, sipAccount.getId(), header("X-GUID"),
                      header("X-ChannelID"), QString::fromStdString(from->getDisplayName()),
                      number);
}

void sipWorker::emitError(SipError code, const libraryError &error, const QString &data)
{
    // this->error names the signal, while error alone is the parameter.
    emit this->error(code, error.status, error.title, error.reason, data);
}

accountConfig sipWorker::provisionedConfig(int mediaPort) const
{
    accountConfig config;
    // Built from the stored provisioning fields. The media port block starts at the given port and
    // spans portRange, with voice packets marked DSCP 46.
    config.idUri = QStringLiteral("sip:%1@%2").arg(username, host);
    config.registrarUri =
        QStringLiteral("sip:%1:%2;transport=%3").arg(host, QString::number(port), transport);
    config.username = username;
    config.password = password;
    config.registrationSec = registrationSec;
    config.srtp = srtpUse(srtp);
    config.mediaPort = mediaPort;
    config.mediaPortRange = portRange;
    config.mediaDscp = voiceDscp;
    return config;
}

bool sipWorker::isProvisioned(const QString &host, const QString &username, const QString &password,
                              const QString &srtp, const QString &transport, int port) const
{
    // Exact, case-sensitive comparison: "UDP" after "udp" counts as a change and re-provisions the
    // account.
    return host == this->host && username == this->username && password == this->password &&
           srtp == this->srtp && transport == this->transport && port == this->port;
}
