#include "usersecrets.h"

#include "secretstore.h"
#include "utility.h"

namespace zov {

namespace {
struct secretField
{
    QString item; // key of the nested item, empty for the account object itself
    QString field;
};

const QList<secretField> &secretFields()
{
    static const QList<secretField> fields = {
        {QString(), QStringLiteral("refreshToken")},
        {QStringLiteral("hubspotIntegration"), QStringLiteral("refreshToken")},
        {QStringLiteral("pipedriveIntegration"), QStringLiteral("refreshToken")},
        {QStringLiteral("salesforceIntegration"), QStringLiteral("refreshToken")},
        {QStringLiteral("freshdeskIntegration"), QStringLiteral("token")},
        {QStringLiteral("supportpalIntegration"), QStringLiteral("token")},
        {QStringLiteral("zendeskIntegration"), QStringLiteral("token")},
    };
    return fields;
}

QString loginOf(const QJsonObject &user)
{
    return utility::parseString(user.value(QStringLiteral("login")));
}
} // namespace

userSecrets::userSecrets(secretStore &store, const QString &scope)
    : m_store(store)
    , m_scope(scope)
{}

QString userSecrets::key(const QString &login, const QString &item, const QString &field) const
{
    QStringList parts{m_scope, QString::fromLatin1(utility::escape(login))};
    if (!item.isEmpty())
        parts.append(item);
    parts.append(field);
    return parts.join(QLatin1Char('/'));
}

void userSecrets::restore(QJsonObject &user) const
{
    const QString login = loginOf(user);
    for (const secretField &secret : secretFields()) {
        const QString stored = m_store.read(key(login, secret.item, secret.field));
        if (stored.isEmpty())
            continue;
        // The files keep strings percent-encoded; the store keeps the secret itself.
        const QString value = QString::fromLatin1(utility::escape(stored));
        if (secret.item.isEmpty()) {
            user.insert(secret.field, value);
            continue;
        }
        QJsonObject item = user.value(secret.item).toObject();
        item.insert(secret.field, value);
        user.insert(secret.item, item);
    }
}

void userSecrets::keep(QJsonObject &user) const
{
    const QString login = loginOf(user);
    for (const secretField &secret : secretFields()) {
        QJsonValue value;
        if (secret.item.isEmpty()) {
            value = user.take(secret.field);
        } else if (user.contains(secret.item)) {
            QJsonObject item = user.value(secret.item).toObject();
            value = item.take(secret.field);
            user.insert(secret.item, item);
        }
        m_store.write(key(login, secret.item, secret.field), utility::parseString(value));
    }
}

void userSecrets::forget(const QString &login) const
{
    for (const secretField &secret : secretFields())
        m_store.write(key(login, secret.item, secret.field), QString());
}

} // namespace zov
