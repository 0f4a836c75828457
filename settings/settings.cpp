/*
 * Loads and saves what the program keeps between runs on this machine. The constructor reads the
 * shared file and then the local one, builds a user per stored account and asks the secret store
 * for each account's secrets in the background. flush(), which the ten-minute timer and the
 * destructor also run, writes both files through settingsFile and hands each user's JSON to
 * userSecrets before it is stored. removeCurrentAccount() makes every later write leave out the
 * account named by m_lastSelectedLogin. reset() forgets all secrets, deletes both files and blocks
 * any further write through m_resetDone.
 */
#include "settings.h"

#include "buildconfig.h"
#include "logger.h"
#include "utility.h"

#include <QDir>
#include <QJsonArray>
#include <QStandardPaths>

namespace zov {

namespace {
const QString usersKey = QStringLiteral("users");
const QString lastSelectedLoginKey = QStringLiteral("lastSelectedLogin");
const QString lastSelectedLanguageKey = QStringLiteral("lastSelectedLanguage");
const QString lastSelectedStyleKey = QStringLiteral("lastSelectedStyle");
const QString autoLoginKey = QStringLiteral("autoLogin");
const QString skippedVersionsKey = QStringLiteral("skippedVersions");

// The folder is looked up once; it is created (with its parents) whenever a path is needed.
QString pathIn(const QString &folder, const QString &fileName)
{
    // An empty folder, or one mkpath cannot create, gives an empty path; settingsFile then reads
    // nothing and counts a removal as done.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder + QLatin1Char('/') + fileName;
}

QString escapedText(const QString &text)
{
    return QString::fromLatin1(utility::escape(text));
}
} // namespace

// The selections start as fresh empty users rather than null. m_localSecrets and m_sharedSecrets
// are declared after m_secretStore, so the store they are given is already built.
settings::settings(QObject *parent)
    : QObject(parent)
    , m_selectedUserLocal(userPtr::create())
    , m_selectedUserShared(userPtr::create())
    , m_secretStore(QString::fromUtf8(build::productName))
    , m_localSecrets(m_secretStore, QStringLiteral("local"))
    , m_sharedSecrets(m_secretStore, QStringLiteral("shared"))
    , m_localFile(&settings::localPath, QStringLiteral("local"), moduleName())
    , m_sharedFile(&settings::sharedPath, QStringLiteral("shared"), moduleName())
{
    // The interval is only set here; the timer runs once setAutoSave(true) starts it.
    m_autoSaveTimer.setInterval(std::chrono::minutes(10));
    connect(&m_autoSaveTimer, &QTimer::timeout, this, &settings::save);
    connect(&m_secretStore, &secretStore::settled, this, &settings::secretStoreSettled);
    // Connected before loading, so the selection loadLocal makes already hooks up the headset
    // signals.
    connect(this, &settings::selectedUserLocalChanged, this, &settings::resetUserConnections);
    // The local file needs the login that the shared file names.
    loadShared();
    loadLocal();
}

settings::~settings()
{
    flush(); // nothing is written after reset()
}

QString settings::moduleName()
{
    // The logger's module name is the class's RTTI name, whose text depends on the compiler.
    return QString::fromLatin1(typeid(settings).name());
}

QString settings::localPath()
{
    // The shared file sits in AppDataLocation and the local one in AppLocalDataLocation.
    static const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return pathIn(folder, QStringLiteral("localSettings.json"));
}

QString settings::sharedPath()
{
    static const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return pathIn(folder, QStringLiteral("sharedSettings.json"));
}

void settings::loadUsers(const QJsonObject &file, zov::list &users, const userSecrets &secrets)
{
    // An element that is not an object parses from an empty object, so it still adds a user.
    const QJsonArray array = file.value(usersKey).toArray();
    for (const QJsonValue &value : array) {
        auto stored = userPtr::create();
        stored->parseFromJSON(value.toObject());
        users.append(stored);
        // The secrets follow when the store answers, which may wait for the user to unlock it.
        m_secretsPending += userSecrets::count();
        secrets.restore(stored, this, [this] {
            if (--m_secretsPending == 0)
                emit secretsRestoredChanged();
        });
    }
}

void settings::loadShared()
{
    const std::optional<QJsonObject> file = m_sharedFile.read();
    if (!file)
        return;
    loadUsers(*file, m_usersShared, m_sharedSecrets);
    // Each value is taken only when its key is present; otherwise the member keeps its default.
    if (file->contains(lastSelectedLoginKey))
        m_lastSelectedLogin = utility::parseString(file->value(lastSelectedLoginKey));
    if (file->contains(lastSelectedLanguageKey))
        m_lastSelectedLanguage = utility::parseString(file->value(lastSelectedLanguageKey));
    if (file->contains(lastSelectedStyleKey))
        m_lastSelectedStyle = utility::parseInt(file->value(lastSelectedStyleKey), -1);
    if (file->contains(autoLoginKey))
        m_autoLogin = utility::parseBool(file->value(autoLoginKey), false);

    // A named login is selected even when other accounts come first in the list.
    if (!m_lastSelectedLogin.isEmpty()) {
        setSelectedUserShared(m_usersShared.find(m_lastSelectedLogin).staticCast<zovPref::user>());
    } else if (m_usersShared.count() > 0) {
        // With no login named, the first stored account is selected and its login remembered, so
        // loadLocal picks the same account.
        const auto first = m_usersShared.at(0).staticCast<zovPref::user>();
        setSelectedUserShared(first);
        m_lastSelectedLogin = first->login();
    }
    // Emitted whether the login came from the file or from the first account.
    if (!m_lastSelectedLogin.isEmpty())
        emit lastSelectedLoginChanged();
}

void settings::loadLocal()
{
    const std::optional<QJsonObject> file = m_localFile.read();
    // loadShared must have run first, because the local user is matched by m_lastSelectedLogin.
    if (!file)
        return;
    loadUsers(*file, m_usersLocal, m_localSecrets);
    const QJsonArray skipped = file->value(skippedVersionsKey).toArray();
    for (const QJsonValue &version : skipped)
        m_skippedVersions.append(version.toString());

    // When no local user matches, the local selection stays the empty user made by the
    // constructor.
    if (const auto found = m_usersLocal.find(m_lastSelectedLogin).staticCast<zovPref::user>())
        setSelectedUserLocal(found);
    else
        logger::instance()->error(moduleName(), QStringLiteral("No lastSelectedLogin found"));
}

bool settings::isForgotten(const zovPref::user &user) const
{
    // Matching on the login means the same account drops out of both the local and the shared
    // list.
    return m_removeCurrentAccountPending && user.login() == m_lastSelectedLogin;
}

QJsonArray settings::collectUsers(const zov::list &users, const userSecrets &secrets) const
{
    QJsonArray array;
    for (const auto &item : users.items()) {
        const auto &stored = *item.staticCast<zovPref::user>();
        // The forgotten account's secrets are dropped on every write for as long as the flag stays
        // set.
        if (isForgotten(stored)) {
            secrets.forget(stored.login());
            continue;
        }
        QJsonObject json = stored.toJSON();
        secrets.keep(json);
        array.append(json);
    }
    return array;
}

bool settings::writeLocal()
{
    // After reset() the write reports failure, so flush() answers false and nothing can bring the
    // deleted file back.
    if (m_resetDone)
        return false;
    const QJsonArray users = collectUsers(m_usersLocal, m_localSecrets);
    // With no account to store the file stays as it is, unless the last one is being forgotten.
    if (users.isEmpty() && !m_removeCurrentAccountPending)
        return true;
    QJsonArray skipped;
    for (const QString &version : m_skippedVersions)
        skipped.append(version);
    return m_localFile.write({{usersKey, users}, {skippedVersionsKey, skipped}});
}

bool settings::writeShared()
{
    if (m_resetDone)
        return false;
    const QJsonArray users = collectUsers(m_usersShared, m_sharedSecrets);
    if (users.isEmpty() && !m_removeCurrentAccountPending)
        return true;
    QJsonObject content{{usersKey, users}};
    // While an account is being removed, the global values are written blank, so the next load
    // names no login and falls back to the first remaining account. The values in memory are left
    // unchanged.
    if (m_removeCurrentAccountPending) {
        content.insert(lastSelectedLoginKey, QString());
        content.insert(lastSelectedLanguageKey, QString());
        content.insert(lastSelectedStyleKey, 0);
        content.insert(autoLoginKey, false);
    } else {
        content.insert(lastSelectedLoginKey, escapedText(m_lastSelectedLogin));
        content.insert(lastSelectedLanguageKey, escapedText(m_lastSelectedLanguage));
        content.insert(lastSelectedStyleKey, m_lastSelectedStyle);
        content.insert(autoLoginKey, m_autoLogin);
    }
    return m_sharedFile.write(content);
}

void settings::save()
{
    flush();
}

bool settings::flush()
{
    // Both writes run even when the first one fails, local first, and the results are combined
    // only afterwards.
    const bool local = writeLocal();
    const bool shared = writeShared();
    return local && shared;
}

void settings::reset()
{
    // Secrets are forgotten for every user in both lists, whether or not the account is still
    // selected.
    const auto forgetAll = [](const zov::list &users, const userSecrets &secrets) {
        for (const auto &item : users.items())
            secrets.forget(item.staticCast<zovPref::user>()->login());
    };
    forgetAll(m_usersLocal, m_localSecrets);
    forgetAll(m_usersShared, m_sharedSecrets);
    // Set before the timer stops and the files go, so neither the destructor's flush nor a later
    // save can write them again. The results of remove are ignored.
    m_resetDone = true;
    setAutoSave(false);
    m_localFile.remove();
    m_sharedFile.remove();
}

settings::userPtr settings::findOrCreate(zov::list &users, const QString &login,
                                         const QString &refreshToken)
{
    auto found = users.find(login).staticCast<zovPref::user>();
    // A new account takes its login as its id too, which is what selectUserLocal and
    // selectUserShared look up.
    if (!found) {
        found = userPtr::create();
        found->setLogin(login);
        found->setId(login);
        users.append(found);
    }
    // An existing account keeps its data; only the refresh token is replaced, and both lists get
    // the same token.
    found->setRefreshToken(refreshToken);
    return found;
}

void settings::init(const QString &login, const QString &refreshToken, bool isSaml)
{
    const QString oldLogin = m_lastSelectedLogin;
    m_lastSelectedLogin = login;
    // The members are assigned directly rather than through the setters, so both change signals
    // fire even when the same users stay selected. resetUserConnections ignores such an unchanged
    // user.
    m_selectedUserLocal = findOrCreate(m_usersLocal, login, refreshToken);
    m_selectedUserShared = findOrCreate(m_usersShared, login, refreshToken);
    m_selectedUserLocal->setIsSaml(isSaml);
    m_selectedUserShared->setIsSaml(isSaml);
    emit selectedUserLocalChanged();
    emit selectedUserSharedChanged();
    if (login != oldLogin)
        emit lastSelectedLoginChanged();
}

void settings::removeCurrentAccount()
{
    // Only the flag is set; both lists keep the account in memory, and the next write leaves it
    // out.
    m_removeCurrentAccountPending = true;
}

zovPref::user *settings::qmlSelectedUserLocal()
{
    // m_defaultUser lives as long as this object, so QML is never given null.
    return m_selectedUserLocal ? m_selectedUserLocal.data() : &m_defaultUser;
}

zovPref::user *settings::qmlSelectedUserShared()
{
    return m_selectedUserShared ? m_selectedUserShared.data() : &m_defaultUser;
}

void settings::setSelectedUserLocal(const userPtr &user)
{
    // Compares the pointers, so re-selecting the same user sends no signal.
    if (user == m_selectedUserLocal)
        return;
    m_selectedUserLocal = user;
    emit selectedUserLocalChanged();
}

void settings::setSelectedUserShared(const userPtr &user)
{
    if (user == m_selectedUserShared)
        return;
    m_selectedUserShared = user;
    emit selectedUserSharedChanged();
}

void settings::selectUserLocal(const QString &userId)
{
    // Emits unconditionally, even when the same user or no matching user comes back from find.
    m_selectedUserLocal = m_usersLocal.find(userId).staticCast<zovPref::user>();
    emit selectedUserLocalChanged();
}

void settings::selectUserShared(const QString &userId)
{
    m_selectedUserShared = m_usersShared.find(userId).staticCast<zovPref::user>();
    emit selectedUserSharedChanged();
}

void settings::setLastSelectedStyle(int style)
{
    if (style == m_lastSelectedStyle)
        return;
    m_lastSelectedStyle = style;
    emit lastSelectedStyleChanged();
}

void settings::setLastSelectedLanguage(const QString &language)
{
    if (language == m_lastSelectedLanguage)
        return;
    m_lastSelectedLanguage = language;
    emit lastSelectedLanguageChanged();
}

void settings::setAutoLogin(bool on)
{
    if (on == m_autoLogin)
        return;
    m_autoLogin = on;
    emit autoLoginChanged();
}

void settings::setAutoSave(bool on)
{
    // The timer's own state is the autoSave value, so no separate flag is kept.
    if (on == m_autoSaveTimer.isActive())
        return;
    if (on)
        m_autoSaveTimer.start();
    else
        m_autoSaveTimer.stop();
    emit autoSaveChanged();
}

void settings::setAutoSaveInterval(std::chrono::milliseconds interval)
{
    // Replaces the ten-minute default; it does not start a stopped timer.
    m_autoSaveTimer.setInterval(interval);
}

void settings::setHighDPIScaling(bool on)
{
    if (on == m_highDPIScaling)
        return;
    m_highDPIScaling = on;
    emit highDPIScalingChanged();
}

void settings::setDrawMode(const QString &mode)
{
    if (mode == m_drawMode)
        return;
    m_drawMode = mode;
    emit drawModeChanged();
}

QString settings::usedHeadsetType() const
{
    // The flags are checked in a fixed order, so when several are set only the first counts. Each
    // text starts with a space.
    if (!m_selectedUserLocal)
        return QString();
    const zovPref::audio *audio = m_selectedUserLocal->audio();
    if (audio->useKelvorHeadset())
        return QStringLiteral(" Kelvor");
    if (audio->useUbrelHeadset())
        return QStringLiteral(" Ubrel");
    if (audio->useSorvinHeadset())
        return QStringLiteral(" Sorvin");
    if (audio->useSennheiserHeadset())
        return QStringLiteral(" Sennheiser");
    return QString();
}

void settings::resetUserConnections()
{
    // Runs on every selectedUserLocalChanged; when the same user is still connected it returns, so
    // repeated signals add no duplicate connections.
    if (!m_selectedUserLocal || m_selectedUserLocal == m_connectedLocalUser)
        return;
    // Drops every connection from the previous user's audio object to this one before the new
    // user's are made.
    if (m_connectedLocalUser)
        disconnect(m_connectedLocalUser->audio(), nullptr, this, nullptr);
    const zovPref::audio *audio = m_selectedUserLocal->audio();
    for (const auto changed :
         {&zovPref::audio::useKelvorHeadsetChanged, &zovPref::audio::useUbrelHeadsetChanged,
          &zovPref::audio::useSorvinHeadsetChanged, &zovPref::audio::useSennheiserHeadsetChanged})
        connect(audio, changed, this, &settings::usedHeadsetTypeChanged);
    // Holding the shared pointer keeps the previous user alive until its connections have been
    // removed.
    m_connectedLocalUser = m_selectedUserLocal;
    // Emitted because the new user's headset flags may differ from the old user's.
    emit usedHeadsetTypeChanged();
}

void settings::addSkippedVersion(const QString &version, const QString &branch)
{
    // A version is stored as version and branch joined, so "2.1" on "beta" becomes "2.1beta".
    const QString key = version + branch;
    if (m_skippedVersions.contains(key))
        return;
    m_skippedVersions.append(key);
    emit skippedVersionsChanged();
}

void settings::removeSkippedVersion(const QString &version, const QString &branch)
{
    // Emits even when nothing was removed.
    m_skippedVersions.removeAll(version + branch);
    emit skippedVersionsChanged();
}

bool settings::isVersionSkipped(const QString &version, const QString &branch) const
{
    return m_skippedVersions.contains(version + branch);
}

} // namespace zov
