/*
 * Converts a record to its file form and back. fields lists the six texts in a fixed order,
 * serialize writes them as UTF-8 with the separators, and parseFromTextLine splits one record back
 * into the same six. plainText joins the same fields for the clipboard.
 */
#include "logrecord.h"

namespace zov {

namespace {
const QString dateTimeFormat = QStringLiteral("dd-MM-yyyy hh:mm:ss");
} // namespace

const QByteArray logRecord::fieldSeparator("\x1F\x20");
const QByteArray logRecord::recordSeparator("\x1E\x0A");

logRecord::logRecord(QObject *parent)
    : listItem(parent)
{}

bool logRecord::parseFromJSON(const QJsonObject &)
{
    return true;
}

bool logRecord::update(const QSharedPointer<listItem> &)
{
    return true;
}

QString logRecord::typeName() const
{
    static const QStringList names = {QStringLiteral("debug"), QStringLiteral("warning"),
                                      QStringLiteral("critical"), QStringLiteral("fatal"),
                                      QStringLiteral("info")};
    // The index is Qt's message type number: 0 debug, 1 warning, 2 critical, 3 fatal, 4 info.
    return m_type >= 0 && m_type < names.size() ? names.at(m_type) : QString();
}

QStringList logRecord::fields() const
{
    // Times keep whole seconds only, so records within one second read back with equal times.
    return {m_dateTime.toString(dateTimeFormat),
            QString::number(m_type),
            m_threadId,
            m_moduleName,
            m_description,
            m_data};
}

QByteArray logRecord::serialize() const
{
    QByteArray bytes;
    const QStringList texts = fields();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The separator characters inside a field would split or forge records when read back.
        QString field = texts.at(i);
        // Replaced by U+FFFD, so a field holding either character is stored altered rather than
        // escaped.
        field.replace(QChar(0x1E), QChar::ReplacementCharacter);
        field.replace(QChar(0x1F), QChar::ReplacementCharacter);
        bytes += field.toUtf8();
        bytes += i + 1 < texts.size() ? fieldSeparator : recordSeparator;
    }
    return bytes;
}

QString logRecord::plainText() const
{
    return fields().join(QStringLiteral(" | ")) + u'\n';
}

void logRecord::parseFromTextLine(const QString &line)
{
    // Both separator bytes are ASCII, so their Latin-1 text equals what decoding the file yields.
    const QStringList parts = line.split(QString::fromLatin1(fieldSeparator), Qt::KeepEmptyParts);
    if (parts.size() != 6)
        return;
    m_dateTime = QDateTime::fromString(parts.at(0), dateTimeFormat);
    bool ok = false;
    const int type = parts.at(1).toInt(&ok);
    // A type that is not a number reads as 0, the debug type.
    m_type = ok ? type : 0;
    m_threadId = parts.at(2);
    m_moduleName = parts.at(3);
    m_description = parts.at(4);
    m_data = parts.at(5);
}

} // namespace zov
