#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

namespace zov::ownServiceUrls {

// The addresses under the service that the program itself loads from QML (pictures of the
// service: avatars, profile icons). The QML engines' network access sends the user's token with
// these and with no other address, for a screen may name one out of outside text (a link's
// preview, a picture in a message).

// The address of `path` under `base`, noted as the program's own.
QUrl add(const QUrl &base, const QString &path);
bool contains(const QUrl &url);

// Set on a request that must go without the service's headers and token.
constexpr auto withoutServiceHeaders = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

} // namespace zov::ownServiceUrls
