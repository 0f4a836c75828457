/*
 * Resolves the API and feed addresses and checks addresses against the service. fromEnvironment
 * uses the environment variable when it is set and passes isUsable with the caller's secure and
 * plain schemes. Otherwise it falls back to the build default, and when a set value is refused it
 * logs the variable's name but never its value. isUsable and isUnder only compare parts of the
 * URLs they are given.
 */
#include "serviceaddress.h"

#include "buildconfig.h"
#include "logger.h"

#include <QHostAddress>
#include <typeinfo>

namespace zov {

namespace {

int defaultPort(const QString &scheme)
{
    return scheme == u"https" || scheme == u"wss" ? 443 : 80;
}

QUrl fromEnvironment(const char *variable, const char *fallback, const QString &secureScheme,
                     const QString &plainScheme)
{
    const QString value = qEnvironmentVariable(variable);
    if (value.isEmpty())
        return QUrl(QString::fromUtf8(fallback));
    // StrictMode turns a malformed value into an invalid URL, which isUsable then refuses.
    const QUrl url(value, QUrl::StrictMode);
    if (serviceAddress::isUsable(url, secureScheme, plainScheme))
        return url;
    logger::instance()->warning(QString::fromLatin1(typeid(serviceAddress).name()),
                                u"ignoring unusable service address"_qs,
                                QString::fromLatin1(variable));
    return QUrl(QString::fromUtf8(fallback));
}

} // namespace

QUrl serviceAddress::api()
{
    return fromEnvironment("ZOV_API_URL", build::apiUrl, u"https"_qs, u"http"_qs);
}

QUrl serviceAddress::feed()
{
    return fromEnvironment("ZOV_FEED_URL", build::feedUrl, u"wss"_qs, u"ws"_qs);
}

bool serviceAddress::isUsable(const QUrl &url, const QString &secureScheme,
                              const QString &plainScheme)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment())
        return false;
    if (url.scheme() == secureScheme)
        return true;
    const QHostAddress host(url.host());
    // A host name such as localhost makes a null QHostAddress, so that name is compared
    // separately.
    return url.scheme() == plainScheme && (host.isLoopback() || url.host() == u"localhost");
}

bool serviceAddress::isUnder(const QUrl &url, const QUrl &base)
{
    const QString scheme = base.scheme();
    // Ports are compared with the scheme's default filled in, so an https address without a port
    // matches one with port 443.
    if (url.scheme() != scheme || url.host() != base.host() ||
        url.port(defaultPort(scheme)) != base.port(defaultPort(scheme)))
        return false;
    const QString basePath = base.path(QUrl::FullyEncoded);
    if (basePath.isEmpty() || basePath == u"/")
        return true;
    const QString path = url.path(QUrl::FullyEncoded);
    // Example: base path /api gives prefix /api/, so /api and /api/v1 are under it and /apix is
    // not.
    const QString prefix = basePath.endsWith(u'/') ? basePath : basePath + u'/';
    return path == basePath || path.startsWith(prefix);
}

} // namespace zov
