#pragma once

#include <QObject>

namespace zov {

// The company's call queues with their members, callers and web chats.
class queues : public QObject
{
    Q_OBJECT

public:
    explicit queues(QObject *parent = nullptr);

    // Filter of the registry's visible queues: a hidden queue shows only while the user
    // searches; otherwise a queue shows when one space-separated part of the search text is
    // in it.
    bool queuesFilter(int row) const;

public slots:
    // (Re)loads the queues; each run of the session start chain calls it.
    void init();
};

} // namespace zov
