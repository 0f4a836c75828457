#pragma once

#include "listitem.h"

namespace zov {

// The name under which an object's class logs: the same text for every object of one class.
QString moduleName(const QObject *object);

// One entry of the log reader's module filter; its id is the module name.
class logModuleName : public listItem
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY dataChanged)

public:
    explicit logModuleName(QObject *parent = nullptr);

    QString displayText() const override { return m_name; }
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);

private:
    QString m_name;
    bool m_checked = true;
};

} // namespace zov
