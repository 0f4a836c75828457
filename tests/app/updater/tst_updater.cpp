/*
 * Checks the updater and version classes against a QHttpServer portal on a local port: the
 * version-string order, the outcome of an update check, a held first check, the changelog page
 * built from the portal's reply, and the SHA-1-checked package download. initTestCase routes the
 * versions, changelog and package paths and points ZOV_PORTAL_URL at the server, so each updater
 * from makeUpdater talks to it. A new updater sends a versions request and fetches the changelog
 * on its own unless holdFirstCheck is called, and the tests wait for that. The routes read the
 * reply members when a request arrives, so a test sets them before triggering one, and the request
 * counters show how many arrived.
 */
#include "restapimanager.h"
#include "updater.h"
#include "utility.h"
#include "version.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHttpServer>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using zov::version;

namespace {
// An entry always carries a package for another platform. One for this build's platform is added
// only when url is given, so an empty url means an entry with no package this build can install.
QJsonObject versionEntry(const QString &number, const QString &branch, const QString &url = {},
                         const QString &sha1 = QStringLiteral("ab"))
{
    QJsonArray platforms{
        QJsonObject{{"platform", "Q_OS_OSX"}, {"url", "http://x/mac"}, {"sha1", "1"}}};
    if (!url.isEmpty())
        platforms.append(QJsonObject{
            {"platform", version::packagePlatform}, {"url", url}, {"sha1", sha1}, {"length", 3}});
    return {{"version", number}, {"branch", branch}, {"platforms", platforms}};
}
} // namespace

// The update check and download against a small local portal.
class tst_updater : public QObject
{
    Q_OBJECT

private:
    QHttpServer m_portal;
    QUrl m_origin;
    // Read by the versions route on each request, so changing it between two checks changes only
    // the later reply.
    QJsonObject m_versionsReply;
    QJsonObject m_changelogReply;
    QByteArray m_package = "package bytes";
    int m_packageRequests = 0;
    int m_versionRequests = 0;
    zov::restAPIManager m_rest;
    // The list the updater fills from the versions reply; init clears it for each test.
    zov::list m_versions;
    // Entries have the form "number/branch", matching the key the skip predicate builds.
    QStringList m_skipped;

    // The third argument is the predicate that decides whether a version has been skipped; here it
    // looks the version up in m_skipped.
    std::unique_ptr<zov::updater> makeUpdater()
    {
        auto result = std::make_unique<zov::updater>(
            &m_versions, &m_rest, [this](const QString &number, const QString &branch) {
                return m_skipped.contains(number + QLatin1Char('/') + branch);
            });
        return result;
    }

    QString packageUrl() const { return m_origin.toString() + QStringLiteral("/package"); }

private slots:
    void initTestCase()
    {
        // The <arg> path segment is required by the route but ignored by the handler; any value
        // gets the same reply.
        m_portal.route("/parleon/v2/x86/<arg>/new_version_updater.php", [this](const QString &) {
            ++m_versionRequests;
            return m_versionsReply;
        });
        m_portal.route("/parleon/v2/x86/<arg>/changelog.php",
                       [this](const QString &) { return m_changelogReply; });
        m_portal.route("/package", [this] {
            ++m_packageRequests;
            return m_package;
        });
        // Port 0 lets the system pick a free port; listen returns 0 on failure, which the next
        // line rejects.
        const quint16 port = m_portal.listen(QHostAddress::LocalHost, 0);
        QVERIFY(port != 0);
        m_origin = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        // Set before any updater is made, since every updater sends its first requests to this
        // origin.
        qputenv("ZOV_PORTAL_URL", m_origin.toString().toUtf8());
    }

    // m_versionsReply is not reset here; each test that depends on it sets its own.
    void init()
    {
        m_versions.clear();
        m_skipped.clear();
        m_changelogReply = {};
    }

    // Each row states whether lhs sorts strictly below rhs.
    void versionOrder_data()
    {
        QTest::addColumn<QString>("lhs");
        QTest::addColumn<QString>("rhs");
        QTest::addColumn<bool>("less");
        QTest::newRow("shorter is lower") << "2.2"
                                          << "2.2.0" << true;
        QTest::newRow("longer is higher") << "2.2.0"
                                          << "2.2" << false;
        QTest::newRow("numeric parts") << "2.9"
                                       << "2.10" << true;
        QTest::newRow("numeric parts reversed") << "2.10"
                                                << "2.9" << false;
        QTest::newRow("text counts as zero") << "2.2.x"
                                             << "2.2.0" << false;
        QTest::newRow("equal") << "2.2.2"
                               << "2.2.2" << false;
        // A part too large to parse counts as zero, so "2.99999999999" compares as 2.0, which is
        // below 2.1.
        QTest::newRow("too large counts as zero") << "2.99999999999"
                                                  << "2.1" << true;
    }

    void versionOrder()
    {
        QFETCH(QString, lhs);
        QFETCH(QString, rhs);
        QFETCH(bool, less);
        QCOMPARE(zov::versionStringCompare(lhs, rhs), less);
    }

    // "latest" is the id expected as the latest version, and "outcome" names the one signal
    // expected: upToDate, skipped, new, or none at all for an empty list.
    void checkOutcome_data()
    {
        QTest::addColumn<QJsonArray>("versions");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("latest");

        const QString url = QStringLiteral("http://127.0.0.1/p");
        QTest::newRow("same version")
            << QJsonArray{versionEntry("2.2.2", "stable", url)} << "stable"
            << ""
            << "upToDate"
            << "2.2.2";
        QTest::newRow("newer by number") << QJsonArray{versionEntry("2.2.9", "stable", url),
                                                       versionEntry("2.2.10", "stable", url)}
                                         << "stable"
                                         << ""
                                         << "new"
                                         << "2.2.10";
        QTest::newRow("newer but skipped")
            << QJsonArray{versionEntry("2.2.10", "stable", url)} << "stable"
            << "2.2.10/stable"
            << "skipped"
            << "2.2.10";
        // 9.9.9 becomes the latest version but offers nothing to install here, so the check
        // reports up to date.
        QTest::newRow("no package of this platform")
            << QJsonArray{versionEntry("9.9.9", "stable")} << "stable"
            << ""
            << "upToDate"
            << "9.9.9";
        // A version on another branch is reported as new even though its number is lower.
        QTest::newRow("other branch, lower number")
            << QJsonArray{versionEntry("2.0.1", "beta", url)} << "beta"
            << ""
            << "new"
            << "2.0.1";
        QTest::newRow("empty list") << QJsonArray{} << "stable"
                                    << ""
                                    << "none"
                                    << "";
    }

    void checkOutcome()
    {
        QFETCH(QJsonArray, versions);
        QFETCH(QString, branch);
        QFETCH(QString, skip);
        QFETCH(QString, outcome);
        QFETCH(QString, latest);
        // Rows with no skip add an empty entry, which no "number/branch" key can match.
        m_skipped << skip;
        // The start-up check gets an empty list, which as in the "empty list" row sets no latest
        // version, so the spies start from a clean state.
        m_versionsReply = {{"versions", QJsonArray{}}};
        const int before = m_versionRequests;
        auto updater = makeUpdater();
        QSignalSpy latestChanged(updater.get(), &zov::updater::latestVersionChanged);
        QSignalSpy upToDate(updater.get(), &zov::updater::upToDate);
        QSignalSpy skipped(updater.get(), &zov::updater::skipped);
        QSignalSpy detected(updater.get(), &zov::updater::newVersionDetectedChanged);
        // The reply to the start-up check is fixed once the portal has seen the request.
        QTRY_COMPARE(m_versionRequests, before + 1);

        m_versionsReply = {{"versions", versions}};
        updater->checkUpdates(branch);
        // For an outcome of none, the test checks that nothing arrives, so it waits a fixed time
        // instead of polling for a signal.
        if (outcome == QLatin1String("none")) {
            QTest::qWait(200);
            QCOMPARE(latestChanged.size(), 0);
            QVERIFY(!updater->latestVersion());
            return;
        }
        QTRY_COMPARE(latestChanged.size(), 1);
        QCOMPARE(updater->latestVersion()->id(), latest);
        // Exactly one of the three outcome signals is expected, and only for its matching outcome.
        QCOMPARE(upToDate.size(), outcome == QLatin1String("upToDate") ? 1 : 0);
        QCOMPARE(skipped.size(), outcome == QLatin1String("skipped") ? 1 : 0);
        QCOMPARE(detected.size(), outcome == QLatin1String("new") ? 1 : 0);
        QCOMPARE(updater->newVersionDetected(), outcome == QLatin1String("new"));
    }

    void heldFirstCheckWaitsForRelease()
    {
        const int before = m_versionRequests;
        auto updater = makeUpdater();
        // While held, the updater sends no request on its own; releasing it sends the start-up
        // check.
        updater->holdFirstCheck();
        QTest::qWait(100);
        QCOMPARE(m_versionRequests, before);
        updater->releaseFirstCheck();
        QTRY_COMPARE(m_versionRequests, before + 1);
    }

    void replyWithoutVersionsKeepsTheList()
    {
        // The start-up check fills the list with one version before the reply changes.
        m_versionsReply = {{"versions", QJsonArray{versionEntry("2.2.2", "stable", "http://a")}}};
        auto updater = makeUpdater();
        QTRY_COMPARE(m_versions.count(), 1);
        // A reply without a "versions" key is reported as up to date and leaves the existing list
        // untouched.
        m_versionsReply = {{"other", 1}};
        QSignalSpy upToDate(updater.get(), &zov::updater::upToDate);
        updater->checkUpdates(QStringLiteral("stable"));
        QTRY_COMPARE(upToDate.size(), 1);
        QCOMPARE(m_versions.count(), 1);
    }

    void changelogListsThirtyNewestFirst()
    {
        QJsonObject versions;
        // 45 versions, 2.0.0 to 2.44.0, each with a text entry and the number 5. The page keeps
        // the newest thirty, 2.44.0 down to 2.15.0 (44 - 15 + 1 = 30), so 2.14.0 is left out.
        for (int i = 0; i < 45; ++i)
            versions.insert(QStringLiteral("2.%1.0").arg(i),
                            QJsonArray{QStringLiteral("c%1").arg(i), 5});
        m_changelogReply = {{"versions", versions}};
        // An empty versions reply keeps the start-up check from touching the list, so only the
        // changelog request matters here.
        m_versionsReply = {};
        auto updater = makeUpdater();
        QSignalSpy changed(updater.get(), &zov::updater::changelogChanged);
        QTRY_COMPARE(changed.size(), 1);
        const QString page = updater->changelog();
        // Each entry is followed by a space, and the non-text item 5 becomes an empty entry, "<li>
        // </li>".
        QVERIFY(page.startsWith(QStringLiteral(
            "<html><head><style>a { color: #FF6C3C; }</style></head><body><h1>Changelog</h1>"
            "<b>2.44.0</b><ol><li>c44 </li><li> </li></ol><b>2.43.0</b>")));
        QVERIFY(page.contains(QStringLiteral("<b>2.15.0</b>")));
        QVERIFY(!page.contains(QStringLiteral("<b>2.14.0</b>")));
        QVERIFY(page.endsWith(QStringLiteral("</body></html>")));
        // The same page again is not announced.
        updater->checkChangelog(QStringLiteral("stable"));
        QTest::qWait(200);
        QCOMPARE(changed.size(), 1);
    }

    // The portal's change texts keep their links and emphasis; nothing else of them is markup, and
    // a link of another scheme stays text.
    void changelogKeepsOnlyHarmlessMarkup()
    {
        // The version name with a tag is shown escaped. The bold text and the https link are kept
        // as markup, the image tag is escaped, and the file: link is reduced to its text.
        m_changelogReply = {
            {"versions",
             QJsonObject{
                 {"2.1.0<img src=x>",
                  QJsonArray{"<b>Faster</b> <a href=\"https://portal.example/n?a=1&amp;b=2\">"
                             "notes</a>",
                             "<img src=\"http://127.0.0.1:9/x.png\">a < b",
                             "<a href=\"file:///etc/passwd\">local</a>"}}}}};
        m_versionsReply = {};
        auto updater = makeUpdater();
        QSignalSpy changed(updater.get(), &zov::updater::changelogChanged);
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(updater->changelog().endsWith(
            "<b>2.1.0&lt;img src=x&gt;</b><ol>"
            "<li><b>Faster</b> <a href=\"https://portal.example/n?a=1&amp;b=2\">notes</a> </li>"
            "<li>&lt;img src=&quot;http://127.0.0.1:9/x.png&quot;&gt;a &lt; b </li>"
            "<li>local </li></ol></body></html>"));
    }

    void downloadIsCheckedByDigest_data()
    {
        // The digest of the exact bytes the /package route serves, so the matching rows must pass
        // the check.
        const QByteArray digest =
            QCryptographicHash::hash("package bytes", QCryptographicHash::Sha1).toHex();
        QTest::addColumn<QString>("sha1");
        QTest::addColumn<bool>("success");
        QTest::newRow("matching") << QString::fromLatin1(digest) << true;
        // An upper-case digest is accepted, so the digest comparison does not depend on letter
        // case.
        QTest::newRow("matching in capitals") << QString::fromLatin1(digest.toUpper()) << true;
        QTest::newRow("different")
            << QStringLiteral("0123456789abcdef0123456789abcdef01234567") << false;
    }

    void downloadIsCheckedByDigest()
    {
        QFETCH(QString, sha1);
        QFETCH(bool, success);
        version item;
        item.setRestClient(&m_rest);
        item.parseFromJSON(versionEntry("2.2.3", "stable", packageUrl(), sha1));
        // The package is named after the version id as "update<id>.deb".
        QVERIFY(item.downloadFileName().endsWith(QStringLiteral("/update2.2.3.deb")));
        // Removing the file left by an earlier row makes the existence check below depend only on
        // this download.
        QFile::remove(item.downloadFileName());
        QSignalSpy finished(&item, &version::downloadingFinished);
        const int before = m_packageRequests;
        item.download();
        QVERIFY(item.downloading());
        // A second download() while one is running starts no second request, which the request
        // count below confirms.
        item.download();
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(m_packageRequests, before + 1);
        // The finished signal carries the file name and whether the digest matched.
        QCOMPARE(finished.at(0).at(0).toString(), item.downloadFileName());
        QCOMPARE(finished.at(0).at(1).toBool(), success);
        // A package that failed the check is not left to be opened.
        QCOMPARE(QFile::exists(item.downloadFileName()), success);
        QVERIFY(!item.downloading());
        // Progress ends at 1.0 even when the digest check fails, since the transfer itself
        // completed.
        QCOMPARE(item.downloadProgress(), 1.0);
        QFile::remove(item.downloadFileName());
    }

    // The version comes from the portal: the package lands in the user's own folder under a
    // name of plain characters, whatever the version says.
    void downloadStaysInThePrivateFolder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "2.2.3" << "update2.2.3.deb";
        // Characters outside the plain set are dropped, so "../../../.bashrc#" becomes "bashrc"
        // and "/etc/x 1" becomes "etcx1".
        QTest::newRow("path") << "../../../.bashrc#" << "updatebashrc.deb";
        QTest::newRow("absolute") << "/etc/x 1" << "updateetcx1.deb";
    }
    void downloadStaysInThePrivateFolder()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        version item;
        item.parseFromJSON(versionEntry(id, "stable", packageUrl(), QString()));
        const QFileInfo file(item.downloadFileName());
        QCOMPARE(file.fileName(), name);
        QCOMPARE(file.absolutePath(), zov::utility::cacheDir() + QStringLiteral("/updates"));
        // 0x0077 covers QFileDevice's read, write and execute bits for group and others, so the
        // folder must grant them none.
        QCOMPARE(QFileInfo(file.absolutePath()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    void failedDownloadResetsProgress()
    {
        version item;
        item.setRestClient(&m_rest);
        // The portal has no route for /missing, so the download fails.
        item.parseFromJSON(versionEntry("2.2.4", "stable", m_origin.toString() + "/missing"));
        QSignalSpy finished(&item, &version::downloadingFinished);
        QSignalSpy changed(&item, &version::dataChanged);
        item.download();
        // A failed transfer resets progress to 0 and emits no downloadingFinished, unlike a
        // transfer that completes but fails the digest check.
        QTRY_VERIFY(!item.downloading());
        QCOMPARE(item.downloadProgress(), 0.0);
        QCOMPARE(finished.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_updater)
#include "tst_updater.moc"
