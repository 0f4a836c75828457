#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace zov {

class restAPIManager;

/*
 * Gives each QML engine thread its own copy of the REST client, kept in step with the main one,
 * so that QML loads from the service carry the same headers and token.
 */
class accessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    explicit accessFactory(restAPIManager &main)
        : m_main(main)
    {}

    QNetworkAccessManager *create(QObject *parent) override;

private:
    restAPIManager &m_main;
};

} // namespace zov
