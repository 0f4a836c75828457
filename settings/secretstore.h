#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>

namespace QKeychain {
class Job;
}

namespace zov {

// Keeps secrets (refresh and API tokens) in the desktop's Secret Service through QtKeychain, under
// one service name and a key per secret. Every request runs in the background and is answered from
// the event loop, however long the store takes: it may first ask the user to unlock the keyring,
// and nothing waits for that (no time-out, no nested event loop). QtKeychain runs the requests one
// after the other, in the order they were made.
//
// When the store fails (no session bus, no Secret Service, an unlock the user refused), one warning
// is logged and from then on secrets are kept in memory for this run only: they are never written
// anywhere else, and QtKeychain's plain-text fallback stays off.
class secretStore : public QObject
{
    Q_OBJECT

public:
    using answer = std::function<void(const std::optional<QString> &value)>;

    explicit secretStore(const QString &service, QObject *parent = nullptr);

    // Asks for the stored secret; `done` runs once, in context's thread, with the value (empty
    // when there is none), or with no value when the store failed or this run has written the key
    // meanwhile (this run's value wins over the stored one).
    void read(const QString &key, QObject *context, const answer &done);
    // Stores the secret; the empty text removes it. Unchanged values are not sent again, and an
    // empty value is not sent for a key whose stored value this run has not seen: it would remove
    // a secret that is only not read yet.
    void write(const QString &key, const QString &value);
    // Removes the secret, whether this run has read it or not.
    void remove(const QString &key);

    // Whether the store has answered every request so far.
    bool available() const { return m_available; }
    // Requests sent and not yet answered.
    int pending() const { return m_pending; }

signals:
    // Every request sent so far has been answered.
    void settled();

private:
    void send(QKeychain::Job *job, const std::function<void(QKeychain::Job *)> &answered);
    void store(const QString &key, const QString &value);
    void giveUp(const QString &reason);

    QString m_service;
    bool m_available = true;
    int m_pending = 0;
    // What this run knows of each key: the last value read or written.
    QHash<QString, QString> m_known;
    // Keys this run has written or removed.
    QSet<QString> m_written;
};

} // namespace zov
