// librarypeer <identity>: a second SIP library core standing in for a remote phone, in a
// process of its own, because the library is not safe with two cores on two threads of one
// process (the softphone's SIP thread and the test's). It reads commands as lines of
// librarypeerprotocol.h on its input and answers each with one line ("ok" and the values shown):
//   register <registrar port> <user> <password>
//   registered                                   -> 1 or 0
//   answer-mode <auto 1|0> <decline status>
//   files <microphone wav> <heard wav>
//   digits                                       -> the DTMF digits received
//   call <uri> <srtp only 1|0> [<header> <value>]... -> <id>
//   incoming                                     -> the id of the last incoming call, 0 for none
//   state <id>                                   -> linphone::Call::State as a number
//   header <id> <name>                           -> that header of the far end's message
//   to-user <id>, remote-user <id>               -> the user of the To, of the far end's address
//   failure <id>                                 -> the SIP status of its failure, 0 for none
//   connected-at <id>                            -> steady clock nanoseconds, 0 while not
//   terminate <id>
// At the end of its input or on SIGTERM it ends its calls and stops the core.
#include "librarypeercore.h"
#include "librarypeerprotocol.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <linphone++/linphone.hh>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

// The answer to a command about one call.
QByteArrayList answerAboutCall(linphone::Call &call, const QByteArrayList &command)
{
    const QByteArray &verb = command.at(0);
    if (verb == "state")
        return {"ok", QByteArray::number(int(call.getState()))};
    if (verb == "header") {
        const auto params = call.getRemoteParams();
        if (!params)
            return {"error", "the call has no remote parameters yet"};
        return {"ok",
                QByteArray::fromStdString(params->getCustomHeader(command.value(2).toStdString()))};
    }
    if (verb == "to-user")
        return {"ok", QByteArray::fromStdString(call.getToAddress()->getUsername())};
    if (verb == "remote-user")
        return {"ok", QByteArray::fromStdString(call.getRemoteAddress()->getUsername())};
    if (verb == "failure") {
        const auto error = call.getErrorInfo();
        return {"ok", QByteArray::number(error ? error->getProtocolCode() : 0)};
    }
    if (verb == "terminate") {
        call.terminate();
        return {"ok"};
    }
    return {"error", "unknown command " + verb};
}

QByteArrayList answer(libraryPeerCore &peer, const QByteArrayList &command)
{
    const QByteArray &verb = command.at(0);
    const auto text = [&command](int i) { return QString::fromUtf8(command.value(i)); };
    const auto number = [&command](int i) { return command.value(i).toInt(); };
    if (verb == "register") {
        peer.registerAt(number(1), text(2), text(3));
        return {"ok"};
    }
    if (verb == "registered")
        return {"ok", QByteArray::number(peer.isRegistered())};
    if (verb == "answer-mode") {
        peer.setAnswerMode(number(1) != 0, number(2));
        return {"ok"};
    }
    if (verb == "files") {
        peer.setFiles(text(1), text(2));
        return {"ok"};
    }
    if (verb == "digits")
        return {"ok", peer.digits().toUtf8()};
    if (verb == "incoming")
        return {"ok", QByteArray::number(peer.incoming())};
    if (verb == "call") {
        libraryPeerCore::headerList headers;
        for (int i = 3; i + 1 < command.size(); i += 2)
            headers.append({text(i), text(i + 1)});
        const int id = peer.call(text(1), headers, number(2) != 0);
        if (id == 0)
            return {"error", "the library did not place the call"};
        return {"ok", QByteArray::number(id)};
    }
    if (verb == "connected-at") {
        const auto at = peer.connectedAt(number(1));
        return {"ok", QByteArray::number(qint64(at.time_since_epoch().count()))};
    }
    const auto call = peer.find(number(1));
    if (!call)
        return {"error", "no call " + command.value(1) + " for " + verb};
    return answerAboutCall(*call, command);
}

// Writes all of `bytes`, or as much as the reader still takes.
void send(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return;
        done += written;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The answers have the output to themselves: what the library prints goes to the error
    // output, which the tests show when something fails.
    const int answers = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // SIGTERM, also sent when the test process dies, ends the program as the end of its input
    // does. Blocked before the library starts its threads, it comes only through the descriptor.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
    // A reader gone is noticed at the end of the input; a write in between must not kill.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: librarypeer <identity>\n");
        return 2;
    }
    QSocketNotifier terminated(signalfd(-1, &terminate, SFD_CLOEXEC), QSocketNotifier::Read);
    QObject::connect(&terminated, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    libraryPeerCore peer(QString::fromLocal8Bit(argv[1]));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArrayList command = peerLine::split(pending.left(end));
            pending.remove(0, end + 1);
            send(answers, peerLine::join(answer(peer, command)));
        }
    });
    return app.exec();
}
