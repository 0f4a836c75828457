#pragma once

#include <QObject>
#include <QString>

namespace zov {

// Keeps the headsets in step with the calls through the helper programs that sit beside the
// program; none is started until a headset type is enabled.
class headsetsManager : public QObject
{
    Q_OBJECT

public:
    explicit headsetsManager(QObject *parent = nullptr);

    // The folder the helper programs are started from.
    QString helperFolder() const { return m_helperFolder; }

private:
    QString m_helperFolder;
};

} // namespace zov
