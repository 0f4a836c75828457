#pragma once

#include <QObject>

namespace zov {

class models;

// The audio settings screen: it lists the machine's audio devices in the registry.
class audioPreferences : public QObject
{
    Q_OBJECT

public:
    explicit audioPreferences(models &registry, QObject *parent = nullptr);

public slots:
    // Reads the machine's input and output devices into the registry's device lists.
    void updateDevices();

private:
    models &m_registry;
};

} // namespace zov
