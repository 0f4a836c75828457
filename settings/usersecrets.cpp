#include "usersecrets.h"

#include "secretstore.h"
#include "user.h"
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

// The secret as the account holds it now, in the form its JSON object keeps it.
QJsonValue heldValue(const zovPref::user &user, const secretField &secret)
{
    const QJsonObject json = user.toJSON();
    if (secret.item.isEmpty())
        return json.value(secret.field);
    return json.value(secret.item).toObject().value(secret.field);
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

int userSecrets::count()
{
    return int(secretFields().size());
}

void userSecrets::restore(const QSharedPointer<zovPref::user> &user, QObject *context,
                          const std::function<void()> &answered) const
{
    const QString login = user->login();
    for (const secretField &secret : secretFields()) {
        // A value set during this run before the store answers (a CRM sign-in, a help-desk
        // token) is newer than the stored one, written to the store or not yet.
        const QJsonValue asked = heldValue(*user, secret);
        m_store.read(
            key(login, secret.item, secret.field), context,
            [user, secret, asked, answered](const std::optional<QString> &stored) {
                if (stored && !stored->isEmpty() && heldValue(*user, secret) == asked) {
                    // The user reads strings percent-encoded, as the files keep them.
                    const QString value = QString::fromLatin1(utility::escape(*stored));
                    if (secret.item.isEmpty())
                        user->setRefreshToken(*stored);
                    else
                        user->parseFromJSON({{secret.item, QJsonObject{{secret.field, value}}}});
                }
                answered();
            });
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
        m_store.remove(key(login, secret.item, secret.field));
}

} // namespace zov
