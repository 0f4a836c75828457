#pragma once

#include "listitem.h"

#include <QDateTime>

namespace zov {

// One AI summary of a transcript, short ("summary_short") or long ("summary_long"); the state
// "failed" means the service could not write one.
class transcriptionSummary : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QDateTime added READ added NOTIFY dataChanged)
    Q_PROPERTY(QDateTime finished READ finished NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QDateTime started READ started NOTIFY dataChanged)
    Q_PROPERTY(QString state READ state NOTIFY dataChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY dataChanged)

public:
    transcriptionSummary() = default;

    QDateTime added() const { return m_server.added; }
    QDateTime finished() const { return m_server.finished; }
    QString name() const { return m_server.name; }
    QDateTime started() const { return m_server.started; }
    QString state() const { return m_server.state; }
    QString summary() const { return m_server.summary; }

    // The id from "id", else "transcript_id"; the text from "summary", else "text".
    bool parseFromJSON(const QJsonObject &json) override;
    // Takes every field but the id of the other summary.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    struct serverFields
    {
        QDateTime added;
        QDateTime finished;
        QDateTime started;
        QString name;
        QString state;
        QString summary;
    } m_server;
};

} // namespace zov
