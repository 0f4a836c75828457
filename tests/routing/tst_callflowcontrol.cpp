#include "callflowcontrol.h"
#include "cfc.h"
#include "models.h"
#include "routingrig.h"
#include "utility.h"
#include "websocket.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The call flow controls and their sounds against the stand-in's company: what an item reads,
// what it sends, and how the manager keeps the list in step with the feed.
class tst_callFlowControl : public QObject
{
    Q_OBJECT

    zov::test::routingRig m_rig;
    // Tests emit this feed's event signals directly to play service events into the manager, which
    // takes the feed by reference.
    zov::websocket m_feed;

    // Casts the registry's generic list item to a cfc; objectCast gives a null pointer if the row
    // holds something else, so callers rely on the loaded layout of three controls.
    QSharedPointer<zov::cfc> controlAt(zov::models &registry, int row)
    {
        return registry.cfc()->at(row).objectCast<zov::cfc>();
    }

    // The registry loaded from the stand-in, with every sound list in.
    void load(zov::callFlowControl &manager, zov::models &registry)
    {
        // init() loads asynchronously, so the QTRY_ macros spin the event loop until the list
        // holds three controls and the first two have their sound lists (three and two sounds);
        // checks on sounds would race without this wait.
        manager.init();
        QTRY_COMPARE(registry.cfc()->count(), 3);
        QTRY_VERIFY(controlAt(registry, 0)->sounds()->count() == 3 &&
                    controlAt(registry, 1)->sounds()->count() == 2);
    }

private slots:
    void initTestCase() { QVERIFY(m_rig.started); }
    // Undoes company changes and drops recorded requests, so request counts in each slot start at
    // zero.
    void init() { m_rig.reset(); }

    // One JSON value goes into all three permission keys per row; expectedState -1 is what the
    // item reports for a state that is neither a number nor numeric text, as in the row with the
    // word "on".
    void readsStateAndPermissions_data()
    {
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<QJsonValue>("permission");
        QTest::addColumn<int>("expectedState");
        QTest::addColumn<bool>("granted");
        // Numbers and numeric strings are read alike: "0" denies, and in the "numeric text 7" row
        // "7" grants because it is not zero.
        QTest::newRow("on, 1") << QJsonValue(1) << QJsonValue(1) << 1 << true;
        QTest::newRow("off, \"0\"") << QJsonValue(0) << QJsonValue(u"0"_s) << 0 << false;
        QTest::newRow("\"1\", 0") << QJsonValue(u"1"_s) << QJsonValue(0) << 1 << false;
        QTest::newRow("numeric text 7") << QJsonValue(2) << QJsonValue(u"7"_s) << 2 << true;
        // A JSON false or null, or a word, grants nothing.
        QTest::newRow("false") << QJsonValue(1) << QJsonValue(false) << 1 << false;
        QTest::newRow("true") << QJsonValue(1) << QJsonValue(true) << 1 << true;
        QTest::newRow("null") << QJsonValue(1) << QJsonValue(QJsonValue::Null) << 1 << false;
        QTest::newRow("a word") << QJsonValue(u"on"_s) << QJsonValue(u"yes"_s) << -1 << false;
    }
    void readsStateAndPermissions()
    {
        QFETCH(QJsonValue, state);
        QFETCH(QJsonValue, permission);
        QFETCH(int, expectedState);
        QFETCH(bool, granted);
        // A standalone item with no manager, so parseFromJSON alone sets its fields and no request
        // is made.
        zov::cfc control;
        control.parseFromJSON(
            {{"id", 5},
             {"name", "Night"},
             {"state", state},
             {"permissions",
              QJsonObject{{"open", permission}, {"close", permission}, {"update", permission}}}});
        // The numeric id 5 is read back as the text "5".
        QCOMPARE(control.id(), u"5"_s);
        QCOMPARE(control.state(), expectedState);
        // With state -1 the control is neither on nor off, since isOn needs a state above zero and
        // isOff needs exactly zero.
        QCOMPARE(control.isOn(), expectedState > 0);
        QCOMPARE(control.isOff(), expectedState == 0);
        QCOMPARE(control.permissionOpen(), granted);
        QCOMPARE(control.permissionClose(), granted);
        QCOMPARE(control.permissionUpdate(), granted);
        // A key that is not there leaves its flag unset.
        QCOMPARE(control.permissionUpdateInactive(), false);
    }

    void loadsTheControlsWithTheirSounds()
    {
        zov::models registry(m_rig.rest);
        // The tester is attached before the manager fills the list, so it checks every model
        // signal sent during loading and fails the test on an inconsistent one.
        QAbstractItemModelTester tester(registry.cfc());
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        const auto night = controlAt(registry, 0);
        QCOMPARE(night->name(), u"Main line night mode"_s);
        QCOMPARE(night->selectedSoundActive()->name(), u"Night greeting"_s);
        QCOMPARE(night->selectedSoundInactive()->name(), u"Welcome"_s);
        // An active destination that is no sound file selects nothing.
        const auto support = controlAt(registry, 1);
        QVERIFY(!support->selectedSoundActive());
        QCOMPARE(support->selectedSoundInactive()->id(), u"503"_s);
        // Neither destination a sound file: no sound list is asked for.
        QCOMPARE(m_rig.requestCount("GET", u"/cfc/13/sound"_s), 0);
        // The third control therefore keeps an empty sound list.
        QCOMPARE(controlAt(registry, 2)->sounds()->count(), 0);
    }

    // The two expected bodies are the form-encoded PATCHes to /cfc/11. An unselected sound is left
    // out of the sounds body, and with neither sound selected the body is empty. State -1 goes out
    // as state=0.
    void sendsStateAndSounds_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("inactive");
        QTest::addColumn<QByteArray>("stateBody");
        QTest::addColumn<QByteArray>("soundsBody");
        QTest::newRow("on, both sounds") << 1 << u"504"_s << u"501"_s << "state=1"_ba
                                         << "pbx_soundfile_id_on=504&pbx_soundfile_id_off=501"_ba;
        QTest::newRow("off, only the inactive sound") << 0 << QString() << u"502"_s << "state=0"_ba
                                                      << "pbx_soundfile_id_off=502"_ba;
        QTest::newRow("unreadable state, no sound") << -1 << QString() << QString() << "state=0"_ba
                                                    << ""_ba;
    }
    void sendsStateAndSounds()
    {
        QFETCH(int, state);
        QFETCH(QString, active);
        QFETCH(QString, inactive);
        QFETCH(QByteArray, stateBody);
        QFETCH(QByteArray, soundsBody);
        zov::models registry(m_rig.rest);
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        const auto night = controlAt(registry, 0);
        // Everything is set on the item first; patchState and patchSounds send what the item holds
        // at the moment they are called.
        night->setState(state);
        // An empty id stands for no selection and passes nullptr; otherwise the sound is found by
        // id in the night control's loaded list.
        night->qmlSetSelectedSoundActive(
            active.isEmpty() ? nullptr
                             : night->sounds()->find(active).objectCast<zov::cfcSound>().data());
        night->qmlSetSelectedSoundInactive(
            inactive.isEmpty()
                ? nullptr
                : night->sounds()->find(inactive).objectCast<zov::cfcSound>().data());
        night->patchState();
        night->patchSounds();
        // Two requests on their own connections: either may arrive first.
        QTRY_COMPARE(m_rig.requestCount("PATCH", u"/cfc/11"_s), 2);
        auto bodies = m_rig.bodies("PATCH", u"/cfc/11"_s);
        auto expected = QList<QByteArray>{stateBody, soundsBody};
        // Sorting both lists makes the comparison independent of arrival order; for the second row
        // both become {"pbx_soundfile_id_off=502", "state=0"}, because 'p' sorts before 's'.
        std::sort(bodies.begin(), bodies.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(bodies, expected);
    }

    // A switch or a sound choice that the service refuses, or does not answer, goes back to
    // what the exchange routes by and is told; a choice made after it was sent stays.
    void refusedChangesAreTakenBack_data()
    {
        // The night control loads with state 1, active sound 501 and inactive sound 502. Status -1
        // means a dropped connection rather than an HTTP error, and newerActive is a choice made
        // after patchSounds was sent.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("newerActive");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("message");
        const QString notSwitched = u"The call flow control could not be switched."_s;
        const QString notChanged = u"The sound of the call flow control could not be changed."_s;
        QTest::newRow("switch refused") << u"state"_s << 403 << QString() << u"501"_s << notSwitched;
        QTest::newRow("switch unanswered") << u"state"_s << -1 << QString() << u"501"_s << notSwitched;
        QTest::newRow("sounds refused") << u"sounds"_s << 500 << QString() << u"501"_s << notChanged;
        QTest::newRow("sounds unanswered") << u"sounds"_s << -1 << QString() << u"501"_s << notChanged;
        QTest::newRow("sounds refused, a newer choice") << u"sounds"_s << 500 << u"502"_s << u"502"_s
                                                        << notChanged;
    }
    void refusedChangesAreTakenBack()
    {
        using zov::test::cannedReply;
        QFETCH(QString, change);
        QFETCH(int, status);
        QFETCH(QString, newerActive);
        QFETCH(QString, active);
        QFETCH(QString, message);
        zov::models registry(m_rig.rest);
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        const auto night = controlAt(registry, 0);
        const auto sound = [&](const QString &id) {
            return night->sounds()->find(id).objectCast<zov::cfcSound>().data();
        };
        // The <arg> segment stands for the control id, so the PATCH gets the canned reply: a
        // dropped connection for status -1, otherwise a JSON error body with that status.
        m_rig.exchange.setReply("PATCH", u"/cfc/<arg>"_s,
                                status < 0 ? cannedReply::of(cannedReply::kind::drop)
                                           : cannedReply::json(QJsonObject{{"error", "x"}}, status));
        // The scope guard restores normal serving when the slot returns, even after a failed
        // check, so the canned reply cannot reach later slots.
        const auto served = qScopeGuard([this] { m_rig.routing.serve(); });
        QSignalSpy failed(night.data(), &zov::cfc::changeFailed);
        if (change == u"state") {
            // Switching off locally first; after the failure the control must read state 1 again.
            night->setState(0);
            night->patchState();
        } else {
            night->qmlSetSelectedSoundActive(sound(u"504"_s));
            night->qmlSetSelectedSoundInactive(sound(u"501"_s));
            night->patchSounds();
            // This choice is made while the PATCH is in flight, so the rollback must keep it
            // instead of restoring 501.
            if (!newerActive.isEmpty())
                night->qmlSetSelectedSoundActive(sound(newerActive));
        }
        // Five seconds leaves room for the dropped-connection rows as well as the refused ones.
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toString(), message);
        QCOMPARE(night->state(), 1);
        QVERIFY(night->isOn());
        // Here active is 501, except in the newer-choice row where 502 stays; the inactive sound
        // returns to the loaded 502 in every row.
        QCOMPARE(night->selectedSoundActive()->id(), active);
        QCOMPARE(night->selectedSoundInactive()->id(), u"502"_s);
    }

    // The feed's create, update and delete events against a loaded list.
    void followsTheFeed()
    {
        zov::models registry(m_rig.rest);
        QAbstractItemModelTester tester(registry.cfc());
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        const auto night = controlAt(registry, 0);

        // Switched off elsewhere, with a new active sound: the permissions stay as first read.
        QJsonObject changed = m_rig.routing.controls().at(0).toObject();
        // The update starts from the control's own company entry, so only the fields set here
        // differ from what was loaded.
        changed.insert(u"state", 0);
        changed.insert(u"pbx_soundfile_id_on", u"504"_s);
        changed.insert(u"permissions", QJsonObject{{"close", 0}});
        // Emitting calls the connected handlers, so the state is checked at once; QTRY_ gives the
        // new active sound time to be resolved.
        emit m_feed.callFlowControlUpdateEvent(changed);
        // Row 0 still holds the same object, so the update was applied in place.
        QCOMPARE(controlAt(registry, 0), night);
        QVERIFY(night->isOff());
        // The event carried close 0, yet close stays granted from the first read.
        QVERIFY(night->permissionClose());
        QTRY_COMPARE(night->selectedSoundActive() ? night->selectedSoundActive()->id() : QString(),
                     u"504"_s);

        // A new control is appended; its create event coming twice lists it once.
        const QJsonObject added{{"id", 14}, {"name", "Holiday"}, {"state", 1}};
        emit m_feed.callFlowControlCreateEvent(added);
        // The same create twice must not give a second row for id 14.
        emit m_feed.callFlowControlCreateEvent(added);
        QCOMPARE(registry.cfc()->count(), 4);
        QCOMPARE(controlAt(registry, 3)->name(), u"Holiday"_s);
        // An update of a control the list does not hold adds it.
        emit m_feed.callFlowControlUpdateEvent({{"id", "15"}, {"name", "Late"}});
        // The count goes from 4 to 5 rows.
        QCOMPARE(registry.cfc()->count(), 5);

        // Deleted by a numeric id; an event without one is ignored.
        emit m_feed.callFlowControlRemoveEvent({{"id", 14}});
        // This event names no id, so the count drops only once, from 5 to 4.
        emit m_feed.callFlowControlRemoveEvent({{"name", "Late"}});
        QCOMPARE(registry.cfc()->count(), 4);
        QVERIFY(!registry.cfc()->find(u"14"_s));
    }

    // Every run of the start chain reloads the list: the selected control is then the new
    // object with its id, which the feed reaches, or none once it is gone.
    void aReloadKeepsTheSelectionCurrent()
    {
        zov::models registry(m_rig.rest);
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        registry.setSelectedCfc(controlAt(registry, 1));
        // Kept so the check after the reload can see that a different object with the same id was
        // selected.
        const auto before = registry.selectedCfc();
        QSignalSpy selectionChanged(&registry, &zov::models::selectedCfcChanged);

        // The second load leaves the count at 3, so the QTRY_VERIFY below is what waits for the
        // swap of objects.
        load(manager, registry);
        QTRY_VERIFY(registry.selectedCfc() != before);
        QCOMPARE(registry.selectedCfc(), controlAt(registry, 1));

        // Removing row 1 drops the selected control from the company before the next init.
        QJsonArray fewer = m_rig.routing.controls();
        fewer.removeAt(1);
        QJsonObject company;
        company.insert(u"cfc", fewer);
        m_rig.routing.setCompany(company);
        manager.init();
        QTRY_COMPARE(registry.cfc()->count(), 2);
        QVERIFY(!registry.selectedCfc());
        // There are two changes: one to the reloaded object, then one to none.
        QCOMPARE(selectionChanged.size(), 2);
    }

    void downloadsASoundOnceAtATime()
    {
        zov::models registry(m_rig.rest);
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        const auto sound = controlAt(registry, 0)->selectedSoundActive();
        QSignalSpy finished(sound.data(), &zov::cfcSound::downloadFinished);
        // The sound locks while downloading; the second call finds it locked, so only one GET and
        // one finished signal follow.
        sound->download();
        QVERIFY(sound->locked());
        sound->download();
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!sound->locked());
        QCOMPARE(m_rig.requestCount("GET", u"/cfc/11/sound/501/file/wav"_s), 1);
        const QString fileName = finished.first().first().toString();
        // The cache file is named cfcSound plus the sound id, so sound 501 is stored as
        // cfcSound501.wav.
        QCOMPARE(fileName, zov::utility::cacheDir() + u"/cfcSound501.wav"_s);
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), zov::test::standInRouting::wav(600, 440));
    }

    // Ids come from the service: one that names folders stays one file name in the cache, and
    // one path segment of the request.
    void aSoundIdCannotLeaveTheCacheFolder_data()
    {
        QTest::addColumn<QString>("cfcId");
        QTest::addColumn<QString>("soundId");
        QTest::addColumn<bool>("sent");
        QTest::newRow("folders") << u"11/../12"_s << u"../../escape"_s << true;
        // The parent folder cannot be a segment at all: nothing is asked for.
        QTest::newRow("parent") << u"11"_s << u".."_s << false;
    }
    void aSoundIdCannotLeaveTheCacheFolder()
    {
        QFETCH(QString, cfcId);
        QFETCH(QString, soundId);
        QFETCH(bool, sent);
        // A sound built outside any control, with its control id passed directly, so both ids can
        // be any text.
        zov::cfcSound sound(cfcId, &m_rig.rest);
        sound.parseFromJSON({{"id", soundId}, {"name", "x"}});
        // Only the folder is compared: whatever form the escaped name takes, it must sit directly
        // in the cache folder.
        QCOMPARE(QFileInfo(sound.cacheFileName()).absolutePath(),
                 QDir(zov::utility::cacheDir()).absolutePath());
        QSignalSpy finished(&sound, &zov::cfcSound::downloadFinished);
        sound.download();
        // The lock drops whether or not a request was made, so this waits in both rows.
        QTRY_VERIFY(!sound.locked());
        QCOMPARE(finished.size(), sent ? 1 : 0);
        QList<zov::test::recordedRequest> requests;
        // Download requests are the recorded ones whose path ends in /file/wav.
        for (const auto &request : m_rig.exchange.requests()) {
            if (request.path.endsWith(u"/file/wav"_s))
                requests << request;
        }
        QCOMPARE(requests.size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(requests.first().segments(),
                     (QStringList{u"cfc"_s, cfcId, u"sound"_s, soundId, u"file"_s, u"wav"_s}));
    }

    // A failed download unlocks the sound and names no file, nor does one whose cache file
    // cannot be written: an older file would play.
    void aFailedDownloadNamesNoFile()
    {
        zov::cfcSound sound(u"11"_s, &m_rig.rest);
        sound.parseFromJSON({{"id", "501"}});
        QSignalSpy finished(&sound, &zov::cfcSound::downloadFinished);
        QSignalSpy changed(&sound, &zov::listItem::dataChanged);

        // In the first attempt the service answers the download with status 500.
        m_rig.exchange.setReply("GET", u"/cfc/11/sound/501/file/wav"_s,
                                zov::test::cannedReply::json(QJsonObject{}, 500));
        sound.download();
        QTRY_VERIFY(!sound.locked());
        // Normal serving returns, so the second attempt gets the file but finds a folder where the
        // cache file would go.
        m_rig.routing.serve();

        QDir(zov::utility::cacheDir()).mkpath(u"cfcSound501.wav"_s); // a folder in its place
        sound.download();
        QTRY_VERIFY(!sound.locked());
        // The folder is removed before the checks, so a failing comparison cannot leave it in
        // place of the cache file.
        QDir(zov::utility::cacheDir()).rmdir(u"cfcSound501.wav"_s);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(changed.size(), 4);
    }

    void anUploadedSoundComesFirst()
    {
        zov::models registry(m_rig.rest);
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        const auto night = controlAt(registry, 0);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"record.wav"_s));
        file.open(QIODevice::WriteOnly);
        file.write(zov::test::standInRouting::wav(100, 300));
        file.close();
        // One second back, so a time stamped during the upload, even at whole-second precision, is
        // not earlier than this.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        night->uploadRecording(u"New greeting"_s, u"Recorded"_s, file.fileName());
        // The count is the three loaded sounds plus the upload.
        QTRY_COMPARE(night->sounds()->count(), 4);
        // Row 0: the new sound is inserted at the top, not appended.
        const auto sound = night->sounds()->at(0).objectCast<zov::cfcSound>();
        QCOMPARE(sound->name(), u"New greeting"_s);
        QVERIFY(sound->added() >= before);
        QCOMPARE(sound->cfcId(), u"11"_s);
        QCOMPARE(m_rig.routing.uploadedName(
                     m_rig.exchange.requests("POST", u"/cfc/11/sound"_s).first().body,
                     "multipart/form-data; boundary=__zov__boundary__string__"),
                 u"New greeting"_s);
        // Not selected: the user chooses it.
        QCOMPARE(night->selectedSoundActive()->id(), u"501"_s);
    }

    // A recording that does not become a sound of the control says why: the file's refusal, or
    // the service's refusal or answer without an id; the control's sounds stay as they were.
    void refusedUploadsAreTold_data()
    {
        // An empty file means nothing is written, so the upload points at a path that does not
        // exist. The status and answer are the canned reply to the upload POST.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message");
        const QString notSaved = u"The sound file could not be saved. Please try again."_s;
        const QByteArray wav = zov::test::standInRouting::wav(100, 300);
        QTest::newRow("refused by the service")
            << wav << 500 << QJsonObject{{"error", "x"}} << notSaved;
        QTest::newRow("answered without id") << wav << 200 << QJsonObject{} << notSaved;
        // Bytes that are not WAV get their own message instead of the save failure.
        QTest::newRow("no WAV") << QByteArray("ID3 an mp3 file") << 200 << QJsonObject{}
                                << u"The recording is not a WAV file and cannot be uploaded."_s;
        QTest::newRow("unreadable") << QByteArray() << 200 << QJsonObject{}
                                    << u"The recording could not be read."_s;
    }
    void refusedUploadsAreTold()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        zov::models registry(m_rig.rest);
        zov::callFlowControl manager(m_rig.rest, registry, m_feed);
        load(manager, registry);
        const auto night = controlAt(registry, 0);
        // Here <arg> stands for the control id, so this control's upload POST gets the canned
        // answer.
        m_rig.exchange.setReply("POST", u"/cfc/<arg>/sound"_s,
                                zov::test::cannedReply::json(answer, status));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"record.wav"_s);
        // Left unwritten in the unreadable row.
        if (!file.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        QSignalSpy failed(night.data(), &zov::cfc::uploadFailed);
        night->uploadRecording(u"Lost"_s, {}, path);
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toString(), message);
        // The control still has the three loaded sounds.
        QCOMPARE(night->sounds()->count(), 3);
        // Restores normal serving after the canned POST reply.
        m_rig.routing.serve();
    }
};

// Runs the slots with a QCoreApplication and no GUI; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_callFlowControl)
#include "tst_callflowcontrol.moc"
