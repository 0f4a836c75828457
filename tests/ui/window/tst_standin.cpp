#include "application.h"
#include "call.h"
#include "cfc.h"
#include "cmdline/pendingcmdlaction.h"
#include "contact.h"
#include "outgoingnumber.h"
#include "phonedevice.h"
#include "profile.h"
#include "support/standinitems.h"
#include "support/windowtestsetup.h"
#include "updater/version.h"

#include <QMetaMethod>
#include <QQmlEngine>
#include <QSet>
#include <QTest>

// The window tests run the window against a stand-in application object (AppStandIn.qml). A
// member that the stand-in offers and the real objects lack lets a window test pass while the
// program fails at run time; so each object of the stand-in is held against the meta-objects of
// the real classes it stands for, down the same property paths (ZOVApplication.models.ownUser
// against application::models, models::ownUser, ...).

namespace {

// Members the window uses although the real classes do not have them yet; the subsystems that
// own these classes add them. Take a line out once its member exists (the test says so).
const QSet<QString> knownMissing = {};

// The stand-in's own helpers, which the window never reads: the test hooks of the application
// object, the accounts behind its settings, what the stand-in lists and items record, and the
// state behind the start-at-login calls and the queues' unsaved notes.
const QSet<QString> testHelpers = {
    QStringLiteral("invoked"),    QStringLiteral("reset"),      QStringLiteral("sharedAnna"),
    QStringLiteral("sharedBert"), QStringLiteral("localAnna"),  QStringLiteral("accounts"),
    QStringLiteral("add"),        QStringLiteral("clearItems"), QStringLiteral("activations"),
    QStringLiteral("nextCalls"),  QStringLiteral("downloads"),  QStringLiteral("inStartup"),
    QStringLiteral("noteDrafts"),
};

// A member offered by a stand-in: a property, or a method (function or signal).
struct member
{
    QString name;
    bool isProperty = false;
};

bool isStandIn(const QMetaObject *meta)
{
    // QML declares its objects' types at run time ("QObject_QML_3"); the C++ stand-ins are
    // the list and the item of the test support.
    return QByteArray(meta->className()).contains("_QML_") ||
           meta == &standInItem::staticMetaObject || meta == &standInList::staticMetaObject;
}

// What the stand-in object adds to the real class below it; a property's change signal counts
// with the property.
QList<member> offeredBy(const QObject *object)
{
    QList<member> members;
    QSet<int> notifiers;
    for (const QMetaObject *meta = object->metaObject(); meta && isStandIn(meta);
         meta = meta->superClass()) {
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            members << member{QString::fromLatin1(property.name()), true};
            notifiers << property.notifySignalIndex();
        }
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (!notifiers.contains(i) && method.access() != QMetaMethod::Private)
                members << member{QString::fromLatin1(method.name()), false};
        }
    }
    return members;
}

bool has(const QMetaObject *real, const member &wanted)
{
    if (wanted.isProperty)
        return real->indexOfProperty(wanted.name.toLatin1().constData()) >= 0;
    for (int i = 0; i < real->methodCount(); ++i) {
        const QMetaMethod method = real->method(i);
        if (method.name() == wanted.name.toLatin1() && method.access() != QMetaMethod::Private)
            return true;
    }
    return false;
}

QString className(const QMetaObject *real)
{
    return QString::fromLatin1(real->className());
}

struct row
{
    QString path;
    QList<member> offered;
    QList<const QMetaObject *> real; // the member must be on one of them
};

// Walks the stand-in's object tree along the real classes' property types.
void collect(const QString &path, const QObject *standIn, const QMetaObject *real, QList<row> &rows)
{
    rows << row{path, offeredBy(standIn), {real}};
    const QMetaObject *meta = standIn->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        auto *child = property.read(standIn).value<QObject *>();
        if (!child || !isStandIn(child->metaObject()))
            continue;
        const int index = real->indexOfProperty(property.name());
        const QMetaObject *childReal =
            index >= 0 ? real->property(index).metaType().metaObject() : nullptr;
        if (childReal)
            collect(path + u'.' + QString::fromLatin1(property.name()), child, childReal, rows);
    }
}

member propertyNamed(const char *name)
{
    return member{QString::fromLatin1(name), true};
}

member methodNamed(const char *name)
{
    return member{QString::fromLatin1(name), false};
}

} // namespace

class tst_standin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void offersOnlyWhatTheRealObjectsHave_data();
    void offersOnlyWhatTheRealObjectsHave();
    void knownMissingMembersAreStillMissing();
    void registryTypesAreKnownToQml();

private:
    QQmlEngine m_engine;
    QList<row> m_rows;
};

void tst_standin::initTestCase()
{
    QObject *app = windowTestSetup::prepare(&m_engine);
    collect(QStringLiteral("ZOVApplication"), app, &zov::application::staticMetaObject, m_rows);
    QVERIFY2(m_rows.size() > 10, "the walk did not reach the stand-in's registries");

    // The items the window tests put into the stand-in's lists stand for the items of those
    // lists.
    standInItem item;
    m_rows << row{QStringLiteral("StandInItem"),
                  offeredBy(&item),
                  {&zov::call::staticMetaObject, &zov::cfc::staticMetaObject,
                   &zov::outgoingNumber::staticMetaObject, &zov::phoneDevice::staticMetaObject,
                   &zov::pendingCmdlAction::staticMetaObject, &zov::version::staticMetaObject}};
    // Plain objects of the window tests and what the window calls on them: the selected call of
    // the search bar's and the dashboards' transfers, and a profile of the side menu.
    m_rows << row{QStringLiteral("selected call"),
                  {propertyNamed("activeChannel"), methodNamed("startAttendantTransfer"),
                   methodNamed("startBlindTransfer"), methodNamed("waitOnUser")},
                  {&zov::call::staticMetaObject}};
    m_rows << row{QStringLiteral("profile"),
                  {propertyNamed("color"), propertyNamed("icon"), propertyNamed("name")},
                  {&zov::profile::staticMetaObject}};
}

void tst_standin::offersOnlyWhatTheRealObjectsHave_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < m_rows.size(); ++i)
        QTest::newRow(qPrintable(m_rows[i].path)) << i;
}

void tst_standin::offersOnlyWhatTheRealObjectsHave()
{
    QFETCH(int, index);
    const row &r = m_rows[index];
    QStringList lacking;
    for (const member &wanted : r.offered) {
        if (testHelpers.contains(wanted.name))
            continue;
        bool found = false;
        QStringList names;
        for (const QMetaObject *real : r.real) {
            const QString name = className(real) + QStringLiteral("::") + wanted.name;
            found = found || has(real, wanted) || knownMissing.contains(name);
            names << name;
        }
        if (!found)
            lacking << names.join(QStringLiteral(" / ")) + (wanted.isProperty
                                                                ? QStringLiteral(" (property)")
                                                                : QStringLiteral(" (method)"));
    }
    QVERIFY2(lacking.isEmpty(),
             qPrintable(QStringLiteral("the stand-in offers what the real objects lack: ") +
                        lacking.join(QStringLiteral(", "))));
}

void tst_standin::knownMissingMembersAreStillMissing()
{
    QList<const QMetaObject *> classes;
    for (const row &r : std::as_const(m_rows))
        classes << r.real;
    for (const QString &entry : knownMissing) {
        const QString owner = entry.section(QStringLiteral("::"), 0, -2);
        const QString name = entry.section(QStringLiteral("::"), -1);
        const auto real = std::find_if(classes.cbegin(), classes.cend(),
                                       [&](const QMetaObject *m) { return className(m) == owner; });
        QVERIFY2(real != classes.cend(),
                 qPrintable(entry + QStringLiteral(": no stand-in for it")));
        const bool exists = has(*real, propertyNamed(name.toLatin1().constData())) ||
                            has(*real, methodNamed(name.toLatin1().constData()));
        QVERIFY2(!exists, qPrintable(entry + QStringLiteral(" exists now: take it off the "
                                                            "known-missing list")));
    }
}

// Every class that QML reaches through the application's properties, the registries' and the
// managers' has its type in "zov.registry", so that a QML property can name it.
void tst_standin::registryTypesAreKnownToQml()
{
    QList<const QMetaObject *> pending = {&zov::application::staticMetaObject};
    QSet<const QMetaObject *> seen;
    QStringList unknown;
    while (!pending.isEmpty()) {
        const QMetaObject *meta = pending.takeFirst();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaObject *type = meta->property(i).metaType().metaObject();
            if (!type || seen.contains(type) || !QByteArray(type->className()).startsWith("zov"))
                continue;
            seen << type;
            const QByteArray qmlName = zov::application::registryQmlName(*type);
            if (qmlTypeId("zov.registry", 1, 0, qmlName.constData()) < 0)
                unknown << QString::fromLatin1(type->className() + QByteArray(" as ") + qmlName);
            // The registries' members are QML's next steps.
            if (type == &zov::models::staticMetaObject || type == &zov::modules::staticMetaObject)
                pending << type;
        }
    }
    QVERIFY2(seen.size() > 30, "the walk did not reach the registries");
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_standin)
#include "tst_standin.moc"
