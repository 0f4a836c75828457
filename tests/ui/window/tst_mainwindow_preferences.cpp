#include "support/mainwindowrig.h"
#include <QtMath>
#include <cmath>

// The tour again from the help menu, the preference pages, the audio page, the automations and
// the integrations.
class tst_mainwindow_preferences : public mainWindowRig
{
    Q_OBJECT

public:
    using mainWindowRig::mainWindowRig;

private:
    // The help menu's second entry starts the tutorial again.
    void startTourFromHelp()
    {
        click(find(QStringLiteral("helpButton")));
        auto *popup = find<QObject>(QStringLiteral("globalListPopup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QQuickItem *entry = nullptr;
        QTRY_VERIFY(QMetaObject::invokeMethod(popup->property("contentItem").value<QQuickItem *>(),
                                              "itemAtIndex", Q_RETURN_ARG(QQuickItem *, entry),
                                              Q_ARG(int, 1)) &&
                    entry);
        click(entry);
    }

private slots:
    // The tutorial started again from the help menu, after the window changed its size: every
    // page points at its element where the element is now, not where the run before left it.
    // This family starts with the tour skipped, so the tour runs once before: each page has
    // shown and hidden once at the old size.
    void guidedTourAgainFromHelp()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QVERIFY(dashboard && m_app.settings()->qmlSelectedUserShared()->tutorialViewed());
        startTourFromHelp();
        walkTheGuidedTour(QStringLiteral("tour-2"), std::nullopt);
        if (QTest::currentTestFailed())
            return;
        const QSize size = m_window->size();
        m_window->resize(size + QSize(160, 90));
        QTRY_COMPARE(m_window->size(), size + QSize(160, 90));
        startTourFromHelp();
        walkTheGuidedTour(QStringLiteral("tour-3"), QStringLiteral("help-"));
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
    }

    // Every preference page in both themes; a switch reaches the settings file with the next
    // save, and start at login writes and removes the desktop's autostart entry.
    void preferencePages()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        click(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        QQuickItem *module = area->property("item").value<QQuickItem *>();
        QVERIFY(module && module->objectName() == QStringLiteral("preferences"));
        const QStringList names = {QStringLiteral("general"), QStringLiteral("notifications"),
                                   QStringLiteral("audio"), QStringLiteral("keyboard"),
                                   QStringLiteral("system")};
        for (int tab = 0; tab < names.size(); ++tab) {
            click(find(names[tab] + QStringLiteral("Tab"), module));
            QTRY_VERIFY(module->property("page").value<QQuickItem *>());
            // A page without an action of its own fills none of its buttons.
            QCOMPARE(filledButtons(module), QStringList());
            shoot(QStringLiteral("preferences-") + names[tab] + QStringLiteral("-light"));
            setStyle(1);
            shoot(QStringLiteral("preferences-") + names[tab] + QStringLiteral("-dark"));
            setStyle(0);
        }

        click(find(QStringLiteral("generalTab"), module));
        QTRY_VERIFY(module->property("page").value<QQuickItem *>());
        auto *page = module->property("page").value<QQuickItem *>();
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        const bool minimize = shared->appMinimizeOnClose();
        click(find(QStringLiteral("appMinimizeOnCloseBox"), page));
        QCOMPARE(shared->appMinimizeOnClose(), !minimize);
        QVERIFY(QMetaObject::invokeMethod(m_app.settings(), "save"));
        QFile file(zov::settings::sharedPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray users =
            QJsonDocument::fromJson(file.readAll()).object().value(u"users").toArray();
        bool found = false;
        for (const QJsonValue &user : users) {
            if (QUrl::fromPercentEncoding(user[u"login"].toString().toUtf8()) == shared->login()) {
                found = true;
                QCOMPARE(user[u"appMinimizeOnClose"].toBool(), !minimize);
            }
        }
        QVERIFY(found);
        click(find(QStringLiteral("appMinimizeOnCloseBox"), page));
        QCOMPARE(shared->appMinimizeOnClose(), minimize);

        QVERIFY(!QFile::exists(zov::osServices::startupFilePath()));
        click(find(QStringLiteral("startupBox"), page));
        QVERIFY(QFile::exists(zov::osServices::startupFilePath()));
        click(find(QStringLiteral("startupBox"), page));
        QVERIFY(!QFile::exists(zov::osServices::startupFilePath()));
    }

    // The audio page lists the devices the softphone reports: a chosen device is kept by name
    // for the next start, the busy light's switch is kept, and the page runs the microphone
    // meter while it is open.
    void audioPreferencesPage()
    {
        zovPref::user *local = m_app.settings()->qmlSelectedUserLocal();
        zovPref::user *shared = m_app.settings()->qmlSelectedUserShared();
        QVERIFY(local && shared);
        // The device list below is not a change the user made: no tray notice for it.
        shared->notifications()->setAudioDevicesChanges(false);
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        click(find(QStringLiteral("preferencesButton"), find(QStringLiteral("sideMenu"))));
        QQuickItem *module = find(QStringLiteral("moduleArea"), dashboard)
                                 ->property("item")
                                 .value<QQuickItem *>();
        click(find(QStringLiteral("audioTab"), module));
        QTRY_VERIFY(module->property("page").value<QQuickItem *>());
        auto *page = module->property("page").value<QQuickItem *>();
        QCOMPARE(page->objectName(), QStringLiteral("audioPreferences"));

        // What the microphone hears (the tests' loud sine) under the slider at its maximum, as
        // drawn in both styles: the slider's fill and the level read on the page, and the knob
        // lies above the level and stands out from it, each at 3:1 on what lies under it.
        const auto luminance = [](const QColor &c) {
            const auto linear = [](qreal v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
        };
        const auto ratio = [&](const QColor &a, const QColor &b) {
            const qreal la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        auto *bar = find(QStringLiteral("microphoneLevelBar"), page);
        auto *slider = find(QStringLiteral("microphoneLevelSlider"), page);
        auto *track = slider->property("background").value<QQuickItem *>();
        auto *knob = slider->property("handle").value<QQuickItem *>();
        QVERIFY(bar && track && knob);
        QCOMPARE(slider->property("value").toReal(), 1.0);
        QImage shot;
        const auto pixel = [&shot](QQuickItem *item, qreal x, qreal y) {
            const QPointF at = item->mapToScene(QPointF(x, y));
            return shot.pixelColor(qFloor(at.x()), qFloor(at.y()));
        };
        const auto reads = [&](const QColor &drawn, const QColor &under, const QString &what) {
            QVERIFY2(ratio(drawn, under) >= 3,
                     qPrintable(what + u": "_qs + drawn.name() + u" on "_qs + under.name() +
                                u": "_qs + QString::number(ratio(drawn, under), 'f', 2)));
        };
        for (int style : {0, 1}) {
            setStyle(style);
            // Loud: the level reaches under the knob's middle.
            QTRY_VERIFY(bar->mapToItem(knob, QPointF(bar->width(), 0)).x() > knob->width() / 2 + 2);
            shot = m_window->grabWindow();
            // Left of the knob: the page under the track, the fill and the level.
            const QColor under = pixel(track, track->width() / 4, track->height() + 3);
            reads(pixel(track, track->width() / 4, track->height() / 2), under, u"fill"_qs);
            const QColor level = pixel(bar, track->width() / 4, bar->height() / 2);
            reads(level, under, u"level"_qs);
            // In the level's row the knob shows its own body, and a part of it that stands out.
            const qreal row = bar->mapToItem(knob, QPointF(0, bar->height() / 2)).y();
            QCOMPARE(pixel(knob, knob->width() / 2, row).name(),
                     knob->property("color").value<QColor>().name());
            QColor edge = level;
            for (int x = 0; x < knob->width(); ++x) {
                if (ratio(pixel(knob, x, row), level) > ratio(edge, level))
                    edge = pixel(knob, x, row);
            }
            reads(edge, level, u"knob over the level"_qs);
        }
        setStyle(0);

        // The softphone's engine reports its devices.
        const auto device = [](int id, const QString &name, bool in, bool out, bool isDefault) {
            return QJsonObject{{"id", id},          {"name", name},
                               {"isInput", in},     {"isOutput", out},
                               {"isDefaultInput", in && isDefault},
                               {"isDefaultOutput", out && isDefault}};
        };
        emit m_app.sip()->audioDevicesListRefreshed(
            {device(0, u"Desk microphone"_qs, true, false, true),
             device(1, u"Speakers"_qs, false, true, true),
             device(2, u"Headset"_qs, true, true, false)});
        auto *input = find(QStringLiteral("inputDeviceDropdown"), page);
        auto *output = find(QStringLiteral("outputDeviceDropdown"), page);
        QTRY_COMPARE(input->property("displayText").toString(), u"Desk microphone"_qs);
        QCOMPARE(output->property("displayText").toString(), u"Speakers"_qs);
        QCOMPARE(input->property("count").toInt(), 2);
        QCOMPARE(find(QStringLiteral("ringDeviceDropdown"), page)->property("count").toInt(),
                 int(QMediaDevices::audioOutputs().size()));

        QVERIFY(QMetaObject::invokeMethod(input, "clicked", Q_ARG(QString, u"2"_qs),
                                          Q_ARG(int, 1), Q_ARG(QString, u"Headset"_qs)));
        QCOMPARE(local->audio()->inputDeviceName(), u"Headset"_qs);
        QCOMPARE(m_app.modules()->audioPreferences()->selectedInputDeviceId(), 2);
        QTRY_COMPARE(input->property("displayText").toString(), u"Headset"_qs);

        // The page scrolls the control that takes the keyboard into sight.
        auto *lightBox = find(QStringLiteral("useBusylightBox"), page);
        lightBox->forceActiveFocus();
        QTRY_VERIFY(page->property("contentY").toReal() > 0 ||
                    page->property("contentHeight").toReal() <= page->height());
        const bool light = local->audio()->useBusylight();
        click(lightBox);
        QCOMPARE(local->audio()->useBusylight(), !light);
        shoot(QStringLiteral("preferences-audio-devices"));
        click(lightBox);
        QCOMPARE(local->audio()->useBusylight(), light);
        shared->notifications()->setAudioDevicesChanges(true);
    }

    // The automations of this machine's account: a new one is made and saved through the
    // editor, edited, and removed.
    void automationScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shown = [area] { return area->property("item").value<QQuickItem *>(); };
        click(find(QStringLiteral("automationsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        click(find(QStringLiteral("automationsTab"), shown()));
        zov::list *stored = m_app.settings()->qmlSelectedUserLocal()->automations();
        const int before = stored->count();
        click(find(QStringLiteral("createAutomationButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automationDetails"));
        QVERIFY(!shown()->property("edit").toBool());
        type(QStringLiteral("nameField"), QStringLiteral("Look up the caller"), shown());
        QVERIFY(QMetaObject::invokeMethod(find(QStringLiteral("actionDropdown"), shown()),
                                          "clicked", Q_ARG(QString, QStringLiteral("copy")),
                                          Q_ARG(int, 2),
                                          Q_ARG(QString, QStringLiteral("Copy to clipboard"))));
        QTRY_VERIFY(isShown(find(QStringLiteral("templateField"), shown())));
        type(QStringLiteral("templateField"), QStringLiteral("$(REMOTE_NAME) $(REMOTE_NUMBER)"),
             shown());
        click(find(QStringLiteral("triggerOnIncomingCallBox"), shown()));
        shoot(QStringLiteral("automation-details-light"));
        setStyle(1);
        shoot(QStringLiteral("automation-details-dark"));
        setStyle(0);
        click(find(QStringLiteral("saveButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        QCOMPARE(stored->count(), before + 1);
        auto *saved = qobject_cast<zovPref::autom *>(stored->qmlGetByIndex(before));
        QVERIFY(saved);
        QCOMPARE(saved->name(), QStringLiteral("Look up the caller"));
        QCOMPARE(saved->clipboardContentTemplate(),
                 QStringLiteral("$(REMOTE_NAME) $(REMOTE_NUMBER)"));
        QVERIFY(saved->triggerOnIncomingCall());
        QTRY_VERIFY(find(QStringLiteral("automation_") + QString::number(before), shown()));
        shoot(QStringLiteral("automations-light"));
        setStyle(1);
        shoot(QStringLiteral("automations-dark"));
        setStyle(0);

        // Editing works on a copy until Save; Remove takes the stored one away.
        click(find(QStringLiteral("automation_") + QString::number(before), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automationDetails"));
        QVERIFY(shown()->property("edit").toBool());
        type(QStringLiteral("nameField"), QStringLiteral("Renamed"), shown());
        click(find(QStringLiteral("backButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        QCOMPARE(saved->name(), QStringLiteral("Look up the caller"));
        click(find(QStringLiteral("automation_") + QString::number(before), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automationDetails"));
        click(find(QStringLiteral("removeButton"), shown()));
        QTRY_COMPARE(nameOf(shown()), QStringLiteral("automations"));
        QCOMPARE(stored->count(), before);
    }

    // The integrations tab and details pages: the service's Lime record unblocks the list,
    // one switch on turns the others off, a help desk's connection data and triggers are saved
    // while Back discards, and Lime and Dynamics 365 save their records on the service (a new
    // record's switch works once the service has named it).
    void integrationScreens()
    {
        QQuickItem *dashboard = find(QStringLiteral("dashboard"));
        QQuickItem *area = find(QStringLiteral("moduleArea"), dashboard);
        const auto shownItem = [area] { return area->property("item").value<QQuickItem *>(); };
        const auto shown = [&shownItem] {
            QQuickItem *item = shownItem();
            return item ? item->objectName() : QString();
        };
        const auto row = [&](const QString &key) {
            return find(QStringLiteral("integration_") + key, shownItem());
        };
        zovPref::user *user = m_app.settings()->qmlSelectedUserShared();
        QTRY_VERIFY(!m_app.integrations()->blocked());
        QVERIFY(!user->limeIntegration()->isNew());
        QCOMPARE(user->limeIntegration()->token(), QStringLiteral("lime-token"));

        click(find(QStringLiteral("automationsButton"), find(QStringLiteral("sideMenu"))));
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        click(find(QStringLiteral("integrationsTab"), shownItem()));
        QTRY_VERIFY(isShown(row(QStringLiteral("lime"))));
        click(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("zendesk"))));
        QTRY_VERIFY(user->zendeskIntegration()->enabled());
        click(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("supportpal"))));
        QTRY_VERIFY(user->supportpalIntegration()->enabled());
        QVERIFY(!user->zendeskIntegration()->enabled());
        QVERIFY(!find(QStringLiteral("integrationSwitch"), row(QStringLiteral("zendesk")))
                     ->property("checked")
                     .toBool());
        // Dynamics 365 has no record on the service yet.
        QVERIFY(!find(QStringLiteral("integrationSwitch"), row(QStringLiteral("dynamics365")))
                     ->isEnabled());
        shootBoth(QStringLiteral("integrations"));

        // Lime's switch saves its record at once.
        click(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("lime"))));
        QTRY_COMPARE(m_exchange.requests("POST", QStringLiteral("/user/crm/9")).size(), 1);
        QVERIFY(user->limeIntegration()->enabled());
        QVERIFY(!user->supportpalIntegration()->enabled());

        // Zendesk: the connection data, a trigger and a device; Save writes them.
        click(row(QStringLiteral("zendesk")));
        QTRY_COMPARE(shown(), QStringLiteral("integrationDetails"));
        QQuickItem *save = find(QStringLiteral("saveButton"), shownItem());
        QVERIFY(save->isEnabled()); // all empty clears the connection data
        type(QStringLiteral("emailField"), QStringLiteral("not an address"), shownItem());
        type(QStringLiteral("domainField"), QStringLiteral("desk.example.invalid"), shownItem());
        type(QStringLiteral("tokenField"), QStringLiteral("zd-token"), shownItem());
        QTRY_VERIFY(!save->isEnabled());
        type(QStringLiteral("emailField"), QStringLiteral("anna@demo.example"), shownItem());
        QTRY_VERIFY(save->isEnabled());
        click(find(QStringLiteral("triggerOnIncomingCallBox"), shownItem()));
        QTRY_VERIFY(find(QStringLiteral("device_501"), shownItem()));
        click(find(QStringLiteral("device_501"), shownItem()));
        shootBoth(QStringLiteral("integration-details-zendesk"));
        click(save);
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        zovPref::zendeskIntegration *zendesk = user->zendeskIntegration();
        QCOMPARE(zendesk->email(), QStringLiteral("anna@demo.example"));
        QCOMPARE(zendesk->domain(), QStringLiteral("desk.example.invalid"));
        QCOMPARE(zendesk->token(), QStringLiteral("zd-token"));
        QVERIFY(zendesk->triggerOnIncomingCall());
        QCOMPARE(zendesk->phoneDevicesIds(), QStringList{QStringLiteral("501")});

        // Back discards the ticks.
        QTRY_VERIFY(isShown(row(QStringLiteral("freshdesk"))));
        click(row(QStringLiteral("freshdesk")));
        QTRY_COMPARE(shown(), QStringLiteral("integrationDetails"));
        click(find(QStringLiteral("triggerOnHangupCallBox"), shownItem()));
        click(find(QStringLiteral("backButton"), shownItem()));
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        QVERIFY(!user->freshdeskIntegration()->triggerOnHangupCall());

        // Dynamics 365: the first save creates the record, whose id the service names.
        QTRY_VERIFY(isShown(row(QStringLiteral("dynamics365"))));
        click(row(QStringLiteral("dynamics365")));
        QTRY_COMPARE(shown(), QStringLiteral("integrationDetails"));
        save = find(QStringLiteral("saveButton"), shownItem());
        for (const auto &[field, text] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"clientIdField", "app-1"}, {"tenantIdField", "tenant-1"},
                 {"clientSecretField", "secret-1"}, {"urlField", "https://crm.example"}}) {
            QVERIFY(!save->isEnabled());
            type(QString::fromLatin1(field), QString::fromLatin1(text), shownItem());
        }
        QVERIFY(!save->isEnabled());
        type(QStringLiteral("apiField"), QStringLiteral("https://crm.example/api"), shownItem());
        QTRY_VERIFY(save->isEnabled());
        shootBoth(QStringLiteral("integration-details-dynamics365"));
        click(save);
        QTRY_COMPARE(shown(), QStringLiteral("automations"));
        const auto created = m_exchange.requests("POST", QStringLiteral("/user/crm"));
        QCOMPARE(created.size(), 1);
        const QJsonObject record = QJsonDocument::fromJson(created.first().body).object();
        QCOMPARE(record.value(u"crm_type").toString(), QStringLiteral("dynamics_365"));
        QCOMPARE(record.value(u"settings").toObject().value(u"tenant_id").toString(),
                 QStringLiteral("tenant-1"));
        QVERIFY(!user->dynamics365Integration()->isNew());
        QCOMPARE(user->dynamics365Integration()->id(), QStringLiteral("12"));
        QTRY_VERIFY(find(QStringLiteral("integrationSwitch"), row(QStringLiteral("dynamics365")))
                        ->isEnabled());
        user->limeIntegration()->setEnabled(false);
    }
};

int main(int argc, char *argv[])
{
    return mainWindowRig::exec<tst_mainwindow_preferences>(argc, argv);
}

#include "tst_mainwindow_preferences.moc"
