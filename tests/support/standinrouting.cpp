#include "standinrouting.h"

#include "standinmailbox.h"

#include <QBuffer>
#include <QDateTime>
#include <QUrlQuery>

namespace zov::test {

namespace {

QUrlQuery formOf(const QByteArray &body)
{
    // A form body: '+' is not a blank here, the client escapes blanks as %20.
    return QUrlQuery(QString::fromLatin1(body));
}

QString formValue(const QUrlQuery &form, const QString &key)
{
    // Returns the percent-decoded value, or an empty string when the key is absent, so callers
    // cannot tell a missing field from an empty one.
    return form.queryItemValue(key, QUrl::FullyDecoded);
}

// Finds a row by its "id" whether the id is stored as a JSON number or a string; -1 when no row
// matches.
int indexOfId(const QJsonArray &list, const QString &id)
{
    for (int i = 0; i < list.size(); ++i) {
        const QJsonValue value = list.at(i).toObject().value(u"id");
        // Numeric ids go through toInteger, so 42 in the data matches the path text "42" without a
        // trailing ".0".
        const QString text =
            value.isDouble() ? QString::number(value.toInteger()) : value.toString();
        if (text == id)
            return i;
    }
    return -1;
}

} // namespace

standInRouting::standInRouting(standInExchange &exchange, QObject *parent)
    : QObject(parent)
    , m_exchange(exchange)
{
    // Routes are registered at construction, so the exchange answers before setCompany is called;
    // until then every list comes back empty.
    serve();
}

namespace {
// Times in the company data may be written "now+90" or "now-30" (minutes from now), so that the
// routings are open or closed and the exceptions fall in this week whenever the data is read.
QJsonValue withTimes(const QJsonValue &value, const QDateTime &now)
{
    // "now+90" gives mid(3) = "+90", which toInt reads as 90; "now-30" gives -30; a bare "now"
    // gives an empty string, 0, and so the current minute.
    if (value.isString() && value.toString().startsWith(u"now")) {
        const int minutes = value.toString().mid(3).toInt();
        return now.addSecs(minutes * 60).toString(Qt::ISODate);
    }
    // Arrays and objects are walked recursively, so relative times nested at any depth are
    // replaced too.
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &entry : value.toArray())
            array.append(withTimes(entry, now));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = withTimes(it.value(), now);
        return object;
    }
    return value;
}
} // namespace

void standInRouting::setCompany(const QJsonObject &routing)
{
    // All relative times are taken from one instant, so entries loaded together stay exactly the
    // stated minutes apart.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Whole minutes, so that the times read alike on the screens.
    const QDateTime minute = now.addSecs(-now.time().second()).addMSecs(-now.time().msec());
    m_company = withTimes(routing, minute).toObject();
}

QString standInRouting::newId()
{
    // m_nextId starts at 9000, so the first id handed out is "9000", then "9001"; one counter
    // serves sounds, text-to-speech and exceptions, so ids never repeat across them.
    return QString::number(m_nextId++);
}

QJsonArray standInRouting::listAt(const QString &key, const QString &id) const
{
    // Keyed lists such as "cfcSounds" and "tbrExceptions" map an owner id to an array; an unknown
    // key or id yields an empty array.
    return m_company.value(key).toObject().value(id).toArray();
}

void standInRouting::setListAt(const QString &key, const QString &id, const QJsonArray &list)
{
    // QJsonObject values are copied out, so the inner map is changed and inserted back, or the
    // change would be lost.
    QJsonObject lists = m_company.value(key).toObject();
    lists.insert(id, list);
    m_company.insert(key, lists);
}

QByteArray standInRouting::wav(int milliseconds, int hertz)
{
    return standInMailbox::wav(milliseconds, hertz, 8000);
}

QString standInRouting::uploadedName(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray marker = "boundary=";
    // The boundary is everything after "boundary=" up to the end of the header value.
    const int at = int(contentType.indexOf(marker));
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return {};
    // Only a body whose very first part is the "name" field is accepted; any other part order
    // yields an empty name.
    const QByteArray start = "--" + contentType.mid(at + marker.size()) + "\r\n" +
                             "Content-Disposition: form-data; name=\"name\"\r\n\r\n";
    if (!body.startsWith(start))
        return {};
    // The name runs from the end of that part header to the next CRLF, and its bytes are
    // percent-decoded and then read as UTF-8.
    const int end = int(body.indexOf("\r\n", start.size()));
    return QString::fromUtf8(
        QByteArray::fromPercentEncoding(body.mid(start.size(), end - start.size())));
}

void standInRouting::serve()
{
    // Each sound route answers with a tone of its own pitch: 440 Hz for control sounds, 523 Hz for
    // sound files and 660 Hz for text-to-speech downloads.
    const auto json = [](const QJsonValue &value) { return cannedReply::json(value); };
    const auto wavReply = [this](int hertz) {
        cannedReply reply;
        reply.headers = {{"Content-Type", "audio/wav"}};
        // soundMilliseconds is read when a request is answered, so a test can lengthen the sounds
        // after serve has run.
        reply.body = wav(soundMilliseconds, hertz);
        return reply;
    };

    // Call flow controls.
    m_exchange.setHandler("GET", QStringLiteral("/company/cfc"),
                          [this, json](const recordedRequest &) { return json(controls()); });
    m_exchange.setHandler(
        "GET", QStringLiteral("/cfc/<arg>/sound"), [this, json](const recordedRequest &request) {
            // Segment 1 of "/cfc/<id>/sound" is the control id.
            return json(listAt(QStringLiteral("cfcSounds"), request.segments().value(1)));
        });
    m_exchange.setHandler("GET", QStringLiteral("/cfc/<arg>/sound/<arg>/file/wav"),
                          [wavReply](const recordedRequest &) { return wavReply(440); });
    m_exchange.setHandler("PATCH", QStringLiteral("/cfc/<arg>"),
                          [this](const recordedRequest &request) { return patchControl(request); });
    m_exchange.setHandler(
        "POST", QStringLiteral("/cfc/<arg>/sound"), [this](const recordedRequest &request) {
            return addSound(request, QStringLiteral("cfcSounds"), request.segments().value(1));
        });

    // Sound files and text-to-speech.
    m_exchange.setHandler("GET", QStringLiteral("/sound"),
                          [this, json](const recordedRequest &) { return json(soundFiles()); });
    m_exchange.setHandler("GET", QStringLiteral("/sound/<arg>/file/wav"),
                          [wavReply](const recordedRequest &) { return wavReply(523); });
    m_exchange.setHandler("POST", QStringLiteral("/sound"), [this](const recordedRequest &request) {
        return addSound(request, QStringLiteral("sounds"), {});
    });
    m_exchange.setHandler("GET", QStringLiteral("/sound/tts/language"),
                          [this, json](const recordedRequest &) {
                              return json(m_company.value(u"voices").toArray());
                          });
    m_exchange.setHandler(
        "POST", QStringLiteral("/sound/tts/generate"),
        [this, json](const recordedRequest &request) {
            // Generation stores nothing; it only checks that the "tts" form field has text and
            // hands back an id of the form "tts9003" for the download and save routes.
            if (formValue(formOf(request.body), QStringLiteral("tts")).isEmpty())
                return cannedReply::json(QJsonObject{{"error", "no text"}}, 400);
            return json(QJsonObject{{"sound_id", QStringLiteral("tts") + newId()}});
        });
    m_exchange.setHandler("GET", QStringLiteral("/sound/tts/<arg>/download"),
                          [wavReply](const recordedRequest &) { return wavReply(660); });
    m_exchange.setHandler("POST", QStringLiteral("/sound/tts/<arg>/save"),
                          [this, json](const recordedRequest &request) {
                              const QUrlQuery form = formOf(request.body);
                              // Saving makes a new sound-file entry with a fresh id, unrelated to
                              // the tts id in the path, and puts it at the front of the list.
                              const QString id = newId();
                              QJsonArray sounds = soundFiles();
                              sounds.prepend(QJsonObject{
                                  {"id", id},
                                  {"name", formValue(form, QStringLiteral("name"))},
                                  {"description", formValue(form, QStringLiteral("description"))}});
                              m_company.insert(u"sounds", sounds);
                              return json(QJsonObject{{"id", id}});
                          });

    // Time-based routings and their exceptions.
    m_exchange.setHandler(
        "GET", QStringLiteral("/user/tbr"),
        [this, json](const recordedRequest &) { return json(m_company.value(u"tbr").toArray()); });
    m_exchange.setHandler("GET", QStringLiteral("/user/tbr/<arg>/exception"),
                          [this, json](const recordedRequest &request) {
                              // Segment 2 of "/user/tbr/<id>/exception" is the routing id.
                              return json(exceptions(request.segments().value(2)));
                          });
    m_exchange.setHandler(
        "GET", QStringLiteral("/user/tbr/<arg>/exception/allowed"),
        [this, json](const recordedRequest &request) {
            return json(listAt(QStringLiteral("tbrAllowed"), request.segments().value(2)));
        });
    m_exchange.setHandler("POST", QStringLiteral("/user/tbr/<arg>/exception"),
                          [this](const recordedRequest &request) { return addException(request); });
    m_exchange.setHandler(
        "PATCH", QStringLiteral("/user/tbr/<arg>/exception/<arg>"),
        [this](const recordedRequest &request) { return changeException(request, false); });
    m_exchange.setHandler(
        "DELETE", QStringLiteral("/user/tbr/<arg>/exception/<arg>"),
        [this](const recordedRequest &request) { return changeException(request, true); });
}

cannedReply standInRouting::patchControl(const recordedRequest &request)
{
    // The PATCH path "/cfc/<id>" carries the control id in segment 1.
    const QString id = request.segments().value(1);
    QJsonArray all = controls();
    const int row = indexOfId(all, id);
    if (row < 0)
        return cannedReply::json(QJsonObject{{"error", "no such control"}}, 404);
    QJsonObject control = all.at(row).toObject();
    const QUrlQuery form = formOf(request.body);
    // Only fields present in the form are changed; "state" is stored as a number, while the sound
    // ids stay strings.
    if (form.hasQueryItem(QStringLiteral("state")))
        control.insert(u"state", formValue(form, QStringLiteral("state")).toInt());
    for (const char *key : {"pbx_soundfile_id_on", "pbx_soundfile_id_off"}) {
        if (form.hasQueryItem(QLatin1String(key)))
            control.insert(QLatin1String(key), formValue(form, QLatin1String(key)));
    }
    all.replace(row, control);
    m_company.insert(u"cfc", all);
    // The whole updated control goes out as a "CallFlowControlUpdate" event and is also the reply.
    m_exchange.pushEvent(QStringLiteral("CallFlowControlUpdate"), control);
    return cannedReply::json(control);
}

cannedReply standInRouting::addSound(const recordedRequest &request, const QString &listKey,
                                     const QString &cfcId)
{
    // Rejects uploads without a name or without a WAV part whose data begins with "RIFF"; both
    // cases answer 400 and store nothing.
    const QString name = uploadedName(request.body, request.header("Content-Type"));
    if (name.isEmpty() || !request.body.contains("Content-Type: audio/wav\r\n\r\nRIFF"))
        return cannedReply::json(QJsonObject{{"error", "not a sound"}}, 400);
    const QString id = newId();
    const QJsonObject sound{{"id", id},
                            {"name", name},
                            {"added", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
    // With no control id the sound joins the company sound files, and listKey is not used;
    // otherwise it joins that control's list under listKey. New sounds are put first in either
    // list.
    if (cfcId.isEmpty()) {
        QJsonArray sounds = soundFiles();
        sounds.prepend(sound);
        m_company.insert(u"sounds", sounds);
    } else {
        QJsonArray sounds = listAt(listKey, cfcId);
        sounds.prepend(sound);
        setListAt(listKey, cfcId, sounds);
    }
    return cannedReply::json(QJsonObject{{"id", id}});
}

cannedReply standInRouting::addException(const recordedRequest &request)
{
    const QString tbrId = request.segments().value(2);
    const QUrlQuery form = formOf(request.body);
    const QString id = newId();
    // Every exception made here is temporary with priority 10 and a fixed colour, and its schedule
    // reuses the entry id; only name, start and end come from the form.
    QJsonObject entry{{"id", id},
                      {"condition_type", "temp"},
                      {"priority", 10},
                      {"pbx_color_hex", "#E25957"},
                      {"schedule", QJsonObject{{"id", id},
                                               {"name", formValue(form, QStringLiteral("name"))},
                                               {"start", formValue(form, QStringLiteral("start"))},
                                               {"end", formValue(form, QStringLiteral("end"))}}}};
    QJsonArray entries = exceptions(tbrId);
    // Exceptions are appended, unlike sounds, which are put first.
    entries.append(entry);
    setListAt(QStringLiteral("tbrExceptions"), tbrId, entries);
    // The event names only the routing, so listeners refetch its exceptions rather than read the
    // entry from the event.
    m_exchange.pushEvent(QStringLiteral("ScheduleCreateTbr"),
                         QJsonObject{{"pbx_app_tbr_id", tbrId}});
    return cannedReply::json(entry);
}

cannedReply standInRouting::changeException(const recordedRequest &request, bool remove)
{
    const QString tbrId = request.segments().value(2);
    // In "/user/tbr/<tbr>/exception/<id>" the routing id is segment 2 and the exception id is
    // segment 4.
    const QString id = request.segments().value(4);
    QJsonArray entries = exceptions(tbrId);
    const int row = indexOfId(entries, id);
    if (row < 0)
        return cannedReply::json(QJsonObject{{"error", "no such exception"}}, 404);
    if (remove) {
        entries.removeAt(row);
    } else {
        QJsonObject entry = entries.at(row).toObject();
        QJsonObject schedule = entry.value(u"schedule").toObject();
        const QUrlQuery form = formOf(request.body);
        // Start and end are both overwritten; a field left out of the form becomes an empty
        // string.
        schedule.insert(u"start", formValue(form, QStringLiteral("start")));
        schedule.insert(u"end", formValue(form, QStringLiteral("end")));
        entry.insert(u"schedule", schedule);
        entries.replace(row, entry);
    }
    setListAt(QStringLiteral("tbrExceptions"), tbrId, entries);
    // Deleting pushes "ScheduleDeleteTbr" and changing pushes "ScheduleUpdateTbr"; both carry only
    // the routing id and answer with an empty object.
    m_exchange.pushEvent(remove ? QStringLiteral("ScheduleDeleteTbr")
                                : QStringLiteral("ScheduleUpdateTbr"),
                         QJsonObject{{"pbx_app_tbr_id", tbrId}});
    return cannedReply::json(QJsonObject{});
}

} // namespace zov::test
