#pragma once

#include <QObject>

// Codes of the softphone's error signals. The enumeration carries a meta-object through its
// namespace, so the application can register it for QML with its value names (SipError.Microphone).
namespace SipErrorCodes {
Q_NAMESPACE

enum SipError {
    Microphone = 1,   // starting or stopping the microphone tester failed
    IncomingCall = 2, // handling an incoming INVITE failed
    Init = 3,         // creating, initialising or starting the SIP library failed
    Account = 4,      // creating the transport or the account failed, or registration was refused
    MakeCall = 5,     // placing an outgoing call failed; the data is the number asked for
    AudioDevices = 6, // listing the audio devices failed
};
Q_ENUM_NS(SipError)

} // namespace SipErrorCodes

using SipError = SipErrorCodes::SipError;
