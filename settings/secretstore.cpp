#include "secretstore.h"

#include "logger.h"
#include "logmodulename.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace zov {

secretStore::secretStore(const QString &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{}

QString secretStore::read(const QString &key)
{
    const auto known = m_known.constFind(key);
    if (known != m_known.constEnd())
        return *known;
    QString value;
    if (m_available) {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(key);
        value = run(job).text;
    }
    m_known.insert(key, value);
    return value;
}

void secretStore::write(const QString &key, const QString &value)
{
    const auto known = m_known.constFind(key);
    if (known != m_known.constEnd() && *known == value)
        return;
    m_known.insert(key, value);
    if (!m_available)
        return;
    if (value.isEmpty()) {
        auto *job = new QKeychain::DeletePasswordJob(m_service);
        job->setKey(key);
        run(job);
    } else {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setKey(key);
        job->setTextData(value);
        run(job);
    }
}

secretStore::answer secretStore::run(QKeychain::Job *job)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);

    answer result;
    bool finished = false;
    QEventLoop loop;
    // The loop is the context: a job that answers after the time-out finds nobody listening.
    connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        finished = true;
        if (done->error() == QKeychain::NoError) {
            result.ok = true;
            if (const auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                result.text = reader->textData();
        } else if (done->error() == QKeychain::EntryNotFound) {
            result.ok = true;
        } else {
            giveUp(done->errorString());
        }
        loop.quit();
    });
    QTimer::singleShot(m_timeout, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        giveUp(QStringLiteral("no answer within %1 ms").arg(m_timeout.count()));
    return result;
}

void secretStore::giveUp(const QString &reason)
{
    if (!m_available)
        return;
    m_available = false;
    logger::instance()->warning(zov::moduleName(this),
                                QStringLiteral("secret store unavailable, secrets kept in memory "
                                               "for this run only"),
                                reason);
}

} // namespace zov
