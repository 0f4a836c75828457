#include "soundfiles.h"

#include "models.h"
#include "serverrequest.h"
#include "soundfile.h"

namespace zov {

soundFiles::soundFiles(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{}

void soundFiles::init()
{
    m_runs.next();
    serverRequest::load<soundFile>(m_rest, this, QStringLiteral("/sound"), *m_registry.soundFiles(),
                                   {}, &m_runs);
    serverRequest::get(m_rest, this, QStringLiteral("/sound/tts/language"));
}

} // namespace zov
