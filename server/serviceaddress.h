#pragma once

#include <QUrl>

namespace zov {

/*
 * Where the service is reached: the REST API base address and the event-feed origin. The build's
 * defaults (buildconfig.h) are overridden at run time by ZOV_API_URL and ZOV_FEED_URL, so tests
 * and local trials can point the client at a stand-in. Tokens travel to these addresses, so an
 * address must be secure (https, wss) unless it is on this machine.
 */
class serviceAddress
{
public:
    static QUrl api();
    static QUrl feed();
    // True for an https/wss address, or an http/ws one on a loopback host.
    static bool isUsable(const QUrl &url, const QString &secureScheme, const QString &plainScheme);
    // True when the URL is on the service at this base address: same scheme, host and port, and
    // under the base's path.
    static bool isUnder(const QUrl &url, const QUrl &base);
};

} // namespace zov
