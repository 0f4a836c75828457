#pragma once

#include <QJsonObject>
#include <QObject>

namespace zov {

class models;
class restAPIManager;
class websocket;

/*
 * The stored transcripts of the user's calls, in the registry's transcriptions list: one is
 * fetched (or refreshed in place) and selected when a screen asks for it, removed on request
 * unless it belongs to a queue, and its summaries follow the feed's "TranscriptionSummary"
 * events.
 *
 * The transcript asked for is selected at once as far as it is known (none while it is not),
 * so a screen never shows the one asked for before under the new call; the answer of an
 * earlier request refreshes its transcript without selecting it.
 */
class transcriptions : public QObject
{
    Q_OBJECT
    // The last transcript asked for could not be fetched.
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    transcriptions(restAPIManager &rest, models &registry, websocket &feed,
                   QObject *parent = nullptr);

    bool failed() const { return m_failed; }

public slots:
    void requestTranscription(const QString &transcriptionId);
    void summaryEvent(const QJsonObject &event);

public:
    Q_INVOKABLE void qmlRemoveTranscription(const QString &transcriptId);

signals:
    void failedChanged();

private:
    void setFailed(bool value);

    restAPIManager &m_rest;
    models &m_registry;
    // The transcript asked for last.
    QString m_requested;
    bool m_failed = false;
};

} // namespace zov
