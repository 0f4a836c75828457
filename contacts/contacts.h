#pragma once

#include <QObject>
#include <QString>

namespace zov {

// Loads the colour and icon catalogues, the own user, the company's users and the address-book
// contacts when a session starts. `initialized` is the start signal of the rest of the session:
// it comes once both the users and the contacts are in, after every init.
class contacts : public QObject
{
    Q_OBJECT

public:
    explicit contacts(QObject *parent = nullptr);

public slots:
    void init();

signals:
    void initialized();
    void ownUserIsHidden();

private:
    void takeOwnUser(const QJsonDocument &reply);
    void populate();
    void takeUsers(const QJsonDocument &reply);
    void takeContacts(const QJsonDocument &reply);
    void checkInitialized();
    QString moduleName() const;

    QString m_ownUserId;
    bool m_usersRead = false;
    bool m_contactsRead = false;
};

} // namespace zov
