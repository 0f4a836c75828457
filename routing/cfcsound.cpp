/*
 * Holds one sound of a call flow control as read from the service and fetches its WAV file into
 * the cache. m_locked allows one download at a time and tells the screens while a fetch is under
 * way.
 */
#include "cfcsound.h"

#include "restapimanager.h"
#include "sounddownload.h"

namespace zov {

cfcSound::cfcSound(const QString &cfcId, restAPIManager *rest)
    : m_cfcId(cfcId)
    , m_rest(rest)
{}

// clang-format off
void cfcSound::setName(const QString &value) { if (assign(m_name, value)) emit dataChanged(); }
void cfcSound::setAdded(const QDateTime &value) { if (assign(m_added, value)) emit dataChanged(); }
// clang-format on

bool cfcSound::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_name);
    readString(json, u"description", m_description);
    readDateTime(json, u"added", m_added);
    readDateTime(json, u"updated", m_updated);
    emit dataChanged();
    return true;
}

bool cfcSound::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

QString cfcSound::cacheFileName() const
{
    return soundDownload::cacheFile(QStringLiteral("cfcSound"), id(), QStringLiteral(".wav"));
}

void cfcSound::download()
{
    if (m_locked || !m_rest)
        return;
    // The lock is set before the fetch and cleared in the callback whatever the outcome, so a
    // failed download does not block the next one.
    m_locked = true;
    const QString fileName = cacheFileName();
    soundDownload::fetch(
        *m_rest, this,
        soundDownload::path({QStringLiteral("cfc"), m_cfcId, QStringLiteral("sound"), id(),
                             QStringLiteral("file"), QStringLiteral("wav")}),
        fileName, [this, fileName](bool written) {
            m_locked = false;
            // A file that could not be written would play an older sound.
            if (written)
                emit downloadFinished(fileName);
            emit dataChanged();
        });
    // Tells the screens at once that locked is now true.
    emit dataChanged();
}

} // namespace zov
