/*
 * Fetches transcripts by id over REST, keeps them in the registry's transcriptions list, selects
 * the one asked for last and deletes them on request. Summary events from the websocket feed go to
 * the stored transcript whose id they carry. requestTranscription records each id in m_requested,
 * so only the answer to the latest request changes the selection and the failed flag.
 */
#include "transcriptions.h"

#include "callhistory.h"
#include "models.h"
#include "serverrequest.h"
#include "transcription.h"
#include "utility.h"
#include "websocket.h"

namespace zov {

namespace {
QString transcriptPath(const QString &id)
{
    // The id is escaped so that it stays a single path segment.
    return QStringLiteral("/transcript/") + QString::fromLatin1(utility::escape(id));
}
} // namespace

transcriptions::transcriptions(restAPIManager &rest, models &registry, websocket &feed,
                               QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{
    // Summaries reach a transcript only through this connection and summaryEvent.
    connect(&feed, &websocket::transcriptionSummary, this, &transcriptions::summaryEvent);
}

void transcriptions::requestTranscription(const QString &transcriptionId)
{
    // An empty id sends nothing and leaves the selection and the failed flag as they were.
    if (transcriptionId.isEmpty())
        return;
    m_requested = transcriptionId;
    setFailed(false);
    list *stored = m_registry.transcriptions();
    // The selection changes before the request goes out: a stored transcript shows at once, and an
    // id not yet stored selects null.
    m_registry.setSelectedTranscription(stored->find(transcriptionId).objectCast<transcription>());
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::GetOperation, transcriptPath(transcriptionId), {},
        serverRequest::answerHandler([this, transcriptionId](const sessionAnswer &answer) {
            // This is compared when the answer arrives. Asking for A and then B makes A's answer
            // refresh A without selecting it or setting failed.
            const bool latest = transcriptionId == m_requested;
            if (answer.failed()) {
                if (latest)
                    setFailed(true);
                return;
            }
            list *stored = m_registry.transcriptions();
            auto transcript = stored->find(transcriptionId).objectCast<transcription>();
            const bool known = !transcript.isNull();
            if (!known) {
                // A transcript not yet stored is created with the asked id, filled and only then
                // appended, so the list never holds it without its segments.
                transcript = QSharedPointer<transcription>::create();
                transcript->setId(transcriptionId);
            }
            transcript->parseFromJSON(QJsonDocument::fromJson(answer.body).object());
            if (!known)
                stored->append(transcript);
            if (latest)
                m_registry.setSelectedTranscription(transcript);
        }));
}

void transcriptions::setFailed(bool value)
{
    if (m_failed == value)
        return;
    m_failed = value;
    emit failedChanged();
}

void transcriptions::qmlRemoveTranscription(const QString &transcriptId)
{
    list *stored = m_registry.transcriptions();
    const auto transcript = stored->find(transcriptId).objectCast<transcription>();
    // A queue's transcript is the queue's to keep.
    if (!transcript || transcript->hasQueueId())
        return;
    // The history row loses its link before the list entry goes, so it no longer points at a
    // removed transcript.
    if (const auto row = callHistory::findByTranscriptionId(m_registry.callHistory(), transcriptId))
        row->clearTranscriptionId();
    // The transcript is removed locally without waiting for the DELETE answer; a failed request
    // does not bring it back.
    stored->remove(transcriptId);
    serverRequest::send(m_rest, this, QNetworkAccessManager::DeleteOperation,
                        transcriptPath(transcriptId));
}

void transcriptions::summaryEvent(const QJsonObject &event)
{
    auto summary = QSharedPointer<transcriptionSummary>::create();
    // A summary whose id matches no stored transcript is dropped.
    summary->parseFromJSON(event);
    if (const auto transcript =
            m_registry.transcriptions()->find(summary->id()).objectCast<transcription>())
        transcript->setSummary(summary);
}

} // namespace zov
