#pragma once

#include <QHash>
#include <QObject>
#include <chrono>

namespace QKeychain {
class Job;
}

namespace zov {

// Keeps secrets (refresh and API tokens) in the desktop's Secret Service through QtKeychain, under
// one service name and a key per secret. Each call waits for the store's answer, bounded by a
// time-out, so that secrets are in place before the first screen and written before exit.
//
// When the store does not answer (no session bus, no Secret Service, a locked keyring, a time-out),
// one warning is logged and from then on secrets are kept in memory for this run only: they are
// never written anywhere else, and QtKeychain's plain-text fallback stays off.
class secretStore : public QObject
{
    Q_OBJECT

public:
    explicit secretStore(const QString &service, QObject *parent = nullptr);

    // The stored secret, or the empty text when there is none or the store does not answer.
    QString read(const QString &key);
    // Stores the secret; the empty text removes it. Unchanged values are not sent again.
    void write(const QString &key, const QString &value);

    // Whether the store has answered every request so far.
    bool available() const { return m_available; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    struct answer
    {
        bool ok = false;
        QString text;
    };
    // Runs the job and waits for it; a failure other than "not found" ends the use of the store.
    answer run(QKeychain::Job *job);
    void giveUp(const QString &reason);

    QString m_service;
    bool m_available = true;
    std::chrono::milliseconds m_timeout{5000};
    // What this run knows of each key: the last value read or written.
    QHash<QString, QString> m_known;
};

} // namespace zov
