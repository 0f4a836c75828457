#pragma once

#include "list.h"

#include <QDateTime>

namespace zov {

/*
 * Base of the web-chat list items (live sessions, finished sessions in the history and their
 * events): when the chat started and ended, who ended it and why, and the selection, expansion,
 * loading and unloaded marks of the screens. The setters call a hook of the subclass before they
 * announce the change, so a hook sees the new value stored.
 */
class webchatListItem : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QDateTime createdWhen READ createdWhen WRITE setCreatedWhen NOTIFY dataChanged)
    Q_PROPERTY(QDateTime endedWhen READ endedWhen WRITE setEndedWhen NOTIFY dataChanged)
    Q_PROPERTY(bool isEnded READ isEnded WRITE setIsEnded NOTIFY dataChanged)
    Q_PROPERTY(
        QString endedReasonText READ endedReasonText WRITE setEndedReasonText NOTIFY dataChanged)
    Q_PROPERTY(QString endedBy READ endedBy WRITE setEndedBy NOTIFY dataChanged)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setIsSelected NOTIFY isSelectedChanged)
    Q_PROPERTY(bool isExpanded READ isExpanded WRITE setIsExpanded NOTIFY isExpandedChanged)
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isUnloaded READ isUnloaded WRITE setIsUnloaded NOTIFY isUnloadedChanged)

public:
    webchatListItem() = default;

    QDateTime createdWhen() const { return m_createdWhen; }
    void setCreatedWhen(const QDateTime &value);
    QDateTime endedWhen() const { return m_endedWhen; }
    // Also sets isEnded to whether the time is valid.
    void setEndedWhen(const QDateTime &value);
    bool isEnded() const { return m_isEnded; }
    void setIsEnded(bool value);
    QString endedReasonText() const { return m_endedReasonText; }
    void setEndedReasonText(const QString &value);
    QString endedBy() const { return m_endedBy; }
    void setEndedBy(const QString &value);
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool value);
    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool value);
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool value);
    bool isUnloaded() const { return m_isUnloaded; }
    void setIsUnloaded(bool value);

signals:
    void isSelectedChanged();
    void isExpandedChanged();
    void isLoadingChanged();
    void isUnloadedChanged();

protected:
    virtual void onCreatedWhenChanged() {}
    virtual void onEndedWhenChanged() {}
    virtual void onIsSelectedChanged(const bool &) {}
    virtual void onIsExpandedChanged(const bool &) {}
    virtual void onIsLoadingChanged(const bool &) {}

private:
    QDateTime m_createdWhen;
    QDateTime m_endedWhen;
    QString m_endedReasonText;
    QString m_endedBy;
    bool m_isEnded = false;
    bool m_isSelected = false;
    bool m_isExpanded = false;
    bool m_isLoading = false;
    bool m_isUnloaded = false;
};

/*
 * One field that the visitor filled in before or during a chat ("name", "email",
 * "callbacknumber", "customerid", ...), in the state of the chat it belongs to ("start" for the
 * form before the chat). Its id is state and key joined by "|", when both are there.
 */
class webchatSessionData : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString state READ state CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString value READ value CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)

public:
    webchatSessionData() = default;

    QString state() const { return m_state; }
    QString key() const { return m_key; }
    QString value() const { return m_value; }
    QString type() const { return m_type; }
    void setState(const QString &value);
    void setKey(const QString &value);
    void setValue(const QString &value);
    void setType(const QString &value);
    // Stores all four without a signal; the id stays as it is.
    void init(const QString &state, const QString &key, const QString &value,
              const QString &type);

    // "session_state" (default "start"), "input_key", "input_value" (trimmed), "input_type"
    // (default "string").
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_state;
    QString m_key;
    QString m_value;
    QString m_type;
};

} // namespace zov
