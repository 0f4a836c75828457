/*
 * Reads a package from JSON; the id joins platform name and address, so each pair is one item.
 */
#include "platform.h"

namespace zov {

bool platform::parseFromJSON(const QJsonObject &json)
{
    readString(json, u"platform", m_platform);
    readString(json, u"url", m_url);
    readString(json, u"sha1", m_sha1);
    readInt(json, u"length", m_length);
    setId(m_platform + m_url);
    return true;
}

} // namespace zov
