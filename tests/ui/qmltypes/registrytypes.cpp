/*
 * Each module gets a folder holding a qmldir and a .qmltypes file, and writeComponent turns one
 * meta-object into a Component block with its export, its own enumerations, properties, and
 * non-private methods and signals. For the registry module, main walks each registered class up
 * its base chain while the class names start with "zov", writing every such class once but giving
 * exports only to the registered ones. The components and utility modules come from fixed lists
 * and are written into sibling folders. If a folder's files cannot be opened, qFatal ends the
 * program.
 */
#include "application.h"
#include "emojilist.h"
#include "items/hotkey.h"
#include "items/localsvgicon.h"
#include "items/taskbarnotifier.h"
#include "notifications/systemtray.h"
#include "player.h"
#include "recorder.h"
#include "utility.h"
#include "weblinks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QSet>
#include <QTextStream>

// Writes the QML module descriptions of "zov.registry" (qmldir and registry.qmltypes) into the
// folder given as argument, and of "zov.components" into its sibling folder "components", from
// the meta-objects of the classes the application registers at run time, so that qmllint knows
// the types that QML properties name and the items the screens make.

namespace {

QString quoted(const QByteArray &text)
{
    // Backslashes are escaped before quotes, so the backslash added in front of a quote is not
    // doubled again; a"b becomes "a\"b".
    return u'"' +
           QString::fromLatin1(text)
               .replace(u'\\', QLatin1String("\\\\"))
               .replace(u'"', QLatin1String("\\\"")) +
           u'"';
}

// A type as qmltypes names it: pointers by their class with isPointer.
void writeType(QTextStream &out, QByteArray type)
{
    // Only one trailing star is removed, then trimmed drops any space before it: "zov::queue*" is
    // written as type "zov::queue" with isPointer true.
    const bool pointer = type.endsWith('*');
    if (pointer)
        type.chop(1);
    out << "type: " << quoted(type.trimmed());
    if (pointer)
        out << "; isPointer: true";
}

// How a class is exported: by "zov.registry" as an uncreatable type, or by "zov.components" as
// an item QML makes (or a singleton), with its enumerations.
struct exportKind
{
    // The defaults describe a registry class: exported by zov.registry, not creatable, not a
    // singleton, with no enumerations.
    QByteArray module = "zov.registry";
    bool creatable = false;
    bool singleton = false;
    bool enums = false;
};

void writeComponent(QTextStream &out, const QMetaObject *meta, const QByteArray &exportName,
                    const exportKind &kind = {})
{
    out << "    Component {\n";
    out << "        name: " << quoted(meta->className()) << "\n";
    out << "        accessSemantics: \"reference\"\n";
    if (meta->superClass())
        out << "        prototype: " << quoted(meta->superClass()->className()) << "\n";
    if (!exportName.isEmpty()) {
        // With module "zov.registry" and name "ZOVQueue", the export reads "zov.registry/ZOVQueue
        // 1.0".
        out << "        exports: [" << quoted(kind.module + '/' + exportName + " 1.0") << "]\n";
        if (!kind.creatable)
            out << "        isCreatable: false\n";
        if (kind.singleton)
            out << "        isSingleton: true\n";
        out << "        exportMetaObjectRevisions: [256]\n";
    }
    // When enums is false, the loop starts at enumeratorCount and so runs zero times; when it is
    // true, it starts at enumeratorOffset, so only the class's own enumerations are written and
    // not inherited ones.
    for (int i = kind.enums ? meta->enumeratorOffset() : meta->enumeratorCount();
         i < meta->enumeratorCount(); ++i) {
        const QMetaEnum enumerator = meta->enumerator(i);
        out << "        Enum { name: " << quoted(enumerator.name()) << "; values: [";
        for (int k = 0; k < enumerator.keyCount(); ++k)
            out << (k ? ", " : "") << quoted(enumerator.key(k));
        out << "] }\n";
    }
    // Only the class's own properties are listed; inherited ones come through the prototype. The
    // index counts from zero within the class, so with offset 5, property 7 gets index 2.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        out << "        Property { name: " << quoted(property.name()) << "; ";
        writeType(out, property.typeName());
        if (!property.isWritable())
            out << "; isReadonly: true";
        out << "; read: " << quoted(property.name());
        if (property.hasNotifySignal())
            out << "; notify: " << quoted(property.notifySignal().name());
        out << "; index: " << i - meta->propertyOffset() << " }\n";
    }
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // Public and protected methods, slots and signals are written; private ones are left out.
        if (method.access() == QMetaMethod::Private)
            continue;
        const bool signal = method.methodType() == QMetaMethod::Signal;
        out << "        " << (signal ? "Signal" : "Method") << " {\n";
        out << "            name: " << quoted(method.name()) << "\n";
        // Only non-signal methods that return something get a type line; signals and void methods
        // get none.
        if (!signal && method.returnMetaType().id() != QMetaType::Void) {
            out << "            ";
            writeType(out, method.typeName());
            out << "\n";
        }
        const auto names = method.parameterNames();
        const auto types = method.parameterTypes();
        for (int p = 0; p < types.size(); ++p) {
            // value(p) yields an empty name when moc recorded no parameter name, instead of
            // reading past the list.
            out << "            Parameter { name: " << quoted(names.value(p)) << "; ";
            writeType(out, types[p]);
            out << " }\n";
        }
        out << "        }\n";
    }
    out << "    }\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument is expected after the program name: the output folder.
    if (app.arguments().size() != 2)
        qFatal("usage: registrytypes <output folder>");
    const QDir folder(app.arguments().at(1));
    // mkpath creates the folder and any missing parents, and it succeeds if the folder already
    // exists.
    folder.mkpath(QStringLiteral("."));

    QFile qmldir(folder.filePath(QStringLiteral("qmldir")));
    QFile types(folder.filePath(QStringLiteral("registry.qmltypes")));
    if (!qmldir.open(QIODevice::WriteOnly | QIODevice::Text) ||
        !types.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write into %s", qPrintable(folder.path()));
    // The temporary stream writes all of its text when it is destroyed at the end of the
    // statement.
    QTextStream(&qmldir) << "module zov.registry\ntypeinfo registry.qmltypes\ndepends QtQml\n";

    QTextStream out(&types);
    out << "import QtQuick.tooling 1.2\n\n// Written by registrytypes from the program's classes.\n"
        << "Module {\n";
    // The registered classes, and their own base classes up to Qt's, which qmllint knows.
    QSet<const QMetaObject *> written;
    for (const QMetaObject *meta : zov::application::registryTypes()) {
        // The walk stops at a class that was already written, so a base shared by two registered
        // classes appears only once. It also stops at the first class whose name does not start
        // with "zov", such as a Qt base class.
        for (const QMetaObject *m = meta; m && !written.contains(m); m = m->superClass()) {
            const QByteArray name = m->className();
            if (!name.startsWith("zov"))
                break;
            written << m;
            // With their own enumerations, which QML reads as ZOVQueue.Priority and the like.
            exportKind registry;
            registry.enums = true;
            // An unregistered base class gets an empty export name, so it is written with no
            // exports block, only its members, which lets qmllint resolve the prototype chain.
            writeComponent(out, m,
                           zov::application::registryTypes().contains(m)
                               ? zov::application::registryQmlName(*m)
                               : QByteArray(),
                           registry);
        }
    }
    out << "}\n";

    // The items of "zov.components".
    const QDir componentsFolder(folder.filePath(QStringLiteral("../components")));
    // The path "../components" is resolved against the given folder, so the module ends up in a
    // sibling folder.
    componentsFolder.mkpath(QStringLiteral("."));
    QFile componentsQmldir(componentsFolder.filePath(QStringLiteral("qmldir")));
    QFile componentsTypes(componentsFolder.filePath(QStringLiteral("components.qmltypes")));
    if (!componentsQmldir.open(QIODevice::WriteOnly | QIODevice::Text) ||
        !componentsTypes.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write into %s", qPrintable(componentsFolder.path()));
    QTextStream(&componentsQmldir)
        << "module zov.components\ntypeinfo components.qmltypes\ndepends QtQuick\n";
    struct item
    {
        const QMetaObject *meta;
        QByteArray name;
        bool singleton;
    };
    const item items[] = {
        {&zov::taskbarNotifier::staticMetaObject, "ZOVTaskbarNotifier", false},
        {&zov::hotkey::staticMetaObject, "ZOVHotkey", false},
        {&zov::LocalSvgIcon::staticMetaObject, "LocalSvgIcon", false},
        {&zov::player::staticMetaObject, "ZOVPlayer", false},
        {&zov::recorder::staticMetaObject, "ZOVRecorder", false},
        {&zov::systemTray::staticMetaObject, "ZOVSystemTray", true},
        {&zov::emojiList::staticMetaObject, "ZOVEmoji", true},
    };
    QTextStream components(&componentsTypes);
    components << "import QtQuick.tooling 1.2\n\n// Written by registrytypes from the program's "
                  "classes.\nModule {\n";
    for (const item &entry : items)
        writeComponent(components, entry.meta, entry.name,
                       {"zov.components", !entry.singleton, entry.singleton, true});
    components << "}\n";

    // The program's helpers, "zov.utility".
    const QDir utilityFolder(folder.filePath(QStringLiteral("../utility")));
    utilityFolder.mkpath(QStringLiteral("."));
    QFile utilityQmldir(utilityFolder.filePath(QStringLiteral("qmldir")));
    QFile utilityTypes(utilityFolder.filePath(QStringLiteral("utility.qmltypes")));
    if (!utilityQmldir.open(QIODevice::WriteOnly | QIODevice::Text) ||
        !utilityTypes.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write into %s", qPrintable(utilityFolder.path()));
    QTextStream(&utilityQmldir) << "module zov.utility\ntypeinfo utility.qmltypes\ndepends QtQml\n";
    QTextStream utilityOut(&utilityTypes);
    utilityOut << "import QtQuick.tooling 1.2\n\n// Written by registrytypes from the program's "
                  "classes.\nModule {\n";
    // Both utility classes are exported as uncreatable singletons with their enumerations.
    writeComponent(utilityOut, &zov::utility::staticMetaObject, "ZOVUtility",
                   {"zov.utility", false, true, true});
    writeComponent(utilityOut, &zov::webLinks::staticMetaObject, "ZOVLinks",
                   {"zov.utility", false, true, true});
    utilityOut << "}\n";
    // Each stream is declared after its file, so the streams are destroyed first and flush their
    // text before the QFile destructors close the files.
    return 0;
}
