/*
 * Holds one version offered by the update portal and downloads its package. parseFromJSON fills
 * the id, the branch and the package whose platform tag equals packagePlatform. download sends a
 * GET for that package through the rest client and tracks progress in m_downloading and
 * m_downloadProgress. On finish it writes the reply to downloadFileName through writePackage and
 * checks the file against the SHA-1 carried on the request. A file that fails the check is
 * deleted, downloadingFinished reports the outcome, and every state change goes out through
 * dataChanged.
 */
#include "version.h"

#include "logger.h"
#include "logmodulename.h"
#include "networkrequest.h"
#include "restapimanager.h"
#include "utility.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSaveFile>
#include <QStandardPaths>

namespace zov {

const QString version::packagePlatform = QStringLiteral("Q_OS_LINUX");
const QString version::packageSuffix = QStringLiteral("deb");

// Parts are compared by toInt, so "1.10" against "1.9" compares 10 with 9 and returns false. "1.2"
// is below "1.2.0" because the shared parts tie and the left list is shorter.
bool versionStringCompare(const QString &lhs, const QString &rhs)
{
    const QStringList left = lhs.split(QLatin1Char('.'));
    const QStringList right = rhs.split(QLatin1Char('.'));
    const qsizetype common = qMin(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int l = left.at(i).toInt();
        const int r = right.at(i).toInt();
        if (l != r)
            return l < r;
    }
    return left.size() < right.size();
}

void version::setBranch(const QString &branch)
{
    if (m_branch == branch)
        return;
    m_branch = branch;
    emit dataChanged();
}

bool version::operator==(const version &other) const
{
    return id() == other.id() && m_branch == other.m_branch;
}

bool version::operator<(const version &other) const
{
    // Across branches this returns false both ways, so two versions of different branches count as
    // neither older nor newer.
    if (m_branch != other.m_branch)
        return false;
    // Completeness decides before the number: an incomplete version is less than a complete one,
    // whatever the ids.
    if (isComplete() != other.isComplete())
        return other.isComplete();
    return versionStringCompare(id(), other.id());
}

bool version::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"version"))
        setFullVersion(utility::parseString(json.value(u"version")));
    readString(json, u"branch", m_branch);
    for (const QJsonValue &entry : json.value(u"platforms").toArray()) {
        const QJsonObject object = entry.toObject();
        // Only the first entry whose platform tag matches is read; when none matches, m_package
        // keeps what it held.
        if (utility::parseString(object.value(u"platform")) == packagePlatform) {
            m_package.parseFromJSON(object);
            break;
        }
    }
    // The result is always true; a missing "version" or "branch" leaves the member as it was.
    emit dataChanged();
    return true;
}

// The package goes to a folder of this user only (the shared temporary folder would let another
// user put a file of their own in its place), under a name made of the version's plain characters:
// the version comes from the portal and must not lead anywhere else.
QString version::downloadFileName() const
{
    const QString folder = utility::cacheDir() + QStringLiteral("/updates");
    QDir().mkpath(folder);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QString name;
    // Only ASCII letters and digits pass, plus '.', '-' and '_' once something has been kept. So
    // "../x" gives "updatex.deb" and "1.2.3-rc" gives "update1.2.3-rc.deb".
    for (const QChar c : id()) {
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
            ((c == u'.' || c == u'-' || c == u'_') && !name.isEmpty()))
            name += c;
    }
    return folder + QStringLiteral("/update") + name + QLatin1Char('.') + packageSuffix;
}

void version::download()
{
    // Only one download runs at a time, and without a client nothing is sent.
    if (m_downloading || !m_rest)
        return;
    auto *request = new networkRequest(QNetworkAccessManager::GetOperation,
                                       QNetworkRequest(QUrl(m_package.url())), QByteArray());
    // The digest is stored on the request, so the finish handler checks against the digest known
    // at send time even if m_package is read again meanwhile.
    request->setUserData(QStringLiteral("expectedSha1"), m_package.sha1());
    connect(request, &networkRequest::downloadProgress, this,
            [this](qint64 received, qint64 total) {
                // A total of 0 or -1 (size unknown) leaves the progress as it is; 512 of 2048
                // bytes gives 0.25.
                if (total > 0)
                    setDownloadState(true, double(received) / double(total));
            });
    connect(
        request, &networkRequest::errorOccurred, this, [this](QNetworkReply::NetworkError code) {
            logger::instance()->error(moduleName(this), QStringLiteral("downloading update failed"),
                                      QStringLiteral("code: ") + QString::number(code));
            setDownloadState(false, 0);
        });
    connect(request, &networkRequest::finished, this, [this, request] {
        const QString fileName = downloadFileName();
        const bool written = writePackage(request->replyData(), fileName);
        const bool success =
            written && utility::validateFile(
                           fileName, request->userData(QStringLiteral("expectedSha1")).toString());
        // Only a digest mismatch removes the file here; a failed write was already logged by
        // writePackage.
        if (written && !success) {
            logger::instance()->error(moduleName(this), QStringLiteral("update digest mismatch"),
                                      QStringLiteral("fileName: ") + fileName);
            QFile::remove(fileName);
        }
        // success is false both for a failed write and for a digest mismatch; progress then ends
        // at 1.0 either way.
        emit downloadingFinished(fileName, success);
        setDownloadState(false, 1.0);
    });
    m_rest->send(request);
    setDownloadState(true, 0);
}

bool version::writePackage(const QByteArray &data, const QString &fileName)
{
    // A new file is written and renamed into place, so nothing that lay there before is written
    // through.
    QSaveFile file(fileName);
    // A short write or a failed commit both give false; an uncommitted QSaveFile leaves the target
    // name untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    logger::instance()->error(moduleName(this), QStringLiteral("couldn't write update to file"),
                              QStringLiteral("fileName: ") + fileName);
    return false;
}

// There is no equality check, so each call emits dataChanged.
void version::setDownloadState(bool downloading, double progress)
{
    m_downloading = downloading;
    m_downloadProgress = progress;
    emit dataChanged();
}

} // namespace zov
