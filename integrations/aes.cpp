/*
 * Enciphers and deciphers short texts with AES-256-CBC through OpenSSL's EVP interface, and
 * converts them to and from a printable "IV.ciphertext" form in Base64. encrypt and decrypt derive
 * the key from the passphrase through key() on every call, and both end in the one runCipher
 * routine; decrypt reaches it through decrypt_aes_256. Each runCipher call creates and frees its
 * own cipher context, so no OpenSSL state lasts past a call. The static helpers for XOR
 * scrambling, random strings and C-string copies do not use the passphrase.
 */
#include "aes.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace {
// The AES block length. An output buffer needs this much room beyond the input, because PKCS
// padding adds 1 to 16 bytes.
constexpr int blockSize = 16;
constexpr int ivSize = 16;

// Not a secret: it only keeps a scrambled value from reading as plain text.
constexpr char xorKey[] = "pR7vKq2LmX9sTa4E";
static_assert(sizeof(xorKey) - 1 == 16);

using cipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The unique_ptr frees the context on every return path of runCipher, failures included.
cipherContext newContext()
{
    return {EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
}

// Returns the total bytes written, or -1 if the context, the init, the update or the final step
// fails. On deciphering, a final failure means the padding did not check, for example because the
// passphrase was wrong.
int runCipher(bool encrypt, const unsigned char *in, int length, const unsigned char *key,
              const unsigned char *iv, unsigned char *out)
{
    const cipherContext context = newContext();
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return -1;
    int written = 0;
    // For an empty input the update is skipped, and the final step alone still writes one full
    // padding block when enciphering. An empty plain therefore gives 16 bytes of ciphertext.
    if (length > 0 && EVP_CipherUpdate(context.get(), out, &written, in, length) != 1)
        return -1;
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return -1;
    return written + last;
}

// A 16-byte IV becomes 22 characters here instead of 24 ending in "==".
QByteArray base64NoPadding(const QByteArray &data)
{
    return data.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
}
} // namespace

aes::aes(const QString &passphrase)
    : m_passphrase(passphrase)
{}

// MD5 gives 16 bytes, so the hex text is exactly the 32 bytes that AES-256 needs.
QByteArray aes::key() const
{
    // The hex digits themselves are the 32 key bytes.
    return QCryptographicHash::hash(m_passphrase.toUtf8(), QCryptographicHash::Md5).toHex();
}

QString aes::encrypt(const QByteArray &plain) const
{
    // Cuts at the first zero byte. For example, "ab\0cd" is enciphered as "ab".
    const QByteArray text = plain.left(plain.indexOf('\0') < 0 ? plain.size() : plain.indexOf('\0'));
    // The IV is made of 16 characters drawn from 62 letters and digits, and their Latin-1 bytes
    // are used as the IV.
    const QByteArray iv = random(ivSize).toLatin1();
    // Leaves room for the padding. A 5-byte text gives 16 bytes of ciphertext, and a 16-byte text
    // gives 32.
    QByteArray out(text.size() + blockSize, Qt::Uninitialized);
    const int written =
        runCipher(true, reinterpret_cast<const unsigned char *>(text.constData()),
                  int(text.size()), reinterpret_cast<const unsigned char *>(key().constData()),
                  reinterpret_cast<const unsigned char *>(iv.constData()),
                  reinterpret_cast<unsigned char *>(out.data()));
    // A failed pass gives -1 and is clamped to 0, which leaves an empty ciphertext part after the
    // ".".
    out.resize(qMax(written, 0));
    return QString::fromLatin1(base64NoPadding(iv) + '.' + base64NoPadding(out));
}

QByteArray aes::decrypt(const QString &text) const
{
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // Decodes one part into target and reports whether the Base64 decoded without errors.
    const auto decode = [](QStringView part, QByteArray &target) {
        const auto result = QByteArray::fromBase64Encoding(
            part.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        target = result.decoded;
        return result.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
    };
    QByteArray iv;
    QByteArray cipher;
    const QStringView view(text);
    // A second "." ends the ciphertext part, as a split at every "." would.
    const qsizetype end = text.indexOf(QLatin1Char('.'), dot + 1);
    if (!decode(view.left(dot), iv) ||
        !decode(view.mid(dot + 1, end < 0 ? -1 : end - dot - 1), cipher))
        return {};
    // CBC needs the whole IV and whole blocks; anything else is not a text this class made.
    if (iv.size() < ivSize || cipher.isEmpty() || cipher.size() % blockSize != 0)
        return {};
    // Decryption can write up to the input length plus one block before the final padding check,
    // so the buffer is sized to that.
    QByteArray out(cipher.size() + blockSize, Qt::Uninitialized);
    const int written = decrypt_aes_256(reinterpret_cast<const unsigned char *>(cipher.constData()),
                                        int(cipher.size()),
                                        reinterpret_cast<const unsigned char *>(key().constData()),
                                        reinterpret_cast<const unsigned char *>(iv.constData()),
                                        reinterpret_cast<unsigned char *>(out.data()));
    if (written < 0)
        return {};
    // Trims the padding bytes; the result is the original plain, without the zero byte that
    // encrypt cut at.
    out.resize(written);
    return out;
}

QByteArray aes::xorCrypt(const QByteArray &data)
{
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = char(data[i] ^ xorKey[i % 16]);
    return out;
}

QString aes::random(int count)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString out;
    for (int i = 0; i < count; ++i)
        out.append(alphabet.at(QRandomGenerator::global()->bounded(int(alphabet.size()))));
    return out;
}

char *aes::bytes2chara(const QByteArray &data)
{
    const qsizetype end = data.indexOf('\0');
    const qsizetype length = end < 0 ? data.size() : end;
    // One extra byte holds the terminator, so an empty input still gives a one-byte "" buffer.
    auto *out = new char[length + 1];
    std::memcpy(out, data.constData(), size_t(length));
    out[length] = '\0';
    return out;
}

int aes::encrypt_aes_256(const unsigned char *plain, const unsigned char *key,
                         const unsigned char *iv, unsigned char *out)
{
    // The length comes from strlen, so any bytes after the first zero byte are not enciphered.
    return runCipher(true, plain, int(std::strlen(reinterpret_cast<const char *>(plain))), key, iv,
                     out);
}

int aes::decrypt_aes_256(const unsigned char *cipher, int length, const unsigned char *key,
                         const unsigned char *iv, unsigned char *out)
{
    return runCipher(false, cipher, length, key, iv, out);
}
