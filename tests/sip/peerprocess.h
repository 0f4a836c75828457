#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Starts a peer program of the tests. It is sent SIGTERM when the test process dies, so a
// crashed or timed-out test leaves no peer running. Its error output joins its output unless
// `channels` keeps them apart.
void startPeer(QProcess &process, const QString &program, const QStringList &arguments,
               QProcess::ProcessChannelMode channels = QProcess::MergedChannels);
// Ends a peer started with startPeer and waits for it.
void stopPeer(QProcess &process);
// A port that no UDP or TCP socket holds at the moment of the call.
int freePort();
