#pragma once

#include "list.h"
#include "listitem.h"
#include "profiletype.h"

#include <QEnableSharedFromThis>
#include <memory>

namespace zov {

class calendar;
class icon;

/*
 * A presence profile of a company user (available, do not disturb, lunch, ...). The shared
 * `models.profiles` list holds the profiles of the own user and of the users selected so far;
 * a contact's `profiles` view and each schedule point into it. A profile activates and cancels
 * itself on the service; the change comes back through the event feed.
 */
class profile : public listItem, public QEnableSharedFromThis<profile>
{
    Q_OBJECT
    Q_MOC_INCLUDE("icon.h")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString system READ system CONSTANT)
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(QString color READ color CONSTANT)
    Q_PROPERTY(int priority READ priority CONSTANT)
    Q_PROPERTY(zov::ProfileType::Enum type READ type CONSTANT)
    Q_PROPERTY(bool isDND READ isDND CONSTANT)
    Q_PROPERTY(bool isNewTemplateProfile READ isNewTemplateProfile CONSTANT)
    Q_PROPERTY(QString profileTypeId READ profileTypeId CONSTANT)
    Q_PROPERTY(zov::icon *icon READ qmlIcon CONSTANT)

public:
    profile();
    ~profile() override;

    QString name() const { return m_name; }
    // The service's system key; "dnd" marks do not disturb.
    QString system() const { return m_system; }
    // The owner's user id, without suffix.
    QString userId() const { return m_userId; }
    QString colorId() const { return m_colorId; }
    QString iconId() const { return m_iconId; }
    QString profileTypeId() const { return m_profileTypeId; }
    QString templateProfileId() const { return m_templateProfileId; }
    // The colour as text.
    QString color() const { return m_color; }
    ProfileType::Enum type() const { return m_type; }
    void setType(ProfileType::Enum type) { m_type = type; }
    int priority() const { return m_priority; }
    QSharedPointer<zov::icon> icon() const { return m_icon; }
    zov::icon *qmlIcon() const { return m_icon.data(); }
    // The first calendar of origin "api": new timed entries go there.
    QSharedPointer<calendar> apiCalendar() const { return m_apiCalendar; }
    // Made on first use: most profiles of the company are never opened.
    zov::list *calendars();
    bool isDND() const { return m_system == QLatin1String("dnd"); }
    bool isNewTemplateProfile() const
    {
        return !m_profileTypeId.isEmpty() && !m_templateProfileId.isEmpty();
    }

    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;
    // A detached copy for a picker; the caller owns it.
    listItem *copy() override;

public slots:
    // Makes this the owner's profile until cancelled.
    void activate();
    // Back to the default profile; with a schedule id, ends that scheduled entry now.
    void cancel(const QString &scheduleId);
    void cancel() { cancel(QString()); }

private:
    void send(int operation, const QString &path);

    QString m_name;
    QString m_system;
    QString m_userId;
    QString m_colorId;
    QString m_iconId;
    QString m_profileTypeId;
    QString m_templateProfileId;
    QString m_color;
    ProfileType::Enum m_type = ProfileType::Unknown;
    QSharedPointer<zov::icon> m_icon;
    QSharedPointer<calendar> m_apiCalendar;
    std::unique_ptr<zov::list> m_calendars;
    int m_priority = 0;
};

} // namespace zov
