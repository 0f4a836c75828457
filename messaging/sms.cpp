/*
 * Pages the account's sent SMS into the registry's list, newest first. The list's size is the
 * offset, and the last reported total is where paging stops. Sent messages, feed confirmations and
 * detail answers all pass through merge, which updates the message with the same id or inserts a
 * new one; inserts at the top raise the total so the offset stays aligned. init connects the feed
 * once and starts a new run. Both init and stop advance m_runs, so answers to older page requests
 * are dropped. pageFailed reflects only the latest page request.
 */
#include "sms.h"

#include "contact.h"
#include "field.h"
#include "listproxy.h"
#include "models.h"
#include "serverrequest.h"
#include "smsmessage.h"
#include "utility.h"
#include "websocket.h"


namespace zov {

sms::sms(restAPIManager &rest, models &registry, websocket &feed, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_feed(feed)
{}

void sms::init()
{
    if (!m_feedConnected) {
        // Once: every later run would merge each confirmation once more.
        connect(&m_feed, &websocket::smsConfirmationEvent, this, &sms::confirmation);
        m_feedConnected = true;
    }
    // Unlike the recordings list, the rows are not emptied here. A new run only drops the previous
    // run's answers, and paging resumes from the list's current size.
    m_runs.next();
    m_requesting = false;
    m_initialised = true;
    requestNextRows();
}

void sms::stop()
{
    m_runs.next();
    m_requesting = false;
}

void sms::requestNextRows()
{
    list *messages = m_registry.smsMessages();
    // The total starts at one page size, so the first call asks with limit_from=0 before any count
    // is known.
    if (!m_initialised || m_requesting || m_allRowsCount <= messages->count())
        return;
    m_requesting = true;
    // This is cleared as each request starts, so a retry hides the earlier failure while it waits.
    setPageFailed(false);
    const QString path = QStringLiteral("/user/sms?limit=%1&order=DESC&limit_from=%2")
                             .arg(pageSize)
                             .arg(messages->count());
    serverRequest::get(m_rest, this, path,
                       m_runs.guard([this, messages](const sessionAnswer &answer) {
                           // This is cleared on failure too, so the next call may ask for the same
                           // page again.
                           m_requesting = false;
                           if (answer.failed()) {
                               setPageFailed(true);
                               return;
                           }
                           const QJsonObject page = QJsonDocument::fromJson(answer.body).object();
                           // The total is read before the empty-page check, which may then lower
                           // it.
                           m_allRowsCount = utility::parseInt(page.value(u"count"), -1);
                           QList<QSharedPointer<listItem>> batch;
                           for (const QJsonValue &value : page.value(u"sms").toArray()) {
                               auto message = QSharedPointer<smsMessage>::create();
                               message->parseFromJSON(value.toObject());
                               batch.append(message);
                           }
                           // An empty page ends the list, whatever the count says: the screen
                           // stops waiting for more (an account without SMS included).
                           if (batch.isEmpty())
                               m_allRowsCount = int(messages->count());
                           else
                               messages->insert(messages->count(), batch);
                           emit allRowsCountChanged();
                       }));
}

void sms::setPageFailed(bool failed)
{
    if (m_pageFailed == failed)
        return;
    m_pageFailed = failed;
    emit pageFailedChanged();
}

void sms::qmlSendRequest(const QString &sender, const QString &body, const QJsonArray &numbers)
{
    // Sender and body go through the form encoder. The numbers are appended after them with
    // indexed keys, numbers[0], numbers[1] and so on, in the order given.
    QByteArray form = serverRequest::form({{QLatin1String("sender"), sender},
                                           {QLatin1String("body"), body}});
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // The sanitised number holds only digits and stars: nothing to escape.
        form += "&numbers[" + QByteArray::number(i) +
                "]=" + utility::sanitizePhoneNumber(numbers.at(i).toString(), true, false);
    }
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::PostOperation, QStringLiteral("/user/sms"), form,
        [this, sender, body, numbers](const sessionAnswer &answer) {
            if (answer.failed()) {
                emit sendFinished(false);
                return;
            }
            auto message = QSharedPointer<smsMessage>::create();
            message->parseFromJSON(QJsonDocument::fromJson(answer.body).object());
            message->setSender(sender);
            message->setBody(body);
            for (const QJsonValue &number : numbers) {
                auto destination = QSharedPointer<smsDestination>::create();
                destination->setDestination(number.toString());
                message->destinations()->append(destination);
            }
            // If a confirmation with the same id came first, merge updates that message instead of
            // adding a second one.
            merge(message, arrival::atTop);
            emit sendFinished(true);
        });
}

void sms::detailsRequest(const QSharedPointer<smsMessage> &message)
{
    if (!message)
        return;
    // The answer is merged at the end, so an id the list lacks is appended without raising the
    // total.
    serverRequest::get(m_rest, this,
                       QStringLiteral("/user/sms/") + QString::fromLatin1(utility::escape(message->id())),
                       [this](const QJsonDocument &reply) {
                           auto details = QSharedPointer<smsMessage>::create();
                           details->parseFromJSON(reply.object());
                           merge(details, arrival::atEnd);
                       });
}

void sms::confirmation(const QJsonObject &object)
{
    auto message = QSharedPointer<smsMessage>::create();
    message->parseFromJSON(object);
    // A confirmation goes to the top only when the list holds no message with its id.
    merge(message, arrival::atTop);
}

void sms::merge(const QSharedPointer<smsMessage> &message, arrival where)
{
    list *messages = m_registry.smsMessages();
    // A message without an id (a send answer that was not readable) is one of its own: merging
    // by the empty id would let the next such message overwrite it.
    if (!message->id().isEmpty()) {
        // A kept message takes the newer fields through update and keeps its place; neither the
        // order nor the total changes.
        if (const auto kept = messages->find(message->id())) {
            kept->update(message);
            return;
        }
    }
    if (where == arrival::atEnd) {
        messages->append(message);
        return;
    }
    messages->insert(0, message);
    // Only inserts at the top raise the total, because they shift every older row's offset by one.
    ++m_allRowsCount;
    emit allRowsCountChanged();
}

QString sms::buildMobileNumbersString(contact *person) const
{
    // The screens hand over the contact being dragged, which may be none.
    QString numbers;
    // A null contact gives an empty string.
    if (!person)
        return numbers;
    const listProxy *mobiles = person->mobileNumbers();
    for (int row = 0; row < mobiles->count(); ++row) {
        // Rows that are not field items are skipped. A "; " also follows the last number, so two
        // numbers give "a; b; ".
        if (const auto number = mobiles->at(row).objectCast<field>())
            numbers += number->value() + QStringLiteral("; ");
    }
    return numbers;
}

} // namespace zov
