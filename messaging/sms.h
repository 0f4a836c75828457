#pragma once

#include <QObject>

namespace zov {

// The user's SMS conversations; each start asks for the newest page.
class sms : public QObject
{
    Q_OBJECT

public:
    explicit sms(QObject *parent = nullptr);

public slots:
    // (Re)loads the list from the service; each run of the session start chain calls it.
    void init();
};

} // namespace zov
