#pragma once

#include "generation.h"

#include <QJsonArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace zov {

class contact;
class models;
class restAPIManager;
class smsMessage;
class websocket;

/*
 * The SMS sent from the user's account, newest first in the registry's list: it pages them in
 * from the service, sends new ones and merges the service's confirmations (the event feed's
 * "SmsConfirmation") into the message with the same id. Every message this client adds at the
 * top raises the total, so the paging offset (the list's size) stays aligned.
 */
class sms : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int allRowsCount READ allRowsCount NOTIFY allRowsCountChanged)
    Q_PROPERTY(bool pageFailed READ pageFailed NOTIFY pageFailedChanged)

public:
    static constexpr int pageSize = 50;

    sms(restAPIManager &rest, models &registry, websocket &feed, QObject *parent = nullptr);

    // The total on the service as last reported; -1 after a reply without a readable total,
    // which stops the paging.
    int allRowsCount() const { return m_allRowsCount; }
    // The last page request failed (an account without SMS, no connection): the screen says
    // so in place of waiting; the next request clears it.
    bool pageFailed() const { return m_pageFailed; }

    // The contact's mobile numbers, each followed by "; "; empty for none or for no contact.
    Q_INVOKABLE QString buildMobileNumbersString(zov::contact *contact) const;
    // Asks for one message again; a message the list does not hold is appended at the end.
    void detailsRequest(const QSharedPointer<zov::smsMessage> &message);

public slots:
    // Starts the paging; each run of the session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop();
    // The next older page, unless one is under way or the list holds them all.
    void requestNextRows();
    // Sends one SMS to the numbers (a star is kept, a hash dropped, a leading "+" sent as "00").
    // The sent message comes first in the list once the service has taken it.
    void qmlSendRequest(const QString &sender, const QString &body, const QJsonArray &numbers);

signals:
    void allRowsCountChanged();
    void pageFailedChanged();
    // The service's answer to a send: `sent` false when it refused or did not answer, so the
    // editor keeps what was written.
    void sendFinished(bool sent);

private:
    enum class arrival { atTop, atEnd };
    // Merges a message into the one with the same id, or adds it.
    void merge(const QSharedPointer<smsMessage> &message, arrival where);
    void confirmation(const QJsonObject &object);
    void setPageFailed(bool failed);

    restAPIManager &m_rest;
    models &m_registry;
    websocket &m_feed;
    int m_allRowsCount = pageSize;
    bool m_initialised = false;
    bool m_requesting = false;
    bool m_pageFailed = false;
    bool m_feedConnected = false;
    // Each init starts a new run; a page of an older run is dropped.
    generation m_runs;
};

} // namespace zov
