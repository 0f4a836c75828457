#include "omnigroups.h"

#include "application.h"
#include "logger.h"
#include "omnigroup.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

#include <typeinfo>

namespace zov {

omnigroups::omnigroups(QObject *parent)
    : QObject(parent)
{}

void omnigroups::init()
{
    logger::instance()->info(QString::fromLatin1(typeid(*this).name()),
                             QStringLiteral("initiating omnigroups"));
    serverRequest::load<omnigroup>(this, QStringLiteral("/user/omnigroup"),
                                   *application::instance()->models()->omnigroups());
}

} // namespace zov
