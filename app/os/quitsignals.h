#pragma once

#include <QObject>

class QSocketNotifier;

namespace zov {

// Turns the signals that ask the program to end (SIGTERM, as a desktop logout or a service
// manager sends it; SIGINT, a terminal's Ctrl+C) into a Qt signal, so that the program can end
// as it does from its menu instead of dying on the spot. A signal handler may do almost nothing:
// it writes the signal's number into a socket pair, whose other end the event loop reads. One
// object at a time; it restores the default handling when it goes.
class quitSignals : public QObject
{
    Q_OBJECT

public:
    explicit quitSignals(QObject *parent = nullptr);
    ~quitSignals() override;

signals:
    void received(int signal);

private:
    void readSignals();

    int m_sockets[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zov
