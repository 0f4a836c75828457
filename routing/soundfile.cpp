/*
 * A company sound file as a list item: its name and description are read from the service's JSON,
 * and its WAV file is downloaded into a per-id cache file, with downloadFinished emitted on
 * success.
 */
#include "soundfile.h"

#include "restapimanager.h"
#include "sounddownload.h"

namespace zov {

soundFile::soundFile(restAPIManager *rest)
    : m_rest(rest)
{}

// clang-format off
void soundFile::setName(const QString &value) { if (assign(m_name, value)) emit dataChanged(); }
void soundFile::setDescription(const QString &value) { if (assign(m_description, value)) emit dataChanged(); }
// clang-format on

bool soundFile::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_name);
    readString(json, u"description", m_description);
    return true;
}

QString soundFile::cacheFileName() const
{
    return soundDownload::cacheFile(QStringLiteral("sound"), id(), QStringLiteral(".wav"));
}

void soundFile::download()
{
    // A second call while a fetch is under way is ignored rather than queued, and so is any call
    // once the request manager is gone.
    if (m_locked || !m_rest)
        return;
    m_locked = true;
    const QString fileName = cacheFileName();
    soundDownload::fetch(*m_rest, this,
                         soundDownload::path({QStringLiteral("sound"), id(), QStringLiteral("file"),
                                              QStringLiteral("wav")}),
                         fileName, [this, fileName](bool written) {
                             m_locked = false;
                             // A file that could not be written would play an older sound.
                             if (written)
                                 emit downloadFinished(fileName);
                             emit dataChanged();
                         });
    // Emitted after locked turns true, so views bound to locked see the download start; the
    // callback emits again once locked is cleared.
    emit dataChanged();
}

} // namespace zov
