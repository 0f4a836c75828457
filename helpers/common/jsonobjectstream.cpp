/*
 * Scans buffered bytes one character at a time, tracking nesting depth and whether it is inside a
 * string, and hands each balanced top-level object to QJsonDocument for the real parse. The scan
 * state lives in members, so a read that ends mid-object resumes where the last one stopped.
 */
#include "jsonobjectstream.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace zov {

QList<QJsonObject> jsonObjectStream::append(const QByteArray &bytes)
{
    QList<QJsonObject> objects;
    m_buffer.append(bytes);
    qsizetype i = m_scanned;
    while (i < m_buffer.size()) {
        const char c = m_buffer.at(i);
        if (m_depth == 0) {
            // Between objects: anything up to the next '{' is a separator or foreign data.
            if (c != '{') {
                // Drops the skipped byte with everything before it, so the buffer always begins at
                // an object's opening brace or is empty.
                m_buffer.remove(0, i + 1);
                i = 0;
                continue;
            }
            if (i > 0) {
                m_buffer.remove(0, i);
                i = 0;
            }
            m_depth = 1;
            ++i;
            continue;
        }
        if (m_inString) {
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_inString = false;
        } else if (c == '"') {
            m_inString = true;
        } else if (c == '{' || c == '[') {
            ++m_depth;
        } else if (c == '}' || c == ']') {
            // Only the bracket that returns depth to zero ends an object: in {"a":[1]} the ']'
            // takes depth from 2 to 1 and the last '}' from 1 to 0.
            if (--m_depth == 0) {
                QJsonParseError error;
                const QJsonDocument document =
                    QJsonDocument::fromJson(m_buffer.left(i + 1), &error);
                if (error.error == QJsonParseError::NoError && document.isObject())
                    objects.append(document.object());
                m_buffer.remove(0, i + 1);
                i = 0;
                continue;
            }
        }
        ++i;
    }
    m_scanned = i;
    // On overflow, the partial object and all scan state go, so the next read starts between
    // objects.
    if (m_buffer.size() > maximumObjectSize) {
        m_buffer.clear();
        m_scanned = 0;
        m_depth = 0;
        m_inString = false;
        m_escaped = false;
    }
    return objects;
}

} // namespace zov
