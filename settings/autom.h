#pragma once

#include "triggeritem.h"

#include <QList>
#include <QUrl>
#include <functional>
#include <utility>

namespace zovPref {

// One user automation as the local settings file keeps it: its name, the call events and phone
// devices it applies to, and the action it runs (0 open an application, 1 open a web page,
// 2 copy to the clipboard) with the templates the action is built from.
//
// trigger() fills the call's data into the templates. That data comes from the caller, so it is
// never allowed to change what runs: the argument template is split into arguments before the
// values go into each argument, a program is started directly (no shell), values put into a web
// address are percent-encoded, only http and https addresses are opened, and a filled-in value is
// never searched for placeholders again.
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
    enum actionTypes { OpenApplication = 0, OpenWebPage = 1, CopyToClipboard = 2 };
    // (placeholder, value) pairs of a call, such as ("$(REMOTE_NUMBER)", "+4930123").
    using variables = QList<std::pair<QString, QString>>;
    using programStarter = std::function<bool(const QString &program, const QStringList &args)>;
    using addressOpener = std::function<bool(const QUrl &address)>;

    // Takes the next number of the run as its id.
    autom();

    // The next number of the run, as an id text.
    static QString nextId();
    // How programs are started (detached) and addresses handed to the desktop; an empty function
    // restores the default. Tests put their own in place.
    static void setProgramStarter(programStarter starter);
    static void setAddressOpener(addressOpener opener);

    // Runs the action once with the call's variables. The trigger flags and phone devices are the
    // caller's business.
    void trigger(const variables &vars) const;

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
    void startProgram(const variables &vars) const;
    void openAddress(const variables &vars) const;
    void copyToClipboard(const variables &vars) const;

    static int s_lastId;

    QString m_name;
    int m_actionType = 0;
    QString m_actionTarget;
    QString m_actionTargetArgs;
    QString m_clipboardContentTemplate = QStringLiteral("$(REMOTE_NUMBER)");
};

} // namespace zovPref
