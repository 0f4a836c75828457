#pragma once

#include "generation.h"
#include "mailboxlinks.h"
#include "ticket.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>
#include <functional>

namespace zov {

class models;
class notifier;
class permissions;
class restAPIManager;
class settings;
class voicemail;
class websocket;

/*
 * The voicemail tab's manager. It finds the user's mailbox and pages either its personal
 * voicemails or the shared ones (help-desk tickets of the type "common_vm" in one state) into the
 * registry's one voicemails list, searches them with a delay, removes one or all personal
 * voicemails, keeps the unread counter and follows the event feed's new voicemails, new and
 * changed tickets and unread counts, with a desktop notification and a tone.
 *
 * Every change of the view (personal or shared, the state filter, the search) empties the list
 * and starts a new run of it: a page asked for an earlier view is dropped when it comes, so the
 * list never mixes views.
 *
 * A ticket change that the service refuses is announced here for every voicemail the manager
 * made, whichever is selected or listed by then, and a note that was not saved is kept for its
 * ticket until the Handle Voicemail dialog opens for that ticket again. A refusal that comes
 * after the session ended is neither told nor kept.
 */
class voicemails : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int allRowsCount READ allRowsCount NOTIFY allRowsCountChanged)
    Q_PROPERTY(bool personalView READ personalView WRITE setPersonalView NOTIFY personalViewChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(zov::Ticket::Enum searchType READ searchType WRITE setSearchType NOTIFY
                   searchTypeChanged)

public:
    static constexpr int pageSize = 50;
    // Plays the new-voicemail tone (a local-file URL) on the user's output device.
    using tonePlayer = std::function<void(const QString &source)>;

    voicemails(restAPIManager &rest, models &registry, websocket &feed, settings &store,
               notifier &desktop, const permissions &rights, QObject *parent = nullptr);

    int allRowsCount() const { return m_allRowsCount; }
    bool personalView() const { return m_personalView; }
    void setPersonalView(bool personal);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    Ticket::Enum searchType() const { return m_searchType; }
    void setSearchType(Ticket::Enum type);
    QString mailboxId() const { return m_mailboxId; }
    bool requesting() const { return m_requesting; }

    // The screen the window shows: the voicemail tab counts as shown for the module
    // "voicemailsAndRecordings" with its sub-module "voicemails".
    void setShownModule(const QString &module, const QString &submodule);
    bool moduleVisible() const { return m_moduleVisible; }
    // Tests shorten the search delay.
    void setSearchDelay(std::chrono::milliseconds delay) { m_searchTimer.setInterval(delay); }
    void setTonePlayer(tonePlayer player) { m_tonePlayer = std::move(player); }
    QString toneSource() const { return m_toneSource; }

    QSharedPointer<voicemail> findVoicemailByTicketId(const QString &ticketId) const;
    // The note of `item`'s ticket that the service refused, once; empty when there is none.
    Q_INVOKABLE QString takeUnsavedNote(zov::voicemail *item);

public slots:
    // Finds the mailbox once, then loads the first page of the current view; each run of the
    // session start chain calls it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop();
    void requestNextRows();
    void requestPersonalVoicemailsRows();
    void requestCommonVoicemailsRows();
    // Takes the voicemail out of the list and deletes it on the service; a refusal puts it back.
    void qmlRemoveVoicemail(zov::voicemail *voicemail);
    // Deletes every personal voicemail; a refusal loads the list again.
    void qmlRemoveAll();
    void playNotification();

signals:
    void allRowsCountChanged();
    void searchTextChanged();
    void personalViewChanged();
    void searchTypeChanged();
    void notificationReady();
    // A ticket change was refused; `message` names the voicemail, for the user.
    void ticketChangeFailed(const QString &message);

private:
    // Empties the list for a new view: answers asked for the old one are dropped.
    void resetList();
    void reset(bool delayed);
    template <class Parse> void takePage(const QJsonObject &page, const QString &rowsKey, Parse parse);
    QSharedPointer<voicemail> make();
    void notify(const QSharedPointer<voicemail> &item, const QString &header);

    void voicemailArrived(const QJsonObject &object);
    void ticketCreated(const QJsonObject &object);
    void ticketUpdated(const QJsonObject &object);
    void unreadCounts(const QJsonObject &object);

    restAPIManager &m_rest;
    models &m_registry;
    settings &m_settings;
    notifier &m_desktop;
    mailboxLinks m_links;
    int m_allRowsCount = pageSize;
    bool m_requesting = false;
    bool m_mailboxKnown = false;
    bool m_personalView = true;
    bool m_moduleVisible = false;
    QString m_mailboxId;
    QString m_searchText;
    Ticket::Enum m_searchType = Ticket::Added;
    QString m_toneSource;
    tonePlayer m_tonePlayer;
    QTimer m_searchTimer;
    // Refused notes by ticket id, until the dialog takes them; dropped when the session ends.
    QHash<QString, QString> m_unsavedNotes;
    // A new run at each init, session end and change of the view.
    generation m_runs;
    // A new one at each session end: a ticket change refused after it is not told, nor its
    // note kept for the next person at the desk.
    generation m_sessions;
};

} // namespace zov
