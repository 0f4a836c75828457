/*
 * Builds a transcription from a service record: its ids and status, the spoken segments, and two
 * named summaries. Both summary objects are made once in the constructor and later updated in
 * place by setSummary or parseFromJSON, so they are never null. Summaries with any name other than
 * the two constants are ignored.
 */
#include "transcription.h"

#include "transcriptionmessage.h"
#include "utility.h"

#include <QJsonArray>

namespace zov {

namespace {
const QLatin1String longName("summary_long");
const QLatin1String shortName("summary_short");
} // namespace

transcription::transcription()
    : m_longSummary(QSharedPointer<transcriptionSummary>::create())
    , m_shortSummary(QSharedPointer<transcriptionSummary>::create())
{}

void transcription::setSummary(const QSharedPointer<transcriptionSummary> &summary)
{
    // A null summary or one with another name changes nothing, but dataChanged is still emitted.
    if (summary && summary->name() == longName)
        m_longSummary->update(summary);
    else if (summary && summary->name() == shortName)
        m_shortSummary->update(summary);
    emit dataChanged();
}

bool transcription::parseFromJSON(const QJsonObject &json)
{
    // The id comes from "transcript_id". It is read before the segments because each segment is
    // given this id.
    readId(json, u"transcript_id");
    readString(json, u"call_guid", m_callGuid);
    readString(json, u"status", m_status);
    const QJsonValue queue = json.value(u"ast_queue_id");
    // A number is no queue id the service sends: it reads as none.
    m_queueId = queue.isString() ? queue.toString() : QString();
    // Messages are replaced only when "text" is present; a record without it keeps the earlier
    // segments.
    if (json.contains(u"text")) {
        m_messages.clear();
        QList<QSharedPointer<listItem>> segments;
        for (const QJsonValue &entry : json.value(u"text").toArray()) {
            auto segment = QSharedPointer<transcriptionMessage>::create();
            segment->setTranscriptionId(id());
            segment->parseFromApiJSON(entry.toObject());
            segments.append(segment);
        }
        // The parsed segments are inserted into the emptied list as one batch at position 0.
        m_messages.insert(0, segments);
    }
    if (json.contains(u"summary")) {
        for (const QJsonValue &entry : json.value(u"summary").toArray()) {
            const QJsonObject summary = entry.toObject();
            const QString name = utility::parseString(summary.value(u"name"));
            if (name == longName)
                m_longSummary->parseFromJSON(summary);
            else if (name == shortName)
                m_shortSummary->parseFromJSON(summary);
        }
    }
    emit dataChanged();
    return true;
}

} // namespace zov
