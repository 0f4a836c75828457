#pragma once

#include <QObject>

namespace zov {

// The user's call history and the missed-call counter.
class history : public QObject
{
    Q_OBJECT

public:
    explicit history(QObject *parent = nullptr);

public slots:
    // Starts again from the newest page; each run of the session start chain calls it.
    void init();
    // Tells the service that the missed calls are seen.
    void qmlResetMissedCallsCounter();
};

} // namespace zov
