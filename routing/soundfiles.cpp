/*
 * Loads the company's sound files and text-to-speech voices, filters the files by search text, and
 * creates new sound files. Loading runs under m_runs, so answers from an earlier init or a stopped
 * session are dropped. Creation goes through the service: an upload or a TTS save answers with the
 * new id, and addFirst puts the file at row 0 of the registry list. TTS first runs generate, then
 * downloadTTSSound for the preview, and the screen later calls saveTTSSound with the sound id it
 * received.
 */
#include "soundfiles.h"

#include "logger.h"
#include "logmodulename.h"
#include "models.h"
#include "permissions.h"
#include "serverrequest.h"
#include "sounddownload.h"
#include "soundfile.h"
#include "ttslanguage.h"
#include "utility.h"
#include "wavupload.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zov {

soundFiles::soundFiles(restAPIManager &rest, models &registry, const permissions &rights,
                       QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
    , m_rights(rights)
{
    zov::list &files = *registry.soundFiles();
    m_visibleSoundFiles.setSourceModel(&files);
    // Rows are rows of the registry list. An empty search shows every row; otherwise the name must
    // contain the text, ignoring case, and items that are not sound files are hidden.
    m_visibleSoundFiles.setFilterFunction([this, &files](int row) {
        if (m_searchText.isEmpty())
            return true;
        const auto file = files.at(row).objectCast<soundFile>();
        return file && file->name().contains(m_searchText, Qt::CaseInsensitive);
    });
}

void soundFiles::init()
{
    // Advanced before the permission check, so a user who may no longer read sound files still
    // drops the answers pending from an earlier run.
    m_runs.next();
    if (!m_rights.canRead(m_rights.soundFilesPermission()))
        return;
    serverRequest::get(m_rest, this, QStringLiteral("/sound"),
                       m_runs.guard([this](const QJsonDocument &reply) {
                           QList<list::itemPtr> files;
                           for (const QJsonValue &value : reply.array()) {
                               // Each file gets the request manager so that it can run its own
                               // download.
                               auto file = QSharedPointer<soundFile>::create(&m_rest);
                               file->parseFromJSON(value.toObject());
                               files << file;
                           }
                           m_registry.soundFiles()->update(files);
                       }));
    serverRequest::get(m_rest, this, QStringLiteral("/sound/tts/language"),
                       m_runs.guard([this](const QJsonDocument &reply) {
                           QList<list::itemPtr> voices;
                           const QJsonArray array = reply.array();
                           for (int row = 0; row < array.size(); ++row) {
                               auto voice = QSharedPointer<ttsLanguage>::create();
                               voice->parseFromJSON(array.at(row).toObject());
                               // The row is stored, not the id. When no voice has this id, the
                               // index keeps its earlier value (0 at first), and the signal still
                               // fires.
                               if (voice->id() == QLatin1String("25"))
                                   m_defaultVoiceIndex = row;
                               voices << voice;
                           }
                           m_voices.update(voices);
                           emit defaultVoiceIndexChanged();
                       }));
}

void soundFiles::setSearchText(const QString &value)
{
    if (m_searchText == value)
        return;
    m_searchText = value;
    emit searchTextChanged();
    // Re-runs the filter function over the registry list with the new text.
    m_visibleSoundFiles.invalidate();
}

void soundFiles::addFirst(const QJsonObject &answer, const QString &name,
                          const QString &description)
{
    auto file = QSharedPointer<soundFile>::create(&m_rest);
    // The id comes from the service's answer; the name and description are the ones the user
    // entered and are not read back.
    file->setId(utility::parseString(answer.value(u"id")));
    file->setName(name);
    file->setDescription(description);
    m_registry.soundFiles()->insert(0, file);
}

void soundFiles::uploadRecording(const QString &name, const QString &description,
                                 const QString &fileName)
{
    wavUpload::refusal why = wavUpload::refusal::none;
    // When send returns false, why holds the reason the file was refused, and that reason becomes
    // the user's message.
    const bool sent = wavUpload::send(
        m_rest, this, QStringLiteral("/sound"), name, description, fileName,
        [this, name, description](const sessionAnswer &reply) {
            const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
            // Without an id nothing was saved: the service refused the file or failed.
            if (reply.failed() || !answer.contains(u"id")) {
                emit saveFailed(notSaved());
                return;
            }
            addFirst(answer, name, description);
            emit recordingUploadingFinished();
        },
        &why);
    if (sent)
        return;
    // Answered from the event loop, as the service's answer would be: the screen that asked
    // has finished asking first.
    QMetaObject::invokeMethod(
        this, [this, message = wavUpload::failureMessage(why)] { emit saveFailed(message); },
        Qt::QueuedConnection);
}

QString soundFiles::notSaved()
{
    // Uses the same text as an upload that failed without a specific reason, so upload failures
    // and TTS save failures read alike.
    return wavUpload::failureMessage(wavUpload::refusal::none);
}

QString soundFiles::notGenerated()
{
    return tr("The sound could not be generated. Please try again.");
}

void soundFiles::generateTTSSound(float speed, float pitch, const QString &text, int voiceIndex)
{
    // An index out of range returns with no request and no generateFailed.
    if (voiceIndex < 0 || voiceIndex >= m_voices.count())
        return;
    const auto voice = m_voices.at(voiceIndex);
    // At most six significant digits and no trailing zeros: 1, 1.5, 0.25, -3, 0.1.
    const QByteArray body =
        serverRequest::form({{QLatin1String("tts_rate"), QString::number(double(speed), 'g', 6)},
                             {QLatin1String("tts_pitch"), QString::number(double(pitch), 'g', 6)},
                             {QLatin1String("tts"), text},
                             {QLatin1String("tts_voice"), voice->id()}});
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::PostOperation, QStringLiteral("/sound/tts/generate"),
        body, serverRequest::answerHandler([this](const sessionAnswer &reply) {
            const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
            // Without a sound id there is nothing to fetch: the screen waits no longer.
            if (reply.failed() || !answer.contains(u"sound_id")) {
                emit generateFailed(notGenerated());
                return;
            }
            // The sound id goes on to the download, and it is also handed back with
            // downloadingTTSSoundFinished for the later save.
            downloadTTSSound(utility::parseString(answer.value(u"sound_id")));
        }));
}

void soundFiles::downloadTTSSound(const QString &soundId)
{
    // One fixed file serves every preview, so each generated sound replaces the previous one.
    const QString fileName = utility::cacheDir() + QStringLiteral("/ttsFile.mp3");
    // An id such as "." or ".." gives an empty path, so fetch fails at once and generateFailed is
    // emitted before this method returns.
    soundDownload::fetch(m_rest, this,
                         soundDownload::path({QStringLiteral("sound"), QStringLiteral("tts"),
                                              soundId, QStringLiteral("download")}),
                         fileName, [this, fileName, soundId](bool written) {
                             // A failed request was logged by the client; a file that could not be
                             // written by the download itself.
                             if (!written) {
                                 emit generateFailed(notGenerated());
                                 return;
                             }
                             logger::instance()->info(
                                 moduleName(this), QStringLiteral("downloading tts file finished"),
                                 QStringLiteral("fileName: ") + fileName);
                             emit downloadingTTSSoundFinished(fileName, soundId);
                         });
}

void soundFiles::saveTTSSound(const QString &name, const QString &description,
                              const QString &soundId)
{
    const QString path = soundDownload::path(
        {QStringLiteral("sound"), QStringLiteral("tts"), soundId, QStringLiteral("save")});
    // Such an id ends the call silently: neither ttsSoundSaveFinished nor saveFailed is emitted.
    if (path.isEmpty())
        return;
    const QByteArray body = serverRequest::form(
        {{QLatin1String("name"), name}, {QLatin1String("description"), description}});
    serverRequest::send(
        m_rest, this, QNetworkAccessManager::PostOperation, path, body,
        serverRequest::answerHandler([this, name, description](const sessionAnswer &reply) {
            const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
            // Without an id nothing was saved: the creator stays open and says so.
            if (reply.failed() || !answer.contains(u"id")) {
                emit saveFailed(notSaved());
                return;
            }
            // Inserted at row 0 of the registry list, so the saved sound appears first without a
            // reload.
            addFirst(answer, name, description);
            emit ttsSoundSaveFinished();
        }));
}

} // namespace zov
