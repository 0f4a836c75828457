/*
 * Holds one user's preferences: plain settings with their own change signals, the nested audio,
 * notification and integration items, and lists of automations, departments and shortcuts. The
 * constructor puts sorted and filtered proxies over the department and shortcut lists and fills
 * the shortcut list with defaults before any file is read. parseFromJSON then overwrites what the
 * file holds, replacing the shortcuts only when it stores some, and emits dataChanged once; toJSON
 * writes the settings back in the same form. Shortcut lookups scan the list in order and compare
 * keys as portable text.
 */
#include "user.h"

#include "autom.h"
#include "department.h"
#include "shortcut.h"
#include "utility.h"

namespace zovPref {

namespace {
const QString shortcutsKey = QStringLiteral("shortcuts");
} // namespace

user::user()
    : m_sortedDepartments(nullptr)
    , m_sortedAndFilteredDepartments(nullptr)
    , m_visibleShortcuts(nullptr)
{
    // One name comparison serves both department proxies, so they sort identically.
    const auto byName = [this](QModelIndex left, QModelIndex right) {
        return departmensLessThan(left, right);
    };
    // This proxy shows every department, sorted by name.
    m_sortedDepartments.setSourceModel(&m_departments);
    m_sortedDepartments.setLessThanFunction(byName);
    m_sortedAndFilteredDepartments.setSourceModel(&m_departments);
    // This one also drops departments whose id is empty.
    m_sortedAndFilteredDepartments.setFilterFunction(
        [this](int row) { return !m_departments.at(row)->id().isEmpty(); });
    m_sortedAndFilteredDepartments.setLessThanFunction(byName);

    m_visibleShortcuts.setSourceModel(&m_shortcuts);
    // Outside fullscreen every shortcut passes; in fullscreen only those marked
    // visibleInFullscreen, so "switchToContactsTab" (Ctrl+1) is hidden while "searchFieldActivate"
    // (Ctrl+F) stays.
    m_visibleShortcuts.setFilterFunction(
        [this](int row) { return !m_fullscreenMode || shortcutAt(row)->visibleInFullscreen(); });
    // The filter reads m_fullscreenMode directly, so it has to be re-run whenever the mode changes
    // through setFullscreenMode.
    connect(this, &user::fullscreenModeChanged, &m_visibleShortcuts, &zov::listProxy::invalidate);

    // Defaults exist before any file is read; parseFromJSON replaces them only when the file holds
    // stored shortcuts.
    createDefaultShortcuts();
}

user::~user() = default;

// Every setter here goes through assign, which stores the value and emits the property's own
// signal only when it differs: calling setStayOnTop(true) twice emits stayOnTopChanged once.
void user::setMarkToDialHotkey(const QString &value)
{
    assign(m_markToDialHotkey, value, &user::markToDialHotkeyChanged);
}

void user::setLanguage(const QString &value)
{
    assign(m_language, value, &user::languageChanged);
}

void user::setLogin(const QString &value)
{
    assign(m_login, value, &user::loginChanged);
}

void user::setRefreshToken(const QString &value)
{
    assign(m_refreshToken, value, &user::refreshTokenChanged);
}

void user::setSelectedPhoneDeviceId(const QString &value)
{
    assign(m_selectedPhoneDeviceId, value, &user::selectedPhoneDeviceIdChanged);
}

void user::setShowInteractionsTrigger(const QString &value)
{
    assign(m_showInteractionsTrigger, value, &user::showInteractionsTriggerChanged);
}

void user::setQueueDetailsSplitterSizes(int value)
{
    assign(m_queueDetailsSplitterSizes, value, &user::queueDetailsSplitterSizesChanged);
}

void user::setQueueStatsExpanded(bool value)
{
    assign(m_queueStatsExpanded, value, &user::queueStatsExpandedChanged);
}

void user::setAllCallersAsDefaultView(bool value)
{
    assign(m_allCallersAsDefaultView, value, &user::allCallersAsDefaultViewChanged);
}

void user::setIsSaml(bool value)
{
    assign(m_isSaml, value, &user::isSamlChanged);
}

void user::setAlternativeContactsSorting(bool value)
{
    assign(m_alternativeContactsSorting, value, &user::alternativeContactsSortingChanged);
}

void user::setWindowSlim(bool value)
{
    assign(m_windowSlim, value, &user::windowSlimChanged);
}

// Besides its own signal, this change re-filters m_visibleShortcuts through the connection made in
// the constructor.
void user::setFullscreenMode(bool value)
{
    assign(m_fullscreenMode, value, &user::fullscreenModeChanged);
}

void user::setFullscreenContactsSlimMode(bool value)
{
    assign(m_fullscreenContactsSlimMode, value, &user::fullscreenContactsSlimModeChanged);
}

void user::setShowContactsDepartments(bool value)
{
    assign(m_showContactsDepartments, value, &user::showContactsDepartmentsChanged);
}

void user::setWindowVisibility(int value)
{
    assign(m_windowVisibility, value, &user::windowVisibilityChanged);
}

void user::setStayOnTop(bool value)
{
    assign(m_stayOnTop, value, &user::stayOnTopChanged);
}

void user::setWindowGeometry(const QRectF &value)
{
    assign(m_windowGeometry, value, &user::windowGeometryChanged);
}

void user::setWindowScreenId(const QString &value)
{
    assign(m_windowScreenId, value, &user::windowScreenIdChanged);
}

void user::setEnableAnimations(bool value)
{
    assign(m_enableAnimations, value, &user::enableAnimationsChanged);
}

void user::setAppMinimizeOnClose(bool value)
{
    assign(m_appMinimizeOnClose, value, &user::appMinimizeOnCloseChanged);
}

void user::setAppMinimizeOnCallHangup(bool value)
{
    assign(m_appMinimizeOnCallHangup, value, &user::appMinimizeOnCallHangupChanged);
}

void user::setAppRaiseOnIncomingCall(bool value)
{
    assign(m_appRaiseOnIncomingCall, value, &user::appRaiseOnIncomingCallChanged);
}

void user::setAppRaiseOnOutgoingCall(bool value)
{
    assign(m_appRaiseOnOutgoingCall, value, &user::appRaiseOnOutgoingCallChanged);
}

void user::setTutorialViewed(bool value)
{
    assign(m_tutorialViewed, value, &user::tutorialViewedChanged);
}

void user::setShowCallTravel(bool value)
{
    assign(m_showCallTravel, value, &user::showCallTravelChanged);
}

void user::setShowUserInfoOnAnsweringMissedCall(bool value)
{
    assign(m_showUserInfoOnAnsweringMissedCall, value,
           &user::showUserInfoOnAnsweringMissedCallChanged);
}

// Lists compare element by element, so the same folders in a new order count as a change.
void user::setCollapsedFolers(const QStringList &value)
{
    assign(m_collapsedFolders, value, &user::collapsedFoldersChanged);
}

// Arrays compare by value, so an equal order emits nothing.
void user::setQueuesOrder(const QJsonArray &value)
{
    assign(m_queuesOrder, value, &user::queuesOrderChanged);
}

QSharedPointer<shortcut> user::shortcutAt(int row) const
{
    // staticCast does no type check; it relies on m_shortcuts holding shortcut items, as
    // createDefaultShortcuts and appendItems<shortcut> put there.
    return m_shortcuts.at(row).staticCast<shortcut>();
}

void user::createDefaultShortcuts()
{
    // One table row per default shortcut: ids, key sequences and display texts are Latin-1
    // literals, while category and description are translated.
    struct row
    {
        const char *id;
        QString category;
        const char *sequence;
        const char *displayText;
        bool editable;
        bool visibleInFullscreen;
        QString description;
    };
    // tr runs when the defaults are built, so their texts are in the language active at that
    // moment, and toJSON later stores them in that form.
    const QString navigation = tr("Navigation");
    const QString calling = tr("Calling");
    const QString other = tr("Other");
    // Sequences are parsed as native text, where a comma separates successive key presses: "R,T"
    // means R followed by T. Display texts are written by hand rather than derived, as
    // "R(ejoin)/T(ransfer)" shows.
    const row rows[] = {
        {"searchFieldActivate", navigation, "Ctrl+F", "Ctrl + F", true, true,
         tr("Activate Search Field")},
        {"switchToContactsTab", navigation, "Ctrl+1", "Ctrl + 1", false, false, tr("Contacts Tab")},
        {"switchToChatsTab", navigation, "Ctrl+2", "Ctrl + 2", false, false, tr("Chats Tab")},
        {"switchToQueuesTab", navigation, "Ctrl+3", "Ctrl + 3", false, false, tr("Queues Tab")},
        {"switchToCallsTab", navigation, "Ctrl+4", "Ctrl + 4", false, false, tr("Calls Tab")},
        {"switchSelectedResult", navigation, "Tab", "Tab", false, true,
         tr("Switch selected Result")},
        {"switchSelectedResultBack", navigation, "Shift+Tab", "Shift + Tab", false, true,
         tr("Switch selected Result")},
        {"switchSideMenuView", navigation, "Alt+1,Alt+2,Alt+3,Alt+4,Alt+5,Alt+6,Alt+7,Alt+8,Alt+9",
         "Alt + 1-9", false, true, tr("Takes you to different views in the Side Menu")},
        {"callGlobalSelectedNumber", calling, "Ctrl+.", "Ctrl + .", false, true,
         tr("Call selected Number")},
        {"callSelectedContact", calling, "Enter", "Enter", true, true, tr("Call selected Contact")},
        {"callSelectedContactHomeNumber", calling, "Ctrl+H", "Ctrl + H", false, true,
         tr("Call selected contact Home")},
        {"callSelectedContactMobileNumber", calling, "Ctrl+M", "Ctrl + M", false, true,
         tr("Call selected contact Mobile")},
        {"callSelectedContactWorkNumber", calling, "Ctrl+W", "Ctrl + W", false, true,
         tr("Call selected contact Work")},
        {"answerIncomingCall", calling, "Alt+Return", "Alt + Return", true, true,
         tr("Answer incoming Call")},
        {"hangupCall", calling, "Alt+Backspace", "Alt + Backspace", true, true, tr("Hangup Call")},
        {"switchToContactInfo", calling, "Ctrl+I", "Ctrl + I", false, true,
         tr("Selected Contact Information")},
        {"toggleHoldCall", calling, "Alt+H", "Alt + H", true, true, tr("Hold/Unhold Active Call")},
        {"directTransfer", calling, "Alt+Right", "Alt + Right", true, true,
         tr("Direct Transfer to selected Contact/Queue")},
        {"attendedTransfer", calling, "Ctrl+Right", "Ctrl + Right", true, true,
         tr("Attended Transfer to selected Contact")},
        {"transferToSelectedContact", calling, "Ctrl+Alt+Right", "Ctrl + Alt + Right", false, true,
         tr("Set call on Wait to busy user")},
        {"transferOrRejoinAttendedTransfer", calling, "R,T", "R(ejoin)/T(ransfer)", false, true,
         tr("Rejoin or Transfer an Attended Transfer")},
        {"smsToSelectedContact", other, "Ctrl+S", "Ctrl + S", false, true,
         tr("Send SMS to Selected Contact")},
        {"chatToSelectedContact", other, "Ctrl+Enter", "Ctrl + Enter", false, true,
         tr("Open Chat with selected Contact")},
    };
    QList<zov::list::itemPtr> defaults;
    // Each row becomes a shortcut whose constructor also maps Ctrl and Alt in the display text to
    // macOS key names on that platform.
    for (const row &r : rows)
        defaults.append(QSharedPointer<shortcut>::create(
            QString::fromLatin1(r.id), r.category,
            QKeySequence(QString::fromLatin1(r.sequence), QKeySequence::NativeText),
            QString::fromLatin1(r.displayText), r.editable, r.visibleInFullscreen, r.description));
    // Inserted at row 0 as one block, ahead of anything the list holds.
    m_shortcuts.insert(0, defaults);
}

shortcut *user::findShortcut(const QString &shortcutId)
{
    // Searches by id; objectCast yields null when no item has that id or the item is not a
    // shortcut, and that null pointer is what reaches lentToQml.
    return zov::listItem::lentToQml(m_shortcuts.find(shortcutId).objectCast<shortcut>().data());
}

bool user::processTextInputSequence(const QString &sequence)
{
    // Scans in list order comparing portable text, so when two shortcuts share the same keys only
    // the first one's triggeredByTextInput is emitted.
    for (int row = 0; row < m_shortcuts.count(); ++row) {
        const auto item = shortcutAt(row);
        if (item->sequenceText() == sequence) {
            emit item->triggeredByTextInput();
            return true;
        }
    }
    return false;
}

bool user::isShortcutSequenceInUse(const QString &sequence)
{
    // Matches the whole portable text of each sequence, including the shortcut being edited if it
    // already has these keys.
    for (int row = 0; row < m_shortcuts.count(); ++row) {
        if (shortcutAt(row)->sequenceText() == sequence)
            return true;
    }
    return false;
}

bool user::departmensLessThan(QModelIndex left, QModelIndex right) const
{
    // QString's operator< compares UTF-16 code units, so the order is case-sensitive: "Zeta" sorts
    // before "alpha".
    const auto name = [this](const QModelIndex &index) {
        return m_departments.at(index.row()).staticCast<department>()->name();
    };
    return name(left) < name(right);
}

bool user::isDepartmentCollapsed(const QString &departmentId)
{
    // False both for an unknown id and for an item that is not a department.
    const auto found = m_departments.find(departmentId).objectCast<department>();
    return found && found->collapsed();
}

void user::toggleDepartmentVisible(const QString &departmentId)
{
    // An unknown id is ignored.
    if (const auto found = m_departments.find(departmentId).objectCast<department>())
        found->setVisible(!found->visible());
}

void user::expandAllDepartmentsAndFolders()
{
    // The folder list is cleared directly, so collapsedFoldersChanged is not emitted here;
    // departments are expanded through setCollapsed one by one.
    m_collapsedFolders.clear();
    for (const auto &item : m_departments.items())
        item.staticCast<department>()->setCollapsed(false);
}

template <typename Item> void user::appendItems(const QJsonArray &array, zov::list &list)
{
    // Each element gets a fresh default item; an element that is not an object parses as an empty
    // object, and the item is appended whatever parseFromJSON returns.
    for (const QJsonValue &value : array) {
        auto item = QSharedPointer<Item>::create();
        item->parseFromJSON(value.toObject());
        list.append(item);
    }
}

bool user::parseFromJSON(const QJsonObject &json)
{
    // Fields are written straight into the members, so per-property signals such as loginChanged
    // do not fire during a load; the dataChanged at the end is the only notification.
    readString(json, QStringLiteral("login"), m_login);
    readString(json, QStringLiteral("refreshToken"), m_refreshToken);
    readString(json, QStringLiteral("language"), m_language);
    readString(json, QStringLiteral("selectedPhoneDeviceId"), m_selectedPhoneDeviceId);
    readString(json, QStringLiteral("showInteractionsTrigger"), m_showInteractionsTrigger);
    readString(json, QStringLiteral("windowScreenId"), m_windowScreenId);

    readBool(json, QStringLiteral("isSaml"), m_isSaml);
    readBool(json, QStringLiteral("appMinimizeOnClose"), m_appMinimizeOnClose);
    readBool(json, QStringLiteral("appMinimizeOnCallHangup"), m_appMinimizeOnCallHangup);
    readBool(json, QStringLiteral("appRaiseOnIncomingCall"), m_appRaiseOnIncomingCall);
    readBool(json, QStringLiteral("appRaiseOnOutgoingCall"), m_appRaiseOnOutgoingCall);
    readBool(json, QStringLiteral("tutorialViewed"), m_tutorialViewed);
    readBool(json, QStringLiteral("enableAnimations"), m_enableAnimations);
    readBool(json, QStringLiteral("fullscreenMode"), m_fullscreenMode);
    readBool(json, QStringLiteral("fullscreenContactsSlimMode"), m_fullscreenContactsSlimMode);
    readBool(json, QStringLiteral("showContactsDepartments"), m_showContactsDepartments);
    readBool(json, QStringLiteral("windowSlim"), m_windowSlim);
    readBool(json, QStringLiteral("stayOnTop"), m_stayOnTop);
    readBool(json, QStringLiteral("showCallTravel"), m_showCallTravel);
    readBool(json, QStringLiteral("showUserInfoOnAnsweringMissedCall"),
             m_showUserInfoOnAnsweringMissedCall);
    readBool(json, QStringLiteral("alternativeContactsSorting"), m_alternativeContactsSorting);
    readBool(json, QStringLiteral("allCallersAsDefaultView"), m_allCallersAsDefaultView);
    readBool(json, QStringLiteral("queueStatsExpanded"), m_queueStatsExpanded);
    readInt(json, QStringLiteral("windowVisibility"), m_windowVisibility);
    readInt(json, QStringLiteral("queueDetailsSplitterSizes"), m_queueDetailsSplitterSizes);

    // Taken only with exactly four elements, in x, y, width, height order with -1 as each
    // element's fallback: [10, 20, 800, 600] gives QRectF(10, 20, 800, 600); any other length
    // keeps the current geometry.
    const QJsonArray geometry = json.value(QStringLiteral("windowGeometry")).toArray();
    if (geometry.size() == 4) {
        const auto at = [&geometry](int i) { return zov::utility::parseInt(geometry.at(i), -1); };
        m_windowGeometry = QRectF(at(0), at(1), at(2), at(3));
    }
    // Kept as raw JSON, neither decoded here nor encoded by toJSON.
    if (json.contains(QStringLiteral("queuesOrder")))
        m_queuesOrder = json.value(QStringLiteral("queuesOrder")).toArray();

    // Keys of the nested items that parse themselves; each entry points at a member, so parsing
    // updates that item in place.
    const std::pair<QString, settingsItem *> items[] = {
        {QStringLiteral("audio"), &m_audio},
        {QStringLiteral("notifications"), &m_notifications},
        {QStringLiteral("freshdeskIntegration"), &m_freshdeskIntegration},
        {QStringLiteral("supportpalIntegration"), &m_supportpalIntegration},
        {QStringLiteral("zendeskIntegration"), &m_zendeskIntegration},
        {QStringLiteral("salesforceIntegration"), &m_salesforceIntegration},
        {QStringLiteral("hubspotIntegration"), &m_hubspotIntegration},
        {QStringLiteral("pipedriveIntegration"), &m_pipedriveIntegration},
    };
    for (const auto &[key, item] : items) {
        // A missing key leaves that item's current values untouched.
        if (json.contains(key))
            item->parseFromJSON(json.value(key).toObject());
    }

    // Automations, departments and collapsed folders are appended after whatever the lists already
    // hold.
    appendItems<autom>(json.value(QStringLiteral("automations")).toArray(), m_automations);
    appendItems<department>(json.value(QStringLiteral("departments")).toArray(), m_departments);
    appendStrings(json, QStringLiteral("collapsedFolders"), m_collapsedFolders);
    const QJsonArray storedShortcuts = json.value(shortcutsKey).toArray();
    // A missing or empty array keeps the defaults; otherwise the stored list replaces them
    // completely, so a default absent from the file is absent after loading.
    if (!storedShortcuts.isEmpty()) {
        m_shortcuts.clear();
        appendItems<shortcut>(storedShortcuts, m_shortcuts);
    }

    // The item id is the login, set after login is read and without a signal of its own.
    setIdQuietly(m_login);
    // m_fullscreenMode was assigned above without fullscreenModeChanged, so the shortcut filter
    // must be re-run by hand.
    m_visibleShortcuts.invalidate();
    emit dataChanged();
    return true;
}

QJsonObject user::toJSON() const
{
    // Strings are percent-encoded through escaped, while booleans, ints, queuesOrder and the
    // nested items' objects go in as they are.
    QJsonObject json{
        {QStringLiteral("markToDialHotkey"), escaped(m_markToDialHotkey)},
        {QStringLiteral("login"), escaped(m_login)},
        {QStringLiteral("isSaml"), m_isSaml},
        {QStringLiteral("refreshToken"), escaped(m_refreshToken)},
        {QStringLiteral("language"), escaped(m_language)},
        {QStringLiteral("selectedPhoneDeviceId"), escaped(m_selectedPhoneDeviceId)},
        {QStringLiteral("appMinimizeOnClose"), m_appMinimizeOnClose},
        {QStringLiteral("appMinimizeOnCallHangup"), m_appMinimizeOnCallHangup},
        {QStringLiteral("appRaiseOnIncomingCall"), m_appRaiseOnIncomingCall},
        {QStringLiteral("appRaiseOnOutgoingCall"), m_appRaiseOnOutgoingCall},
        {QStringLiteral("tutorialViewed"), m_tutorialViewed},
        {QStringLiteral("enableAnimations"), m_enableAnimations},
        {QStringLiteral("fullscreenMode"), m_fullscreenMode},
        {QStringLiteral("fullscreenContactsSlimMode"), m_fullscreenContactsSlimMode},
        {QStringLiteral("showContactsDepartments"), m_showContactsDepartments},
        {QStringLiteral("windowSlim"), m_windowSlim},
        {QStringLiteral("windowScreenId"), escaped(m_windowScreenId)},
        {QStringLiteral("windowVisibility"), m_windowVisibility},
        {QStringLiteral("stayOnTop"), m_stayOnTop},
        {QStringLiteral("showCallTravel"), m_showCallTravel},
        {QStringLiteral("showUserInfoOnAnsweringMissedCall"), m_showUserInfoOnAnsweringMissedCall},
        {QStringLiteral("alternativeContactsSorting"), m_alternativeContactsSorting},
        {QStringLiteral("showInteractionsTrigger"), escaped(m_showInteractionsTrigger)},
        {QStringLiteral("windowGeometry"),
         QJsonArray{m_windowGeometry.x(), m_windowGeometry.y(), m_windowGeometry.width(),
                    m_windowGeometry.height()}},
        {QStringLiteral("allCallersAsDefaultView"), m_allCallersAsDefaultView},
        {QStringLiteral("queueDetailsSplitterSizes"), m_queueDetailsSplitterSizes},
        {QStringLiteral("queueStatsExpanded"), m_queueStatsExpanded},
        {QStringLiteral("queuesOrder"), m_queuesOrder},
        {QStringLiteral("freshdeskIntegration"), m_freshdeskIntegration.toJSON()},
        {QStringLiteral("supportpalIntegration"), m_supportpalIntegration.toJSON()},
        {QStringLiteral("zendeskIntegration"), m_zendeskIntegration.toJSON()},
        {QStringLiteral("salesforceIntegration"), m_salesforceIntegration.toJSON()},
        {QStringLiteral("hubspotIntegration"), m_hubspotIntegration.toJSON()},
        {QStringLiteral("pipedriveIntegration"), m_pipedriveIntegration.toJSON()},
        {QStringLiteral("audio"), m_audio.toJSON()},
        {QStringLiteral("notifications"), m_notifications.toJSON()},
        {QStringLiteral("collapsedFolders"), escaped(m_collapsedFolders)},
    };
    // staticCast assumes each item of these lists derives from settingsItem; each item writes its
    // own object.
    const auto writeList = [&json](const QString &key, const zov::list &list) {
        QJsonArray array;
        for (const auto &item : list.items())
            array.append(item.staticCast<settingsItem>()->toJSON());
        json.insert(key, array);
    };
    writeList(QStringLiteral("automations"), m_automations);
    writeList(QStringLiteral("departments"), m_departments);
    // All shortcuts are written, defaults included, so the next load takes this list instead of
    // the defaults.
    writeList(shortcutsKey, m_shortcuts);
    return json;
}

} // namespace zovPref
