#include "accessfactory.h"

#include "restapimanager.h"

namespace zov {

QNetworkAccessManager *accessFactory::create(QObject *parent)
{
    auto *copy = new restAPIManager(parent, m_main);
    restAPIManager *main = &m_main;
    // Each change reaches the copy in its own thread, which takes the main instance's values
    // without change signals of its own.
    const auto takeValues = [copy, main] { copy->takeValues(*main); };
    QObject::connect(main, &restAPIManager::accessTokenChanged, copy, takeValues);
    QObject::connect(main, &restAPIManager::acceptLanguageChanged, copy, takeValues);
    QObject::connect(main, &restAPIManager::userAgentChanged, copy, takeValues);
    QObject::connect(main, &restAPIManager::requestClearSig, copy, &restAPIManager::clear,
                     Qt::QueuedConnection);
    return copy;
}

} // namespace zov
