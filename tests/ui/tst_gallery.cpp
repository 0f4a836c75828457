#include "support/uitestsetup.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>

namespace {
QStringList messages;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        messages << message;
}
} // namespace

// Renders every control and popup in the light and the dark theme to PNG files in the build
// folder (gallery/<page>-<theme>.png) for a person to look at. Any QML warning fails the test.
class tst_gallery : public QObject
{
    Q_OBJECT

private slots:
    void componentsCompile();
    void formButtonsShareTwoStyles();
    void renderPages();
};

// Every file of the component library compiles, the ones the gallery does not show included.
void tst_gallery::componentsCompile()
{
    QQmlApplicationEngine engine;
    uiTestSetup::prepare(&engine);
    const QDir folder(QStringLiteral(":/ui/Components"));
    const QStringList files = folder.entryList({QStringLiteral("*.qml")});
    QVERIFY(files.size() > 40);
    for (const QString &file : files) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/ui/Components/") + file));
        QVERIFY2(component.isReady(), qPrintable(file + ": " + component.errorString()));
    }
}

// Every screen draws the confirming action of a form or a question (Save, OK, Create) in the
// styles' one primary button style, and the way back or out beside it (Back, Cancel) in the one
// secondary style: a Save drawn like a disabled button, or a Back in a third look, fails here.
void tst_gallery::formButtonsShareTwoStyles()
{
    static const QRegularExpression button(QStringLiteral("RectButton\\s*\\{"));
    static const QRegularExpression label(QStringLiteral("^\\s*text:\\s*qsTr\\(\"(\\w+)\"\\)\\s*$"),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression style(QStringLiteral("^\\s*style:\\s*\\S+\\.(\\w+)\\s*$"),
                                          QRegularExpression::MultilineOption);
    const QHash<QString, QString> roles{{QStringLiteral("Save"), QStringLiteral("primaryButton")},
                                        {QStringLiteral("OK"), QStringLiteral("primaryButton")},
                                        {QStringLiteral("Create"), QStringLiteral("primaryButton")},
                                        {QStringLiteral("Back"), QStringLiteral("secondaryButton")},
                                        {QStringLiteral("Cancel"), QStringLiteral("secondaryButton")}};
    QHash<QString, int> seen;
    QStringList wrong;
    QDirIterator files(QStringLiteral(":/ui"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        for (auto buttons = button.globalMatch(source); buttons.hasNext();) {
            // The button's own block, up to its closing brace.
            const qsizetype start = buttons.next().capturedEnd();
            qsizetype end = start;
            for (int depth = 1; depth > 0 && end < source.size(); ++end)
                depth += source.at(end) == u'{' ? 1 : source.at(end) == u'}' ? -1 : 0;
            const QString block = source.mid(start, end - start);
            const QString text = label.match(block).captured(1);
            if (!roles.contains(text))
                continue;
            ++seen[roles.value(text)];
            const QString chosen = style.match(block).captured(1);
            if (chosen != roles.value(text))
                wrong << QStringLiteral("%1: \"%2\" in %3").arg(path, text,
                                                                 chosen.isEmpty() ? u"the default style"_qs : chosen);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QVERIFY(seen.value(QStringLiteral("primaryButton")) >= 10);
    QVERIFY(seen.value(QStringLiteral("secondaryButton")) >= 10);
}

void tst_gallery::renderPages()
{
    qInstallMessageHandler(collect);
    QQmlApplicationEngine engine;
    QObject *app = uiTestSetup::prepare(&engine);
    engine.load(QUrl::fromLocalFile(QStringLiteral(GALLERY_DIR "/Gallery.qml")));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QDir out(QStringLiteral(GALLERY_OUTPUT_DIR));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    const QStringList pages = window->property("pages").toStringList();
    const char *themes[] = {"light", "dark"};
    for (int theme = 0; theme < 2; ++theme) {
        app->setProperty("currentStyleIndex", theme);
        for (const QString &page : pages) {
            QMetaObject::invokeMethod(window, "showPage", Q_ARG(QVariant, page));
            if (page == QLatin1String("datePicker")) {
                QVariant centre;
                QMetaObject::invokeMethod(window, "datePickerButtonCenter",
                                          Q_RETURN_ARG(QVariant, centre));
                QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPointF().toPoint());
            }
            QTest::qWait(400); // opening animations and the list popup's growth
            const QImage image = window->grabWindow();
            QVERIFY(!image.isNull());
            QVERIFY(image.save(out.filePath(page + '-' + themes[theme] + ".png")));
            if (page == QLatin1String("datePicker"))
                QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(2, 2));
        }
    }
    qInstallMessageHandler(nullptr);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

QTEST_MAIN(tst_gallery)
#include "tst_gallery.moc"
