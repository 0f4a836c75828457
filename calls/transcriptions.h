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
 */
class transcriptions : public QObject
{
    Q_OBJECT

public:
    transcriptions(restAPIManager &rest, models &registry, websocket &feed,
                   QObject *parent = nullptr);

public slots:
    void requestTranscription(const QString &transcriptionId);
    void summaryEvent(const QJsonObject &event);

public:
    Q_INVOKABLE void qmlRemoveTranscription(const QString &transcriptId);

private:
    restAPIManager &m_rest;
    models &m_registry;
};

} // namespace zov
