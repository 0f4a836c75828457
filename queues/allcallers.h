#pragma once

#include <QObject>

namespace zov {

// The callers and the history of all queues, loaded when the user opens their screen.
class allCallers : public QObject
{
    Q_OBJECT

public:
    explicit allCallers(QObject *parent = nullptr);
};

} // namespace zov
