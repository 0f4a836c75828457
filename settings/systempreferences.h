#pragma once

#include <QObject>

namespace zov {

// System preferences of the preference screens. Uploading the log file is not offered by the
// service, so the slot has nothing to do.
class systemPreferences : public QObject
{
    Q_OBJECT

public:
    explicit systemPreferences(QObject *parent = nullptr);

public slots:
    void qmlUploadLogFile();
};

} // namespace zov
