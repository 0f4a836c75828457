#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The library peer program and its client speak in lines of fields parted by single spaces: a
// command and its arguments one way, then "ok" and the values or "error" and the reason back.
// Each field is percent-encoded, so that spaces, line ends and any header value pass unchanged.
namespace peerLine {

inline QByteArray join(const QByteArrayList &fields)
{
    QByteArrayList encoded;
    for (const QByteArray &field : fields)
        encoded.append(field.toPercentEncoding());
    return encoded.join(' ') + '\n';
}

// `line` without its line end.
inline QByteArrayList split(const QByteArray &line)
{
    QByteArrayList fields = line.split(' ');
    for (QByteArray &field : fields)
        field = QByteArray::fromPercentEncoding(field);
    return fields;
}

} // namespace peerLine
