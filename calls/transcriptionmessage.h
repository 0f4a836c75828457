#pragma once

#include "listitem.h"

namespace zov {

// One segment of a call's transcript: who spoke and what. The event feed pushes segments of a
// live transcript; the transcript request returns them in another form.
class transcriptionMessage : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString transcriptionId READ transcriptionId CONSTANT)
    Q_PROPERTY(QString speakerId READ speakerId NOTIFY dataChanged)
    Q_PROPERTY(QString text READ text NOTIFY dataChanged)
    // The words as rich text: escaped, with their line breaks.
    Q_PROPERTY(QString htmlText READ htmlText NOTIFY dataChanged)

public:
    transcriptionMessage() = default;

    QString transcriptionId() const { return m_transcriptionId; }
    void setTranscriptionId(const QString &id) { m_transcriptionId = id; }
    QString speakerId() const { return m_speakerId; }
    QString text() const { return m_text; }
    QString htmlText() const;

    // "Unknown" reads as an unknown speaker, "Guest-2" as speaker 2; other names stay.
    static QString translateSpeakerId(const QString &speaker);

    // The event form: "transcript_id", "segment_id" and "payload" {"text", "speaker_id"}.
    bool parseFromJSON(const QJsonObject &json) override;
    // The REST form: "segment_id", "speaker_id" and "segment_text".
    bool parseFromApiJSON(const QJsonObject &json);
    // Segments never merge a newer copy of themselves.
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

private:
    QString m_transcriptionId;
    QString m_speakerId;
    QString m_text;
};

} // namespace zov
