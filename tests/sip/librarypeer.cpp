/*
 * Drives the librarypeer program from the test process by plain command lines. Each method joins
 * its command into one line with peerLine::join, writes it to the program's input and waits for
 * one answer line, whose first word must be "ok"; the words after it are the values returned. A
 * callRef query sends its command name, then its call's id, then its arguments, through the same
 * request. The first failure, whether no answer, an ended program or another first word, marks the
 * peer failed and reports once; from then on every request returns no values at once, so queries
 * give empty strings, 0 or the state numbered 0.
 */
#include "librarypeer.h"
#include "librarypeerprotocol.h"
#include "peerprocess.h"

#include <QDeadlineTimer>
#include <QTest>

namespace {

// Generous for a loaded machine: the first answer waits for the program's core to start.
constexpr int answerTimeoutMs = 10000;
// The program ends its calls and stops its core at the end of its input.
constexpr int endTimeoutMs = 10000;
// What the program wrote last is what tells why it failed; its whole log can be long.
constexpr qsizetype shownErrorOutput = 8000;

} // namespace

linphone::Call::State libraryPeer::callRef::state() const
{
    // The first value is the state's number; after a failure the empty answer converts to 0.
    return linphone::Call::State(ask("state").toInt());
}

int libraryPeer::callRef::failureStatus() const
{
    return ask("failure").toInt();
}

QString libraryPeer::callRef::customHeader(const QString &name) const
{
    return QString::fromUtf8(ask("header", {name.toUtf8()}));
}

QString libraryPeer::callRef::toUsername() const
{
    return QString::fromUtf8(ask("to-user"));
}

QString libraryPeer::callRef::remoteUsername() const
{
    return QString::fromUtf8(ask("remote-user"));
}

std::chrono::steady_clock::time_point libraryPeer::callRef::connectedAt() const
{
    // The program answers with a count of steady-clock ticks since the clock's epoch, rebuilt here
    // as a duration of this process's steady clock.
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(ask("connected-at").toLongLong()));
}

void libraryPeer::callRef::terminate() const
{
    ask("terminate");
}

QByteArray libraryPeer::callRef::ask(const QByteArray &command,
                                     const QByteArrayList &arguments) const
{
    // For example, state() on call 2 sends "state 2". value(0) is empty when the request failed or
    // the answer had no values.
    return peer->request(QByteArrayList{command, QByteArray::number(id)} + arguments).value(0);
}

libraryPeer::libraryPeer(const QString &identity)
    : identity(identity)
{
    // Separate channels keep the program's log on its error output apart from the answer lines
    // read from standard output, and let fail show that log.
    startPeer(program, QStringLiteral(LIBRARY_PEER_PROGRAM), {identity},
              QProcess::SeparateChannels);
}

libraryPeer::~libraryPeer()
{
    // A failed peer has already been stopped or has ended, and has been reported.
    if (failed)
        return;
    // The end of its input tells the program to end its calls and stop its core.
    program.closeWriteChannel();
    if (!program.waitForFinished(endTimeoutMs))
        fail(QStringLiteral("it did not end at the end of its input"));
    else if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        fail(QStringLiteral("it did not end cleanly"));
}

void libraryPeer::registerAt(int registrarPort, const QString &user, const QString &password)
{
    request({"register", QByteArray::number(registrarPort), user.toUtf8(), password.toUtf8()});
}

bool libraryPeer::isRegistered()
{
    return request({"registered"}).value(0) == "1";
}

void libraryPeer::setAnswerMode(bool autoAnswer, int declineStatus)
{
    request({"answer-mode", autoAnswer ? "1" : "0", QByteArray::number(declineStatus)});
}

void libraryPeer::setFiles(const QString &microphoneWav, const QString &heardWav)
{
    request({"files", microphoneWav.toUtf8(), heardWav.toUtf8()});
}

libraryPeer::callRef libraryPeer::incoming()
{
    return callRef(this, request({"incoming"}).value(0).toInt());
}

QString libraryPeer::digits()
{
    return QString::fromUtf8(request({"digits"}).value(0));
}

libraryPeer::callRef libraryPeer::call(const QString &uri, const headerList &headers, bool srtpOnly)
{
    // Headers follow as flat name and value pairs: {"X-A", "1"} makes "call <uri> 0 X-A 1".
    QByteArrayList command{"call", uri.toUtf8(), srtpOnly ? "1" : "0"};
    for (const auto &[name, value] : headers)
        command << name.toUtf8() << value.toUtf8();
    // A failed request, or an answer of 0, gives a callRef that is not valid.
    return callRef(this, request(command).value(0).toInt());
}

QByteArrayList libraryPeer::request(const QByteArrayList &command)
{
    if (failed)
        return {};
    program.write(peerLine::join(command));
    const QDeadlineTimer deadline(answerTimeoutMs);
    // A read may bring only part of a line, so it waits until a whole line is there; the shared
    // deadline bounds the total wait to answerTimeoutMs.
    while (!program.canReadLine()) {
        if (!program.waitForReadyRead(int(deadline.remainingTime()))) {
            fail(QStringLiteral("\"%1\" got no answer: %2")
                     .arg(QString::fromUtf8(command.join(' ')),
                          program.state() == QProcess::NotRunning
                              ? QStringLiteral("the program ended")
                              : QStringLiteral("none within %1 ms").arg(answerTimeoutMs)));
            return {};
        }
    }
    // chopped(1) drops the line's newline before it is split into words.
    const QByteArrayList answer = peerLine::split(program.readLine().chopped(1));
    if (answer.value(0) != "ok") {
        fail(QStringLiteral("\"%1\" was answered \"%2\"")
                 .arg(QString::fromUtf8(command.join(' ')), QString::fromUtf8(answer.join(' '))));
        return {};
    }
    return answer.mid(1);
}

void libraryPeer::fail(const QString &what)
{
    // exchange returns the old flag, so only the first failure is reported.
    if (std::exchange(failed, true))
        return;
    QString ending;
    // A program that never started has no exit status, and one still running is stopped first so
    // its exit status is not read while it runs.
    if (program.error() == QProcess::FailedToStart) {
        ending = QStringLiteral("it did not start: ") + program.errorString();
    } else if (program.state() != QProcess::NotRunning) {
        stopPeer(program);
        ending = QStringLiteral("it was stopped");
    } else if (program.exitStatus() == QProcess::CrashExit) {
        ending = QStringLiteral("it was killed by signal %1").arg(program.exitCode());
    } else {
        ending = QStringLiteral("it ended with status %1").arg(program.exitCode());
    }
    // right keeps only the last shownErrorOutput bytes of the error output.
    const QString message =
        QStringLiteral("library peer %1: %2; %3. The end of its error output:\n%4")
            .arg(identity, what, ending,
                 QString::fromUtf8(program.readAllStandardError().right(shownErrorOutput)));
    // The benchmarks run no test function: there it is a warning, and their wait fails.
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    else
        qWarning().noquote() << message;
}
