/*
 * CRM integrations whose connection is kept by the service rather than by OAuth on this machine.
 * saveRequest posts the bound record's settings to the service and adopts the id it returns.
 * testNumber asks the service who the caller is and emits the answer keyed by the call id. Each
 * subclass picks the selected user's record and may rewrite the number before the search.
 */
#include "servercrm.h"

#include "dynamics365integration.h"
#include "limeintegration.h"
#include "logger.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "serverrequest.h"
#include "settings.h"
#include "user.h"
#include "utility.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zov {

serverCrm::serverCrm(QObject *parent)
    : crmIntegration(parent)
{}

zovPref::integrationItem *serverCrm::preferences() const
{
    return record();
}

void serverCrm::saveRequest()
{
    zovPref::serverIntegration *item = record();
    if (!item || !rest())
        return;
    // A new record is posted to /user/crm, an existing one to /user/crm/<escaped id>, both as
    // compact JSON.
    const bool isNew = item->isNew();
    const QString path = isNew ? QStringLiteral("/user/crm")
                               : QStringLiteral("/user/crm/") +
                                     QString::fromLatin1(utility::escape(item->id()));
    QNetworkRequest request(serverRequest::url(rest()->apiUrl(), path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    auto *pending = new networkRequest(QNetworkAccessManager::PostOperation, request, {});
    pending->setRawHeader("Content-Type", "application/json");
    pending->setData(QJsonDocument(item->toJSON()).toJson(QJsonDocument::Compact));
    connect(pending, &networkRequest::errorOccurred, this,
            [this](QNetworkReply::NetworkError error) {
                logger::instance()->debug(logName(), QStringLiteral("error occurred:"),
                                          QString::number(int(error)));
                emit saveFinished(false);
            });
    // The record is looked up again when the reply arrives, since the selected user may have
    // changed meanwhile; if none is found, no saveFinished is emitted.
    connect(pending, &networkRequest::finished, this, [this, pending, isNew] {
        const QJsonObject reply = QJsonDocument::fromJson(pending->replyData()).object();
        zovPref::serverIntegration *item = record();
        if (reply.contains(u"id")) {
            if (!item)
                return;
            item->setId(utility::parseString(reply.value(u"id")));
            item->setIsNew(false);
            emit saveFinished(true);
            return;
        }
        // A new record that the service did not name was not made: saying so keeps the next
        // save from posting a second record.
        emit saveFinished(!isNew);
    });
    rest()->send(pending);
}

void serverCrm::testNumber(const QString &number, const QString &callId, bool autoOpen)
{
    zovPref::serverIntegration *item = record();
    const QString term = crm::phoneCharacters(searchNumber(number));
    // Nothing is asked for a record the service has not saved yet or for a number with no phone
    // characters.
    if (term.isEmpty() || !item || item->isNew() || !rest())
        return;
    const QString path = QStringLiteral("/user/crm/") +
                         QString::fromLatin1(utility::escape(item->id())) +
                         QStringLiteral("/caller?number=") + crm::queryValue(term);
    serverRequest::get(*rest(), this, path, [this, callId, autoOpen](const QJsonDocument &reply) {
        const QJsonObject json = reply.object();
        // An empty reply emits nothing.
        if (json.isEmpty())
            return;
        const QString name = utility::parseString(json.value(u"name"));
        // Only a web address is passed on and opened; otherwise the name is emitted with an empty
        // page string.
        const QUrl page = crm::webAddress(utility::parseString(json.value(u"url")));
        emit contactInfoFound(callId, name, page.toString(), autoOpen);
        if (autoOpen)
            openPage(page);
    });
}

lime::lime(QObject *parent)
    : serverCrm(parent)
{}

zovPref::serverIntegration *lime::record() const
{
    const auto user = store() ? store()->selectedUserShared() : nullptr;
    return user ? user->limeIntegration() : nullptr;
}

// The number is searched as given; testNumber still reduces it to phone characters.
QString lime::searchNumber(const QString &number) const
{
    return number;
}

dynamics365::dynamics365(QObject *parent)
    : serverCrm(parent)
{}

zovPref::serverIntegration *dynamics365::record() const
{
    const auto user = store() ? store()->selectedUserShared() : nullptr;
    return user ? user->dynamics365Integration() : nullptr;
}

QString dynamics365::searchNumber(const QString &number) const
{
    // Searches the phone characters without the country code, as removed by
    // utility::trimCountryCode.
    return utility::trimCountryCode(crm::phoneCharacters(number));
}

} // namespace zov
