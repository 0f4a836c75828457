#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

namespace zov {

class restAPIManager;

/*
 * The signed-in user's access rights as the service grants them: yes/no rights that decide
 * whether screens and actions are offered, create-read-update-delete bits for the shared address
 * book and the sound files, and bits per department of the shared mailbox. init() (re)loads them;
 * initialized() tells the managers that wait for them. A value that cannot be read as a
 * non-negative number grants nothing.
 */
class permissions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool smsEditorPermitted READ smsEditorPermitted NOTIFY dataChanged)
    Q_PROPERTY(bool callTravelPermitted READ callTravelPermitted NOTIFY dataChanged)
    Q_PROPERTY(
        bool changingUsersProfilePermitted READ changingUsersProfilePermitted NOTIFY dataChanged)
    Q_PROPERTY(bool aiAssistantPermitted READ aiAssistantPermitted NOTIFY dataChanged)
    Q_PROPERTY(bool desktopOperatorPermitted READ desktopOperatorPermitted NOTIFY dataChanged)
    Q_PROPERTY(int commonContactsPermission READ commonContactsPermission NOTIFY dataChanged)
    Q_PROPERTY(int soundFilesPermission READ soundFilesPermission NOTIFY dataChanged)

public:
    enum bit { create = 1, read = 2, update = 4, remove = 8 };

    explicit permissions(restAPIManager &rest, QObject *parent = nullptr);

    // The own user's id, known once users and contacts are loaded.
    void setOwnUserId(const QString &id) { m_ownUserId = id; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }
    // How long after a request the network or the service failed the next one goes out.
    void setRetryDelay(std::chrono::milliseconds delay) { m_retryTimer.setInterval(delay); }

    bool smsEditorPermitted() const { return m_smsEditorPermitted; }
    bool callTravelPermitted() const { return m_callTravelPermitted; }
    bool changingUsersProfilePermitted() const { return m_changingUsersProfilePermitted; }
    bool aiAssistantPermitted() const { return m_aiAssistantPermitted; }
    bool desktopOperatorPermitted() const { return m_desktopOperatorPermitted; }
    int commonContactsPermission() const { return m_commonContactsPermission; }
    int soundFilesPermission() const { return m_soundFilesPermission; }
    int departmentPermission(const QString &departmentId) const;

    Q_INVOKABLE bool canDelete(int permission) const { return permission & remove; }
    Q_INVOKABLE bool canUpdate(int permission) const { return permission & update; }
    Q_INVOKABLE bool canRead(int permission) const { return permission & read; }
    Q_INVOKABLE bool canCreate(int permission) const { return permission & create; }

    // Sets the five rights to false and the two bit sets to 0; department rights stay.
    void clear();
    // Reads one permission reply (public for the tests of its wire format).
    void parse(const QByteArray &reply);

public slots:
    void init();

signals:
    void dataChanged();
    void initialized();

private:
    void request();

    restAPIManager &m_rest;
    QTimer m_retryTimer;
    int m_attempt = 0;
    QString m_ownUserId;
    std::chrono::milliseconds m_requestTimeout = std::chrono::seconds(30);
    bool m_smsEditorPermitted = false;
    bool m_callTravelPermitted = false;
    bool m_changingUsersProfilePermitted = false;
    bool m_aiAssistantPermitted = false;
    bool m_desktopOperatorPermitted = false;
    int m_soundFilesPermission = 0;
    int m_commonContactsPermission = 0;
    QMap<QString, int> m_departmentPermissions;
};

} // namespace zov
