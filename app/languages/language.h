#pragma once

#include "listitem.h"

namespace zov {

// One translation file of the assets folder's "languages" folder; its name is the file's base
// name (for example "Swedish") and also its id.
class language : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    language() = default;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString path() const { return m_path; }
    void setPath(const QString &path);

    bool parseFromJSON(const QJsonObject &) override;
    bool update(const QSharedPointer<zov::listItem> &) override;

private:
    QString m_name;
    QString m_path;
};

} // namespace zov
