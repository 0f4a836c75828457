#pragma once

#include <QObject>

namespace zov {

// The user's call recordings and their unread counter.
class recordings : public QObject
{
    Q_OBJECT

public:
    explicit recordings(QObject *parent = nullptr);

public slots:
    // Starts again from the newest page; each run of the session start chain calls it.
    void init();
};

} // namespace zov
