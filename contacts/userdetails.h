#pragma once

#include <QObject>

namespace zov {

// The user's details page: avatars, fields and tags of the users.
class userDetails : public QObject
{
    Q_OBJECT

public:
    explicit userDetails(QObject *parent = nullptr);

public slots:
    // Asks for the users' avatars; each run of the session start chain calls it.
    void init();
};

} // namespace zov
