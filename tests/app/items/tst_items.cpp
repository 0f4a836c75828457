/*
 * Tests the program's Qt Quick helper items. These cover the key-sequence text of the hotkey item
 * and its handling of Tab repeats, SVG recolouring and its static cache keyed by source and
 * colour, and the counter text and badge painted onto the window icon. They also cover the count
 * sent over the session bus and how the asset image provider reads and scales images. Several
 * tests share process-wide state. The icon cache outlives each test, so iconSources measures its
 * size relative to before. Qt Test runs slots in declaration order, which is why the plugin check
 * is declared first.
 */
#include "items/assetimageprovider.h"
#include "items/hotkey.h"
#include "items/localsvgicon.h"
#include "items/taskbarnotifier.h"
#include "utility.h"

#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

// Receives the launcher-count signals of the session bus.
class launcherListener : public QObject
{
    Q_OBJECT

public:
    // One property map per Update signal, in arrival order; uris holds the matching sender paths
    // at the same indexes.
    QList<QVariantMap> updates;
    QStringList uris;

public slots:
    // Connected by its string signature in launcherCount, so the parameter types must stay QString
    // and QVariantMap.
    void onUpdate(const QString &uri, const QVariantMap &properties)
    {
        uris << uri;
        updates << properties;
    }
};

class tst_items : public QObject
{
    Q_OBJECT

private slots:
    // First, before anything else of the process reads an image.
    void assetImageLoadsNoFormatPlugin();
    void hotkeyTexts_data();
    void hotkeyTexts();
    void hotkeyTabIsReportedOnce();
    void recolour_data();
    void recolour();
    void recolourKeepsMalformedText();
    void iconCacheReadsEachPairOnce();
    void iconSources();
    void counterText_data();
    void counterText();
    void badgeOnWindowIcon();
    void launcherCount();
    void assetImages_data();
    void assetImages();

private:
    // Renders the current application window icon at 256x256 in ARGB32, so pixelColor returns
    // exact colours to compare.
    static QImage windowIconImage();
    // Returns the written file's path, or an empty string if it cannot be opened; writing to an
    // existing name truncates it first.
    static QString writeSvg(const QTemporaryDir &dir, const QString &name, const QString &text);
};

// --- hot keys -------------------------------------------------------------------------------

void tst_items::hotkeyTexts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter with modifiers")
        << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier) << "Ctrl+Shift+A";
    // Meta is reported as Ctrl, both with another key and alone.
    QTest::newRow("meta becomes ctrl") << int(Qt::Key_K) << int(Qt::MetaModifier) << "Ctrl+K";
    // A modifier key pressed alone gives just its name, with no trailing "+".
    QTest::newRow("control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "Ctrl";
    QTest::newRow("meta alone") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << "Ctrl";
    QTest::newRow("alt and return") << int(Qt::Key_Return) << int(Qt::AltModifier) << "Alt+Return";
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "Shift+Backtab";
}

void tst_items::hotkeyTexts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    zov::hotkey item;
    QSignalSpy pressed(&item, &zov::hotkey::sequencePressed);
    QSignalSpy released(&item, &zov::hotkey::sequenceReleased);
    // Press and release carry the same key and modifiers; each must produce exactly one signal
    // with the same text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
    QCoreApplication::sendEvent(&item, &press);
    QCoreApplication::sendEvent(&item, &release);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toString(), text);
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).toString(), text);
}

void tst_items::hotkeyTabIsReportedOnce()
{
    zov::hotkey item;
    QSignalSpy pressed(&item, &zov::hotkey::sequencePressed);
    QSignalSpy released(&item, &zov::hotkey::sequenceReleased);
    auto send = [&item](QEvent::Type type, int key, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(&item, &event);
    };
    // Tab held with key repeat: one press, one release.
    send(QEvent::KeyPress, Qt::Key_Tab, false);
    // These presses are flagged as auto-repeat, which must not report Tab again.
    send(QEvent::KeyPress, Qt::Key_Tab, true);
    send(QEvent::KeyPress, Qt::Key_Tab, true);
    send(QEvent::KeyRelease, Qt::Key_Tab, false);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toString(), QStringLiteral("Tab"));
    QCOMPARE(released.count(), 1);
    // After the release Tab is reported again; any other key reports every repeat.
    send(QEvent::KeyPress, Qt::Key_Tab, false);
    send(QEvent::KeyPress, Qt::Key_B, false);
    send(QEvent::KeyPress, Qt::Key_B, true);
    // Four presses: the first Tab, Tab again after its release, B, and the repeated B at index 3.
    QCOMPARE(pressed.count(), 4);
    QCOMPARE(pressed.at(3).at(0).toString(), QStringLiteral("B"));
}

// --- recoloured icons -------------------------------------------------------------------------

void tst_items::recolour_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("absent");
    // The colour comes out as lower-case "#3d3d3d". In an attribute, fill="none" survives while
    // the stroke is recoloured.
    QTest::newRow("fill none kept, stroke recoloured")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><path fill=\"none\" stroke=\"#000\" d=\"M0 "
           "0h4\"/></svg>"
        << QStringList{"fill=\"none\"", "stroke=\"#3d3d3d\""} << QStringList{"#000\""};
    // Inside a style attribute, "fill:none" is replaced, unlike the fill attribute in the row
    // above; other declarations stay.
    QTest::newRow("style declarations")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><path style=\"fill:none;stroke-width:2\" "
           "d=\"M0 0h4\"/></svg>"
        << QStringList{"fill:#3d3d3d;stroke-width:2"} << QStringList{"fill:none"};
    // The root's fill is recoloured and the comment kept. An XML declaration is added, and the
    // indentation between elements is dropped.
    QTest::newRow("root fill, comment and white space")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" fill=\"red\">\n  <!-- mark -->\n  <circle "
           "r=\"2\"/>\n</svg>"
        << QStringList{"fill=\"#3d3d3d\"", "<!-- mark -->", "<?xml"} << QStringList{"red", "\n  "};
}

void tst_items::recolour()
{
    QFETCH(QString, svg);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, absent);
    const QString result = zov::LocalSvgIcon::processColorInSvg(svg, QColor("#3D3D3D"));
    for (const QString &part : expected)
        QVERIFY2(result.contains(part), qPrintable(result));
    for (const QString &part : absent)
        QVERIFY2(!result.contains(part), qPrintable(result));
}

void tst_items::recolourKeepsMalformedText()
{
    const QString broken = QStringLiteral("<svg><path fill=\"#000\"></svg>");
    // Parsing fails with a warning, which is expected here, and the input comes back unchanged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^XML parsing error:"));
    QCOMPARE(zov::LocalSvgIcon::processColorInSvg(broken, Qt::red), broken);
}

QString tst_items::writeSvg(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text.toUtf8());
    return file.fileName();
}

void tst_items::iconCacheReadsEachPairOnce()
{
    QTemporaryDir dir;
    const QString square =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\"><rect "
                       "width=\"10\" height=\"20\" fill=\"#000\"/></svg>");
    // The width and height attributes give the item's implicit size of 10 by 20.
    const QString path = writeSvg(dir, "icon.svg", square);
    zov::LocalSvgIcon first;
    first.setColor(QColor("#102030"));
    first.setSource(path);
    QCOMPARE(first.implicitWidth(), 10.0);
    QCOMPARE(first.implicitHeight(), 20.0);
    // The cache key is the source followed by the colour's name, here "#102030".
    const QString key = path + "#102030";
    QVERIFY(zov::LocalSvgIcon::svgIconsCache.value(key).contains("#102030"));

    // A second item with the same pair takes the cached text, even when the file changed.
    writeSvg(dir, "icon.svg", QString(square).replace("rect", "circle"));
    zov::LocalSvgIcon second;
    second.setColor(QColor("#102030"));
    QSignalSpy sourceChanged(&second, &zov::LocalSvgIcon::sourceChanged);
    second.setSource(path);
    // Setting the same source again emits no second sourceChanged.
    second.setSource(path);
    QCOMPARE(sourceChanged.count(), 1);
    QVERIFY(zov::LocalSvgIcon::svgIconsCache.value(key).contains("rect"));
    // Another colour reads the file again.
    second.setColor(QColor("#405060"));
    QVERIFY(zov::LocalSvgIcon::svgIconsCache.value(path + "#405060").contains("circle"));
}

void tst_items::iconSources()
{
    QTemporaryDir dir;
    const QString path = writeSvg(
        dir, "url.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"4\"/></svg>");
    // The cache is static and filled by earlier tests, so only growth from here is checked.
    const int cached = zov::LocalSvgIcon::svgIconsCache.size();

    zov::LocalSvgIcon item;
    item.setSource(QUrl::fromLocalFile(path).toString());
    // A file URL is kept as the key as given, with the default colour #000000.
    QVERIFY(zov::LocalSvgIcon::svgIconsCache.contains(QUrl::fromLocalFile(path).toString() +
                                                      "#000000"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open SVG file:"));
    // A missing resource warns and caches nothing, and an empty source adds nothing either, so the
    // cache grows by one.
    item.setSource(QStringLiteral("qrc:/no/such.svg"));
    item.setSource(QString());
    QCOMPARE(zov::LocalSvgIcon::svgIconsCache.size(), cached + 1);
}

// --- icon badge ------------------------------------------------------------------------------

void tst_items::counterText_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1u << "1";
    QTest::newRow("99") << 99u << "99";
    // Any value above 99 shows as "+99", up to very large counts.
    QTest::newRow("100") << 100u << "+99";
    QTest::newRow("4000000") << 4000000u << "+99";
}

void tst_items::counterText()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(zov::taskbarNotifier::counterText(value), text);
}

QImage tst_items::windowIconImage()
{
    return QGuiApplication::windowIcon().pixmap(256, 256).toImage().convertToFormat(
        QImage::Format_ARGB32);
}

void tst_items::badgeOnWindowIcon()
{
    const QImage plain(zov::utility::assetsDir() + "/icons/Icon.png");
    QVERIFY(!plain.isNull());
    // The badge sits in the top-right corner; its centre is d / 2 from both edges, d = width / 2.5.
    const int d = int(plain.width() / 2.5);
    const QPoint badgeCentre(plain.width() - d / 2, d / 8);
    const QPoint badgeEdge(plain.width() - d / 2, 4);

    QQuickWindow window;
    zov::taskbarNotifier notifier(window.contentItem());
    QSignalSpy valueChanged(&notifier, &zov::taskbarNotifier::valueChanged);

    // The first value emits valueChanged and paints the badge red at the edge point; setting the
    // same value again emits nothing.
    notifier.setValue(5);
    QCOMPARE(valueChanged.count(), 1);
    QCOMPARE(windowIconImage().pixelColor(badgeEdge), QColor("#E25957"));
    notifier.setValue(5);
    QCOMPARE(valueChanged.count(), 1);

    // The error shows the warning image in the top-right corner, so the icon's pixel there matches
    // the warning image's own centre.
    notifier.setError(true);
    const QImage warning(":/ui/Images/Warning.png");
    QCOMPARE(
        windowIconImage().pixelColor(plain.width() - warning.width() / 2, warning.height() / 2),
        warning.pixelColor(warning.width() / 2, warning.height() / 2));
    // Clearing the error brings the count badge back.
    notifier.setError(false);
    QCOMPARE(windowIconImage().pixelColor(badgeEdge), QColor("#E25957"));

    // Zero removes the badge: the pixel matches the plain icon again, and valueChanged has fired a
    // second time.
    notifier.setValue(0);
    QCOMPARE(valueChanged.count(), 2);
    QCOMPARE(windowIconImage().pixelColor(badgeCentre),
             plain.convertToFormat(QImage::Format_ARGB32).pixelColor(badgeCentre));
}

void tst_items::launcherCount()
{
    // The test needs a session bus and fails without one.
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.isConnected());
    launcherListener listener;
    // Empty service and path accept the signal from any sender, as long as the interface and
    // member match.
    QVERIFY(bus.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update",
                        &listener, SLOT(onUpdate(QString, QVariantMap))));

    QQuickWindow window;
    zov::taskbarNotifier notifier(window.contentItem());
    notifier.setValue(12);
    // The bus delivers signals through the event loop, so QTRY waits for them.
    QTRY_COMPARE(listener.updates.size(), 1);
    QCOMPARE(listener.uris.at(0), QStringLiteral("application://brasmoorv2.desktop"));
    QCOMPARE(listener.updates.at(0).value("count").toLongLong(), 12);
    // count-visible is true for a non-zero count and false once the count is zero.
    QCOMPARE(listener.updates.at(0).value("count-visible").toBool(), true);
    notifier.setValue(0);
    QTRY_COMPARE(listener.updates.size(), 2);
    QCOMPARE(listener.updates.at(1).value("count-visible").toBool(), false);
}

void tst_items::assetImageLoadsNoFormatPlugin()
{
    const auto pluginsLoaded = [] {
        QFile maps("/proc/self/maps");
        // /proc/self/maps lists every mapped file, so a loaded image-format plugin shows up by its
        // folder name.
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    };
    QVERIFY(!pluginsLoaded());
    // The size, from the file's header.
    QFile png(":/ui/Images/Warning.png");
    QVERIFY(png.open(QIODevice::ReadOnly));
    const QByteArray header = png.read(24);
    // In a PNG, the width and height are big-endian 32-bit values at bytes 16 and 20 of the IHDR
    // header.
    const QSize size(qFromBigEndian<qint32>(header.constData() + 16),
                     qFromBigEndian<qint32>(header.constData() + 20));
    QVERIFY(!size.isEmpty());
    // The provider must read the image at its true size without mapping any format plugin.
    QCOMPARE(zov::assetImageProvider::read(png.fileName()).size(), size);
    QVERIFY(!pluginsLoaded());
}

void tst_items::assetImages_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    // The id resolves relative to the provider's folder; the logo is 40 by 20.
    QTest::newRow("png") << "images/Logo.png" << QSize() << QSize(40, 20);
    // Scaling keeps the aspect ratio inside the request: 40x20 into 20x20 gives 20x10.
    QTest::newRow("scaled within the requested size")
        << "images/Logo.png" << QSize(20, 20) << QSize(20, 10);
    // An upper-case suffix is still read as PNG.
    QTest::newRow("suffix in capitals") << "Badge.PNG" << QSize() << QSize(8, 8);
    // Nothing: the Image shows its fallback.
    QTest::newRow("missing file") << "images/None.png" << QSize() << QSize(0, 0);
    // A .png file without image content yields the same empty result as a missing file.
    QTest::newRow("not an image") << "notes.png" << QSize() << QSize(0, 0);
}

void tst_items::assetImages()
{
    QFETCH(QString, id);
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    QTemporaryDir assets;
    QVERIFY(QDir(assets.path()).mkpath("images"));
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(QColor("#E25957"));
    QVERIFY(logo.save(assets.filePath("images/Logo.png")));
    QImage badge(8, 8, QImage::Format_ARGB32);
    badge.fill(Qt::white);
    QVERIFY(badge.save(assets.filePath("Badge.PNG"), "png"));
    QFile notes(assets.filePath("notes.png"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not an image");
    notes.close();

    zov::assetImageProvider provider(assets.path());
    // Starting at (-1, -1) proves the provider writes the size, including (0, 0) on failure.
    QSize size(-1, -1);
    // The test owns the returned texture factory; it is null on failure.
    const std::unique_ptr<QQuickTextureFactory> texture(
        provider.requestTexture(id, &size, requested));
    QCOMPARE(size, expected);
    if (expected.isEmpty()) {
        QVERIFY(!texture);
        return;
    }
    QVERIFY(texture);
    QCOMPARE(texture->textureSize(), expected);
    const QImage image = texture->image();
    QCOMPARE(image.size(), expected);
    // The centre colour checks that the logo's content survives, not just its size.
    if (id == "images/Logo.png")
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor("#E25957"));
}

QTEST_MAIN(tst_items)
#include "tst_items.moc"
