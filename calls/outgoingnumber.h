#pragma once

#include "listitem.h"

#include <QPointer>

namespace zov {

class restAPIManager;

// A company number the user may show to the called party as caller id. The exchange keeps the
// choice (for all calls or for the next call); the list is rebuilt on every load, so a number
// never merges a newer copy of itself.
class outgoingNumber : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY dataChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY dataChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY dataChanged)
    Q_PROPERTY(QString e164Number READ e164Number WRITE setE164Number NOTIFY dataChanged)
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY dataChanged)

public:
    // `rest` carries the caller-id requests; without it they are not sent.
    explicit outgoingNumber(restAPIManager *rest = nullptr);

    // No key of the service fills the name.
    QString name() const { return m_name; }
    QString userId() const { return m_server.userId; }
    QString language() const { return m_server.language; }
    QString type() const { return m_server.type; }
    QString e164Number() const { return m_server.e164Number; }
    QString label() const { return m_server.label; }
    void setName(const QString &value);
    void setUserId(const QString &value);
    void setLanguage(const QString &value);
    void setType(const QString &value);
    void setE164Number(const QString &value);
    void setLabel(const QString &value);

    QString displayText() const override { return m_server.label; }
    bool parseFromJSON(const QJsonObject &json) override;
    // Copies nothing: only announces a change.
    bool update(const QSharedPointer<zov::listItem> &other) override;

public slots:
    // This number as the caller id of every call (yes), or no forced number (no). The answer
    // comes back through the event feed.
    void activate(bool yes);
    // This number as the caller id of the next call only (yes), or no next-call choice (no).
    void nextCall(bool yes);

private:
    void post(const QString &path);

    QPointer<restAPIManager> m_rest;
    struct serverFields
    {
        QString userId;
        QString language;
        QString type;
        QString e164Number;
        QString label;
    } m_server;
    QString m_name;
};

} // namespace zov
