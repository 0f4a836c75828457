/*
 * Declares the program's options once and reads the same argument list in two passes. answerFor
 * decides whether the program should only print help, the version or a parse error and exit.
 * actions turns the arguments into pending call, login and hangup actions. Each pass calls parse
 * on the one parser, so each reads the results of its own parse.
 */
#include "commandline.h"

#include "buildconfig.h"
#include "utility.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace zov {

namespace {
// The prefix test is case-sensitive, so "TEL:123" is not taken for a link.
bool isLink(const QString &text)
{
    return text.startsWith(QLatin1String("tel:")) || text.startsWith(QLatin1String("callto:")) ||
           text.startsWith(QLatin1String("sip:"));
}
} // namespace

commandLine::commandLine()
    : m_call({QStringLiteral("c"), QStringLiteral("call")},
             QCoreApplication::translate("main", "Call a number"), QStringLiteral("call"))
    , m_hangup({QStringLiteral("ha"), QStringLiteral("hangup")},
               QCoreApplication::translate("main", "Hangup active call"))
    , m_user({QStringLiteral("u"), QStringLiteral("user")},
             QCoreApplication::translate("main", "Set username"), QStringLiteral("user"))
    , m_password({QStringLiteral("p"), QStringLiteral("password")},
                 QCoreApplication::translate("main", "Set password"), QStringLiteral("password"))
    , m_passwordStdin(QStringLiteral("password-stdin"),
                      QCoreApplication::translate(
                          "main", "Read the password from the first line of standard input"))
    , m_opengl(
          {QStringLiteral("o"), QStringLiteral("opengl")},
          QCoreApplication::translate("main", "Type of OpenGL API used [system | angle | soft]"),
          QStringLiteral("opengl"))
{
    m_parser.setApplicationDescription(
        QStringLiteral("Unified Parleon - solves your communication needs"));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOptions({m_call, m_hangup, m_user, m_password, m_passwordStdin, m_opengl});
}

std::optional<commandLine::answer> commandLine::answerFor(const QStringList &arguments)
{
    // A parse failure ends with exit code 1 and one line: the application name, ": " and the
    // parser's message.
    if (!m_parser.parse(arguments))
        return answer{1, QCoreApplication::applicationName() + QStringLiteral(": ") +
                             m_parser.errorText() + u'\n'};
    // Qt's own options (--help-all lists them) are not ours to describe.
    if (m_parser.isSet(QStringLiteral("help")) || m_parser.isSet(QStringLiteral("help-all")))
        return answer{0, m_parser.helpText()};
    // Help is checked first, so "--help --version" prints the help.
    if (m_parser.isSet(QStringLiteral("version")))
        return answer{0, QCoreApplication::applicationName() + u' ' +
                             QString::fromLatin1(build::version) + u'\n'};
    return std::nullopt;
}

QList<QSharedPointer<pendingCmdlAction>> commandLine::actions(const QStringList &arguments)
{
    QList<QSharedPointer<pendingCmdlAction>> result;
    // A list holding only the program path, or one that does not parse, gives no actions.
    if (arguments.size() < 2 || !m_parser.parse(arguments))
        return result;

    const QString number = callNumber(arguments);
    if (!number.isEmpty())
        result.append(QSharedPointer<pendingCmdlAction>::create(QStringLiteral("call"), number));
    const QString user = m_parser.value(m_user);
    const QString secret = password();
    // Both parts must be non-empty; user "u" with password "p" gives the data "u__sep__p".
    if (!user.isEmpty() && !secret.isEmpty())
        result.append(QSharedPointer<pendingCmdlAction>::create(
            QStringLiteral("login"), user + QStringLiteral("__sep__") + secret));
    if (m_parser.isSet(m_hangup))
        result.append(
            QSharedPointer<pendingCmdlAction>::create(QStringLiteral("hangup"), QString()));
    return result;
}

QString commandLine::callNumber(const QStringList &arguments) const
{
    QString link = m_parser.value(m_call);
    // The option wins, and the first argument is consulted only when the option's value is empty;
    // for example, {"prog", "sip:42"} takes "sip:42".
    if (link.isEmpty() && arguments.size() > 1 && isLink(arguments.at(1)))
        link = arguments.at(1);
    return utility::dialableNumber(utility::numberFromLink(link));
}

QString commandLine::password() const
{
    // --password-stdin takes precedence: when it is set, any --password value is ignored and no
    // warning is printed.
    if (!m_parser.isSet(m_passwordStdin)) {
        if (m_parser.isSet(m_password))
            QTextStream(stderr) << "A password on the command line is visible to other users of "
                                   "this machine; --password-stdin reads it from standard input."
                                << Qt::endl;
        return m_parser.value(m_password);
    }
    // Only the first line is read, so the password cannot contain a newline; at the end of input
    // the result is empty and actions adds no login.
    QTextStream in(stdin);
    return in.readLine();
}

} // namespace zov
