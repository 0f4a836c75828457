/*
 * Loads the EPOS library once, opens a call-control session with itself as both listener and
 * logger, and turns each report into a Qt signal. Call id texts are parsed to integers, and the id
 * of the last accepted call stands in for mute reports, which carry none. release stops and drops
 * the session; the destructor calls it, and so does a failed init.
 */
#include "calllistener.h"

#include <QDebug>
#include <QLibrary>

namespace zov::tandro {

using namespace dsea::callcontrol::sdk;

callListener::callListener(QObject *parent)
    : QObject(parent)
{}

callListener::~callListener()
{
    release();
}

bool callListener::init()
{
    // The lookup result, found or missing, is kept, so later init calls only repeat the warning.
    if (!m_looked) {
        m_looked = true;
        // Kept loaded for the life of the process: the library's threads call back into it.
        QLibrary library(m_libraryName);
        if (!library.load())
            m_missing = library.errorString();
        else if (!(m_create = reinterpret_cast<CreateCallControlInstanceFunc>(
                       library.resolve("CreateCallControlInstance"))))
            m_missing =
                QStringLiteral("CreateCallControlInstance is missing in ") + library.fileName();
    }
    if (!m_create) {
        // Each failed init warns and emits the same error again.
        const QString text = QStringLiteral("EPOS library not available (%1): %2; EPOS headsets "
                                            "are not served")
                                 .arg(m_libraryName, m_missing);
        qWarning().noquote() << text;
        emit sendError(text);
        return false;
    }
    const SoftphoneInfoSt information{"Demo Softphone", "DSEA", "1.2.0.0"};
    // Flags are 0, and this object serves as both listener and logger.
    m_callControl = m_create(information, this, this, 0);
    // A missing instance and a missing handler both end in the error below, where release deletes
    // any instance that was made.
    if (m_callControl)
        m_eventHandler = m_callControl->GetSoftphoneEventHandler();
    if (!m_eventHandler) {
        emit sendError(QStringLiteral("EPOS library gave no call control session"));
        release();
        return false;
    }
    m_eventHandler->Start();
    return true;
}

void callListener::release()
{
    // Mute reports after a release go to call 0 until a call is accepted or set.
    m_currentCallId = 0;
    if (m_eventHandler) {
        // The handler is stopped before the instance is deleted, and both null checks let a
        // repeated release do nothing.
        m_eventHandler->Stop();
        m_eventHandler.reset();
    }
    if (m_callControl) {
        delete m_callControl;
        m_callControl = nullptr;
    }
}

bool callListener::readCallId(const std::string &text, int *callId)
{
    bool ok = false;
    *callId = QString::fromStdString(text).toInt(&ok, 10);
    if (!ok)
        emit sendLog(QStringLiteral("EPOS: call id is not a number: ") +
                     QString::fromStdString(text));
    return ok;
}

// The library's own log lines are dropped.
void callListener::WriteLog(LogLevel, const std::string &)
{}

void callListener::LoginStatusChanged(LoginStatusValue value)
{
    emit sendLog(QStringLiteral("EPOS: login status changed: ") + QString::number(int(value)));
}

void callListener::HeadsetAvailable(const DeviceInfo &info)
{
    emit sendHeadsetAvailable(QString::fromStdString(info.DeviceName));
}

void callListener::HeadsetRemoved(const DeviceInfo &info)
{
    emit sendHeadsetRemoved(QString::fromStdString(info.DeviceName));
}

void callListener::HeadsetConnected(const DeviceInfo &info)
{
    emit sendHeadsetConnected(QString::fromStdString(info.DeviceName));
}

// A disconnect is reported as a removal, the same as HeadsetRemoved.
void callListener::HeadsetDisconnected(const DeviceInfo &info)
{
    emit sendHeadsetRemoved(QString::fromStdString(info.DeviceName));
}

void callListener::AcceptCall(const std::string &callId)
{
    int id = 0;
    if (!readCallId(callId, &id))
        return;
    // The stored id is the one later mute reports use.
    m_currentCallId = id;
    emit sendCallAccepted(id);
}

void callListener::HoldCall(const std::string &callId)
{
    int id = 0;
    if (readCallId(callId, &id))
        emit sendCallHold(id);
}

void callListener::ResumeCall(const std::string &callId)
{
    int id = 0;
    if (readCallId(callId, &id))
        emit sendCallUnhold(id);
}

void callListener::EndCall(const std::string &callId)
{
    int id = 0;
    if (readCallId(callId, &id))
        emit sendCallDisconnected(id);
}

void callListener::RejectCall(const std::string &callId)
{
    int id = 0;
    if (readCallId(callId, &id))
        emit sendCallRejected(id);
}

// Nothing is sent back, so the library is not told the current mute state.
void callListener::RequestMuteStatus()
{}

void callListener::SetMuteStatus(bool muted)
{
    // Uses the stored id, which is 0 if no call was accepted or set.
    if (muted)
        emit sendCallMuted(m_currentCallId);
    else
        emit sendCallUnmuted(m_currentCallId);
}

// Logged only; no call is started.
void callListener::OffHook(const std::string &text)
{
    emit sendLog(QStringLiteral("EPOS: (unsupported) off hook: ") + QString::fromStdString(text));
}

void callListener::Redial(const std::string &text)
{
    emit sendLog(QStringLiteral("EPOS: (unsupported) redial: ") + QString::fromStdString(text));
}

void callListener::ResponseSystemInformation(const std::string &, const std::string &)
{}

} // namespace zov::tandro
