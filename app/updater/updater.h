#pragma once

#include "list.h"
#include "listproxy.h"
#include "version.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

namespace zov {

class restAPIManager;

// Asks the maker's update portal which versions exist for a branch and whether one is newer
// than this build, and builds the HTML changelog of the branch. It checks the build's branch as
// soon as the event loop runs and then every 100 minutes; the preference screen checks other
// branches on request.
class updater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::version *latestVersion READ latestVersion NOTIFY latestVersionChanged)
    Q_PROPERTY(bool newVersionDetected READ newVersionDetected NOTIFY newVersionDetectedChanged)
    Q_PROPERTY(QString changelog READ changelog NOTIFY changelogChanged)

public:
    // Answers whether the user chose to skip this version of this branch.
    using skipTest = std::function<bool(const QString &version, const QString &branch)>;

    // `versions` is the registry's list that holds the versions of the last check.
    updater(zov::list *versions, restAPIManager *rest, skipTest isSkipped,
            QObject *parent = nullptr);

    version *latestVersion() const { return m_latestVersion.data(); }
    bool newVersionDetected() const { return m_newVersionDetected; }
    QString changelog() const { return m_changelog; }
    const version &currentVersion() const { return m_currentVersion; }
    const listProxy &sortedVersions() const { return m_sortedVersions; }
    void setCheckInterval(std::chrono::milliseconds interval) { m_timer.setInterval(interval); }
    // The first check, which runs once the event loop runs, waits for releaseFirstCheck() when
    // held before: the program holds it until its window is up.
    void holdFirstCheck();
    void releaseFirstCheck();

    // The portal origin: ZOV_PORTAL_URL when usable (https, or http on this machine), else the
    // build's default.
    static QUrl portalUrl();

public slots:
    void check();
    void checkUpdates(const QString &branch);
    void checkChangelog(const QString &branch);
    bool disabled() const { return false; }

signals:
    void latestVersionChanged();
    void newVersionDetectedChanged();
    void changelogChanged();
    void upToDate();
    void skipped();

private:
    void firstCheck();
    void send(const QString &pathTemplate, const QString &branch,
              const std::function<void(const QJsonObject &)> &handler);
    void takeVersions(const QJsonObject &reply, const QString &requestedBranch);
    void takeChangelog(const QJsonObject &reply);

    QPointer<zov::list> m_versions;
    QPointer<restAPIManager> m_rest;
    skipTest m_isSkipped;
    version m_currentVersion;
    listProxy m_sortedVersions;
    QSharedPointer<version> m_latestVersion;
    bool m_newVersionDetected = false;
    QString m_changelog;
    QTimer m_timer;
    bool m_firstCheckHeld = false;
    bool m_firstCheckDue = false;
};

} // namespace zov
