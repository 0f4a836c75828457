#pragma once

#include "listitem.h"

#include <QDateTime>

namespace zov {

// One log record. In the daily file a record is six fields, each followed by 0x1F 0x20 except
// the last, which is followed by 0x1E 0x0A.
class logRecord : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QDateTime dateTime READ dateTime CONSTANT)
    Q_PROPERTY(QString type READ typeName CONSTANT)
    Q_PROPERTY(QString moduleName READ moduleName CONSTANT)
    Q_PROPERTY(QString threadId READ threadId CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString data READ data CONSTANT)

public:
    explicit logRecord(QObject *parent = nullptr);

    static const QByteArray fieldSeparator;
    static const QByteArray recordSeparator;

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime &dateTime) { m_dateTime = dateTime; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    // "debug", "warning", "critical", "fatal", "info"; empty for any other type.
    QString typeName() const;
    QString threadId() const { return m_threadId; }
    void setThreadId(const QString &threadId) { m_threadId = threadId; }
    QString moduleName() const { return m_moduleName; }
    void setModuleName(const QString &moduleName) { m_moduleName = moduleName; }
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }
    QString data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }

    // The record in the log file's format, as UTF-8.
    QByteArray serialize() const;
    // The six fields joined by " | ", ending with a line feed.
    QString plainText() const;
    // Fills the record from one record of the file (without its record separator); a text
    // without exactly six fields leaves the record empty.
    void parseFromTextLine(const QString &line);

private:
    QStringList fields() const;

    QDateTime m_dateTime;
    int m_type = 0;
    QString m_threadId;
    QString m_moduleName;
    QString m_description;
    QString m_data;
};

} // namespace zov
