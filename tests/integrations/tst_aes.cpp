/*
 * Tests the aes text cipher, whose form is the IV and the ciphertext in unpadded base64 joined by
 * a dot. Known texts are deciphered and re-enciphered through the raw encrypt_aes_256 pass, and
 * that pass is also checked against a standard block vector. Other tests make round trips with a
 * fresh IV each time and check that malformed texts come back as an empty QByteArray. The helpers
 * xorCrypt, random and bytes2chara are tested at the end.
 */
#include "aes.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// The text cipher of the AI assistant's token: known vectors made with the openssl tool
// ("openssl enc -aes-256-cbc -K <hex of md5 hex> -iv <hex of IV>"), round trips, and texts that
// are not the cipher's form.
class tst_aes : public QObject
{
    Q_OBJECT

private slots:
    void decryptsWhatOpenSslEnciphered_data()
    {
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("text");
        // A 16-byte IV is 24 base64 characters; dropping the two '=' leaves the 22 before the dot.
        const QString iv = u"QUJDREVGR0hJSktMTU5PUA"_s; // "ABCDEFGHIJKLMNOP"
        QTest::newRow("empty") << u"correct horse"_s << QByteArray()
                               << iv + u".Sz7KKct4Jb4AkqzG0pv6Aw"_s;
        QTest::newRow("token") << u"correct horse"_s << "sk-test-token-1234567890"_ba
                               << iv + u".WCQb9yKI4QDEnOyvYsF18qPA4Af01Xi9Xj1uY0cVxKI"_s;
        QTest::newRow("three blocks")
            << u"correct horse"_s << "Hello, world! This spans more than one block."_ba
            << iv + u".QSMfKHhZVF2+BtIWNp7OBq6qUchQkxcAr7v3Ys5hZYBa5/wgMXGQ1n/MjWD+h+jJ"_s;
        QTest::newRow("utf-8 passphrase")
            << u"pässphrase"_s << "sk-test-token-1234567890"_ba
            << iv + u".JHsTS1cZZJ57BYUMLh5fHwnpgUQnJXjfd8Tt9DSoC4o"_s;
    }

    void decryptsWhatOpenSslEnciphered()
    {
        QFETCH(QString, passphrase);
        QFETCH(QByteArray, plain);
        QFETCH(QString, text);
        QCOMPARE(aes(passphrase).decrypt(text), plain);

        // The same pass with the same IV gives the same ciphertext as the tool.
        const QByteArray key = QCryptographicHash::hash(passphrase.toUtf8(),
                                                        QCryptographicHash::Md5).toHex();
        // Leaves room for padding of up to one whole block: the 24-byte token pads to 32.
        QByteArray out(plain.size() + 16, '\0');
        // The copy is zero-terminated, because the cipher's plaintext ends at its first zero byte
        // (see plaintextEndsAtItsFirstZeroByte).
        const int written = aes::encrypt_aes_256(
            reinterpret_cast<const unsigned char *>(QByteArray(plain).append('\0').constData()),
            reinterpret_cast<const unsigned char *>(key.constData()),
            reinterpret_cast<const unsigned char *>("ABCDEFGHIJKLMNOP"),
            reinterpret_cast<unsigned char *>(out.data()));
        // written is the ciphertext length; resizing drops the unused tail of the buffer.
        out.resize(written);
        QCOMPARE(QString::fromLatin1(
                     out.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals)),
                 text.section(u'.', 1));
    }

    // The first block of the standard's AES-256-CBC vector (SP 800-38A F.2.5); the raw pass
    // takes the key bytes as they are.
    void rawPassMatchesTheStandardVector()
    {
        const QByteArray key = QByteArray::fromHex(
            "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
        const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
        const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a");
        QByteArray out(48, '\0');
        // A 16-byte plaintext gains a full padding block, so 32 bytes are written. Only the first
        // block is compared with the vector.
        QCOMPARE(aes::encrypt_aes_256(reinterpret_cast<const unsigned char *>(
                                          QByteArray(plain).append('\0').constData()),
                                      reinterpret_cast<const unsigned char *>(key.constData()),
                                      reinterpret_cast<const unsigned char *>(iv.constData()),
                                      reinterpret_cast<unsigned char *>(out.data())),
                 32);
        QCOMPARE(out.left(16).toHex(), "f58c4c04d6e5f1ba779eabfb5f7bfbd6"_ba);
    }

    void roundTrips_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one block less one") << QByteArray(15, 'x');
        QTest::newRow("one block") << QByteArray(16, 'y');
        QTest::newRow("utf-8") << u"smörgåsbord ✓"_s.toUtf8();
        QTest::newRow("long") << QByteArray(4000, 'z');
    }

    void roundTrips()
    {
        QFETCH(QByteArray, plain);
        const aes cipher(u"a passphrase"_s);
        const QString first = cipher.encrypt(plain);
        const QString second = cipher.encrypt(plain);
        // The IV is random per call, so equal plaintexts give different texts.
        QCOMPARE_NE(first, second); // a new IV each time
        // The IV always takes 22 characters before the dot.
        QCOMPARE(first.indexOf(u'.'), 22);
        QVERIFY(!first.contains(u'='));
        QCOMPARE(cipher.decrypt(first), plain);
        QCOMPARE(cipher.decrypt(second), plain);
        // Another passphrase does not read it (the padding check fails) or reads garbage.
        QCOMPARE_NE(aes(u"another"_s).decrypt(first), plain.isEmpty() ? "x"_ba : plain);
    }

    void emptyTextIsOnePaddingBlock()
    {
        const QString text = aes(u"p"_s).encrypt({});
        // 22 IV characters, the dot, and one 16-byte padding block as 22 characters: 45 in all.
        QCOMPARE(text.size(), 22 + 1 + 22);
    }

    void plaintextEndsAtItsFirstZeroByte()
    {
        const aes cipher(u"p"_s);
        QCOMPARE(cipher.decrypt(cipher.encrypt("abc\0def"_ba)), "abc"_ba);
    }

    // Many random IVs give ciphertexts with zero bytes; they still decipher whole.
    void ciphertextWithZeroBytesRoundTrips()
    {
        const aes cipher(u"zeros"_s);
        int withZero = 0;
        // "the token" fits in one 16-byte block, so about 6% of tries contain a zero byte (1 −
        // (255/256)^16). 300 tries almost surely give one, and the loop stops after three.
        for (int i = 0; i < 300 && withZero < 3; ++i) {
            const QString text = cipher.encrypt("the token"_ba);
            const QByteArray body = QByteArray::fromBase64(text.section(u'.', 1).toLatin1());
            if (body.contains('\0')) {
                ++withZero;
                QCOMPARE(cipher.decrypt(text), "the token"_ba);
            }
        }
        QVERIFY(withZero > 0);
    }

    void refusesWhatIsNotItsForm_data()
    {
        QTest::addColumn<QString>("text");
        // The valid "token" text from the vectors; most rows below cut or damage it.
        const QString good = u"QUJDREVGR0hJSktMTU5PUA.WCQb9yKI4QDEnOyvYsF18qPA4Af01Xi9Xj1uY0cVxKI"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("no dot") << u"QUJDREVGR0hJSktMTU5PUA"_s;
        QTest::newRow("short iv") << u"QUJD.WCQb9yKI4QDEnOyvYsF18qPA4Af01Xi9Xj1uY0cVxKI"_s;
        QTest::newRow("no ciphertext") << u"QUJDREVGR0hJSktMTU5PUA."_s;
        // Dropping 4 characters leaves a ciphertext that is no whole number of blocks.
        QTest::newRow("cut ciphertext") << good.left(good.size() - 4);
        QTest::newRow("not base64") << u"QUJDREVGR0hJSktMTU5PUA.@@@@"_s;
        // Changing the final characters alters the last block, so the padding no longer checks
        // out.
        QTest::newRow("damaged last block") << good.left(good.size() - 2) + u"AA"_s;
    }

    void refusesWhatIsNotItsForm()
    {
        QFETCH(QString, text);
        // Each refusal comes back as an empty QByteArray.
        QCOMPARE(aes(u"correct horse"_s).decrypt(text), QByteArray());
    }

    void xorCryptUndoesItself()
    {
        const QByteArray data = "twenty bytes of data"_ba;
        QCOMPARE(data.size(), 20);
        const QByteArray once = aes::xorCrypt(data);
        QCOMPARE(once.size(), 20);
        QCOMPARE_NE(once, data);
        QCOMPARE(aes::xorCrypt(once), data);
        // The key repeats after 16 bytes.
        QCOMPARE(char(once[16] ^ data[16]), char(once[0] ^ data[0]));
    }

    void randomGivesLettersAndDigits()
    {
        // Zero and negative lengths give an empty string.
        QCOMPARE(aes::random(0), QString());
        QCOMPARE(aes::random(-3), QString());
        const QString text = aes::random(200);
        QCOMPARE(text.size(), 200);
        for (QChar c : text)
            QVERIFY(c.isLetterOrNumber() && c.unicode() < 128);
        // More than 20 distinct characters in 200 rules out a constant or narrow output.
        QVERIFY(QSet<QChar>(text.begin(), text.end()).size() > 20);
    }

    void bytes2charaStopsAtZero()
    {
        // The test owns the returned array, and unique_ptr<char[]> frees it with delete[].
        std::unique_ptr<char[]> copy(aes::bytes2chara("abc\0def"_ba));
        QCOMPARE(QByteArray(copy.get()), "abc"_ba);
    }
};

// The tests need no QApplication.
QTEST_APPLESS_MAIN(tst_aes)
#include "tst_aes.moc"
