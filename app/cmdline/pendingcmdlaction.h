#pragma once

#include "listitem.h"

namespace zov {

// A request from outside the running program ("call", "hangup" or "login"), waiting in the
// model registry until the login module or the calls manager carries it out. A call that came
// from a link or from another process is carried out only once the user has confirmed it.
class pendingCmdlAction : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY dataChanged)
    Q_PROPERTY(QString data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(bool confirmed READ confirmed NOTIFY dataChanged)

public:
    pendingCmdlAction() = default;
    pendingCmdlAction(const QString &type, const QString &data);

    QString type() const { return m_type; }
    void setType(const QString &type);
    // "call": the number; "hangup": empty; "login": user name, "__sep__", password.
    QString data() const { return m_data; }
    void setData(const QString &data);
    // Calls wait for the user; every other kind counts as confirmed.
    bool confirmed() const { return m_confirmed || m_type != QLatin1String("call"); }

    // Reads "type" and "data" when present; the confirmation never comes from outside.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;
    // {"data": <percent-encoded data>, "type": <type>}
    QJsonObject toJSON() const;

public slots:
    void confirm();

private:
    void updateId();

    QString m_type;
    QString m_data;
    bool m_confirmed = false;
};

} // namespace zov
