#pragma once

#include <QObject>

namespace zov {

// The message templates that the user can insert into chats and SMS.
class messageTemplates : public QObject
{
    Q_OBJECT

public:
    explicit messageTemplates(QObject *parent = nullptr);

public slots:
    // (Re)loads the list from the service; each run of the session start chain calls it.
    void init();
};

} // namespace zov
