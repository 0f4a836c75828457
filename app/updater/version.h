#pragma once

#include "listitem.h"
#include "platform.h"
#include "restapimanager.h"

#include <QPointer>

namespace zov {

// Dotted version order: numeric parts compared left to right (a part that is no number counts
// as 0); when the shorter list's parts are all equal, the shorter version is the lower one.
bool versionStringCompare(const QString &lhs, const QString &rhs);

// One version offered by the update portal, with the package of this platform and its download.
// The download is written to the temporary folder and reported good only when its SHA-1 digest
// matches the portal's; a package that fails the check is deleted, so it cannot be opened.
class version : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString branch READ branch NOTIFY dataChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY dataChanged)
    Q_PROPERTY(double downloadProgress READ downloadProgress NOTIFY dataChanged)

public:
    // The package tag and file suffix of this platform.
    static const QString packagePlatform;
    static const QString packageSuffix;

    version() = default;

    void setFullVersion(const QString &text) { setId(text); }
    QString branch() const { return m_branch; }
    void setBranch(const QString &branch);
    const platform &package() const { return m_package; }
    void forceValid() { m_package.forceValid(); }
    bool isComplete() const { return m_package.isComplete(); }
    bool downloading() const { return m_downloading; }
    double downloadProgress() const { return m_downloadProgress; }
    // Where download() writes the package.
    QString downloadFileName() const;
    // The client through which download() fetches the package.
    void setRestClient(restAPIManager *client) { m_rest = client; }

    // Same id and branch.
    bool operator==(const version &other) const;
    // Only versions of one branch are ordered; an incomplete one is older than a complete one.
    bool operator<(const version &other) const;

    // Reads "version", "branch" and the first package of this platform from "platforms".
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

public slots:
    void download();

signals:
    void downloadingFinished(const QString &fileName, bool success);

private:
    void setDownloadState(bool downloading, double progress);
    bool writePackage(const QByteArray &data, const QString &fileName);

    QPointer<restAPIManager> m_rest;
    QString m_branch;
    platform m_package;
    bool m_downloading = false;
    double m_downloadProgress = 0;
};

} // namespace zov
