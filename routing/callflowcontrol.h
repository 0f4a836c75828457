#pragma once

#include <QObject>

namespace zov {

// The company's call flow controls and their sounds.
class callFlowControl : public QObject
{
    Q_OBJECT

public:
    explicit callFlowControl(QObject *parent = nullptr);

public slots:
    // (Re)loads the list from the service; each run of the session start chain calls it.
    void init();
};

} // namespace zov
