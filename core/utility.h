#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QStringList>

namespace zov {

// The program's free-standing helpers: typed JSON readers, percent escaping, text to HTML,
// phone numbers, folders, dates and files. All are static, and invokable so that QML reaches
// them through the singleton ZOVUtility (module zov.utility 1.0).
class utility : public QObject
{
    Q_OBJECT

public:
    explicit utility(QObject *parent = nullptr);

    // Registers the QML singleton; the application object calls it before loading QML.
    static void registerQmlTypes();

    // International calling codes, longest first wherever one is a prefix of another.
    static const QStringList COUNTRY_CODES;

    // JSON readers: a missing, null or mistyped value never fails, it yields the fallback.
    Q_INVOKABLE static QString parseString(const QJsonValue &value);
    Q_INVOKABLE static QString parseStringOrDefault(const QJsonObject &object, const QString &key,
                                                    const QString &defaultValue = QString());
    Q_INVOKABLE static QString parseStringFromIntOrDefault(const QJsonObject &object,
                                                           const QString &key,
                                                           const QString &defaultValue = QString());
    Q_INVOKABLE static int parseInt(const QJsonValue &value, int defaultValue = -1);
    Q_INVOKABLE static bool parseBool(const QJsonValue &value, bool defaultValue = false);
    Q_INVOKABLE static double parseDouble(const QJsonValue &value);
    Q_INVOKABLE static QDateTime parseDateTime(const QJsonValue &value);

    // Percent escaping of request bodies and stored strings.
    Q_INVOKABLE static QByteArray escape(const QString &s);
    Q_INVOKABLE static QByteArray unescape(const QString &s);

    // Plain text to HTML for chat messages and notes.
    Q_INVOKABLE static QString fixSpecialCharacters(const QString &s);
    Q_INVOKABLE static QString fixLinks(const QString &s, QStringList *links = nullptr);
    Q_INVOKABLE static QString fixEmoji(const QString &value);

    // Phone numbers.
    Q_INVOKABLE static bool isPhoneNumber(const QString &number);
    Q_INVOKABLE static bool isDomesticSwedishNumber(const QString &number);
    Q_INVOKABLE static QString trimCountryCode(const QString &number);
    Q_INVOKABLE static QByteArray sanitizePhoneNumber(const QString &number, bool allowStar = true,
                                                      bool allowHash = false);
    Q_INVOKABLE static QString numberFromLink(const QString &link);
    // The number a link or another program asks to call, as the call request carries it: visual
    // separators dropped, a SIP host or URI parameters cut off; empty unless the rest is a phone
    // number, so nothing else can ride along into a prompt or a request.
    Q_INVOKABLE static QString dialableNumber(const QString &number);

    // Folders.
    Q_INVOKABLE static QString localDir();
    Q_INVOKABLE static QString sharedDir();
    Q_INVOKABLE static QString cacheDir();
    Q_INVOKABLE static QString assetsDir();
    Q_INVOKABLE static QString getImage(const QString &name);

    // Durations and dates.
    Q_INVOKABLE static QString formatSecs(int secs);
    Q_INVOKABLE static QDateTime beginOfWeek(const QDateTime &now);
    Q_INVOKABLE static QDateTime addMonth(const QDateTime &now);
    Q_INVOKABLE static QDateTime subMonth(const QDateTime &now);
    Q_INVOKABLE static QDateTime parseDate(const QString &value);
    Q_INVOKABLE static bool isDateValid(const QString &s);

    // Files, URLs and keys.
    Q_INVOKABLE static bool validateFile(const QString &fileName, const QString &sha1);
    Q_INVOKABLE static QString qmlUrlToFilePath(const QString &url);
    Q_INVOKABLE static QString randomString();
    Q_INVOKABLE static QString inputKeyToShortcutSequence(int key, int modifiers);
};

} // namespace zov
