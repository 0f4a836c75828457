/*
 * Checks the update portal for the versions and changelog of a branch and exposes the result to
 * QML. A first check is queued for the event loop, may be held until released, and then repeats on
 * a timer. Each check sends two GETs. The version reply refills the registry's list, whose sorted
 * proxy names the newest version, which is compared with this build and with the skip test. The
 * changelog reply becomes an HTML page.
 */
#include "updater.h"

#include "buildconfig.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "serviceaddress.h"
#include "weblinks.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <utility>

namespace zov {

namespace {
// send replaces the __branch__ marker with the requested branch.
const QString versionsPath = QStringLiteral("/parleon/v2/x86/__branch__/new_version_updater.php");
const QString changelogPath = QStringLiteral("/parleon/v2/x86/__branch__/changelog.php");
// 6,000,000 ms is 100 minutes.
constexpr std::chrono::milliseconds checkInterval{6000000};
// The changelog shows at most this many versions.
constexpr qsizetype changelogVersions = 30;
} // namespace

updater::updater(zov::list *versions, restAPIManager *rest, skipTest isSkipped, QObject *parent)
    : QObject(parent)
    , m_versions(versions)
    , m_rest(rest)
    , m_isSkipped(std::move(isSkipped))
{
    m_currentVersion.setFullVersion(QString::fromLatin1(build::version));
    m_currentVersion.setBranch(QString::fromLatin1(build::appBranch));
    m_currentVersion.forceValid();

    m_sortedVersions.setSourceModel(m_versions);
    // Returns r < l, so the proxy sorts newest first and row 0 is the latest; an item that is not
    // a version compares as not less.
    m_sortedVersions.setLessThanFunction([this](const QModelIndex &left, const QModelIndex &right) {
        const auto l = m_versions->at(left.row()).objectCast<version>();
        const auto r = m_versions->at(right.row()).objectCast<version>();
        return l && r && *r < *l;
    });

    m_timer.setInterval(checkInterval);
    connect(&m_timer, &QTimer::timeout, this, &updater::check);
    // Once the event loop runs, so that the program can hold it back until its window is up.
    QMetaObject::invokeMethod(this, &updater::firstCheck, Qt::QueuedConnection);
}

void updater::holdFirstCheck()
{
    m_firstCheckHeld = true;
}

void updater::releaseFirstCheck()
{
    m_firstCheckHeld = false;
    // Runs the first check only if it came due while held; a release before the queued call just
    // clears the hold.
    if (std::exchange(m_firstCheckDue, false))
        firstCheck();
}

void updater::firstCheck()
{
    if (m_firstCheckHeld) {
        m_firstCheckDue = true;
        return;
    }
    check();
    // The timer starts only after the first check, so the interval counts from it.
    m_timer.start();
}

QUrl updater::portalUrl()
{
    const QUrl overridden(qEnvironmentVariable("ZOV_PORTAL_URL"));
    if (serviceAddress::isUsable(overridden, QStringLiteral("https"), QStringLiteral("http")))
        return overridden;
    return QUrl(QString::fromLatin1(build::portalUrl));
}

void updater::check()
{
    const QString branch = QString::fromLatin1(build::appBranch);
    checkUpdates(branch);
    checkChangelog(branch);
}

void updater::checkUpdates(const QString &branch)
{
    send(versionsPath, branch,
         [this, branch](const QJsonObject &reply) { takeVersions(reply, branch); });
}

void updater::checkChangelog(const QString &branch)
{
    send(changelogPath, branch, [this](const QJsonObject &reply) { takeChangelog(reply); });
}

void updater::send(const QString &pathTemplate, const QString &branch,
                   const std::function<void(const QJsonObject &)> &handler)
{
    // Without a client nothing is sent and the handler never runs.
    if (!m_rest)
        return;
    QUrl url = portalUrl();
    QString path = pathTemplate;
    // The template's path goes after the portal's own path, with the marker replaced.
    url.setPath(url.path() + path.replace(QStringLiteral("__branch__"), branch));
    auto *request =
        new networkRequest(QNetworkAccessManager::GetOperation, QNetworkRequest(url), QByteArray());
    request->setUserData(QStringLiteral("requestedBranch"), branch);
    connect(request, &networkRequest::finished, this, [request, handler] {
        // A reply that is not a JSON object reaches the handler as an empty object.
        handler(QJsonDocument::fromJson(request->replyData()).object());
    });
    m_rest->send(request);
}

void updater::takeVersions(const QJsonObject &reply, const QString &requestedBranch)
{
    if (!m_versions)
        return;
    // A reply without versions keeps the previous list, and the latest is still taken from it.
    if (reply.contains(u"versions")) {
        m_versions->clear();
        for (const QJsonValue &entry : reply.value(u"versions").toArray()) {
            auto item = QSharedPointer<version>::create();
            item->setRestClient(m_rest);
            item->parseFromJSON(entry.toObject());
            m_versions->append(item);
        }
    }
    // An empty list emits nothing.
    if (m_sortedVersions.count() == 0)
        return;

    m_latestVersion = m_sortedVersions.at(0).objectCast<version>();
    // Only the build's own branch can be up to date; on another branch, even an older latest
    // version counts as new or skipped.
    if (!(m_currentVersion < *m_latestVersion) &&
        requestedBranch == QString::fromLatin1(build::appBranch)) {
        emit upToDate();
        emit latestVersionChanged();
        return;
    }
    if (m_isSkipped && m_isSkipped(m_latestVersion->id(), m_latestVersion->branch())) {
        emit skipped();
    } else {
        m_newVersionDetected = true;
        emit newVersionDetectedChanged();
    }
    emit latestVersionChanged();
}

void updater::takeChangelog(const QJsonObject &reply)
{
    const QJsonObject versions = reply.value(u"versions").toObject();
    QStringList keys = versions.keys();
    std::sort(keys.begin(), keys.end(), versionStringCompare);

    QString page = QStringLiteral("<html><head><style>a { color: #FF6C3C; }</style></head><body>"
                                  "<h1>%1</h1>")
                       .arg(QCoreApplication::translate("zov::updater", "Changelog"));
    // For 40 keys, first is 10, so keys 39 down to 10 are listed, 30 in all, from the last in sort
    // order; for 12 keys, all are listed.
    const qsizetype first = std::max<qsizetype>(keys.size() - changelogVersions, 0);
    for (qsizetype i = keys.size() - 1; i >= first; --i) {
        page += QStringLiteral("<b>") + keys.at(i).toHtmlEscaped() + QStringLiteral("</b><ol>");
        // The portal's texts may carry a link or emphasis; nothing else of them becomes markup.
        for (const QJsonValue &change : versions.value(keys.at(i)).toArray())
            page += QStringLiteral("<li>") + webLinks::restrictedHtml(change.toString()) +
                    QStringLiteral(" </li>");
        page += QStringLiteral("</ol>");
    }
    page += QStringLiteral("</body></html>");
    // An unchanged page emits no signal.
    if (page == m_changelog)
        return;
    m_changelog = page;
    emit changelogChanged();
}

} // namespace zov
