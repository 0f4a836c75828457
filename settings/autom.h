#pragma once

#include "triggeritem.h"

namespace zovPref {

// One user automation as the local settings file keeps it: its name, the call events and phone
// devices it applies to, and the action it runs (0 open an application, 1 open a web page,
// 2 copy to the clipboard) with the templates the action is built from.
class autom : public triggerItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(int actionType READ actionType WRITE setActionType NOTIFY dataChanged)
    Q_PROPERTY(QString actionTarget READ actionTarget WRITE setActionTarget NOTIFY dataChanged)
    Q_PROPERTY(
        QString actionTargetArgs READ actionTargetArgs WRITE setActionTargetArgs NOTIFY dataChanged)
    Q_PROPERTY(QString clipboardContentTemplate READ clipboardContentTemplate WRITE
                   setClipboardContentTemplate NOTIFY dataChanged)

public:
    // Takes the next number of the run as its id.
    autom();

    QString displayText() const override { return m_name; }

    QString name() const { return m_name; }
    void setName(const QString &name) { assignAndNotify(m_name, name); }
    int actionType() const { return m_actionType; }
    void setActionType(int type) { assignAndNotify(m_actionType, type); }
    QString actionTarget() const { return m_actionTarget; }
    void setActionTarget(const QString &target) { assignAndNotify(m_actionTarget, target); }
    QString actionTargetArgs() const { return m_actionTargetArgs; }
    void setActionTargetArgs(const QString &args) { assignAndNotify(m_actionTargetArgs, args); }
    QString clipboardContentTemplate() const { return m_clipboardContentTemplate; }
    void setClipboardContentTemplate(const QString &text)
    {
        assignAndNotify(m_clipboardContentTemplate, text);
    }

    // A stored numeric id also moves the run's counter past it, so that a new automation never
    // takes the id of a stored one.
    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;
    // Copies the id, the deprecated mark and every field of another automation.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    static int s_lastId;

    QString m_name;
    int m_actionType = 0;
    QString m_actionTarget;
    QString m_actionTargetArgs;
    QString m_clipboardContentTemplate = QStringLiteral("$(REMOTE_NUMBER)");
};

} // namespace zovPref
