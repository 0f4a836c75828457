// User automations: what each action makes of a call's data (program arguments, web addresses,
// the clipboard), a real program that receives hostile caller text intact, and the editor's rules
// for saving and removing.
#include "autom.h"
#include "automations.h"
#include "settings.h"
#include "settingstesthelpers.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using zovPref::autom;
using variables = autom::variables;

namespace {
// init puts this text on the clipboard, so finding it still there proves nothing was copied.
const QString untouched = QStringLiteral("clipboard untouched");
const QString number = QStringLiteral("+4930123");
const QString name = QStringLiteral("Ann Lee");

// What the calls manager passes for a call, in its order.
variables callVariables(const QString &remoteNumber = number, const QString &remoteName = name,
                        const QString &pstnNumber = QString())
{
    // Order matters. When a clipboard template expands to empty text, the rows below expect the
    // first non-empty number, in this order, to be copied instead.
    return {{"$(INCOMING_PSTN_NUMBER)", pstnNumber}, {"$(INCOMING_DIVERSION_NUMBER)", ""},
            {"$(REMOTE_NUMBER)", remoteNumber},      {"$(REMOTE_NAME)", remoteName},
            {"$(CALLERNUMBER)", remoteNumber},       {"$(CALLERNAME)", remoteName}};
}

// A caller name that a shell would take for commands, each aimed at a file in `folder`.
QString hostileName(const QString &folder)
{
    // Every shell construct here aims at its own file, a to d, in folder, plus a newline and a
    // literal placeholder that must not be expanded. A test that later finds none of those files
    // has shown that no shell interpreted the text.
    return QStringLiteral("O'Brien \"Bob\"  ; touch %1/a $(touch %1/b) `touch %1/c` | tee %1/d\n"
                          "&& line two $(REMOTE_NUMBER) \"\"\"")
        .arg(folder);
}

// Returns the shared pointer it appended, so tests can compare stored items by identity.
QSharedPointer<autom> storedAutomation(zov::list *list, const QString &automationName)
{
    auto automation = QSharedPointer<autom>::create();
    automation->setName(automationName);
    list->append(automation);
    return automation;
}
} // namespace

class tst_automations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clipboard_data();
    void clipboard();
    void programArguments_data();
    void programArguments();
    void webAddress_data();
    void webAddress();
    void otherActionTypesDoNothing();
    void realProgramGetsEachArgumentIntact();
    void programThatCannotStartIsLogged();

    void editorSavesCopies();
    void newAutomationNeverOverwritesStoredOne();
    void editorRemoves();

private:
    // One entry per start: the program as passed, and its argument list.
    QList<std::pair<QString, QStringList>> m_started;
    QList<QUrl> m_opened;
};

void tst_automations::init()
{
    m_started.clear();
    m_opened.clear();
    // Returning true reports a successful start, so no failure is logged for recorded starts.
    autom::setProgramStarter([this](const QString &program, const QStringList &args) {
        m_started.append({program, args});
        return true;
    });
    autom::setAddressOpener([this](const QUrl &address) {
        m_opened.append(address);
        return true;
    });
    QGuiApplication::clipboard()->setText(untouched);
    // Removing both settings files gives each test settings that start empty, apart from what it
    // writes itself.
    QFile::remove(zov::settings::sharedPath());
    QFile::remove(zov::settings::localPath());
}

void tst_automations::cleanup()
{
    // Empty functions restore the default behaviour, which the real-program tests also select
    // explicitly.
    autom::setProgramStarter({});
    autom::setAddressOpener({});
}

void tst_automations::clipboard_data()
{
    QTest::addColumn<QString>("contentTemplate");
    QTest::addColumn<variables>("vars");
    QTest::addColumn<QString>("copied");

    QTest::newRow("the number") << "$(REMOTE_NUMBER)" << callVariables() << number;
    QTest::newRow("free text, every occurrence")
        << "$(REMOTE_NAME) on $(REMOTE_NUMBER), $(REMOTE_NAME)" << callVariables()
        << "Ann Lee on +4930123, Ann Lee";
    // Only the first number is read: 555, never the later 777.
    QTest::newRow("empty: the first number, later ones unread")
        << ""
        << variables{{"$(REMOTE_NAME)", "Ann"},
                     {"$(CALLERNUMBER)", "555"},
                     {"$(REMOTE_NUMBER)", "777"}}
        << "555";
    // The PSTN value is empty, so the text expands to nothing and the next number, the remote
    // number, is copied.
    QTest::newRow("emptied by a value: the next number")
        << "$(INCOMING_PSTN_NUMBER)" << callVariables() << number;
    QTest::newRow("empty with an empty number: nothing")
        << "" << callVariables(QString()) << untouched;
    QTest::newRow("emptied, no number follows: nothing")
        << "$(REMOTE_NAME)" << variables{{"$(REMOTE_NAME)", ""}} << untouched;
    // The lowercase form is not a placeholder and stays literal.
    QTest::newRow("placeholders are case-sensitive")
        << "$(remote_number) $(REMOTE_NUMBER)" << callVariables() << "$(remote_number) +4930123";
    // Substituted caller text is not scanned again, so placeholders inside it stay literal.
    QTest::newRow("caller text is not searched for placeholders")
        << "$(REMOTE_NAME)" << callVariables(number, "$(CALLERNUMBER) $(CALLERNAME)")
        << "$(CALLERNUMBER) $(CALLERNAME)";
}

void tst_automations::clipboard()
{
    QFETCH(QString, contentTemplate);
    QFETCH(variables, vars);
    QFETCH(QString, copied);

    autom automation;
    automation.setActionType(autom::CopyToClipboard);
    automation.setClipboardContentTemplate(contentTemplate);
    automation.trigger(vars);
    QCOMPARE(QGuiApplication::clipboard()->text(QClipboard::Clipboard), copied);
    // A clipboard action neither starts a program nor opens an address.
    QVERIFY(m_started.isEmpty() && m_opened.isEmpty());
}

void tst_automations::programArguments_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argsTemplate");
    QTest::addColumn<variables>("vars");
    QTest::addColumn<QStringList>("args");

    // The argument template is split on spaces, with double quotes joining words into one
    // argument.
    QTest::newRow("option, quoted words, number")
        << "/usr/bin/crm"
        << R"x(-v "two words" $(REMOTE_NUMBER))x" << callVariables()
        << QStringList{"-v", "two words", number};
    const QString hostile = hostileName("/tmp");
    // However many quotes, spaces or shell signs the caller's text contains, each placeholder
    // stays inside the single argument it was written in.
    QTest::newRow("caller text stays one argument")
        << "/usr/bin/crm"
        << R"x(--name=$(REMOTE_NAME) "$(CALLERNAME)" x$(REMOTE_NAME)x)x"
        << callVariables(number, hostile)
        << QStringList{"--name=" + hostile, hostile, "x" + hostile + "x"};
    // An empty value still yields an empty argument, so later arguments keep their positions.
    QTest::newRow("an empty value keeps its place")
        << "crm"
        << "$(INCOMING_PSTN_NUMBER) $(REMOTE_NUMBER)" << callVariables() << QStringList{"", number};
    // Placeholders in the program path are not expanded. An empty argument template gives an empty
    // list.
    QTest::newRow("the program path is taken as written")
        << "/opt/$(REMOTE_NAME)/run"
        << "" << callVariables(number, "../../bin/sh") << QStringList();
}

void tst_automations::programArguments()
{
    QFETCH(QString, program);
    QFETCH(QString, argsTemplate);
    QFETCH(variables, vars);
    QFETCH(QStringList, args);

    autom automation;
    automation.setActionType(autom::OpenApplication);
    automation.setActionTarget(program);
    automation.setActionTargetArgs(argsTemplate);
    automation.trigger(vars);
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.first().first, program);
    QCOMPARE(m_started.first().second, args);
    QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
}

void tst_automations::webAddress_data()
{
    QTest::addColumn<QString>("addressTemplate");
    QTest::addColumn<variables>("vars");
    QTest::addColumn<QByteArray>("opened"); // empty: nothing opened

    // Each value is percent-encoded as a whole, including '+', space, '&', '=', '/', '#', '?', the
    // UTF-8 bytes of ü, and a literal '%' as %25.
    QTest::newRow("values are percent-encoded")
        << "https://crm.example/search?q=$(REMOTE_NUMBER)&name=$(REMOTE_NAME)"
        << callVariables("+49 30 123", "A&B=C/#?ü %41")
        << QByteArray("https://crm.example/"
                      "search?q=%2B49%2030%20123&name=A%26B%3DC%2F%23%3F%C3%BC%20%2541");
    // An upper-case scheme is accepted, and the encoded address carries it in lower case.
    QTest::newRow("http, in the path")
        << "HTTP://crm.example/calls/$(REMOTE_NUMBER)" << callVariables()
        << QByteArray("http://crm.example/calls/%2B4930123");
    // The template is only a placeholder, so the caller's text is encoded as data and never
    // becomes a scheme and host.
    QTest::newRow("caller text cannot make the address")
        << "$(REMOTE_NAME)" << callVariables(number, "https://evil.example/") << QByteArray();
    // File and script addresses are refused even when the template writes them, and the refusal is
    // logged.
    QTest::newRow("file address") << "file:///tmp/$(REMOTE_NUMBER)" << callVariables()
                                  << QByteArray();
    QTest::newRow("script address")
        << "javascript:alert($(REMOTE_NUMBER))" << callVariables() << QByteArray();
}

void tst_automations::webAddress()
{
    QFETCH(QString, addressTemplate);
    QFETCH(variables, vars);
    QFETCH(QByteArray, opened);

    autom automation;
    automation.setActionType(autom::OpenWebPage);
    automation.setActionTarget(addressTemplate);
    automation.trigger(vars);
    if (opened.isEmpty()) {
        QVERIFY(m_opened.isEmpty());
        QVERIFY(logged("web address not opened"));
    } else {
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toEncoded(), opened);
    }
    QVERIFY(m_started.isEmpty());
}

void tst_automations::otherActionTypesDoNothing()
{
    // Neither type value selects an action, so triggering starts, opens and copies nothing.
    for (const int type : {-1, 3}) {
        autom automation;
        automation.setActionType(type);
        automation.setActionTarget("https://crm.example/$(REMOTE_NUMBER)");
        automation.setActionTargetArgs("$(REMOTE_NUMBER)");
        automation.trigger(callVariables());
    }
    QVERIFY(m_started.isEmpty() && m_opened.isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
}

void tst_automations::realProgramGetsEachArgumentIntact()
{
    // Clearing the starter makes the automation start a real process.
    autom::setProgramStarter({});
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString record = folder.filePath("args");
    const QString hostile = hostileName(folder.path());
    // The number, too, carries a command substitution and an '&' that must arrive as plain text.
    const QString hostileNumber =
        QStringLiteral("+49 (30) 123; $(touch %1/e) &").arg(folder.path());

    autom automation;
    automation.setActionType(autom::OpenApplication);
    // The target is the argument recorder, whose first argument names the file it writes.
    automation.setActionTarget(QStringLiteral(ARGS_RECORDER));
    // The record path is quoted, so a temporary folder path containing spaces stays one argument.
    // The recorder does not record that first argument.
    automation.setActionTargetArgs(
        '"' + record + R"x(" --name=$(REMOTE_NAME) "$(REMOTE_NAME)" $(REMOTE_NUMBER) end)x");
    automation.trigger(callVariables(hostileNumber, hostile));

    // The recorder renames a finished side file into place, so once the file exists it is
    // complete. Ten seconds allows for a real process start.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    QList<QByteArray> args = fileContents(record).split('\0');
    // Every argument ends with a NUL, so splitting leaves one empty piece after the last.
    QCOMPARE(args.takeLast(), QByteArray()); // after the last NUL
    const QList<QByteArray> expected{("--name=" + hostile).toUtf8(), hostile.toUtf8(),
                                     hostileNumber.toUtf8(), "end"};
    QCOMPARE(args, expected);
    // No shell ran: none of the commands in the caller's text left a file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"args"});
}

void tst_automations::programThatCannotStartIsLogged()
{
    autom::setProgramStarter({});
    autom automation;
    // No action type is set. The log record carries the target and the arguments after expansion.
    automation.setActionTarget("/nonexistent/zov-program");
    automation.setActionTargetArgs("--number $(REMOTE_NUMBER)");
    automation.trigger(callVariables());
    const auto record = loggedRecord("start detached process");
    QVERIFY(record);
    QCOMPARE(record->data(), "action type: /nonexistent/zov-program app args: --number +4930123");
}

void tst_automations::editorSavesCopies()
{
    zov::settings preferences;
    preferences.init("ann", "token", false);
    zov::list *stored = preferences.selectedUserLocal()->automations();
    const auto first = storedAutomation(stored, "First");
    const auto second = storedAutomation(stored, "Second");
    zov::automations editor(&preferences);
    QSignalSpy selected(&editor, &zov::automations::selectedAutomationChanged);

    // Editing works on a copy that reaches the stored automation only when saved, in its row.
    editor.qmlEditAutomation(1);
    QCOMPARE(selected.count(), 1);
    autom *copy = editor.selectedAutomation();
    QVERIFY(copy != second.data());
    QCOMPARE(copy->id(), second->id());
    copy->setName("Renamed");
    copy->setActionType(autom::OpenWebPage);
    QCOMPARE(second->name(), QStringLiteral("Second"));
    // The spy is attached after the copy was edited, so only the save can emit dataChanged on the
    // stored item.
    QSignalSpy secondChanged(second.data(), &zov::listItem::dataChanged);
    editor.qmlSaveSelectedAutomation();
    QCOMPARE(secondChanged.count(), 1);
    QCOMPARE(second->toJSON(), copy->toJSON());
    QCOMPARE(stored->count(), 2);
    // The stored pointer in row 1 is unchanged: saving updates it in place rather than replacing
    // it.
    QCOMPARE(stored->at(1), second);

    // Writing the selection selects a fresh copy of the stored automation with that id.
    editor.qmlSetSelectedAutomation(first.data());
    QCOMPARE(selected.count(), 2);
    QVERIFY(editor.selectedAutomation() != first.data());
    QCOMPARE(editor.selectedAutomation()->toJSON(), first->toJSON());

    // Rows outside the list and automations that are not stored change nothing.
    autom unsaved;
    // Row 2 is past the two items and -1 is before them. Neither row, nor an automation outside
    // the list, nor null emits a selection change.
    editor.qmlEditAutomation(2);
    editor.qmlEditAutomation(-1);
    editor.qmlSetSelectedAutomation(&unsaved);
    editor.qmlSetSelectedAutomation(nullptr);
    QCOMPARE(selected.count(), 2);

    // A new automation is appended at the end and stays selected: later edits go straight in.
    editor.qmlCreateAutomation();
    QCOMPARE(selected.count(), 3);
    autom *created = editor.selectedAutomation();
    // A new automation starts with the remote number as its clipboard template.
    QCOMPARE(created->clipboardContentTemplate(), QStringLiteral("$(REMOTE_NUMBER)"));
    created->setName("Third");
    editor.qmlSaveSelectedAutomation();
    QCOMPARE(stored->count(), 3);
    // After the first save the list holds the selected object itself, so the second save updates
    // that row instead of adding one.
    QCOMPARE(stored->at(2).data(), created);
    created->setName("Third, renamed");
    editor.qmlSaveSelectedAutomation();
    QCOMPARE(stored->count(), 3);
    QCOMPARE(stored->at(2)->displayText(), QStringLiteral("Third, renamed"));
}

void tst_automations::newAutomationNeverOverwritesStoredOne()
{
    // The program makes the editor, and its first new automation, before the settings read the
    // stored ones, so a stored automation can carry the id that the editor drew.
    const QString drawn = QString::number(autom().id().toInt() + 1);
    QJsonObject user{{"login", "ann"},
                     {"automations", QJsonArray{QJsonObject{{"id", drawn}, {"name", "Stored"}}}}};
    QFile file(zov::settings::localPath());
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject{{"users", QJsonArray{user}}}).toJson());
    file.close();

    struct program
    {
        // editor is declared first, so it is constructed, and draws its new automation's id,
        // before preferences exists and reads the file.
        zov::automations editor{&preferences};
        zov::settings preferences;
    } app;
    app.preferences.init("ann", "token", false);
    zov::list *stored = app.preferences.selectedUserLocal()->automations();
    QCOMPARE(stored->count(), 1);
    const auto original = stored->at(0).staticCast<autom>();
    autom *fresh = app.editor.selectedAutomation();
    // The new automation's id equals the stored one's.
    QCOMPARE(fresh->id(), drawn);

    fresh->setName("New");
    // Removing an automation that was never saved leaves the stored list as it was.
    app.editor.qmlRemoveSelectedAutomation();
    QCOMPARE(stored->count(), 1);
    // Saving appends instead of overwriting the stored automation with the same id. The new one is
    // given a different id.
    app.editor.qmlSaveSelectedAutomation();
    QCOMPARE(stored->count(), 2);
    QCOMPARE(original->name(), QStringLiteral("Stored"));
    QCOMPARE(original->id(), drawn);
    QCOMPARE(stored->at(1).data(), fresh);
    QVERIFY(fresh->id() != drawn);

    // Later new automations draw ids past the stored ones.
    app.editor.qmlCreateAutomation();
    // Checks by id that the next new automation matches nothing already stored.
    QVERIFY(!stored->contains(app.editor.selectedAutomation()->id()));
}

void tst_automations::editorRemoves()
{
    zov::settings preferences;
    preferences.init("ann", "token", false);
    zov::list *stored = preferences.selectedUserLocal()->automations();
    for (const char *automationName : {"A", "B", "C"})
        storedAutomation(stored, automationName);
    zov::automations editor(&preferences);

    editor.qmlEditAutomation(1);
    // Removing row 1, B, leaves A and C, so C moves to row 1.
    editor.qmlRemoveSelectedAutomation();
    QCOMPARE(stored->count(), 2);
    QCOMPARE(stored->at(1)->displayText(), QStringLiteral("C"));
    // Removing by row works without selecting first. Taking A away leaves C alone at row 0.
    editor.qmlRemoveAutomation(0);
    QCOMPARE(stored->count(), 1);
    QCOMPARE(stored->at(0)->displayText(), QStringLiteral("C"));
}

QTEST_MAIN(tst_automations)
#include "tst_automations.moc"
