#pragma once

#include "settingsitem.h"

namespace zovPref {

// How the contacts screens show one company department: its name, whether its contacts are shown
// and whether its group is collapsed. The icon name follows the visible flag. The contacts model
// keeps the user's list of them in step with the company's departments.
class department : public settingsItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY dataChanged)
    Q_PROPERTY(bool collapsed READ collapsed WRITE setCollapsed NOTIFY dataChanged)

public:
    department();

    QString displayText() const override { return m_name; }

    QString name() const { return m_name; }
    void setName(const QString &name) { assignAndNotify(m_name, name); }
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed) { assignAndNotify(m_collapsed, collapsed); }

    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

private:
    // Sets the icon name from the visible flag, without a signal.
    void updateIcon();

    QString m_name;
    bool m_visible = true;
    bool m_collapsed = false;
};

} // namespace zovPref
