#include "audiodevice.h"

namespace zov {

audioDevice::audioDevice(const QString &id, const QString &name, bool isInput, bool isOutput)
    : m_name(name)
    , m_isInput(isInput)
    , m_isOutput(isOutput)
{
    setId(id);
}

bool audioDevice::update(const QSharedPointer<zov::listItem> &other)
{
    const auto newer = other.objectCast<audioDevice>();
    if (!newer)
        return false;
    m_name = newer->m_name;
    m_isInput = newer->m_isInput;
    m_isOutput = newer->m_isOutput;
    emit dataChanged();
    return true;
}

} // namespace zov
