#include "userdetails.h"

#include "registry/serverrequest.h"

namespace zov {

userDetails::userDetails(QObject *parent)
    : QObject(parent)
{}

void userDetails::init()
{
    serverRequest::get(this, QStringLiteral("/user/avatar"), {});
}

} // namespace zov
