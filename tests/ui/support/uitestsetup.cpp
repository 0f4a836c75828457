#include "uitestsetup.h"

#include "accessibilitywalk.h"
#include "items/registercomponents.h"
#include "utility.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(StylesPlugin)

namespace {

// Compiles inline QML under a fixed qrc name when no URL is given, or else loads the URL; any
// component error ends the process, and the engine becomes the object's parent.
QObject *create(QQmlEngine *engine, const QByteArray &qml, const QUrl &url = {})
{
    QQmlComponent component(engine);
    if (url.isEmpty())
        component.setData(qml, QUrl(QStringLiteral("qrc:/tests/inline.qml")));
    else
        component.loadUrl(url);
    QObject *object = component.create(engine->rootContext());
    if (!object)
        qFatal("%s", qPrintable(component.errorString()));
    object->setParent(engine);
    return object;
}

} // namespace

QObject *uiTestSetup::prepare(QQmlEngine *engine)
{
    // Runs once per process, however many engines prepare() is called for, so the style and
    // accessibility are set before the first control is made.
    static const bool registered = [] {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
        // Controls take their accessible roles only while accessibility is on.
        accessibilityWalk::activate();
        zov::registerComponents();
        zov::utility::registerQmlTypes();
        return true;
    }();
    Q_UNUSED(registered);

    engine->addImportPath(QStringLiteral(":/Styles"));
    engine->addImportPath(QStringLiteral(":/"));
    engine->addImportPath(QStringLiteral(":/ui"));
    QQmlContext *context = engine->rootContext();
    QObject *app = create(engine, {}, QUrl(QStringLiteral("qrc:/tests/StandIn.qml")));
    context->setContextProperty(QStringLiteral("ZOVApplication"), app);
    context->setContextProperty(QStringLiteral("accessibilityWalk"), new accessibilityWalk(engine));
    // Each pair is a context property's name and the Inter face file it loads, e.g. fontBold loads
    // Inter_24pt-Bold.ttf.
    const char *faces[][2] = {{"fontRegular", "Regular"},
                              {"fontMedium", "Medium"},
                              {"fontBold", "Bold"},
                              {"fontBoldItalic", "BoldItalic"},
                              {"fontLight", "Light"},
                              {"fontLightItalic", "LightItalic"},
                              {"fontMediumItalic", "MediumItalic"}};
    for (const auto &face : faces) {
        const QByteArray qml = "import QtQuick\nFontLoader { source: \"qrc:/ui/Fonts/Inter_24pt-" +
                               QByteArray(face[1]) + ".ttf\" }";
        context->setContextProperty(QString::fromLatin1(face[0]), create(engine, qml));
    }
    return app;
}

void uiTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    prepare(engine);
}
