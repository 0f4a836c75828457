#include "userdetails.h"

#include "serverrequest.h"

namespace zov {

userDetails::userDetails(restAPIManager &rest, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
{}

void userDetails::init()
{
    m_runs.next();
    serverRequest::get(m_rest, this, QStringLiteral("/user/avatar"));
}

} // namespace zov
