#pragma once

#include <QObject>

namespace zov {

// The omnigroups of the user: groups of queues that share web-chat work.
class omnigroups : public QObject
{
    Q_OBJECT

public:
    explicit omnigroups(QObject *parent = nullptr);

public slots:
    // (Re)loads the list from the service; each run of the session start chain calls it.
    void init();
};

} // namespace zov
