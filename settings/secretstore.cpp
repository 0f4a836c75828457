/*
 * Keeps secrets in the system keychain under one service name, answering reads through callbacks
 * and writing only what changed. m_known caches the last value read or stored per key, m_written
 * marks keys stored this run, and m_pending counts open jobs so settled fires when none remain.
 * After the first keychain error the store turns off: writes then only update the caches and reads
 * answer with no value.
 */
#include "secretstore.h"

#include "logger.h"
#include "logmodulename.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace zov {

secretStore::secretStore(const QString &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{}

void secretStore::read(const QString &key, QObject *context, const answer &done)
{
    // A QPointer to the context lets a late answer be dropped when the context was destroyed
    // meanwhile.
    const QPointer<QObject> receiver(context);
    const auto deliver = [this, key, receiver, done](const std::optional<QString> &value) {
        if (!receiver)
            return;
        // This run's own value wins over what the store held before.
        if (m_written.contains(key))
            done(std::nullopt);
        else
            done(value);
    };
    if (!m_available) {
        // Even when unavailable the answer is queued, so done never runs inside read itself.
        QMetaObject::invokeMethod(
            this, [deliver] { deliver(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    send(job, [this, key, deliver](QKeychain::Job *answered) {
        const auto error = answered->error();
        // A missing entry counts as an empty value; any other error answers with no value.
        if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
            deliver(std::nullopt);
            return;
        }
        QString value;
        if (error == QKeychain::NoError)
            value = static_cast<QKeychain::ReadPasswordJob *>(answered)->textData();
        // A key stored this run keeps its own cached value rather than the older keychain one.
        if (!m_written.contains(key))
            m_known.insert(key, value);
        deliver(value);
    });
}

void secretStore::write(const QString &key, const QString &value)
{
    const auto known = m_known.constFind(key);
    // Skips writes that change nothing. An unknown key skips only an empty value; a known key
    // skips its cached value. Example: with "a" cached, writing "a" returns, while writing an
    // empty value deletes the entry.
    if (known == m_known.constEnd() ? value.isEmpty() : *known == value)
        return;
    store(key, value);
}

void secretStore::remove(const QString &key)
{
    store(key, QString());
}

void secretStore::store(const QString &key, const QString &value)
{
    m_known.insert(key, value);
    m_written.insert(key);
    if (!m_available)
        return;
    QKeychain::Job *job = nullptr;
    if (value.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(m_service);
    } else {
        auto *writer = new QKeychain::WritePasswordJob(m_service);
        writer->setTextData(value);
        job = writer;
    }
    job->setKey(key);
    send(job, {});
}

void secretStore::send(QKeychain::Job *job, const std::function<void(QKeychain::Job *)> &answered)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    ++m_pending;
    // The store is the context: a job that answers after the store has gone finds nobody.
    connect(job, &QKeychain::Job::finished, this, [this, answered](QKeychain::Job *done) {
        --m_pending;
        if (done->error() != QKeychain::NoError && done->error() != QKeychain::EntryNotFound)
            giveUp(done->errorString());
        if (answered)
            answered(done);
        // settled fires each time the count of open jobs drops to zero.
        if (m_pending == 0)
            emit settled();
    });
    job->start();
}

void secretStore::giveUp(const QString &reason)
{
    // Only the first failure is logged.
    if (!m_available)
        return;
    m_available = false;
    logger::instance()->warning(zov::moduleName(this),
                                QStringLiteral("secret store unavailable, secrets kept in memory "
                                               "for this run only"),
                                reason);
}

} // namespace zov
