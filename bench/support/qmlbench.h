#pragma once

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

// The start-up that the benchmarks of QML views share: a headless platform unless one is named,
// inline QML snippets, and an engine prepared as the window's files expect it.
namespace qmlBench {

// The offscreen platform with the software renderer, unless the caller names a platform.
inline void useHeadlessPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QUICK_BACKEND", "software");
}

// Builds a QML snippet; one that does not build ends the benchmark.
inline QObject *create(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/inline.qml")));
    QObject *object = component.create();
    if (!object)
        qFatal("%s", qPrintable(component.errorString()));
    return object;
}

// The import paths of the styles and the UI, and the application object the styles read their
// theme from (the first style).
inline void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral(":/Styles"));
    engine.addImportPath(QStringLiteral(":/"));
    engine.addImportPath(QStringLiteral(":/ui"));
    engine.rootContext()->setContextProperty(
        QStringLiteral("ZOVApplication"),
        create(engine, "import QtQuick\nQtObject { property int currentStyleIndex: 0 }"));
}

// One of the program's Inter fonts ("Regular", "Medium", ...) as the context property `name`.
inline void addFont(QQmlEngine &engine, const QString &name, const QByteArray &weight)
{
    engine.rootContext()->setContextProperty(
        name, create(engine, "import QtQuick\nFontLoader { source: \"qrc:/ui/Fonts/Inter_24pt-" +
                                 weight + ".ttf\" }"));
}

} // namespace qmlBench
