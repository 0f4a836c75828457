#include "soundfiles.h"

#include "application.h"
#include "registry/models.h"
#include "registry/serverrequest.h"
#include "soundfile.h"

namespace zov {

soundFiles::soundFiles(QObject *parent)
    : QObject(parent)
{}

void soundFiles::init()
{
    serverRequest::load<soundFile>(this, QStringLiteral("/sound"),
                                   *application::instance()->models()->soundFiles());
    serverRequest::get(this, QStringLiteral("/sound/tts/language"), {});
}

} // namespace zov
