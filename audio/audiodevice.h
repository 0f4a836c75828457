#pragma once

#include "listitem.h"

class QAudioDevice;

namespace zov {

class listProxy;

/*
 * One audio device the user can choose: a playback or capture device of the softphone, its id
 * the engine's index in decimal, or an output of Qt Multimedia, its id Qt's device id.
 */
class audioDevice : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(bool isInput READ isInput WRITE setIsInput NOTIFY dataChanged)
    Q_PROPERTY(bool isOutput READ isOutput WRITE setIsOutput NOTIFY dataChanged)
    Q_PROPERTY(bool isDefaultInput READ isDefaultInput WRITE setIsDefaultInput NOTIFY dataChanged)
    Q_PROPERTY(
        bool isDefaultOutput READ isDefaultOutput WRITE setIsDefaultOutput NOTIFY dataChanged)

public:
    audioDevice() = default;
    audioDevice(const QString &id, const QString &name, bool isInput, bool isOutput);

    QString name() const { return m_name; }
    bool isInput() const { return m_isInput; }
    bool isOutput() const { return m_isOutput; }
    bool isDefaultInput() const { return m_isDefaultInput; }
    bool isDefaultOutput() const { return m_isDefaultOutput; }
    void setName(const QString &name);
    void setIsInput(bool on);
    void setIsOutput(bool on);
    void setIsDefaultInput(bool on);
    void setIsDefaultOutput(bool on);
    QString displayText() const override { return m_name; }

    // One object of the softphone's device list; a missing key keeps the member.
    bool parseFromJSON(const QJsonObject &json) override;
    // One of Qt's outputs (isOutput) or inputs.
    bool parseFromAudioDeviceInfo(const QAudioDevice &device, bool isOutput);
    // Device lists are rebuilt, not merged: this only signals.
    bool update(const QSharedPointer<zov::listItem> &other) override;

    // The first device of the view, in its order, whose name is exactly `name`; null if none.
    static QSharedPointer<audioDevice> findByDeviceName(const zov::listProxy *proxy,
                                                        const QString &name);

private:
    QString m_name;
    bool m_isInput = false;
    bool m_isOutput = false;
    bool m_isDefaultInput = false;
    bool m_isDefaultOutput = false;
};

} // namespace zov
