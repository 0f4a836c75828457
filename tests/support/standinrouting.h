#pragma once

#include "standinexchange.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

namespace zov::test {

/*
 * The company's call routing on the stand-in exchange: call flow controls with their sounds,
 * the sound files with uploads and a text-to-speech that answers with a short tone, and the
 * time-based routings with their exceptions. Changes the client asks for are kept and reported
 * on the event feed as the service does (a switched control, a created, moved or removed
 * exception). Every sound is a small real WAV file made on the spot.
 *
 * The company comes as {"cfc": [...], "cfcSounds": {cfcId: [...]}, "sounds": [...],
 * "voices": [...], "tbr": [...], "tbrExceptions": {tbrId: [...]}, "tbrAllowed": {tbrId: [...]}}.
 */
class standInRouting : public QObject
{
    Q_OBJECT

public:
    explicit standInRouting(standInExchange &exchange, QObject *parent = nullptr);

    void setCompany(const QJsonObject &routing);
    // Answers the routing paths again, after a test replaced a route.
    void serve();

    // How long each sound served lasts; a test that looks at a player while it plays wants
    // longer than the default.
    int soundMilliseconds = 600;

    QJsonArray controls() const { return m_company.value(u"cfc").toArray(); }
    QJsonArray soundFiles() const { return m_company.value(u"sounds").toArray(); }
    QJsonArray exceptions(const QString &tbrId) const
    {
        return m_company.value(u"tbrExceptions").toObject().value(tbrId).toArray();
    }

    // A mono 16-bit 8 kHz WAV file with a tone of `hertz` lasting `milliseconds`.
    static QByteArray wav(int milliseconds, int hertz);
    // The text of the first part ("name") of a multipart upload, decoded; empty when the body
    // is not one.
    static QString uploadedName(const QByteArray &body, const QByteArray &contentType);

private:
    cannedReply patchControl(const recordedRequest &request);
    cannedReply addSound(const recordedRequest &request, const QString &listKey,
                         const QString &cfcId);
    cannedReply addException(const recordedRequest &request);
    cannedReply changeException(const recordedRequest &request, bool remove);
    QJsonArray listAt(const QString &key, const QString &id) const;
    void setListAt(const QString &key, const QString &id, const QJsonArray &list);
    QString newId();

    standInExchange &m_exchange;
    QJsonObject m_company;
    int m_nextId = 9000;
};

} // namespace zov::test
