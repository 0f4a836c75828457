#include "recordings.h"

#include "application.h"
#include "recording.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

namespace zov {

recordings::recordings(QObject *parent)
    : QObject(parent)
{}

void recordings::init()
{
    models *registry = application::instance()->models();
    if (registry->recordings()->count() > 0) {
        registry->setUnreadRecordingsCount(0);
        registry->recordings()->clear();
    }
    serverRequest::load<recording>(this,
                                   QStringLiteral("/user/recordings?limit=50&order=DESC"
                                                  "&limit_from=0&search="),
                                   *registry->recordings(), QStringLiteral("items"));
}

} // namespace zov
