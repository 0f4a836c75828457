#pragma once

#include "list.h"
#include "listitem.h"
#include "transcriptionsummary.h"

namespace zov {

/*
 * A stored transcript of a finished call: its segments and its two AI summaries. The summary
 * objects live as long as the transcript and are only updated, so an open popup follows a
 * summary that the feed brings later. A transcript of a queue call belongs to the queue and
 * cannot be removed by the user.
 */
class transcription : public listItem
{
    Q_OBJECT
    Q_PROPERTY(zov::listItem *shortSummary READ qmlShortSummary NOTIFY dataChanged)
    Q_PROPERTY(zov::listItem *longSummary READ qmlLongSummary NOTIFY dataChanged)
    Q_PROPERTY(zov::list *messages READ messages CONSTANT)
    Q_PROPERTY(bool hasQueueId READ hasQueueId NOTIFY dataChanged)

public:
    transcription();

    transcriptionSummary *longSummary() { return m_longSummary.data(); }
    transcriptionSummary *shortSummary() { return m_shortSummary.data(); }
    listItem *qmlShortSummary() const { return m_shortSummary.data(); }
    listItem *qmlLongSummary() const { return m_longSummary.data(); }
    zov::list *messages() { return &m_messages; }
    QString status() const { return m_status; }
    QString callGuid() const { return m_callGuid; }
    QString queueId() const { return m_queueId; }
    bool hasQueueId() const { return !m_queueId.isEmpty(); }

    // Updates the summary of the same name; a summary of another name changes neither.
    void setSummary(const QSharedPointer<transcriptionSummary> &summary);

    // The reply of the transcript request: its segments replace the ones held.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

private:
    QSharedPointer<transcriptionSummary> m_longSummary;
    QSharedPointer<transcriptionSummary> m_shortSummary;
    zov::list m_messages;
    QString m_status;
    QString m_callGuid;
    QString m_queueId;
};

} // namespace zov
