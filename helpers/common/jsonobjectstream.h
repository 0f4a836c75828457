#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace zov {

// Cuts a byte stream of JSON objects written back to back into whole objects. A message may
// arrive over several reads; braces inside string values do not count. White space, commas and
// square brackets between objects are skipped, so "{..}{..}", "{..},{..}" and "[{..}]" all give
// their objects. An object that does not parse is dropped on its own, never its neighbours.
class jsonObjectStream
{
public:
    // An unfinished object longer than this is foreign data: it is dropped with the buffer.
    static constexpr qsizetype maximumObjectSize = 1024 * 1024;

    // Adds the bytes of one read and returns the objects completed by them, in order.
    QList<QJsonObject> append(const QByteArray &bytes);

    // Bytes of an object not yet complete.
    qsizetype pending() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    // Scan state inside m_buffer, kept across reads so a long object is not rescanned.
    qsizetype m_scanned = 0;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
};

} // namespace zov
