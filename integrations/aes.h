#pragma once

#include <QByteArray>
#include <QString>

/*
 * A short text enciphered under a passphrase with AES-256-CBC (OpenSSL's EVP interface), in a
 * printable form: Base64 of the 16-character IV, ".", Base64 of the ciphertext, both without
 * trailing "=". The key is the 32 lower-case hex digits of the passphrase's MD5 digest, taken as
 * the 32 key bytes. The AI assistant keeps its API token in this form.
 */
class aes
{
public:
    explicit aes(const QString &passphrase);

    // The text form of `plain` (its bytes up to the first zero byte), under a new random IV.
    QString encrypt(const QByteArray &plain) const;
    // The plaintext of a text form; empty when the text is not one (no ".", an IV part shorter
    // than 16 bytes, a ciphertext that is not whole blocks, a wrong passphrase or a damaged
    // text whose padding does not check).
    QByteArray decrypt(const QString &text) const;

    // Repeating-key XOR with the class's 16-byte key; applied twice it gives the data back.
    static QByteArray xorCrypt(const QByteArray &data);
    // `count` random letters and digits; empty for a count of 0 or less.
    static QString random(int count);
    // A newly allocated, zero-terminated copy of the bytes up to the first zero byte; the
    // caller frees it with delete[].
    static char *bytes2chara(const QByteArray &data);

    // One AES-256-CBC pass over a zero-terminated input into `out`, which must hold the input's
    // length plus one block; returns the number of bytes written, -1 on failure.
    static int encrypt_aes_256(const unsigned char *plain, const unsigned char *key,
                               const unsigned char *iv, unsigned char *out);
    // One decryption pass over `length` bytes into `out` (at least `length` bytes); returns the
    // number of bytes written, -1 when the input does not decipher.
    static int decrypt_aes_256(const unsigned char *cipher, int length, const unsigned char *key,
                               const unsigned char *iv, unsigned char *out);

private:
    QByteArray key() const;

    QString m_passphrase;
};
