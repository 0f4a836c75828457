#include "windowpreload.h"

#include <QQmlEngine>

namespace zov {

namespace {
// The modules with plugins that the window's files import. A plugin missing here only costs the
// overlap: the loader thread waits for this thread when it reaches it.
constexpr char pluginImports[] = "import QtQml\n"
                                 "import QtQml.WorkerScript\n"
                                 "import QtQuick\n"
                                 "import QtQuick.Controls\n"
                                 "import QtQuick.Controls.Fusion.impl\n"
                                 "import QtQuick.Layouts\n"
                                 "import Qt.labs.platform\n"
                                 "QtObject {}\n";
} // namespace

windowPreload::windowPreload(QQmlEngine &engine, const QUrl &window)
{
    if (window.isEmpty())
        return;
    QQmlComponent imports(&engine);
    imports.setData(pluginImports, QUrl(QStringLiteral("qrc:/program/pluginimports.qml")));
    if (imports.isError())
        qWarning("The window's modules did not load: %s", qPrintable(imports.errorString()));
    m_loading = std::make_unique<QQmlComponent>(&engine, window, QQmlComponent::Asynchronous);
}

} // namespace zov
