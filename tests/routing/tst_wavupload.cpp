/*
 * Tests zov::wavUpload directly. build() turns a name, a description and a WAV file path into a
 * multipart form, or reports a refusal through its optional out-parameter. send() posts such a
 * form through the rig's REST client and calls back with the answer; for files build() refuses, it
 * returns false and posts nothing. Files live in a temporary directory owned by the test object,
 * and the rig's exchange records what was posted, so the body can be compared byte for byte.
 */
#include "managerrig.h"
#include "standinrouting.h"
#include "wavupload.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The multipart body that carries a WAV file to the service, byte by byte, and what never
// leaves: a file that cannot be read, is larger than 128 MiB or is not a WAV file.
class tst_wavUpload : public QObject
{
    Q_OBJECT

    zov::test::managerRig m_rig;
    // Holds every file written by write(); the directory and its files are removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;

    // Writes `content` to `name` inside m_dir and returns the full path; the QFile closes on
    // return, so the bytes are on disk before the path is used.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // A sparse WAV file of `size` bytes: only its header is written.
    QString sparseWav(const QString &name, qint64 size)
    {
        // Keeps the first 44 bytes, the canonical RIFF/WAVE header size, so the file passes the
        // WAV check; resize() then extends it to `size` without building the data in memory.
        const QString path = write(name, zov::test::standInRouting::wav(1, 440).left(44));
        QFile file(path);
        file.resize(size);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_rig.started && m_dir.isValid()); }

    void theBodyIsByteExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("escapedName");
        QTest::addColumn<QByteArray>("escapedDescription");
        QTest::addColumn<QByteArray>("escapedFileName");
        // The escaped columns are what each value must become in the body: UTF-8 percent-encoding,
        // so spaces, quotes, CR LF, ':', ';' and '=' all turn into %XX.
        QTest::newRow("plain") << u"Welcome"_s << u"Main greeting"_s << u"welcome.wav"_s
                               << "Welcome"_ba
                               << "Main%20greeting"_ba
                               << "welcome.wav"_ba;
        QTest::newRow("empty description")
            << u"Night"_s << QString() << u"night.wav"_s << "Night"_ba
            << ""_ba
            << "night.wav"_ba;
        // Nothing a name holds can close its quotes or start a header line.
        QTest::newRow("quotes, line breaks and letters outside ASCII")
            << u"Hej \"å\"\r\nX: y"_s << u"a;b=c"_s << u"my greeting.wav"_s
            << "Hej%20%22%C3%A5%22%0D%0AX%3A%20y"_ba
            << "a%3Bb%3Dc"_ba
            << "my%20greeting.wav"_ba;
    }
    void theBodyIsByteExact()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, escapedName);
        QFETCH(QByteArray, escapedDescription);
        QFETCH(QByteArray, escapedFileName);
        const QByteArray content = zov::test::standInRouting::wav(20, 440);
        const QString path = write(fileName, content);

        // Earlier requests are cleared, so exactly one POST must be found afterwards.
        m_rig.exchange.clearRequests();
        m_rig.exchange.setReply("POST", u"/sound"_s,
                                zov::test::cannedReply::json(QJsonObject{{"id", 7}}));
        QJsonDocument answer;
        // send() returns true when the request goes out; the callback stores the parsed reply, and
        // the poll waits for id 7.
        QVERIFY(zov::wavUpload::send(m_rig.rest, this, u"/sound"_s, name, description, path,
                                     [&answer](const zov::sessionAnswer &reply) {
                                         answer = QJsonDocument::fromJson(reply.body);
                                     }));
        QTRY_COMPARE(answer.object().value(u"id").toInt(), 7);

        // The file part's Content-Disposition carries the escaped name, then the description and
        // the filename; the raw file bytes follow unescaped, and the closing boundary ends in "--"
        // and CRLF.
        const QByteArray expected = "--__zov__boundary__string__\r\n"
                                    "Content-Disposition: form-data; name=\"name\"\r\n\r\n" +
                                    escapedName +
                                    "\r\n--__zov__boundary__string__\r\n"
                                    "Content-Disposition: form-data; name=\"" +
                                    escapedName + "\" description=\"" + escapedDescription +
                                    "\"; filename=\"" + escapedFileName +
                                    "\"\r\nContent-Type: audio/wav\r\n\r\n" + content +
                                    "\r\n--__zov__boundary__string__--\r\n";
        const auto sent = m_rig.exchange.requests("POST", u"/sound"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, expected);
        QCOMPARE(sent.first().header("Content-Type"),
                 "multipart/form-data; boundary=__zov__boundary__string__"_ba);
        // The request carries the REST client's bearer token.
        QCOMPARE(sent.first().header("Authorization"), "Bearer access-test"_ba);
    }

    // A file that holds the boundary would end its part early: the boundary grows until the
    // file no longer holds it.
    void aFileHoldingTheBoundaryGetsAnotherOne()
    {
        // The content holds the plain boundary and the boundary with suffix 1, so both are ruled
        // out and suffix 2 is the first that does not occur in the file.
        const QByteArray content =
            zov::test::standInRouting::wav(5, 440) +
            "\r\n--__zov__boundary__string__\r\n--__zov__boundary__string__1";
        const auto form = zov::wavUpload::build(u"x"_s, {}, write(u"tricky.wav"_s, content));
        QVERIFY(form);
        QCOMPARE(form->contentType, "multipart/form-data; boundary=__zov__boundary__string__2"_ba);
        QVERIFY(form->body.startsWith("--__zov__boundary__string__2\r\n"));
        QVERIFY(form->body.endsWith("\r\n--__zov__boundary__string__2--\r\n"));
    }

    void whatNeverLeaves_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("reason");
        QTest::newRow("missing file")
            << m_dir.filePath(u"missing.wav"_s) << int(zov::wavUpload::refusal::unreadable);
        QTest::newRow("empty file")
            << write(u"empty.wav"_s, {}) << int(zov::wavUpload::refusal::notWav);
        QTest::newRow("an MP3 named .wav")
            << write(u"record.wav"_s, "ID3\x04\0\0\0\0\0\0 mp3 frames")
            << int(zov::wavUpload::refusal::notWav);
        // One byte over maxFileSize is refused as too large, while a file of exactly that size is
        // accepted in the last test.
        QTest::newRow("one byte over 128 MiB")
            << sparseWav(u"large.wav"_s, zov::wavUpload::maxFileSize + 1)
            << int(zov::wavUpload::refusal::tooLarge);
    }
    void whatNeverLeaves()
    {
        QFETCH(QString, path);
        QFETCH(int, reason);
        // `why` starts at none, so the comparison proves that build() set it.
        zov::wavUpload::refusal why = zov::wavUpload::refusal::none;
        QVERIFY(!zov::wavUpload::build(u"n"_s, u"d"_s, path, &why));
        QCOMPARE(int(why), reason);

        m_rig.exchange.clearRequests();
        bool answered = false;
        // send() must return false, post nothing and never call back; the 50 ms wait gives a stray
        // request time to show up.
        QVERIFY(!zov::wavUpload::send(m_rig.rest, this, u"/sound"_s, u"n"_s, u"d"_s, path,
                                      [&answered](const zov::sessionAnswer &) {
                                          answered = true;
                                      }));
        QTest::qWait(50);
        QCOMPARE(m_rig.exchange.requests().size(), 0);
        QVERIFY(!answered);
    }

    void aFileOfExactly128MiBIsTaken()
    {
        const QString path = sparseWav(u"limit.wav"_s, zov::wavUpload::maxFileSize);
        const auto form = zov::wavUpload::build(u"n"_s, {}, path);
        QVERIFY(form);
        // The headers and boundaries around the file make the body larger than the file itself.
        QVERIFY(form->body.size() > zov::wavUpload::maxFileSize);
        // Removes the 128 MiB file at once instead of leaving it to m_dir.
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(tst_wavUpload)
#include "tst_wavupload.moc"
