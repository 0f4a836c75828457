#include "platform.h"

#include "utility.h"

namespace zov {

bool platform::parseFromJSON(const QJsonObject &json)
{
    if (json.contains(u"platform"))
        m_platform = utility::parseString(json.value(u"platform"));
    if (json.contains(u"url"))
        m_url = utility::parseString(json.value(u"url"));
    if (json.contains(u"sha1"))
        m_sha1 = utility::parseString(json.value(u"sha1"));
    if (json.contains(u"length"))
        m_length = utility::parseInt(json.value(u"length"), -1);
    setId(m_platform + m_url);
    return true;
}

} // namespace zov
