/*
 * Tests bareSipPeer::requestsIn on hand-made baresip traces. Each row gives a trace and the number
 * of INVITE requests to peerPort expected in it. The rows cover noise before the message, repeats,
 * a reply and another destination port.
 */
#include "baresippeer.h"

#include <QTest>

// The SIP requests the baresip peer received, read from its trace: each message follows a
// coloured "#" line, whatever baresip wrote just before it.
class tst_baresiptrace : public QObject
{
    Q_OBJECT

private slots:
    void requestsReceived_data();
    void requestsReceived();
};

namespace {

constexpr int peerPort = 40576;

QString message(const QString &from, const QString &to, const QString &firstLine)
{
    // One trace entry: the coloured "#" line, the "UDP from -> to" line, the first line and a CSeq
    // header with CRLF line ends, then the colour reset.
    return QStringLiteral("\x1b[36;1m#\nUDP %1 -> %2\n%3\r\nCSeq: 111 INVITE\r\n\r\n\x1b[;m\n")
        .arg(from, to, firstLine);
}

const QString toPeer = QStringLiteral("127.0.0.1:%1").arg(peerPort);
const QString reInvite = QStringLiteral("INVITE sip:602@127.0.0.1:%1 SIP/2.0").arg(peerPort);

} // namespace

void tst_baresiptrace::requestsReceived_data()
{
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("invites");

    const QString sent = message(toPeer, u"127.0.0.1:44161"_qs, u"INVITE sip:601@x SIP/2.0"_qs);
    const QString received = message(u"127.0.0.1:44161"_qs, toPeer, reInvite);
    QTest::newRow("first in the trace") << received << 1;
    QTest::newRow("after another message") << sent + received << 1;
    // A log line, a status line with carriage returns and a coloured warning each come just before
    // the request and must not hide it.
    QTest::newRow("after a log line") << u"call: got re-INVITE (SDP Offer)\n"_qs + received << 1;
    QTest::newRow("after the call's status line")
        << u"\r[0:00:04] audio=63573/85333 (bit/s)    \r"_qs + received << 1;
    QTest::newRow("after a warning that resets its colour on the next line")
        << u"\x1b[31maudio: discard old frame (1.709 seconds old)\n\x1b[;m"_qs + received << 1;
    QTest::newRow("two in a row") << received + received << 2;
    // A reply and a request to another port do not count.
    QTest::newRow("a reply") << message(u"127.0.0.1:44161"_qs, toPeer, u"SIP/2.0 200 OK"_qs) << 0;
    QTest::newRow("to another port")
        << message(u"127.0.0.1:44161"_qs, u"127.0.0.1:5060"_qs, reInvite) << 0;
}

void tst_baresiptrace::requestsReceived()
{
    QFETCH(QString, trace);
    QFETCH(int, invites);
    const QStringList found = bareSipPeer::requestsIn(trace, peerPort, u"INVITE"_qs);
    QCOMPARE(found.size(), invites);
    // Each request found must include the re-INVITE's first line.
    for (const QString &request : found)
        QVERIFY(request.contains(reInvite));
}

QTEST_APPLESS_MAIN(tst_baresiptrace)
#include "tst_baresiptrace.moc"
