/*
 * Tests the stream that splits incoming bytes into JSON objects. append takes each new read and
 * returns the objects it completes. Unfinished bytes are kept for the next call, and pending()
 * reports how many are held. The rows cover framing by juxtaposition, commas and arrays; reads
 * split anywhere, even inside strings or escapes; and skipped garbage, broken objects and
 * oversized objects.
 */
#include <QJsonDocument>
#include <QTest>

#include "jsonobjectstream.h"

using zov::jsonObjectStream;

class tst_jsonObjectStream : public QObject
{
    Q_OBJECT

private slots:
    void objects_data();
    void objects();
    void splitAtEveryByte();
    void oversizedObjectIsDropped();
};

namespace {

// QJsonObject keeps its keys sorted, so the expected texts are written in sorted key order.
QStringList compact(const QList<QJsonObject> &objects)
{
    QStringList texts;
    for (const QJsonObject &object : objects)
        texts.append(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    return texts;
}

} // namespace

void tst_jsonObjectStream::objects_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QStringList>("expected");

    const QString a = R"({"callId":101,"type":"callIncoming"})";
    const QString b = R"({"callId":101,"type":"callActivate"})";
    QTest::newRow("back to back") << QByteArrayList{(a + b).toUtf8()} << QStringList{a, b};
    // The commas between objects are skipped.
    QTest::newRow("old framing with commas")
        << QByteArrayList{(a + "," + b).toUtf8()} << QStringList{a, b};
    // The objects of a top-level array come out one by one.
    QTest::newRow("array") << QByteArrayList{("[" + a + "," + b + "]").toUtf8()}
                           << QStringList{a, b};
    QTest::newRow("white space between")
        << QByteArrayList{(" " + a + "\r\n\t" + b + "\n").toUtf8()} << QStringList{a, b};
    // The first read yields a; the start of b is kept until the rest arrives.
    QTest::newRow("split across reads, neighbours kept")
        << QByteArrayList{(a + R"({"callId":101,"ty)").toUtf8(), R"(pe":"callActivate"})"}
        << QStringList{a, b};
    QTest::newRow("split inside a string")
        << QByteArrayList{R"({"text":"a }{)", R"( b","type":"log"})"}
        << QStringList{R"({"text":"a }{ b","type":"log"})"};
    QTest::newRow("braces and escaped quotes in strings kept")
        << QByteArrayList{R"({"text":"x\"}{\"y}","type":"log"}{"type":"ping"})"}
        << QStringList{R"({"text":"x\"}{\"y}","type":"log"})", R"({"type":"ping"})"};
    // The "]" inside a string closes nothing.
    QTest::newRow("nested object and array")
        << QByteArrayList{R"({"a":{"b":[1,{"c":"]"}]},"type":"x"})"}
        << QStringList{R"({"a":{"b":[1,{"c":"]"}]},"type":"x"})"};
    // The trailing comma makes the first object invalid; it alone is lost, and a still comes out.
    QTest::newRow("broken object dropped alone")
        << QByteArrayList{(R"({"type":"ping",})" + a).toUtf8()} << QStringList{a};
    // Text and the null literal outside objects produce nothing.
    QTest::newRow("foreign bytes between objects skipped")
        << QByteArrayList{("garbage 12 " + a + " null " + b).toUtf8()} << QStringList{a, b};
    // "{}" gives one empty object; "[]" gives none.
    QTest::newRow("empty object and array") << QByteArrayList{"{}[]"} << QStringList{"{}"};
    QTest::newRow("unfinished object waits") << QByteArrayList{R"({"type":"pi)"} << QStringList{};
}

void tst_jsonObjectStream::objects()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(QStringList, expected);
    jsonObjectStream stream;
    QList<QJsonObject> objects;
    for (const QByteArray &read : reads)
        objects.append(stream.append(read));
    QCOMPARE(compact(objects), expected);
}

void tst_jsonObjectStream::splitAtEveryByte()
{
    // \\\" is an escaped backslash followed by an escaped quote, so the string continues past it.
    const QByteArray bytes =
        R"({"text":"}{\\\"{","type":"log"} {"callId":-7,"type":"callHold"}{"type":"pong"})";
    jsonObjectStream stream;
    QList<QJsonObject> objects;
    for (char c : bytes)
        objects.append(stream.append(QByteArray(1, c)));
    QCOMPARE(compact(objects),
             (QStringList{R"({"text":"}{\\\"{","type":"log"})",
                          R"({"callId":-7,"type":"callHold"})", R"({"type":"pong"})"}));
    // Nothing is left once the last object is complete.
    QCOMPARE(stream.pending(), 0);
}

void tst_jsonObjectStream::oversizedObjectIsDropped()
{
    jsonObjectStream stream;
    // Nine bytes of start plus maximumObjectSize bytes with no end: the partial object is
    // discarded instead of being buffered.
    QVERIFY(stream.append("{\"text\":\"" + QByteArray(jsonObjectStream::maximumObjectSize, 'x'))
                .isEmpty());
    QCOMPARE(stream.pending(), 0);
    // The stream starts over with the next object.
    QCOMPARE(stream.append(R"({"type":"ping"})").size(), 1);
}

QTEST_GUILESS_MAIN(tst_jsonObjectStream)
#include "tst_jsonobjectstream.moc"
