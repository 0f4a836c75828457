#pragma once

#include "list.h"
#include "secretstore.h"
#include "settingsfile.h"
#include "user.h"
#include "usersecrets.h"

#include <QSharedPointer>
#include <QTimer>
#include <chrono>

namespace zov {

// What the program remembers between runs on this machine: "sharedSettings.json" and
// "localSettings.json", each with one zovPref::user per account that logged in here, plus a few
// global values. After a login it selects one user of each file for that account: the shared one
// (refresh token, switches, notifications, shortcuts, CRM integrations) and the local one (audio,
// automations, window state).
//
// Both files are read when the object is built and written every ten minutes while the user is
// logged in, on flush() and when the object ends. Each write replaces a file atomically; a file
// that cannot be read is set aside, never overwritten. Secrets go to the secret store, never into
// the files; they are read from it in the background and reach the accounts when it answers
// (secretsRestored), and written to it at the same points as the files.
class settings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        zovPref::user *selectedUserLocal READ qmlSelectedUserLocal NOTIFY selectedUserLocalChanged)
    Q_PROPERTY(zovPref::user *selectedUserShared READ qmlSelectedUserShared NOTIFY
                   selectedUserSharedChanged)
    Q_PROPERTY(zov::list *usersLocal READ usersLocal CONSTANT)
    Q_PROPERTY(zov::list *usersShared READ usersShared CONSTANT)
    Q_PROPERTY(QStringList skippedVersions READ skippedVersions NOTIFY skippedVersionsChanged)
    Q_PROPERTY(int lastSelectedStyle READ lastSelectedStyle WRITE setLastSelectedStyle NOTIFY
                   lastSelectedStyleChanged)
    Q_PROPERTY(QString lastSelectedLogin READ lastSelectedLogin NOTIFY lastSelectedLoginChanged)
    Q_PROPERTY(QString lastSelectedLanguage READ lastSelectedLanguage WRITE setLastSelectedLanguage
                   NOTIFY lastSelectedLanguageChanged)
    Q_PROPERTY(bool autoLogin READ autoLogin WRITE setAutoLogin NOTIFY autoLoginChanged)
    Q_PROPERTY(bool autoSave READ autoSave WRITE setAutoSave NOTIFY autoSaveChanged)
    Q_PROPERTY(bool highDPIScaling READ highDPIScaling WRITE setHighDPIScaling NOTIFY
                   highDPIScalingChanged)
    Q_PROPERTY(QString drawMode READ drawMode WRITE setDrawMode NOTIFY drawModeChanged)
    Q_PROPERTY(QString usedHeadsetType READ usedHeadsetType NOTIFY usedHeadsetTypeChanged)
    Q_PROPERTY(bool secretsRestored READ secretsRestored NOTIFY secretsRestoredChanged)

public:
    using userPtr = QSharedPointer<zovPref::user>;

    // Loads the shared file, then the local one.
    explicit settings(QObject *parent = nullptr);
    // Writes both files unless reset() ran.
    ~settings() override;

    static QString localPath();
    static QString sharedPath();

    // The selections, or the built-in default user while a selection is null; never null.
    zovPref::user *qmlSelectedUserLocal();
    zovPref::user *qmlSelectedUserShared();
    userPtr selectedUserLocal() const { return m_selectedUserLocal; }
    userPtr selectedUserShared() const { return m_selectedUserShared; }
    void setSelectedUserLocal(const userPtr &user);
    void setSelectedUserShared(const userPtr &user);

    zov::list *usersLocal() { return &m_usersLocal; }
    zov::list *usersShared() { return &m_usersShared; }
    QStringList skippedVersions() const { return m_skippedVersions; }
    int lastSelectedStyle() const { return m_lastSelectedStyle; }
    void setLastSelectedStyle(int style);
    QString lastSelectedLogin() const { return m_lastSelectedLogin; }
    QString lastSelectedLanguage() const { return m_lastSelectedLanguage; }
    void setLastSelectedLanguage(const QString &language);
    bool autoLogin() const { return m_autoLogin; }
    void setAutoLogin(bool on);
    bool autoSave() const { return m_autoSaveTimer.isActive(); }
    void setAutoSave(bool on);
    void setAutoSaveInterval(std::chrono::milliseconds interval);
    bool highDPIScaling() const { return m_highDPIScaling; }
    void setHighDPIScaling(bool on);
    QString drawMode() const { return m_drawMode; }
    void setDrawMode(const QString &mode);
    // The headset word for the user agent: " Kelvor", " Ubrel", " Sorvin", " Sennheiser" or empty.
    QString usedHeadsetType() const;
    // Whether the secret store has answered for every stored account's secrets (refresh tokens
    // among them); until then those accounts hold none, or what an older file held.
    bool secretsRestored() const { return m_secretsPending == 0; }
    // Whether requests to the secret store are still under way (secretStoreSettled when done).
    bool secretStoreBusy() const { return m_secretStore.pending() > 0; }

    void loadShared();
    void loadLocal();
    bool writeLocal();
    bool writeShared();
    // Writes both files now and answers whether both are complete on disk (or had nothing to
    // write). A restart calls it before the next process starts, so that process reads them whole.
    bool flush();
    // Deletes both files and ends all writing for the rest of this object's life.
    void reset();

    Q_INVOKABLE void addSkippedVersion(const QString &version, const QString &branch);
    Q_INVOKABLE void removeSkippedVersion(const QString &version, const QString &branch);
    Q_INVOKABLE bool isVersionSkipped(const QString &version, const QString &branch) const;
    Q_INVOKABLE void selectUserLocal(const QString &userId);
    Q_INVOKABLE void selectUserShared(const QString &userId);

public slots:
    // Makes login the current account, creating its users where this machine has none.
    void init(const QString &login, const QString &refreshToken, bool isSaml);
    // From now on every write leaves the current account (and its secrets) out.
    void removeCurrentAccount();

signals:
    void selectedUserLocalChanged();
    void selectedUserSharedChanged();
    void skippedVersionsChanged();
    void lastSelectedStyleChanged();
    void lastSelectedLoginChanged();
    void lastSelectedLanguageChanged();
    void autoLoginChanged();
    void autoSaveChanged();
    void highDPIScalingChanged();
    void drawModeChanged();
    void usedHeadsetTypeChanged();
    void secretsRestoredChanged();
    void secretStoreSettled();

private slots:
    void resetUserConnections();
    void save();

private:
    static QString moduleName();
    // Reads the "users" array into the list, each account with its secrets.
    void loadUsers(const QJsonObject &file, zov::list &users, const userSecrets &secrets);
    // The accounts to store, secrets taken out; a forgotten account's secrets are dropped.
    QJsonArray collectUsers(const zov::list &users, const userSecrets &secrets) const;
    bool isForgotten(const zovPref::user &user) const;
    userPtr findOrCreate(zov::list &users, const QString &login, const QString &refreshToken);

    int m_secretsPending = 0;
    bool m_removeCurrentAccountPending = false;
    bool m_resetDone = false;
    QString m_drawMode = QStringLiteral("Angle");
    QString m_lastSelectedLogin;
    QString m_lastSelectedLanguage;
    QStringList m_skippedVersions;
    int m_lastSelectedStyle = 0;
    bool m_autoLogin = false;
    bool m_highDPIScaling = false;
    zov::list m_usersLocal;
    zov::list m_usersShared;
    zovPref::user m_defaultUser;
    userPtr m_selectedUserLocal;
    userPtr m_selectedUserShared;
    QTimer m_autoSaveTimer;
    userPtr m_connectedLocalUser;

    secretStore m_secretStore;
    userSecrets m_localSecrets;
    userSecrets m_sharedSecrets;
    settingsFile m_localFile;
    settingsFile m_sharedFile;
};

} // namespace zov
