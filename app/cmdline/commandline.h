#pragma once

#include "pendingcmdlaction.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QSharedPointer>
#include <QStringList>

#include <optional>

namespace zov {

// The program's command line: options call, hangup, user, password (or the password on standard
// input, which other local users cannot read as they can read arguments) and opengl, and a
// "tel:", "callto:" or "sip:" link as the first argument. It turns them into pending actions;
// the application decides whether they stay here or go to the instance that already runs.
class commandLine
{
public:
    // Built before any translation is installed, so the descriptions stay in English.
    commandLine();

    // What the arguments ask to be told instead of a start: the help, the version, or what is
    // wrong with them (an unknown option, a missing value), with the exit code to end with.
    // QCommandLineParser::process would print it and call exit(), which tears the statics down
    // under the threads the application has started by then.
    struct answer
    {
        int exitCode = 0;
        QString text;
    };
    std::optional<answer> answerFor(const QStringList &arguments);
    // The actions of arguments that need no answer, in the order call, login, hangup; a lone
    // program path gives none.
    QList<QSharedPointer<pendingCmdlAction>> actions(const QStringList &arguments);
    // The number of the call option, else of a link given as the first argument; the option's
    // value must itself be a link, so a bare number gives nothing.
    QString callNumber(const QStringList &arguments) const;

private:
    QString password() const;

    QCommandLineParser m_parser;
    QCommandLineOption m_call;
    QCommandLineOption m_hangup;
    QCommandLineOption m_user;
    QCommandLineOption m_password;
    QCommandLineOption m_passwordStdin;
    QCommandLineOption m_opengl;
};

} // namespace zov
