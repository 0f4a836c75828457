#include "standinmailbox.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QTimer>
#include <QUrlQuery>
#include <QtMath>

namespace zov::test {

namespace {

QUrlQuery formOf(const QByteArray &body)
{
    // The body is read as Latin-1 and treated as a form, so percent-encoded fields are decoded
    // later by valueOf().
    return QUrlQuery(QString::fromLatin1(body));
}

QString valueOf(const QUrlQuery &query, const QString &key)
{
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

// Falls back both when the key is missing and when its value is not an integer, so "limit=abc"
// gives the fallback, while "limit=0" gives 0.
int numberOf(const QUrlQuery &query, const QString &key, int fallback)
{
    bool ok = false;
    const int value = valueOf(query, key).toInt(&ok);
    return ok ? value : fallback;
}

// The rows [limit_from, limit_from + limit) of those that `keep` accepts.
template <class Keep> QJsonArray pageOf(const QJsonArray &rows, const QUrlQuery &query, Keep keep,
                                        int *count)
{
    // Filtering happens before paging, so `count` is the number of matches, not the page size. For
    // example, 7 matching rows with limit_from=5 and the default limit of 50 give rows 5 and 6 and
    // a count of 7.
    QJsonArray kept;
    for (const QJsonValue &row : rows) {
        if (keep(row.toObject()))
            kept.append(row);
    }
    *count = int(kept.size());
    const int from = numberOf(query, QStringLiteral("limit_from"), 0);
    const int limit = numberOf(query, QStringLiteral("limit"), 50);
    QJsonArray page;
    // A start past the end, or a zero or negative limit, yields an empty page without error.
    for (int row = from; row < kept.size() && row < from + limit; ++row)
        page.append(kept.at(row));
    return page;
}

bool mentions(const QJsonObject &row, const QStringList &keys, const QString &search)
{
    // An empty search matches every row, so listings without "search" return everything.
    if (search.isEmpty())
        return true;
    for (const QString &key : keys) {
        // Case-insensitive substring match over each listed key; a key whose value is missing or
        // not a string reads as empty and only matches an empty search.
        if (row.value(key).toString().contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

cannedReply wavReply(int milliseconds)
{
    cannedReply reply;
    reply.headers = {{"Content-Type", "audio/wav"}};
    reply.body = standInMailbox::wav(milliseconds);
    return reply;
}

cannedReply ok()
{
    return cannedReply::json(QJsonObject{});
}

QString isoAgo(int minutes)
{
    // A UTC time in ISO form. All stored times share this format, so comparing them as strings
    // orders them by time.
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(Qt::ISODate);
}

} // namespace

standInMailbox::standInMailbox(standInExchange &exchange, QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
{
    // Handlers are registered at once, so the mailbox answers as soon as it exists.
    serve();
}

QByteArray standInMailbox::wav(int milliseconds, int hertz, int amplitude)
{
    constexpr int rate = 8000;
    // At 8000 samples a second, 1500 ms gives 12000 samples, each 2 bytes.
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: the 36 bytes of header that follow plus
    // the sample bytes. For 1500 ms that is 36 + 24000 = 24036.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk: 16 bytes long, PCM format 1, one channel, the sample rate, a byte rate of
    // rate * 2, 2-byte blocks and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16(amplitude * qSin(2 * M_PI * hertz * i / rate));
    return data;
}

QJsonObject standInMailbox::voicemail(const QString &id, const QString &callerId, int duration,
                                      const QString &when, bool unread)
{
    return {{"id", id},
            {"callerid", callerId},
            {"datetime", when},
            {"duration", duration},
            {"folder", unread ? "INBOX" : "Old"}};
}

QJsonObject standInMailbox::ticket(const QString &id, const QString &state,
                                   const QJsonObject &recorded, const QString &ownerId,
                                   const QString &departmentId)
{
    QJsonObject attachments;
    // A ticket built without a recording gets an empty attachment object and no usable added_utc.
    if (!recorded.isEmpty()) {
        // The attachment is keyed and identified by "a" plus the ticket id, so ticket "k1" carries
        // attachment "a1".
        attachments.insert(QStringLiteral("a") + id,
                           QJsonObject{{"id", QStringLiteral("a") + id},
                                       {"type", "common_vm"},
                                       {"json_data", recorded}});
    }
    return {{"id", id},
            {"cms_ticket_type", "common_vm"},
            {"cms_ticket_state", state},
            {"cms_department_id", departmentId},
            {"cms_department_name", "Support"},
            {"owner_user_id", ownerId},
            {"added_utc", recorded.value(u"datetime")},
            {"attachment", attachments},
            {"message", QJsonObject{}}};
}

QJsonObject standInMailbox::recording(const QString &id, const QString &name,
                                      const QString &number, int duration, const QString &when)
{
    return {{"id", id},
            {"pbx_cdr_id", QStringLiteral("cdr") + id},
            {"added", when},
            {"direction", "IN"},
            {"duration", duration},
            {"remote_name", name},
            {"remote_callerid", number}};
}

void standInMailbox::addTicket(const QJsonObject &object)
{
    // Tickets are keyed by id, so adding one with an existing id replaces it.
    m_tickets.insert(object.value(u"id").toString(), object);
}

void standInMailbox::addTemplate(const QString &name, const QString &text, const QString &type)
{
    // m_nextId is also used for sent SMS ids, so template and SMS numbers never repeat among
    // themselves but interleave.
    m_templates.append(QJsonObject{{"id", QStringLiteral("t%1").arg(m_nextId++)},
                                   {"name", name},
                                   {"text", text},
                                   {"type", type}});
}

void standInMailbox::fillDemo()
{
    // The first row is the newest; the demo rows are ordered by age to keep m_voicemails newest
    // first.
    QJsonObject transcribed = voicemail("v3", "\"Ola Holm\" <+46701234567>", 42, isoAgo(30));
    transcribed.insert(u"transcript_text",
                       "Hi, this is Ola. The delivery is late; please call me back.");
    m_voicemails = {
        transcribed,
        voicemail("v2", "\"+46709876543\" <+46709876543>", 12, isoAgo(90)),
        voicemail("v1", "\"Jonas Lind\" <202>", 95, isoAgo(60 * 26), false),
    };
    addTicket(ticket("k1", "added",
                     voicemail("sv1", "\"Kim Ek\" <+46731112233>", 33, isoAgo(45))));
    addTicket(ticket("k2", "inprogress",
                     voicemail("sv2", "\"Eva Falk\" <+46734445566>", 20, isoAgo(200)), "102"));
    m_recordings = {
        recording("r2", "Ola Holm", "+46701234567", 180, isoAgo(20)),
        recording("r1", "", "+46709876543", 64, isoAgo(60 * 30)),
    };
    // Set by hand because assigning m_recordings directly bypasses addRecording(), which would
    // otherwise count each one.
    m_unreadRecordings = 1;
    addTemplate("Call me back", "Please call me back when you have a moment.");
    addTemplate("Running late", "I am running about ten minutes late.");
    m_sms = {QJsonObject{{"id", "s1"},
                         {"sender", "Brasmoor"},
                         {"body", "Your meeting is confirmed for Monday at 10:00."},
                         {"added", isoAgo(120)},
                         {"confirmed", isoAgo(119)},
                         {"destinations", QJsonArray{QJsonObject{{"destination", "+46701234567"}}}}}};
}

void standInMailbox::serve()
{
    standInExchange &x = m_exchange;
    // Clears any answer set by answerCreatedTemplatesWith(), so each call to serve() restores the
    // normal id reply for new templates.
    m_createdAnswer.reset();
    // Message templates.
    x.setHandler("GET", "/user/messagetemplate",
                 [this](const recordedRequest &) { return cannedReply::json(m_templates); });
    x.setHandler("POST", "/user/messagetemplate", [this](const recordedRequest &request) {
        const QUrlQuery form = formOf(request.body);
        addTemplate(valueOf(form, "name"), valueOf(form, "text"), valueOf(form, "type"));
        // The created template is stored either way; only the reply changes when a test has set an
        // answer.
        return cannedReply::json(
            m_createdAnswer.value_or(QJsonObject{{"id", m_templates.last()[u"id"]}}));
    });
    x.setHandler("PATCH", "/user/messagetemplate/<arg>", [this](const recordedRequest &request) {
        const QUrlQuery form = formOf(request.body);
        for (qsizetype row = 0; row < m_templates.size(); ++row) {
            QJsonObject entry = m_templates.at(row).toObject();
            // The last path segment is the template id from the "<arg>" placeholder.
            if (entry.value(u"id").toString() != request.segments().last())
                continue;
            // Each of the three fields is overwritten, so a field left out of the form becomes an
            // empty string rather than keeping its old value.
            for (const char *key : {"name", "text", "type"})
                entry.insert(QLatin1String(key), valueOf(form, QLatin1String(key)));
            m_templates.replace(row, entry);
        }
        return ok();
    });
    x.setHandler("DELETE", "/user/messagetemplate/<arg>", [this](const recordedRequest &request) {
        for (qsizetype row = 0; row < m_templates.size(); ++row) {
            // The post-decrement keeps the index on the row that slides into the removed one, so
            // duplicate ids are all removed.
            if (m_templates.at(row)[u"id"].toString() == request.segments().last())
                m_templates.removeAt(row--);
        }
        return ok();
    });

    // SMS.
    x.setHandler("GET", "/user/sms", [this](const recordedRequest &r) { return smsPage(r); });
    x.setHandler("POST", "/user/sms", [this](const recordedRequest &r) { return sendSms(r); });

    // Personal voicemails.
    x.setHandler("GET", "/user/mailbox", [](const recordedRequest &) {
        // The reply's uniqueid matches the "m1" used in the voicemail paths below.
        return cannedReply::json(QJsonObject{{"uniqueid", mailboxId}});
    });
    x.setHandler("GET", "/mailbox/m1/voicemail",
                 [this](const recordedRequest &r) { return voicemailPage(r); });
    x.setHandler("GET", "/mailbox/m1/voicemail/<arg>/wav",
                 [](const recordedRequest &) { return wavReply(1500); });
    x.setHandler("DELETE", "/mailbox/m1/voicemail", [this](const recordedRequest &) {
        m_voicemails = {};
        return ok();
    });
    x.setHandler("DELETE", "/mailbox/m1/voicemail/<arg>", [this](const recordedRequest &r) {
        for (qsizetype row = 0; row < m_voicemails.size(); ++row) {
            if (m_voicemails.at(row)[u"id"].toString() == r.segments().last())
                m_voicemails.removeAt(row--);
        }
        return ok();
    });
    x.setHandler("POST", "/unread/voicemail/<arg>", [this](const recordedRequest &r) {
        for (qsizetype row = 0; row < m_voicemails.size(); ++row) {
            QJsonObject entry = m_voicemails.at(row).toObject();
            if (entry.value(u"id").toString() == r.segments().last()) {
                // Moving a voicemail to "Old" lowers the unread_count of the next listing; an
                // unknown id changes nothing and still succeeds.
                entry.insert(u"folder", "Old");
                m_voicemails.replace(row, entry);
            }
        }
        return ok();
    });

    // Shared voicemails.
    x.setHandler("GET", "/user/cms/ticket", [this](const recordedRequest &r) { return ticketPage(r); });
    x.setHandler("GET", "/user/cms/ticket/<arg>", [this](const recordedRequest &r) {
        // A missing id gives an undefined value, which is not an object and so yields the 404.
        const QJsonValue found = m_tickets.value(r.segments().last());
        return found.isObject() ? cannedReply::json(found)
                                : cannedReply::json(QJsonObject{{"error", "not found"}}, 404);
    });
    x.setHandler("PATCH", "/user/cms/ticket/<arg>", [this](const recordedRequest &r) {
        const QUrlQuery form = formOf(r.body);
        QJsonObject change;
        // Every form field is stored as a string, including numeric ones such as an owner id.
        for (const auto &[key, value] : form.queryItems(QUrl::FullyDecoded))
            change.insert(key, value);
        return changeTicket(r.segments().last(), change);
    });
    x.setHandler("POST", "/user/cms/ticket/<arg>/message", [this](const recordedRequest &r) {
        // The id is the segment before the trailing "message".
        const QString id = r.segments().at(r.segments().size() - 2);
        QJsonObject entry = m_tickets.value(id).toObject();
        if (entry.isEmpty())
            return cannedReply::json(QJsonObject{{"error", "not found"}}, 404);
        const QUrlQuery form = formOf(r.body);
        QJsonObject messages = entry.value(u"message").toObject();
        // Messages are keyed by their order of arrival, "0", "1" and so on, counted from the
        // ticket's current messages.
        messages.insert(QString::number(messages.size()),
                        QJsonObject{{"text", valueOf(form, "text")},
                                    {"pbx_user_id", valueOf(form, "pbx_user_id")}});
        entry.insert(u"message", messages);
        m_tickets.insert(id, entry);
        return ok();
    });
    x.setHandler("GET", "/user/cms/ticket/attachment/<arg>/download",
                 [](const recordedRequest &) { return wavReply(1200); });

    // Recordings.
    x.setHandler("GET", "/user/recordings",
                 [this](const recordedRequest &r) { return recordingPage(r); });
    x.setHandler("GET", "/recording/stored/<arg>/wav",
                 [](const recordedRequest &) { return wavReply(2000); });
    x.setHandler("DELETE", "/recording/stored/<arg>", [this](const recordedRequest &r) {
        for (qsizetype row = 0; row < m_recordings.size(); ++row) {
            if (m_recordings.at(row)[u"id"].toString() == r.segments().last())
                m_recordings.removeAt(row--);
        }
        return ok();
    });
    x.setHandler("DELETE", "/user/recordings", [this](const recordedRequest &) {
        m_recordings = {};
        // Clearing recordings also clears their unread count, which is kept apart from the rows.
        m_unreadRecordings = 0;
        return ok();
    });
    x.setHandler("POST", "/unread/recording/all", [this](const recordedRequest &) {
        // Only the counter is reset; the recording rows carry no read flag.
        m_unreadRecordings = 0;
        return ok();
    });
}

cannedReply standInMailbox::voicemailPage(const recordedRequest &request) const
{
    const QUrlQuery query(request.query);
    const QString search = valueOf(query, "search");
    int count = 0;
    const QJsonArray page = pageOf(
        m_voicemails, query,
        [&](const QJsonObject &row) { return mentions(row, {"callerid"}, search); }, &count);
    int unread = 0;
    // Unread is counted over the whole mailbox, not just the rows that match the search.
    for (const QJsonValue &row : m_voicemails)
        unread += row[u"folder"].toString() == QLatin1String("INBOX");
    return cannedReply::json(QJsonObject{{"count", count}, {"unread_count", unread}, {"voicemails", page}});
}

cannedReply standInMailbox::ticketPage(const recordedRequest &request) const
{
    const QUrlQuery query(request.query);
    const QString search = valueOf(query, "search");
    QString state;
    // Only a filter of the form "cms_ticket_state=<state>" is used, and if several are sent the
    // last one wins.
    for (const QString &filter : query.allQueryItemValues("filter[]", QUrl::FullyDecoded)) {
        if (filter.startsWith(QLatin1String("cms_ticket_state=")))
            state = filter.section(QLatin1Char('='), 1);
    }
    QList<QJsonObject> rows;
    for (const QJsonValue &value : m_tickets) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"cms_ticket_state").toString() != state)
            continue;
        const QJsonObject recorded =
            entry.value(u"attachment").toObject().begin()->toObject().value(u"json_data").toObject();
        if (mentions(recorded, {"callerid"}, search))
            rows.append(entry);
    }
    // Newest first, by the time the ticket came.
    std::sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        // Descending string comparison of the ISO times puts the newest ticket first.
        return a[u"added_utc"].toString() > b[u"added_utc"].toString();
    });
    QJsonArray sorted;
    for (const QJsonObject &row : rows)
        sorted.append(row);
    int count = 0;
    const QJsonArray page = pageOf(sorted, query, [](const QJsonObject &) { return true; }, &count);
    QJsonArray data;
    for (const QJsonValue &row : page)
        data.append(QJsonObject{{row[u"id"].toString(), row}});
    return cannedReply::json(QJsonObject{{"count", count}, {"data", data}});
}

cannedReply standInMailbox::changeTicket(const QString &id, const QJsonObject &change)
{
    QJsonObject entry = m_tickets.value(id).toObject();
    if (entry.isEmpty())
        return cannedReply::json(QJsonObject{{"error", "not found"}}, 404);
    // Fields are merged over the stored ticket, so fields not in the change keep their values.
    for (auto it = change.begin(); it != change.end(); ++it)
        entry.insert(it.key(), it.value());
    m_tickets.insert(id, entry);
    // The event carries the whole updated ticket, not only the changed fields.
    m_exchange.pushEvent(QStringLiteral("ticket.updated"), entry);
    return ok();
}

cannedReply standInMailbox::recordingPage(const recordedRequest &request) const
{
    const QUrlQuery query(request.query);
    const QString search = valueOf(query, "search");
    int count = 0;
    const QJsonArray page = pageOf(
        m_recordings, query,
        [&](const QJsonObject &row) {
            return mentions(row, {"remote_name", "remote_callerid"}, search);
        },
        &count);
    // unread_count comes from the counter kept by addRecording() and the two reset handlers, not
    // from the rows.
    return cannedReply::json(QJsonObject{{"count", count}, {"unread_count", m_unreadRecordings}, {"recordings", page}});
}

cannedReply standInMailbox::smsPage(const recordedRequest &request) const
{
    int count = 0;
    const QJsonArray page =
        pageOf(m_sms, QUrlQuery(request.query), [](const QJsonObject &) { return true; }, &count);
    return cannedReply::json(QJsonObject{{"count", count}, {"sms", page}});
}

cannedReply standInMailbox::sendSms(const recordedRequest &request)
{
    const QUrlQuery form = formOf(request.body);
    QJsonArray destinations;
    // Numbers are read as numbers[0], numbers[1] and so on until the first missing index, so a
    // form with numbers[0] and numbers[2] yields one destination.
    for (int i = 0;; ++i) {
        const QString key = QStringLiteral("numbers[%1]").arg(i);
        if (!form.hasQueryItem(key))
            break;
        destinations.append(QJsonObject{{"destination", valueOf(form, key)}});
    }
    if (destinations.isEmpty())
        return cannedReply::json(QJsonObject{{"error", "no numbers"}}, 400);
    QJsonObject message{{"id", QStringLiteral("s%1").arg(m_nextId++)},
                        {"sender", valueOf(form, "sender")},
                        {"body", valueOf(form, "body")},
                        {"added", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
    // Prepended to keep m_sms newest first, before the reply is sent.
    m_sms.prepend(message);
    // The confirmation names the message by id and carries when it was delivered.
    QJsonObject confirmed = message;
    // The confirmation time is taken when the message is sent, not when the timer fires.
    confirmed.insert(u"confirmed", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // Counted before the timer runs, so tests can wait for this many confirmation events.
    ++m_confirmationsPromised;
    // The timer's context is this object, so no confirmation fires after the mailbox is destroyed.
    QTimer::singleShot(m_confirmDelay, this, [this, confirmed] {
        for (qsizetype row = 0; row < m_sms.size(); ++row) {
            // The stored message with the same id is replaced by the confirmed copy; if it has
            // been replaced or removed meanwhile, only the event is sent.
            if (m_sms.at(row)[u"id"] == confirmed.value(u"id"))
                m_sms.replace(row, confirmed);
        }
        m_exchange.pushEvent(QStringLiteral("SmsConfirmation"), confirmed);
    });
    return cannedReply::json(message);
}

} // namespace zov::test
