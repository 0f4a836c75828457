#include "standinhistory.h"

#include <QUrlQuery>
#include <algorithm>

namespace zov::test {

namespace {
// Dispositions that mark a call that is not outgoing as missed. Both the "missed" page filter and
// the unread counter in addRecord() use this list.
const QString missedDispositions[] = {QStringLiteral("CANCEL"), QStringLiteral("ABANDON"),
                                      QStringLiteral("BUSY")};

// Any direction other than "OUT" qualifies, including a missing one. For example, IN/CANCEL is
// missed, OUT/BUSY is not, and IN/VOICEMAIL is not.
bool isMissed(const QJsonObject &record)
{
    const QString disposition = record.value(u"disposition").toString();
    return record.value(u"direction").toString() != QLatin1String("OUT") &&
           std::find(std::begin(missedDispositions), std::end(missedDispositions), disposition) !=
               std::end(missedDispositions);
}

// Reads a field as text whether it was stored as a number or a string, so a numeric
// dst_pbx_user_id of 102 reads as "102". A missing key, or any other type, gives an empty string.
QString text(const QJsonObject &record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

// The answer of both delete routes while m_refuseDeletes is set.
cannedReply refused()
{
    return cannedReply::json(QJsonObject{{"error", "not allowed"}}, 403);
}
} // namespace

standInHistory::standInHistory(standInExchange &exchange, QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
{
    serve();
}

// The handlers hold a raw this pointer, so they reach this object's current state rather than a
// copy of it.
void standInHistory::serve()
{
    m_exchange.setHandler("GET", QStringLiteral("/user/call/history"),
                          [this](const recordedRequest &request) { return page(request); });
    // The last path segment is taken as the party's number.
    m_exchange.setHandler("GET", QStringLiteral("/user/call/<arg>"),
                          [this](const recordedRequest &request) { return partyHistory(request); });
    m_exchange.setHandler("DELETE", QStringLiteral("/call/history/<arg>"),
                          [this](const recordedRequest &request) { return removeRecord(request); });
    m_exchange.setHandler("DELETE", QStringLiteral("/user/call/history"),
                          [this](const recordedRequest &) { return removeAll(); });
    m_exchange.setHandler("POST", QStringLiteral("/unread/callhistory/all"),
                          [this](const recordedRequest &) {
                              // Zeroing happens before the confirmation is queued.
                              m_unread = 0;
                              // The service confirms on the feed, after its answer.
                              QMetaObject::invokeMethod(
                                  this,
                                  [this] {
                                      // m_unread is read when the queued call runs, not when the
                                      // request was answered, so a missed call added in between
                                      // shows in the pushed count.
                                      m_exchange.pushEvent(QStringLiteral("UnreadCount"),
                                                           {{"callhistory", m_unread}});
                                  },
                                  Qt::QueuedConnection);
                              return cannedReply::json(QJsonObject{{"success", true}});
                          });
    m_exchange.setHandler("GET", QStringLiteral("/user/calltravel/<arg>"),
                          [this](const recordedRequest &request) {
                              // An unknown GUID gets an empty array under "info", not a 404,
                              // because QHash::value returns a default-constructed value.
                              return cannedReply::json(
                                  QJsonObject{{"info", m_travel.value(request.segments().last())}});
                          });
    m_exchange.setHandler("GET", QStringLiteral("/transcript/<arg>"),
                          [this](const recordedRequest &request) {
                              const QString id = request.segments().last();
                              if (!m_transcripts.contains(id))
                                  return cannedReply::json(QJsonObject{{"error", "not found"}},
                                                           404);
                              return cannedReply::json(m_transcripts.value(id));
                          });
    m_exchange.setHandler("DELETE", QStringLiteral("/transcript/<arg>"),
                          [this](const recordedRequest &request) {
                              // Always answers success, even for an unknown id, and ignores
                              // m_refuseDeletes.
                              m_transcripts.remove(request.segments().last());
                              return cannedReply::json(QJsonObject{{"success", true}});
                          });
}

QJsonObject standInHistory::record(const QString &id, const QString &direction,
                                   const QString &disposition, const QString &src,
                                   const QString &dst, const QDateTime &callDate, int billsec,
                                   const QJsonObject &more)
{
    // Starts from `more`, so any key in it that matches a fixed field below is overwritten. For id
    // "r3", call_guid becomes "guid-r3".
    QJsonObject json = more;
    json.insert(u"id", id);
    json.insert(u"call_guid", u"guid-"_qs + id);
    json.insert(u"direction", direction);
    json.insert(u"disposition", disposition);
    json.insert(u"src", src);
    json.insert(u"dst", dst);
    // The time is stored in UTC ISO form, and sortRecords() and fillDemo() parse it back from this
    // text.
    json.insert(u"calldate", callDate.toUTC().toString(Qt::ISODate));
    json.insert(u"billsec", billsec);
    return json;
}

// Copies the records out, sorts them by parsed calldate with the newest first, and rebuilds the
// array. The sort is stable, so records with the same calldate keep their previous relative order:
// one appended by addRecord() stays after an existing record with the same time.
void standInHistory::sortRecords()
{
    QList<QJsonObject> sorted;
    for (const QJsonValue &value : std::as_const(m_records))
        sorted.append(value.toObject());
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return QDateTime::fromString(a.value(u"calldate").toString(), Qt::ISODate) >
               QDateTime::fromString(b.value(u"calldate").toString(), Qt::ISODate);
    });
    m_records = QJsonArray();
    for (const QJsonObject &one : sorted)
        m_records.append(one);
}

void standInHistory::setRecords(const QJsonArray &records)
{
    // Replaces the history entirely; m_unread is left unchanged.
    m_records = records;
    sortRecords();
}

void standInHistory::fill(int count, const QDateTime &newest)
{
    QJsonArray records;
    for (int n = 0; n < count; ++n) {
        // Even n are incoming and odd n outgoing. A CANCEL at n = 0, 10, 20… is incoming and so
        // missed, while a CANCEL at n = 5, 15… is outgoing and isMissed() rejects it.
        const bool in = n % 2 == 0;
        // For n = 3 the number is "+46701000003", the time is newest minus 180 s, and billsec is
        // 33. At n = 95, billsec wraps to 35.
        const QString number = QStringLiteral("+4670%1").arg(1000000 + n);
        records.append(record(QStringLiteral("r%1").arg(n), in ? u"IN"_qs : u"OUT"_qs,
                              n % 5 == 0 ? u"CANCEL"_qs : u"ANSWER"_qs, in ? number : u"201"_qs,
                              in ? u"201"_qs : number, newest.addSecs(-60 * n), 30 + n % 90,
                              {{"name", QStringLiteral("Caller %1").arg(n)}}));
    }
    setRecords(records);
}

// The record lands in calldate order, not at the end. m_unread grows only for a missed record, and
// the "Cdr" event carries the record as given.
void standInHistory::addRecord(const QJsonObject &record, bool push)
{
    m_records.append(record);
    sortRecords();
    if (isMissed(record))
        ++m_unread;
    if (push)
        m_exchange.pushEvent(QStringLiteral("Cdr"), record);
}

void standInHistory::setCallTravel(const QString &guid, const QJsonArray &steps)
{
    m_travel.insert(guid, steps);
}

void standInHistory::setTranscript(const QString &id, const QJsonObject &transcript)
{
    m_transcripts.insert(id, transcript);
}

void standInHistory::pushSummary(const QJsonObject &summary)
{
    m_exchange.pushEvent(QStringLiteral("TranscriptionSummary"), summary);
}

// An empty or unknown `show` leaves kind true, so every record passes that step. The "internal"
// kind accepts outgoing calls to a PBX user and incoming calls from one. Because of text(),
// numeric ids count as present. The search is a case-insensitive substring match over four fields.
bool standInHistory::shown(const QJsonObject &record, const QString &show,
                           const QString &search) const
{
    const QString direction = record.value(u"direction").toString();
    bool kind = true;
    if (show == QLatin1String("outgoing"))
        kind = direction == QLatin1String("OUT");
    else if (show == QLatin1String("incoming"))
        kind = direction == QLatin1String("IN");
    else if (show == QLatin1String("missed"))
        kind = isMissed(record);
    else if (show == QLatin1String("internal"))
        kind = (direction == QLatin1String("OUT") && !text(record, u"dst_pbx_user_id").isEmpty()) ||
               (direction == QLatin1String("IN") && !text(record, u"src_pbx_user_id").isEmpty());
    if (!kind)
        return false;
    if (search.isEmpty())
        return true;
    for (const auto key : {u"src", u"dst", u"org_src", u"name"}) {
        if (text(record, key).contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

cannedReply standInHistory::page(const recordedRequest &request) const
{
    // Missing or non-numeric limit and limit_from read as 0, so a request without a limit gets no
    // calls but still gets the full count.
    const QUrlQuery query(request.query);
    const int limit = query.queryItemValue(u"limit"_qs).toInt();
    const int from = query.queryItemValue(u"limit_from"_qs).toInt();
    const QString show = query.queryItemValue(u"show"_qs, QUrl::FullyDecoded);
    const QString search = query.queryItemValue(u"search"_qs, QUrl::FullyDecoded);
    // Filters the whole history first, so paging runs over the matches only.
    QJsonArray matching;
    for (const QJsonValue &value : m_records) {
        if (shown(value.toObject(), show, search))
            matching.append(value);
    }
    QJsonArray calls;
    // With 25 matches, limit 10 and limit_from 20, this copies indices 20–24, which is five calls.
    // A limit_from past the end gives an empty list.
    for (int i = from; i < matching.size() && i < from + limit; ++i)
        calls.append(matching.at(i));
    // unread_count is the whole counter, independent of the filter, and "count" is the number of
    // all matches, not the size of the page.
    QJsonObject reply{{"show", show}, {"calls", calls}, {"unread_count", m_unread}};
    if (!m_omitCount)
        reply.insert(u"count", matching.size());
    return cannedReply::json(reply);
}

cannedReply standInHistory::partyHistory(const recordedRequest &request) const
{
    // Matches exactly on src or dst, with no paging. Results come out newest first because
    // m_records is kept sorted.
    const QString number = request.segments().last();
    QJsonArray info;
    for (const QJsonValue &value : m_records) {
        const QJsonObject one = value.toObject();
        if (text(one, u"src") == number || text(one, u"dst") == number)
            info.append(one);
    }
    return cannedReply::json(QJsonObject{{"info", info}});
}

cannedReply standInHistory::removeRecord(const recordedRequest &request)
{
    // The refusal comes before the lookup, so while deletes are refused even an unknown id gets
    // 403.
    if (m_refuseDeletes)
        return refused();
    if (removeRecord(request.segments().last()))
        return cannedReply::json(QJsonObject{{"success", true}});
    return cannedReply::json(QJsonObject{{"error", "not found"}}, 404);
}

bool standInHistory::removeRecord(const QString &id)
{
    // Removes only the first record with that id. The remaining order is kept, so no re-sort is
    // needed, and m_unread is not changed.
    for (int i = 0; i < m_records.size(); ++i) {
        if (text(m_records.at(i).toObject(), u"id") == id) {
            m_records.removeAt(i);
            return true;
        }
    }
    return false;
}

cannedReply standInHistory::removeAll()
{
    if (m_refuseDeletes)
        return refused();
    // Empties the history and zeroes the counter together.
    m_records = QJsonArray();
    m_unread = 0;
    return cannedReply::json(QJsonObject{{"success", true}});
}

void standInHistory::fillDemo(const QDateTime &now, const QString &queueId)
{
    // Truncates now to the start of its hour, so 14:37:12 becomes 14:00:00. Every demo time is
    // counted back from there.
    const QDateTime today = QDateTime(now.date(), QTime(now.time().hour(), 0));
    struct row
    {
        const char *direction;
        const char *disposition;
        const char *src;
        const char *dst;
        int hoursAgo;
        int billsec;
        QJsonObject more;
    };
    // Row 0's transcript_id "t-demo" matches the transcript set below. Its id "demo1" yields
    // "guid-demo1", which that transcript names as its call.
    const QList<row> rows = {
        {"IN", "ANSWER", "+46701234567", "201", 0, 312,
         {{"remote_pbx_contact_id", "c900"}, {"org_src", "+46701234567"},
          {"transcript_id", "t-demo"}, {"transcript_status", "done"}}},
        {"IN", "CANCEL", "+46705550101", "201", 1, 0, {}},
        {"OUT", "ANSWER", "201", "202", 2, 95, {{"dst_pbx_user_id", 102}, {"src_pbx_user_id", 101}}},
        {"IN", "ANSWER", "203", "201", 3, 48, {{"src_pbx_user_id", 103}, {"dst_pbx_user_id", 101}}},
        {"OUT", "BUSY", "201", "+46812345678", 5, 0, {}},
        {"IN", "VOICEMAIL", "+46739998877", "201", 20, 21, {}},
        {"IN", "ABANDON", "+46701112233", "201", 26, 0, {}},
        {"OUT", "NOANSWER", "201", "+4940123456", 28, 0, {}},
        {"IN", "ANSWER", "+46701234567", "201", 30, 604,
         {{"remote_pbx_contact_id", "c900"}}},
        {"OUT", "ANSWER", "201", "204", 50, 130, {{"dst_pbx_user_id", 104}, {"src_pbx_user_id", 101}}},
        {"IN", "CHANUNAVAIL", "+46760001122", "201", 52, 0, {}},
        {"IN", "ANSWER", "+46705550101", "201", 75, 1880, {}},
    };
    QJsonArray records;
    // Record k (from 0) is "demo<k+1>", k times seven minutes before its hour.
    int k = 0;
    for (const row &one : rows) {
        // For k = 2 with hoursAgo 2, the call is 2 h 14 min before the truncated hour.
        records.append(record(QStringLiteral("demo%1").arg(k + 1), QString::fromLatin1(one.direction),
                              QString::fromLatin1(one.disposition), QString::fromLatin1(one.src),
                              QString::fromLatin1(one.dst),
                              today.addSecs(-3600 * one.hoursAgo - 60 * 7 * k), one.billsec,
                              one.more));
        ++k;
    }
    setRecords(records);
    // Set directly rather than counted. Of the rows, only the incoming CANCEL and ABANDON pass
    // isMissed(), which gives this value of 2.
    m_unread = 2;

    // Every incoming answered call went through the menu and the support queue to Anna.
    for (const QJsonValue &value : std::as_const(m_records)) {
        const QJsonObject one = value.toObject();
        // Only incoming ANSWER records get a path; with these rows that is four records, including
        // the internal one from 203.
        if (one.value(u"direction").toString() != QLatin1String("IN") ||
            one.value(u"disposition").toString() != QLatin1String("ANSWER"))
            continue;
        // Parsed back from the stored UTC text, so the path timestamps are in UTC as well.
        const QDateTime start = QDateTime::fromString(one.value(u"calldate").toString(), Qt::ISODate);
        const auto at = [&start](int seconds) {
            return start.addSecs(seconds).toString(Qt::ISODate);
        };
        // The path is keyed by call_guid, which the calltravel route receives as its last segment.
        // The queue step at 13 s and the user step at 88 s give 75 s of waiting. With billsec 312,
        // the disconnect falls at 400 s.
        setCallTravel(one.value(u"call_guid").toString(),
                      QJsonArray{
                          QJsonObject{{"app", "dremox_did"}, {"dst", "+46812340000"}, {"timestamp", at(0)}},
                          QJsonObject{{"app", "PbxAppIvr"}, {"app_name", "Main menu"}, {"timestamp", at(2)}},
                          QJsonObject{{"app", "PbxAppIvr"}, {"app_name", "Main menu"}, {"app_value", "1"},
                                      {"timestamp", at(11)}},
                          QJsonObject{{"app", "app-queue.queue"}, {"app_name", "Support"}, {"app_id", queueId},
                                      {"timestamp", at(13)}},
                          QJsonObject{{"app", "PbxAppUser"}, {"app_id", "101"}, {"timestamp", at(88)}},
                          QJsonObject{{"app", "disconnected"},
                                      {"timestamp", at(88 + one.value(u"billsec").toInt())}},
                      });
    }

    // The summaries are dated one hour before the truncated hour.
    const QDateTime added = today.addSecs(-3600);
    // Keyed by the same id that row 0 carries, so the transcript route finds it.
    setTranscript(
        QStringLiteral("t-demo"),
        {{"transcript_id", "t-demo"},
         {"call_guid", "guid-demo1"},
         {"status", "done"},
         {"ast_queue_id", QJsonValue()},
         {"text",
          QJsonArray{
              QJsonObject{{"segment_id", "s1"}, {"speaker_id", "Anna Berg"},
                          {"segment_text", "Good morning, Brasmoor support, Anna speaking."}},
              QJsonObject{{"segment_id", "s2"}, {"speaker_id", "Guest-1"},
                          {"segment_text", "Hi, this is Ola Holm. Our desk phones lost their "
                                           "line after the move."}},
              QJsonObject{{"segment_id", "s3"}, {"speaker_id", "Anna Berg"},
                          {"segment_text", "I see the phones online again. Could you try a call?"}},
              QJsonObject{{"segment_id", "s4"}, {"speaker_id", "Guest-1"},
                          {"segment_text", "Yes, it rings now. Thank you!"}},
          }},
         {"summary",
          QJsonArray{
              QJsonObject{{"name", "summary_short"}, {"state", "done"},
                          {"added", added.toString(Qt::ISODate)},
                          {"summary", "Ola Holm's desk phones lost their line after an office "
                                      "move; Anna brought them back online and a test call "
                                      "worked."}},
              QJsonObject{{"name", "summary_long"}, {"state", "done"},
                          {"added", added.toString(Qt::ISODate)},
                          {"summary", "Ola Holm called support because the desk phones had no "
                                      "line after the company moved offices. Anna Berg checked "
                                      "the devices, found them registered again and asked for a "
                                      "test call, which rang through. No further action is "
                                      "needed."}},
          }}});
}

} // namespace zov::test
