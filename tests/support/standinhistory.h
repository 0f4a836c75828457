#pragma once

#include "standinexchange.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

namespace zov::test {

/*
 * The user's call history on the stand-in exchange: the call records, the paths of the calls
 * through the exchange, their transcripts and the missed-calls counter. It answers the history
 * pages (newest first, filtered by kind and search text as the service does), a party's earlier
 * calls, a call's path and a transcript, carries out deletes (or refuses them), and pushes the
 * "Cdr", "UnreadCount" and "TranscriptionSummary" events.
 */
class standInHistory : public QObject
{
    Q_OBJECT

public:
    explicit standInHistory(standInExchange &exchange, QObject *parent = nullptr);
    // Serves the routes again, after a test replaced one.
    void serve();

    // A call record as the service writes it, with the GUID "guid-<id>".
    static QJsonObject record(const QString &id, const QString &direction,
                              const QString &disposition, const QString &src, const QString &dst,
                              const QDateTime &callDate, int billsec = 0,
                              const QJsonObject &more = {});

    // Records in any order; they are served newest first.
    void setRecords(const QJsonArray &records);
    QJsonArray records() const { return m_records; }
    // `count` records one minute apart, the newest at `newest`, with ids "r<n>", incoming and
    // outgoing in turn and every fifth a missed call.
    void fill(int count, const QDateTime &newest);
    // A finished call: the record joins the history and the feed reports it.
    void addRecord(const QJsonObject &record, bool push = true);
    // Takes a record out of the history without telling anyone; false when there is none.
    bool removeRecord(const QString &id);

    void setCallTravel(const QString &guid, const QJsonArray &steps);
    void setTranscript(const QString &id, const QJsonObject &transcript);
    void pushSummary(const QJsonObject &summary);

    int unreadCount() const { return m_unread; }
    void setUnreadCount(int count) { m_unread = count; }
    // Deletes answer 403 and change nothing.
    void setRefuseDeletes(bool refuse) { m_refuseDeletes = refuse; }
    // Pages leave out "count".
    void setOmitCount(bool omit) { m_omitCount = omit; }

    // The demo company's history around `now`: a few days of calls with its users and contact,
    // a path through the voice menu and the queue `queueId` (75 s of waiting), and a transcript
    // with its summaries.
    void fillDemo(const QDateTime &now, const QString &queueId = QStringLiteral("q1"));

private:
    cannedReply page(const recordedRequest &request) const;
    cannedReply partyHistory(const recordedRequest &request) const;
    cannedReply removeRecord(const recordedRequest &request);
    cannedReply removeAll();
    bool shown(const QJsonObject &record, const QString &show, const QString &search) const;
    void sortRecords();

    standInExchange &m_exchange;
    QJsonArray m_records;
    QHash<QString, QJsonArray> m_travel;
    QHash<QString, QJsonObject> m_transcripts;
    int m_unread = 0;
    bool m_refuseDeletes = false;
    bool m_omitCount = false;
};

} // namespace zov::test
