#pragma once

#include "webchatsession.h"

#include <QObject>
#include <QSharedPointer>

namespace zov {

// The web-chat sessions of the user's queues: reserving, answering and closing them.
class webchatSessions : public QObject
{
    Q_OBJECT

public:
    explicit webchatSessions(QObject *parent = nullptr);

    // Marks `session` as the selected one among the reserved sessions of the registry.
    static void selectSession(const QSharedPointer<zov::webchatSession> &session);
    // Filters of the registry's views: reserved by the own user, and open in one of the user's
    // queues.
    static bool reservedSessionsFilter(int row);
    static bool unreservedSessionsFilter(int row);

public slots:
    // Asks for the web-chat channels; each run of the session start chain calls it.
    void init();
};

} // namespace zov
