/*
 * Turns one transcript segment, from either the event form or the REST form, into a transcript id,
 * a speaker and a text. Each parse emits dataChanged so that bound views refresh.
 */
#include "transcriptionmessage.h"

#include "utility.h"

namespace zov {

QString transcriptionMessage::translateSpeakerId(const QString &speaker)
{
    static const QLatin1String guest("Guest-");
    // The match ignores case, so "unknown" and "UNKNOWN" both become the translated "Unknown
    // Speaker".
    if (speaker.compare(u"Unknown", Qt::CaseInsensitive) == 0)
        return tr("Unknown Speaker");
    // The size check keeps a bare "Guest-" as it is. "guest-7" gives "Speaker 7", because mid()
    // takes everything after the six-character prefix.
    if (speaker.startsWith(guest, Qt::CaseInsensitive) && speaker.size() > guest.size())
        return tr("Speaker %1").arg(speaker.mid(guest.size()));
    return speaker;
}

QString transcriptionMessage::htmlText() const
{
    // Escaping comes first, so the inserted <br/> tags are the only markup: "a<b\nc" becomes
    // "a&lt;b<br/>c".
    return m_text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br/>"));
}

bool transcriptionMessage::parseFromJSON(const QJsonObject &json)
{
    readString(json, u"transcript_id", m_transcriptionId);
    readId(json, u"segment_id");
    // Without a payload only the ids are read, and the old text and speaker stay.
    if (json.contains(u"payload")) {
        const QJsonObject payload = json.value(u"payload").toObject();
        m_text = utility::parseString(payload.value(u"text"));
        m_speakerId = translateSpeakerId(utility::parseString(payload.value(u"speaker_id")));
    }
    emit dataChanged();
    return true;
}

bool transcriptionMessage::parseFromApiJSON(const QJsonObject &json)
{
    readId(json, u"segment_id");
    if (json.contains(u"speaker_id"))
        m_speakerId = translateSpeakerId(utility::parseString(json.value(u"speaker_id")));
    readString(json, u"segment_text", m_text);
    emit dataChanged();
    return true;
}

} // namespace zov
