/*
 * Exercises the sound-file manager against the routing rig's HTTP service. Each test builds a
 * fresh registry, permissions and soundFiles manager through `loaded`, grants rights, calls init()
 * and polls until the five canned sound files or voices have arrived before acting. Results are
 * read from three places: the registry's lists, the manager's signals caught by QSignalSpy, and
 * the requests and bodies the rig recorded. m_rig.reset() runs before each test, so those request
 * counts start from that test. Tests that set a canned reply end by calling m_rig.routing.serve().
 */
#include "models.h"
#include "permissions.h"
#include "routingrig.h"
#include "soundfile.h"
#include "soundfiles.h"
#include "ttslanguage.h"
#include "utility.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The company's sound files and text-to-speech against the stand-in: loading under the read
// right, the search, the requests of text-to-speech, and the new sound files first in the list.
class tst_soundFiles : public QObject
{
    Q_OBJECT

    zov::test::routingRig m_rig;

    // Feeds permissions::parse the JSON shape it reads: one "general" entry for the user namespace
    // and the pbx_soundfile type, with `bits` as its permission value. Tests pass 15 by default
    // and 1 to withhold loading, so the right that init() needs is in 15 but not in 1.
    static void grant(zov::permissions &rights, int bits)
    {
        rights.parse(
            QJsonDocument(QJsonObject{{"general", QJsonArray{QJsonObject{{"namespace", "user"},
                                                                         {"type", "pbx_soundfile"},
                                                                         {"permission", bits}}}}})
                .toJson());
    }

    // Members are initialized in declaration order (registry, rights, manager), and manager takes
    // both others in its constructor, so reordering the fields would hand it objects not yet
    // built.
    struct loaded
    {
        explicit loaded(zov::test::routingRig &rig, int bits = 15)
            : registry(rig.rest)
            , rights(rig.rest)
            , manager(rig.rest, registry, rights)
        {
            // Rights are granted after the manager exists but before any test calls init(), so
            // init() already sees them.
            grant(rights, bits);
        }
        zov::models registry;
        zov::permissions rights;
        zov::soundFiles manager;
    };

    // Collects the name of each row the proxy shows, in view order; every row must be a soundFile,
    // since the cast result is used without a check.
    static QStringList names(const zov::listProxy &view)
    {
        QStringList all;
        for (int row = 0; row < view.count(); ++row)
            all << view.at(row).objectCast<zov::soundFile>()->name();
        return all;
    }

private slots:
    // Every test needs the rig's service to be running; a failure here stops the whole run.
    void initTestCase() { QVERIFY(m_rig.started); }
    // Resetting before each test means the request counts and bodies a test checks were made by
    // that test alone.
    void init() { m_rig.reset(); }

    void loadsOnlyWithTheReadRight()
    {
        // Permission value 1 lacks the read right, so init() must send nothing; the 50 ms wait
        // gives any queued request time to reach the rig before counting.
        loaded without(m_rig, 1);
        without.manager.init();
        QTest::qWait(50);
        QCOMPARE(m_rig.exchange.requests().size(), 0);

        loaded with(m_rig);
        // The tester checks the sound-file list model's signals and indexes for consistency while
        // rows are inserted during loading.
        QAbstractItemModelTester tester(with.registry.soundFiles());
        QSignalSpy defaultVoice(&with.manager, &zov::soundFiles::defaultVoiceIndexChanged);
        with.manager.init();
        // Loading is asynchronous, so both counts are polled until the five canned sound files and
        // five voices are in.
        QTRY_COMPARE(with.registry.soundFiles()->count(), 5);
        QTRY_COMPARE(with.manager.voices()->count(), 5);
        // The default voice index is announced exactly once after the voices load.
        QCOMPARE(defaultVoice.size(), 1);
        // The voice with the id "25" is the default one.
        QCOMPARE(with.manager.defaultVoiceIndex(), 3);
        // The display text is built from language and gender, as namesTheVoices checks case by
        // case.
        QCOMPARE(with.manager.voices()->at(3)->displayText(), u"Swedish - Woman"_s);
        // A numeric id reads as its digits.
        QCOMPARE(with.registry.soundFiles()->at(0)->id(), u"501"_s);
    }

    // Rows cover case-insensitive language and gender, a known language with no voice of that
    // gender, and an unknown language; the last two expect an empty display text.
    void namesTheVoices_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("name");
        QTest::newRow("any case") << u"English"_s << u"FEMALE"_s << u"English - Woman"_s;
        QTest::newRow("male") << u"dutch"_s << u"male"_s << u"Dutch - Man"_s;
        QTest::newRow("no Finnish man") << u"Finnish"_s << u"male"_s << QString();
        QTest::newRow("unknown") << u"Klingon"_s << u"female"_s << QString();
    }
    void namesTheVoices()
    {
        QFETCH(QString, language);
        QFETCH(QString, gender);
        QFETCH(QString, name);
        zov::ttsLanguage voice;
        // Only id, language and gender are given; displayText comes out as "<Language> - Woman" or
        // "- Man", with the language capitalised, as the "dutch" row shows.
        voice.parseFromJSON({{"id", "1"}, {"language", language}, {"gender", gender}});
        QCOMPARE(voice.displayText(), name);
    }

    // The "everything" list is the view's order with no filter; "GREETING" matches two names
    // whatever their case, and text that matches nothing leaves the view empty.
    void searchesByName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("everything")
            << QString()
            << QStringList{u"Night greeting"_s, u"Welcome"_s, u"Support training message"_s,
                           u"Holiday greeting"_s, u"Queue music intro"_s};
        QTest::newRow("capitals") << u"GREETING"_s
                                  << QStringList{u"Night greeting"_s, u"Holiday greeting"_s};
        QTest::newRow("nothing") << u"zzz"_s << QStringList();
    }
    void searchesByName()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        loaded with(m_rig);
        with.manager.init();
        QTRY_COMPARE(with.registry.soundFiles()->count(), 5);
        QSignalSpy changed(&with.manager, &zov::soundFiles::searchTextChanged);
        // Setting the same text twice emits searchTextChanged once, and setting the empty text
        // that is already current emits nothing, so the expected count is 0 for the empty row and
        // 1 otherwise.
        with.manager.setSearchText(text);
        with.manager.setSearchText(text);
        QCOMPARE(changed.size(), text.isEmpty() ? 0 : 1);
        QCOMPARE(names(*with.manager.visibleSoundFiles()), shown);
    }

    // Numbers print in shortest form (1, 0.1, -3, 0.25, 1.5), the text is percent-encoded so '&'
    // and '=' in it cannot add a field, and the voice row maps to that voice's id: rows 0, 3 and 4
    // to 21, 25 and 26. Rows 5 and -1 lie outside the five voices, and their empty body means
    // nothing may be sent.
    void generatesSpeech_data()
    {
        QTest::addColumn<float>("speed");
        QTest::addColumn<float>("pitch");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("voice");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("defaults") << 1.0f << 1.0f << u"Hej å"_s << 0
                                  << "tts_rate=1&tts_pitch=1&tts=Hej%20%C3%A5&tts_voice=21"_ba;
        QTest::newRow("fractions")
            << 0.1f << -3.0f << u"a&tts_voice=9"_s << 3
            << "tts_rate=0.1&tts_pitch=-3&tts=a%26tts_voice%3D9&tts_voice=25"_ba;
        QTest::newRow("quarter speed")
            << 0.25f << 1.5f << u"x"_s << 4 << "tts_rate=0.25&tts_pitch=1.5&tts=x&tts_voice=26"_ba;
        QTest::newRow("no such voice") << 1.0f << 1.0f << u"x"_s << 5 << QByteArray();
        QTest::newRow("negative row") << 1.0f << 1.0f << u"x"_s << -1 << QByteArray();
    }
    void generatesSpeech()
    {
        QFETCH(float, speed);
        QFETCH(float, pitch);
        QFETCH(QString, text);
        QFETCH(int, voice);
        QFETCH(QByteArray, body);
        loaded with(m_rig);
        with.manager.init();
        QTRY_COMPARE(with.manager.voices()->count(), 5);
        QSignalSpy ready(&with.manager, &zov::soundFiles::downloadingTTSSoundFinished);
        with.manager.generateTTSSound(speed, pitch, text, voice);
        // An empty expected body marks a voice row out of range: wait briefly, then prove no
        // generate request was made.
        if (body.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(m_rig.requestCount("POST", u"/sound/tts/generate"_s), 0);
            return;
        }
        // The generated sound is fetched at once, for listening.
        QTRY_COMPARE(ready.size(), 1);
        // Exactly one generate request with that body, its fields in the order tts_rate,
        // tts_pitch, tts, tts_voice.
        QCOMPARE(m_rig.bodies("POST", u"/sound/tts/generate"_s), QList<QByteArray>{body});
        // The first signal argument is the local file path in the cache directory; the second is
        // an identifier that must start with "tts".
        const QString fileName = ready.first().at(0).toString();
        QCOMPARE(fileName, zov::utility::cacheDir() + u"/ttsFile.mp3"_s);
        QVERIFY(ready.first().at(1).toString().startsWith(u"tts"_s));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The cached file holds exactly the bytes the rig served for the download, the same bytes
        // standInRouting::wav(600, 660) returns.
        QCOMPARE(file.readAll(), zov::test::standInRouting::wav(600, 660));
    }

    // A generate that brings no sound to listen to is told: the service refuses or does not
    // answer, answers without a sound id, or the generated sound cannot be fetched.
    void failedGeneratesAreTold_data()
    {
        // `route` names the request to break, and `status` -1 means dropping the connection
        // instead of answering; the "<arg>" segment stands for the sound id in that path.
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("refused") << u"/sound/tts/generate"_s << 400 << QJsonObject{{"error", "x"}};
        QTest::newRow("no answer") << u"/sound/tts/generate"_s << -1 << QJsonObject{};
        QTest::newRow("no sound id") << u"/sound/tts/generate"_s << 200 << QJsonObject{};
        QTest::newRow("sound not fetched")
            << u"/sound/tts/<arg>/download"_s << 404 << QJsonObject{{"error", "x"}};
    }
    void failedGeneratesAreTold()
    {
        using zov::test::cannedReply;
        QFETCH(QString, route);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        loaded with(m_rig);
        with.manager.init();
        QTRY_COMPARE(with.manager.voices()->count(), 5);
        // Download routes are GETs and generate is a POST, so the method follows from the route's
        // ending; a negative status picks a dropped connection rather than a JSON reply.
        m_rig.exchange.setReply(route.endsWith(u"download") ? "GET" : "POST", route,
                                status < 0 ? cannedReply::of(cannedReply::kind::drop)
                                           : cannedReply::json(answer, status));
        // The guard calls m_rig.routing.serve() on every exit from the test, including the early
        // return of a failing QVERIFY below.
        const auto served = qScopeGuard([this] { m_rig.routing.serve(); });
        QSignalSpy failed(&with.manager, &zov::soundFiles::generateFailed);
        QSignalSpy ready(&with.manager, &zov::soundFiles::downloadingTTSSoundFinished);
        with.manager.generateTTSSound(1, 1, u"Hej"_s, 0);
        // Waits up to five seconds for generateFailed; every failure kind must give the same user
        // message and no finished signal.
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toString(),
                 u"The sound could not be generated. Please try again."_s);
        QCOMPARE(ready.size(), 0);
    }

    // Saved speech and uploaded recordings come first; a save the service does not confirm with
    // an id adds nothing, so the creator stays open (what it is told is the next case's).
    void newSoundFilesComeFirst()
    {
        loaded with(m_rig);
        with.manager.init();
        QTRY_COMPARE(with.registry.soundFiles()->count(), 5);
        QSignalSpy saved(&with.manager, &zov::soundFiles::ttsSoundSaveFinished);
        QSignalSpy uploaded(&with.manager, &zov::soundFiles::recordingUploadingFinished);

        // The description holds '&' and quotes; the body must carry both fields percent-encoded so
        // neither can add or break a field.
        with.manager.saveTTSSound(u"Closed today"_s, u"For & \"storms\""_s, u"tts1"_s);
        QTRY_COMPARE(saved.size(), 1);
        // The save goes to the path holding the tts id passed in, and only one request is made.
        QCOMPARE(m_rig.bodies("POST", u"/sound/tts/tts1/save"_s),
                 QList<QByteArray>{"name=Closed%20today&description=For%20%26%20%22storms%22"_ba});
        // The saved sound is inserted at row 0, not appended after the five loaded ones.
        auto first = with.registry.soundFiles()->at(0).objectCast<zov::soundFile>();
        QCOMPARE(first->name(), u"Closed today"_s);
        QCOMPARE(first->description(), u"For & \"storms\""_s);

        // A real WAV file is written to a temporary directory, and uploadRecording reads it from
        // that path.
        QTemporaryDir dir;
        QFile file(dir.filePath(u"record.wav"_s));
        file.open(QIODevice::WriteOnly);
        file.write(zov::test::standInRouting::wav(100, 300));
        file.close();
        with.manager.uploadRecording(u"Recorded"_s, {}, file.fileName());
        QTRY_COMPARE(uploaded.size(), 1);
        // Five loaded, plus the saved sound and the uploaded one, make seven.
        QCOMPARE(with.registry.soundFiles()->count(), 7);
        first = with.registry.soundFiles()->at(0).objectCast<zov::soundFile>();
        QCOMPARE(first->name(), u"Recorded"_s);
        // The uploaded file takes its id from the service's answer, so it must not be empty.
        QVERIFY(!first->id().isEmpty());

        // From here on, saves answer 200 with an empty object, that is, without an id.
        m_rig.exchange.setReply("POST", u"/sound/tts/<arg>/save"_s,
                                zov::test::cannedReply::json(QJsonObject{}));
        with.manager.saveTTSSound(u"Lost"_s, {}, u"tts2"_s);
        QTRY_COMPARE(m_rig.requestCount("POST", u"/sound/tts/tts2/save"_s), 1);
        // The 50 ms wait lets the answer be handled; the finished count stays at 1 and the list at
        // 7.
        QTest::qWait(50);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(with.registry.soundFiles()->count(), 7);
        m_rig.routing.serve();
    }

    // Each save that adds no sound file tells the creator why: the request, the service's
    // answer (or the file's refusal), and the message the user sees.
    void refusedSavesAreTold_data()
    {
        // `request` picks a speech save or a recording upload; `file` holds the recording's bytes,
        // and an empty value means no file is written at all.
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message");
        const QString notSaved = u"The sound file could not be saved. Please try again."_s;
        const QByteArray wav = zov::test::standInRouting::wav(100, 300);
        QTest::newRow("speech saved without id")
            << u"tts"_s << QByteArray() << 200 << QJsonObject{} << notSaved;
        QTest::newRow("speech refused")
            << u"tts"_s << QByteArray() << 500 << QJsonObject{{"error", "x"}} << notSaved;
        QTest::newRow("recording without id")
            << u"upload"_s << wav << 200 << QJsonObject{} << notSaved;
        QTest::newRow("recording refused")
            << u"upload"_s << wav << 500 << QJsonObject{{"error", "x"}} << notSaved;
        // Content that starts with ID3 is no WAV, so it is refused with its own message rather
        // than the generic one.
        QTest::newRow("recording no WAV")
            << u"upload"_s << QByteArray("ID3 an mp3 file") << 200 << QJsonObject{}
            << u"The recording is not a WAV file and cannot be uploaded."_s;
        // An empty `file` leaves no file at the path, so the read fails and no upload takes place.
        QTest::newRow("recording unreadable")
            << u"upload"_s << QByteArray() << 200 << QJsonObject{}
            << u"The recording could not be read."_s;
    }
    void refusedSavesAreTold()
    {
        QFETCH(QString, request);
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        loaded with(m_rig);
        with.manager.init();
        QTRY_COMPARE(with.registry.soundFiles()->count(), 5);
        QSignalSpy failed(&with.manager, &zov::soundFiles::saveFailed);
        QSignalSpy saved(&with.manager, &zov::soundFiles::ttsSoundSaveFinished);
        QSignalSpy uploaded(&with.manager, &zov::soundFiles::recordingUploadingFinished);
        if (request == u"tts") {
            m_rig.exchange.setReply("POST", u"/sound/tts/<arg>/save"_s,
                                    zov::test::cannedReply::json(answer, status));
            with.manager.saveTTSSound(u"Lost"_s, {}, u"tts2"_s);
        } else {
            // Recordings are uploaded by POST to /sound, so that route gets the row's canned
            // answer.
            m_rig.exchange.setReply("POST", u"/sound"_s,
                                    zov::test::cannedReply::json(answer, status));
            QTemporaryDir dir;
            const QString path = dir.filePath(u"record.wav"_s);
            // Writing is skipped for empty content, so the path then names a file that does not
            // exist.
            if (!file.isEmpty()) {
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(file);
            }
            with.manager.uploadRecording(u"Lost"_s, {}, path);
        }
        QVERIFY(failed.wait(5000));
        // The message must match the row, neither success signal may fire, and the list must keep
        // its five rows.
        QCOMPARE(failed.first().first().toString(), message);
        QCOMPARE(saved.size() + uploaded.size(), 0);
        QCOMPARE(with.registry.soundFiles()->count(), 5);
        m_rig.routing.serve();
    }

    void downloadsASoundFile()
    {
        loaded with(m_rig);
        with.manager.init();
        QTRY_COMPARE(with.registry.soundFiles()->count(), 5);
        // Row 1 is the "Welcome" sound, whose id the request path below shows as 502.
        const auto welcome = with.registry.soundFiles()->at(1).objectCast<zov::soundFile>();
        QSignalSpy finished(welcome.data(), &zov::soundFile::downloadFinished);
        // A second download while the first is running is ignored: the file stays locked and only
        // one GET is counted.
        welcome->download();
        welcome->download();
        QVERIFY(welcome->locked());
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!welcome->locked());
        QCOMPARE(m_rig.requestCount("GET", u"/sound/502/file/wav"_s), 1);
        // The finished signal carries a cache path named after the sound id, with the .wav
        // extension.
        QCOMPARE(finished.first().first().toString(),
                 zov::utility::cacheDir() + u"/sound502.wav"_s);
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object code for the
// class defined in this .cpp.
QTEST_GUILESS_MAIN(tst_soundFiles)
#include "tst_soundfiles.moc"
