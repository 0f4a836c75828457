#pragma once

#include <QObject>

namespace zov {

// The audio settings screen: it lists the machine's audio devices in the registry.
class audioPreferences : public QObject
{
    Q_OBJECT

public:
    explicit audioPreferences(QObject *parent = nullptr);

public slots:
    // Reads the machine's input and output devices into the registry's device lists.
    void updateDevices();
};

} // namespace zov
