#pragma once

#include "crmintegration.h"

#include <QHash>
#include <QJsonObject>

namespace zovPref {
class helpdeskIntegration;
}

namespace zov {

/*
 * A help desk that the company runs under its own domain (SupportPal, Freshdesk, Zendesk): the
 * caller's number is searched among its users with HTTP Basic authorisation from the API token,
 * the person found is reported for the call's row and their page opened when a trigger fired.
 *
 * Every answer is kept per number until cleanCache (the details page empties it on Save), so a
 * number is asked for once. A request that got no answer from the help desk (no connection, a
 * server error) is not kept: the number is asked again, at most once a minute. One request per
 * number runs at a time; an opening asked for meanwhile waits for its answer.
 */
class helpdeskCrm : public crmIntegration
{
    Q_OBJECT

public:
    static constexpr int retrySeconds = 60;

    int cachedNumbers() const { return int(m_cache.size()); }
    // The help desks are reached over https; tests reach their stand-in over plain http.
    void setScheme(const QString &scheme) { m_scheme = scheme; }

public slots:
    void testNumber(const QString &number, bool autoOpen);
    void cleanCache();

signals:
    void contactInfoFound(const QString &number, const QString &name, const QString &url,
                          bool autoOpen);
    // Whether an answer (or missing connection data) shows that the connection data work.
    void authorizationFinished(bool success);

protected:
    explicit helpdeskCrm(QObject *parent = nullptr);

    virtual zovPref::helpdeskIntegration *item() const = 0;
    virtual bool hasCredentials(const zovPref::helpdeskIntegration &item) const;
    virtual QByteArray credentials(const zovPref::helpdeskIntegration &item) const;
    // The path and query up to the search text, and the search text (percent-encoded).
    virtual QString searchPath() const = 0;
    virtual QString searchText(const QString &number,
                               const zovPref::helpdeskIntegration &item) const = 0;
    // A body that the help desk answered with; caches what it keeps.
    virtual void takeAnswer(const QString &number, const QByteArray &body, bool autoOpen);
    // Reads one answer object, also a cached one.
    virtual void processJson(const QString &number, const QJsonObject &json, bool autoOpen) = 0;

    zovPref::integrationItem *preferences() const override;
    void lookUp(const QString &number, const QString &, bool autoOpen) override
    {
        testNumber(number, autoOpen);
    }

    void keep(const QString &number, const QJsonObject &json) { m_cache.insert(number, json); }
    // "https://" (or the scheme set) and the item's domain, when it is a host name and nothing more.
    QUrl helpdeskAddress() const;
    // The record's id as its page names it: the plain digits of an integral number.
    static QString idText(const QJsonValue &value);
    // Reports the person found and opens the page on the help desk when asked to.
    void report(const QString &number, const QString &name, const QString &pagePath,
                bool autoOpen);
    // The SupportPal and Zendesk reading: a positive count with a first record that has an id.
    void readCounted(const QString &number, const QJsonObject &json, bool autoOpen,
                     const QString &listKey,
                     const std::function<void(const QJsonObject &record)> &found);

private:
    // A check under way and what it was made with.
    struct pendingCheck
    {
        QNetworkReply *reply = nullptr;
        QByteArray madeFor; // connectionData of the request
        bool autoOpen = false; // an opening waits for the answer
    };
    // What a check depends on: the help desk's address and the credentials.
    QByteArray connectionData(const zovPref::helpdeskIntegration &settings,
                              const QUrl &address) const;
    void numberChecked(QNetworkReply *reply, const QString &number);

    QString m_scheme = QStringLiteral("https");
    QHash<QString, QJsonObject> m_cache;
    // Numbers whose last request got no answer, and when.
    QHash<QString, qint64> m_failedAt;
    // The check under way of each number.
    QHash<QString, pendingCheck> m_pending;
};

// SupportPal: the users with the phone number, in the international form of the company's
// country code.
class supportpal : public helpdeskCrm
{
    Q_OBJECT

public:
    explicit supportpal(QObject *parent = nullptr);

signals:
    void supportpalInfoFound(const QString &number, const QString &name, const QString &url,
                             bool autoOpen);
    void supportpalAuthorizationFinished(bool success);

protected:
    zovPref::helpdeskIntegration *item() const override;
    QString searchPath() const override { return QStringLiteral("/api/user/user?phone="); }
    QString searchText(const QString &number,
                       const zovPref::helpdeskIntegration &item) const override;
    void processJson(const QString &number, const QJsonObject &json, bool autoOpen) override;
};

// Freshdesk: the contacts whose phone or mobile is the number in its international or national
// form.
class freshdesk : public helpdeskCrm
{
    Q_OBJECT

public:
    explicit freshdesk(QObject *parent = nullptr);

signals:
    void freshdeskInfoFound(const QString &number, const QString &name, const QString &url,
                            bool autoOpen);
    void freshdeskAuthorizationFinished(bool success);

protected:
    zovPref::helpdeskIntegration *item() const override;
    QString searchPath() const override
    {
        return QStringLiteral("/api/v2/search/contacts?query=");
    }
    QString searchText(const QString &number,
                       const zovPref::helpdeskIntegration &item) const override;
    void takeAnswer(const QString &number, const QByteArray &body, bool autoOpen) override;
    void processJson(const QString &number, const QJsonObject &json, bool autoOpen) override;
};

// Zendesk: the users found by the number, with the agent's e-mail address and API token.
class zendesk : public helpdeskCrm
{
    Q_OBJECT

public:
    explicit zendesk(QObject *parent = nullptr);

signals:
    void zendeskInfoFound(const QString &number, const QString &name, const QString &url,
                          bool autoOpen);
    void zendeskAuthorizationFinished(bool success);

protected:
    zovPref::helpdeskIntegration *item() const override;
    bool hasCredentials(const zovPref::helpdeskIntegration &item) const override;
    QByteArray credentials(const zovPref::helpdeskIntegration &item) const override;
    QString searchPath() const override { return QStringLiteral("/api/v2/search.json?query="); }
    QString searchText(const QString &number,
                       const zovPref::helpdeskIntegration &item) const override;
    void processJson(const QString &number, const QJsonObject &json, bool autoOpen) override;
};

} // namespace zov
