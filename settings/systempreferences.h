#pragma once

#include <QObject>

namespace zov {

// System preferences of the preference screens. Log files are not uploaded from here: the slot
// exists for the screens' interface and has no effect.
class systemPreferences : public QObject
{
    Q_OBJECT

public:
    explicit systemPreferences(QObject *parent = nullptr);

public slots:
    void qmlUploadLogFile();
};

} // namespace zov
