#include "recordings.h"

#include "models.h"
#include "recording.h"
#include "serverrequest.h"

namespace zov {

recordings::recordings(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void recordings::init()
{
    m_runs.next();
    if (m_registry.recordings()->count() > 0) {
        m_registry.setUnreadRecordingsCount(0);
        m_registry.recordings()->clear();
    }
    serverRequest::load<recording>(m_rest, this,
                                   QStringLiteral("/user/recordings?limit=50&order=DESC"
                                                  "&limit_from=0&search="),
                                   *m_registry.recordings(), QStringLiteral("items"), &m_runs);
}

} // namespace zov
