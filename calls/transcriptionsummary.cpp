/*
 * Reads an AI summary from event or REST JSON and copies a newer summary's fields in place, so the
 * objects a transcript holds keep their identity.
 */
#include "transcriptionsummary.h"

namespace zov {

bool transcriptionSummary::parseFromJSON(const QJsonObject &json)
{
    // An event that carries only "transcript_id" takes it as its id, which is how summaryEvent
    // finds the transcript.
    if (!readId(json))
        readId(json, u"transcript_id");
    readDateTime(json, u"added", m_server.added);
    readDateTime(json, u"finished", m_server.finished);
    readDateTime(json, u"started", m_server.started);
    readString(json, u"name", m_server.name);
    readString(json, u"state", m_server.state);
    if (!readString(json, u"summary", m_server.summary))
        readString(json, u"text", m_server.summary);
    emit dataChanged();
    return true;
}

bool transcriptionSummary::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<transcriptionSummary>();
    if (!newer)
        return false;
    // Only the server fields are copied; the id is left as it was.
    m_server = newer->m_server;
    emit dataChanged();
    return true;
}

} // namespace zov
