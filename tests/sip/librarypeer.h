#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <utility>

namespace linphone {
class Call;
class Core;
} // namespace linphone

// A second SIP library core in the test process, standing in for a remote phone. It has no
// account: it sends its calls to the registrar, which routes them to the registered user. It is
// driven by a timer of the thread that creates it, and uses no sound device.
class libraryPeer : public QObject
{
public:
    using headerList = QList<std::pair<QString, QString>>;

    // identity: the From of its calls, e.g. "Peer One" <sip:201@127.0.0.1>
    explicit libraryPeer(const QString &identity);
    ~libraryPeer() override;

    // Offers plain RTP, or only SRTP when srtpOnly is set.
    std::shared_ptr<linphone::Call> call(const QString &uri, const headerList &headers,
                                         bool srtpOnly = false);
    static bool isRinging(const std::shared_ptr<linphone::Call> &call);
    // The SIP status of a call that failed, 0 while it has not.
    static int failureStatus(const std::shared_ptr<linphone::Call> &call);

private:
    QTemporaryDir dir;
    std::shared_ptr<linphone::Core> core;
    QTimer iterateTimer;
};
