#include "accessfactory.h"

#include "ownserviceurls.h"
#include "restapimanager.h"

namespace zov {

namespace {

// A QML engine's copy: screens name addresses, some of them out of outside text, so the token
// goes only with the program's own (ownServiceUrls).
class engineAccess : public restAPIManager
{
public:
    using restAPIManager::restAPIManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        QNetworkRequest marked(request);
        if (!ownServiceUrls::contains(request.url()))
            marked.setAttribute(ownServiceUrls::withoutServiceHeaders, true);
        return restAPIManager::createRequest(operation, marked, outgoingData);
    }
};

} // namespace

QNetworkAccessManager *accessFactory::create(QObject *parent)
{
    auto *copy = new engineAccess(parent, m_main);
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
