/*
 * Declares one account's preferences as an object QML can use. Each scalar preference is a
 * Q_PROPERTY with a getter, a setter and a NOTIFY signal of its own. Each nested part is a value
 * member reached through a CONSTANT pointer property: audio, notifications, the automation,
 * department and shortcut lists with their proxies, and one object per CRM or help-desk
 * integration. userSecrets takes the tokens out of an account's JSON object and into a secret
 * store keyed by login. It gives them back through setRefreshToken and parseFromJSON. The public
 * slots look up and change shortcut and department state for QML callers.
 */
#pragma once

#include "audio.h"
#include "dynamics365integration.h"
#include "freshdeskintegration.h"
#include "hubspotintegration.h"
#include "limeintegration.h"
#include "list.h"
#include "listproxy.h"
#include "notifications.h"
#include "pipedriveintegration.h"
#include "salesforceintegration.h"
#include "settingsitem.h"
#include "supportpalintegration.h"
#include "zendeskintegration.h"

#include <QJsonArray>
#include <QModelIndex>
#include <QRectF>

namespace zovPref {

// Only declared here, because the header uses shortcut through a pointer and a QSharedPointer;
// code that dereferences what findShortcut or shortcutAt returns must include the shortcut's own
// header.
class shortcut;

// Every preference of one account: login and refresh token, window and screen state, the switches
// of the preference screens, audio and notification items, contact departments and collapsed
// folders, queue order, keyboard shortcuts, automations and CRM integration items. The settings
// keep one of these per account and settings file, read it once right after construction and write
// it back with toJSON. Its id is its login.
class user : public settingsItem
{
    Q_OBJECT
    Q_PROPERTY(QString markToDialHotkey READ markToDialHotkey WRITE setMarkToDialHotkey NOTIFY
                   markToDialHotkeyChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString login READ login WRITE setLogin NOTIFY loginChanged)
    Q_PROPERTY(
        QString refreshToken READ refreshToken WRITE setRefreshToken NOTIFY refreshTokenChanged)
    Q_PROPERTY(QString selectedPhoneDeviceId READ selectedPhoneDeviceId WRITE
                   setSelectedPhoneDeviceId NOTIFY selectedPhoneDeviceIdChanged)
    Q_PROPERTY(QString showInteractionsTrigger READ showInteractionsTrigger WRITE
                   setShowInteractionsTrigger NOTIFY showInteractionsTriggerChanged)
    Q_PROPERTY(int queueDetailsSplitterSizes READ queueDetailsSplitterSizes WRITE
                   setQueueDetailsSplitterSizes NOTIFY queueDetailsSplitterSizesChanged)
    Q_PROPERTY(bool queueStatsExpanded READ queueStatsExpanded WRITE setQueueStatsExpanded NOTIFY
                   queueStatsExpandedChanged)
    Q_PROPERTY(bool allCallersAsDefaultView READ allCallersAsDefaultView WRITE
                   setAllCallersAsDefaultView NOTIFY allCallersAsDefaultViewChanged)
    Q_PROPERTY(bool isSaml READ isSaml WRITE setIsSaml NOTIFY isSamlChanged)
    Q_PROPERTY(bool alternativeContactsSorting READ alternativeContactsSorting WRITE
                   setAlternativeContactsSorting NOTIFY alternativeContactsSortingChanged)
    Q_PROPERTY(bool windowSlim READ windowSlim WRITE setWindowSlim NOTIFY windowSlimChanged)
    Q_PROPERTY(bool fullscreenMode READ fullscreenMode WRITE setFullscreenMode NOTIFY
                   fullscreenModeChanged)
    Q_PROPERTY(bool fullscreenContactsSlimMode READ fullscreenContactsSlimMode WRITE
                   setFullscreenContactsSlimMode NOTIFY fullscreenContactsSlimModeChanged)
    Q_PROPERTY(bool showContactsDepartments READ showContactsDepartments WRITE
                   setShowContactsDepartments NOTIFY showContactsDepartmentsChanged)
    Q_PROPERTY(int windowVisibility READ windowVisibility WRITE setWindowVisibility NOTIFY
                   windowVisibilityChanged)
    Q_PROPERTY(bool stayOnTop READ stayOnTop WRITE setStayOnTop NOTIFY stayOnTopChanged)
    Q_PROPERTY(QRectF windowGeometry READ windowGeometry WRITE setWindowGeometry NOTIFY
                   windowGeometryChanged)
    Q_PROPERTY(QString windowScreenId READ windowScreenId WRITE setWindowScreenId NOTIFY
                   windowScreenIdChanged)
    Q_PROPERTY(bool enableAnimations READ enableAnimations WRITE setEnableAnimations NOTIFY
                   enableAnimationsChanged)
    Q_PROPERTY(bool appMinimizeOnClose READ appMinimizeOnClose WRITE setAppMinimizeOnClose NOTIFY
                   appMinimizeOnCloseChanged)
    Q_PROPERTY(bool appMinimizeOnCallHangup READ appMinimizeOnCallHangup WRITE
                   setAppMinimizeOnCallHangup NOTIFY appMinimizeOnCallHangupChanged)
    Q_PROPERTY(bool appRaiseOnIncomingCall READ appRaiseOnIncomingCall WRITE
                   setAppRaiseOnIncomingCall NOTIFY appRaiseOnIncomingCallChanged)
    Q_PROPERTY(bool appRaiseOnOutgoingCall READ appRaiseOnOutgoingCall WRITE
                   setAppRaiseOnOutgoingCall NOTIFY appRaiseOnOutgoingCallChanged)
    Q_PROPERTY(bool tutorialViewed READ tutorialViewed WRITE setTutorialViewed NOTIFY
                   tutorialViewedChanged)
    Q_PROPERTY(bool showCallTravel READ showCallTravel WRITE setShowCallTravel NOTIFY
                   showCallTravelChanged)
    Q_PROPERTY(
        bool showUserInfoOnAnsweringMissedCall READ showUserInfoOnAnsweringMissedCall WRITE
            setShowUserInfoOnAnsweringMissedCall NOTIFY showUserInfoOnAnsweringMissedCallChanged)
    Q_PROPERTY(QStringList collapsedFolders READ collapsedFolders WRITE setCollapsedFolers NOTIFY
                   collapsedFoldersChanged)
    Q_PROPERTY(
        QJsonArray queuesOrder READ queuesOrder WRITE setQueuesOrder NOTIFY queuesOrderChanged)
    Q_PROPERTY(zov::listProxy *visibleShortcuts READ visibleShortcuts CONSTANT)
    Q_PROPERTY(zovPref::audio *audio READ audio CONSTANT)
    Q_PROPERTY(zovPref::notifications *notifications READ notifications CONSTANT)
    Q_PROPERTY(zov::list *automations READ automations CONSTANT)
    Q_PROPERTY(zov::list *departments READ departments CONSTANT)
    Q_PROPERTY(zov::listProxy *sortedDepartments READ sortedDepartments CONSTANT)
    Q_PROPERTY(
        zov::listProxy *sortedAndFilteredDepartments READ sortedAndFilteredDepartments CONSTANT)
    Q_PROPERTY(zovPref::limeIntegration *limeIntegration READ limeIntegration CONSTANT)
    Q_PROPERTY(zovPref::dynamics365Integration *dynamics365Integration READ dynamics365Integration
                   CONSTANT)
    Q_PROPERTY(
        zovPref::freshdeskIntegration *freshdeskIntegration READ freshdeskIntegration CONSTANT)
    Q_PROPERTY(
        zovPref::supportpalIntegration *supportpalIntegration READ supportpalIntegration CONSTANT)
    Q_PROPERTY(zovPref::zendeskIntegration *zendeskIntegration READ zendeskIntegration CONSTANT)
    Q_PROPERTY(
        zovPref::salesforceIntegration *salesforceIntegration READ salesforceIntegration CONSTANT)
    Q_PROPERTY(zovPref::hubspotIntegration *hubspotIntegration READ hubspotIntegration CONSTANT)
    Q_PROPERTY(
        zovPref::pipedriveIntegration *pipedriveIntegration READ pipedriveIntegration CONSTANT)

public:
    // Defaults, empty lists and the 23 default shortcuts.
    user();
    ~user() override;

    // The list shows accounts by login, so an account whose login is still empty shows empty text.
    QString displayText() const override { return m_login; }
    // Reads a stored account once, right after construction: lists are appended to.
    bool parseFromJSON(const QJsonObject &json) override;
    // userSecrets reads the top-level "refreshToken" key of this output. It also reads the tokens
    // inside the "hubspotIntegration", "pipedriveIntegration", "salesforceIntegration",
    // "freshdeskIntegration", "supportpalIntegration" and "zendeskIntegration" objects, and
    // restore compares them before and after the store answers; renaming any of these keys hides
    // that secret from both.
    QJsonObject toJSON() const override;

    // Getters return by value; QString, QStringList and QJsonArray are implicitly shared, so no
    // text or array data is copied until one of the two copies is changed.
    QString markToDialHotkey() const { return m_markToDialHotkey; }
    QString language() const { return m_language; }
    QString login() const { return m_login; }
    QString refreshToken() const { return m_refreshToken; }
    QString selectedPhoneDeviceId() const { return m_selectedPhoneDeviceId; }
    QString showInteractionsTrigger() const { return m_showInteractionsTrigger; }
    int queueDetailsSplitterSizes() const { return m_queueDetailsSplitterSizes; }
    bool queueStatsExpanded() const { return m_queueStatsExpanded; }
    bool allCallersAsDefaultView() const { return m_allCallersAsDefaultView; }
    bool isSaml() const { return m_isSaml; }
    bool alternativeContactsSorting() const { return m_alternativeContactsSorting; }
    bool windowSlim() const { return m_windowSlim; }
    bool fullscreenMode() const { return m_fullscreenMode; }
    bool fullscreenContactsSlimMode() const { return m_fullscreenContactsSlimMode; }
    bool showContactsDepartments() const { return m_showContactsDepartments; }
    int windowVisibility() const { return m_windowVisibility; }
    bool stayOnTop() const { return m_stayOnTop; }
    QRectF windowGeometry() const { return m_windowGeometry; }
    QString windowScreenId() const { return m_windowScreenId; }
    bool enableAnimations() const { return m_enableAnimations; }
    bool appMinimizeOnClose() const { return m_appMinimizeOnClose; }
    bool appMinimizeOnCallHangup() const { return m_appMinimizeOnCallHangup; }
    bool appRaiseOnIncomingCall() const { return m_appRaiseOnIncomingCall; }
    bool appRaiseOnOutgoingCall() const { return m_appRaiseOnOutgoingCall; }
    bool tutorialViewed() const { return m_tutorialViewed; }
    bool showCallTravel() const { return m_showCallTravel; }
    bool showUserInfoOnAnsweringMissedCall() const { return m_showUserInfoOnAnsweringMissedCall; }
    QStringList collapsedFolders() const { return m_collapsedFolders; }
    QJsonArray queuesOrder() const { return m_queuesOrder; }

    // WRITE side of the properties above, in the same order as the getters; assignments to a
    // property from QML reach the account through these.
    void setMarkToDialHotkey(const QString &value);
    void setLanguage(const QString &value);
    // userSecrets builds every secret's key from the login, so an account whose login changes
    // after its secrets were kept looks them up under a different key.
    void setLogin(const QString &value);
    // userSecrets::restore passes the stored token here as it was read, while the integration
    // tokens reach their objects percent-encoded through parseFromJSON; keep both paths in step if
    // the stored form changes.
    void setRefreshToken(const QString &value);
    void setSelectedPhoneDeviceId(const QString &value);
    void setShowInteractionsTrigger(const QString &value);
    void setQueueDetailsSplitterSizes(int value);
    void setQueueStatsExpanded(bool value);
    void setAllCallersAsDefaultView(bool value);
    void setIsSaml(bool value);
    void setAlternativeContactsSorting(bool value);
    void setWindowSlim(bool value);
    void setFullscreenMode(bool value);
    void setFullscreenContactsSlimMode(bool value);
    void setShowContactsDepartments(bool value);
    void setWindowVisibility(int value);
    void setStayOnTop(bool value);
    void setWindowGeometry(const QRectF &value);
    void setWindowScreenId(const QString &value);
    void setEnableAnimations(bool value);
    void setAppMinimizeOnClose(bool value);
    void setAppMinimizeOnCallHangup(bool value);
    void setAppRaiseOnIncomingCall(bool value);
    void setAppRaiseOnOutgoingCall(bool value);
    void setTutorialViewed(bool value);
    void setShowCallTravel(bool value);
    void setShowUserInfoOnAnsweringMissedCall(bool value);
    void setCollapsedFolers(const QStringList &value);
    void setQueuesOrder(const QJsonArray &value);

    // Each of these returns the address of a member, so the object lives exactly as long as this
    // user and must not be deleted by the caller. The pointer also never changes, which the
    // CONSTANT properties rely on.
    zov::listProxy *visibleShortcuts() { return &m_visibleShortcuts; }
    zovPref::audio *audio() { return &m_audio; }
    zovPref::notifications *notifications() { return &m_notifications; }
    zov::list *automations() { return &m_automations; }
    zov::list *departments() { return &m_departments; }
    zov::listProxy *sortedDepartments() { return &m_sortedDepartments; }
    zov::listProxy *sortedAndFilteredDepartments() { return &m_sortedAndFilteredDepartments; }
    // The JSON keys that userSecrets uses for the integrations are these property names, e.g.
    // "zendeskIntegration".
    zovPref::limeIntegration *limeIntegration() { return &m_limeIntegration; }
    zovPref::dynamics365Integration *dynamics365Integration() { return &m_dynamics365Integration; }
    zovPref::freshdeskIntegration *freshdeskIntegration() { return &m_freshdeskIntegration; }
    zovPref::supportpalIntegration *supportpalIntegration() { return &m_supportpalIntegration; }
    zovPref::zendeskIntegration *zendeskIntegration() { return &m_zendeskIntegration; }
    zovPref::salesforceIntegration *salesforceIntegration() { return &m_salesforceIntegration; }
    zovPref::hubspotIntegration *hubspotIntegration() { return &m_hubspotIntegration; }
    zovPref::pipedriveIntegration *pipedriveIntegration() { return &m_pipedriveIntegration; }

    // The order of the department views: names by UTF-16 code units, case-sensitive.
    bool departmensLessThan(QModelIndex left, QModelIndex right) const;

public slots:
    // The first shortcut with that id, owned by the list; null when there is none.
    zovPref::shortcut *findShortcut(const QString &shortcutId);
    // The first shortcut whose portable sequence text equals the argument emits
    // triggeredByTextInput; answers whether one did.
    bool processTextInputSequence(const QString &sequence);
    // Like the slots above, these can be called from QML and connected to signals as well as
    // called directly; they take ids and key sequences as text.
    bool isShortcutSequenceInUse(const QString &sequence);
    bool isDepartmentCollapsed(const QString &departmentId);
    void expandAllDepartmentsAndFolders();
    void toggleDepartmentVisible(const QString &departmentId);

signals:
    // One parameterless change signal per scalar property, in the order of the Q_PROPERTY list; a
    // receiver reads the new value through the getter.
    void markToDialHotkeyChanged();
    void languageChanged();
    void loginChanged();
    void refreshTokenChanged();
    void selectedPhoneDeviceIdChanged();
    void showInteractionsTriggerChanged();
    void queueDetailsSplitterSizesChanged();
    void queueStatsExpandedChanged();
    void allCallersAsDefaultViewChanged();
    void isSamlChanged();
    void alternativeContactsSortingChanged();
    void windowSlimChanged();
    void fullscreenModeChanged();
    void fullscreenContactsSlimModeChanged();
    void showContactsDepartmentsChanged();
    void windowVisibilityChanged();
    void stayOnTopChanged();
    void windowGeometryChanged();
    void windowScreenIdChanged();
    void enableAnimationsChanged();
    void appMinimizeOnCloseChanged();
    void appMinimizeOnCallHangupChanged();
    void appRaiseOnIncomingCallChanged();
    void appRaiseOnOutgoingCallChanged();
    void tutorialViewedChanged();
    void showCallTravelChanged();
    void showUserInfoOnAnsweringMissedCallChanged();
    void collapsedFoldersChanged();
    void queuesOrderChanged();

private:
    void createDefaultShortcuts();
    // Each element read into a new Item, appended in array order.
    template <typename Item> static void appendItems(const QJsonArray &array, zov::list &list);
    // A QSharedPointer keeps the shortcut alive for as long as the caller holds it.
    QSharedPointer<zovPref::shortcut> shortcutAt(int row) const;

    // The defaults below are what a freshly constructed account holds until parseFromJSON or a
    // setter changes them.
    QString m_markToDialHotkey = QStringLiteral("Cmd+.");
    QString m_language;
    QString m_login;
    QString m_refreshToken;
    QString m_selectedPhoneDeviceId;
    QString m_showInteractionsTrigger = QStringLiteral("never");
    int m_queueDetailsSplitterSizes = 208;
    bool m_queueStatsExpanded = false;
    bool m_allCallersAsDefaultView = false;
    bool m_isSaml = true;
    bool m_alternativeContactsSorting = false;
    bool m_windowSlim = false;
    bool m_fullscreenMode = false;
    bool m_fullscreenContactsSlimMode = true;
    bool m_showContactsDepartments = true;
    int m_windowVisibility = 2;
    bool m_stayOnTop = false;
    // QRectF takes x, y, width and height: a new account starts at -1, -1 with a 944 by 754 size.
    QRectF m_windowGeometry{-1, -1, 944, 754};
    QString m_windowScreenId;
    bool m_enableAnimations = true;
    bool m_appMinimizeOnClose = false;
    bool m_appMinimizeOnCallHangup = false;
    bool m_appRaiseOnIncomingCall = false;
    bool m_appRaiseOnOutgoingCall = false;
    bool m_tutorialViewed = false;
    bool m_showCallTravel = true;
    bool m_showUserInfoOnAnsweringMissedCall = false;
    // Held by value rather than created on demand, so audio() and notifications() return a live
    // object from construction on.
    zovPref::audio m_audio;
    zovPref::notifications m_notifications;
    zov::list m_automations;
    zov::list m_departments;
    // Members are initialised in declaration order and destroyed in reverse, so each proxy,
    // declared after m_departments or m_shortcuts, is destroyed before those lists; keep that
    // order if a proxy is made to read from a list.
    zov::listProxy m_sortedDepartments;
    zov::listProxy m_sortedAndFilteredDepartments;
    // Not exposed directly: callers reach the shortcuts through visibleShortcuts and the shortcut
    // slots.
    zov::list m_shortcuts;
    zov::listProxy m_visibleShortcuts;
    QStringList m_collapsedFolders;
    QJsonArray m_queuesOrder;
    // The eight integrations are value members like audio and notifications; six of them hold a
    // token that userSecrets moves to the secret store.
    zovPref::limeIntegration m_limeIntegration;
    zovPref::dynamics365Integration m_dynamics365Integration;
    zovPref::freshdeskIntegration m_freshdeskIntegration;
    zovPref::supportpalIntegration m_supportpalIntegration;
    zovPref::zendeskIntegration m_zendeskIntegration;
    zovPref::salesforceIntegration m_salesforceIntegration;
    zovPref::hubspotIntegration m_hubspotIntegration;
    zovPref::pipedriveIntegration m_pipedriveIntegration;
};

} // namespace zovPref
