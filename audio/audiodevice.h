#pragma once

#include "listitem.h"

namespace zov {

// One audio device of the machine: an input, an output or both.
class audioDevice : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(bool isInput READ isInput NOTIFY dataChanged)
    Q_PROPERTY(bool isOutput READ isOutput NOTIFY dataChanged)

public:
    audioDevice() = default;
    audioDevice(const QString &id, const QString &name, bool isInput, bool isOutput);

    QString name() const { return m_name; }
    bool isInput() const { return m_isInput; }
    bool isOutput() const { return m_isOutput; }
    QString displayText() const override { return m_name; }

    // Devices come from the system, not from the service: nothing to read.
    bool parseFromJSON(const QJsonObject &) override { return true; }
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_name;
    bool m_isInput = false;
    bool m_isOutput = false;
};

} // namespace zov
