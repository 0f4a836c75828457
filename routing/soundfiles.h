#pragma once

#include "generation.h"
#include "list.h"
#include "listproxy.h"

#include <QObject>

namespace zov {

class models;
class permissions;
class restAPIManager;

/*
 * The company's sound files (the registry's `soundFiles` list) with a searchable view, and the
 * voices of the service's text-to-speech. New sound files come from an uploaded WAV recording,
 * or from text-to-speech in three steps the creator screen drives: generate (the service
 * answers with a sound id), the generated audio fetched into the cache for listening, and
 * saved under a name. Both put the new sound file first in the list.
 */
class soundFiles : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::list *voices READ voices CONSTANT)
    Q_PROPERTY(zov::listProxy *visibleSoundFiles READ visibleSoundFiles CONSTANT)
    // The row of the service's default voice in `voices`.
    Q_PROPERTY(int defaultVoiceIndex READ defaultVoiceIndex NOTIFY defaultVoiceIndexChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    soundFiles(restAPIManager &rest, models &registry, const permissions &rights,
               QObject *parent = nullptr);

    zov::list *voices() { return &m_voices; }
    zov::listProxy *visibleSoundFiles() { return &m_visibleSoundFiles; }
    int defaultVoiceIndex() const { return m_defaultVoiceIndex; }
    QString searchText() const { return m_searchText; }

    // Fetches a generated sound into the cache file "ttsFile.mp3"; one that does not arrive is
    // announced with generateFailed.
    void downloadTTSSound(const QString &soundId);

public slots:
    // (Re)loads the sound files and the voices, when the user may read sound files.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }
    void setSearchText(const QString &value);
    // Uploads a WAV file as a new sound file.
    void uploadRecording(const QString &name, const QString &description, const QString &fileName);
    // Asks the service to speak `text` with the voice of row `voiceIndex` of `voices`; a refusal
    // or an answer without a sound is announced with generateFailed.
    void generateTTSSound(float speed, float pitch, const QString &text, int voiceIndex);
    // Keeps a generated sound as a sound file.
    void saveTTSSound(const QString &name, const QString &description, const QString &soundId);

signals:
    void defaultVoiceIndexChanged();
    void searchTextChanged();
    void recordingUploadingFinished();
    void downloadingTTSSoundFinished(const QString &fileName, const QString &soundId);
    void ttsSoundSaveFinished();
    // A recording or a generated sound was not saved; `message` tells the user why.
    void saveFailed(const QString &message);
    // No generated sound came to be listened to; `message` tells the user.
    void generateFailed(const QString &message);

private:
    static QString notSaved();
    static QString notGenerated();
    // A new sound file the service took under `id`, put first in the list.
    void addFirst(const QJsonObject &answer, const QString &name, const QString &description);

    restAPIManager &m_rest;
    models &m_registry;
    const permissions &m_rights;
    zov::list m_voices;
    zov::listProxy m_visibleSoundFiles;
    int m_defaultVoiceIndex = 0;
    QString m_searchText;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
