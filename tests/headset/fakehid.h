#pragma once

#include "hidlayer.h"

#include <QMap>
#include <QStringList>

#include <memory>

namespace zov::test {

// The attached USB devices as the test says, kept by a state object that outlives the layer the
// busy light owns. Each write is kept as the light's state in words ("red", "yellow flashing
// slow", "off").
struct fakeHidState
{
    // Paths of the attached lights; those in `refused` cannot be opened.
    QList<QByteArray> attached;
    QList<QByteArray> refused;
    // Every write in order, as "<path> <state>".
    QStringList writes;
    // The state each light shows now, by path.
    QMap<QByteArray, QString> shown;
    QList<QByteArray> open;
    QList<hidLayer::usbId> askedFor;

    static QString words(const QByteArray &report)
    {
        if (report.size() != 9 || report[0] != 0 || quint8(report[7]) != 0xff ||
            quint8(report[8]) != 0x22)
            return QStringLiteral("bad report");
        const auto flags = quint8(report[4]);
        if (flags & 0x80)
            return QStringLiteral("off");
        const bool red = report[1] != 0;
        const bool blue = report[2] != 0;
        const bool green = report[3] != 0;
        QString colour = red && green ? QStringLiteral("yellow")
                         : red        ? QStringLiteral("red")
                         : green      ? QStringLiteral("green")
                         : blue       ? QStringLiteral("blue")
                                      : QStringLiteral("black");
        if (flags & 0x20) {
            const int speed = (flags >> 2) & 7;
            colour += speed == 1   ? QStringLiteral(" flashing slow")
                      : speed == 2 ? QStringLiteral(" flashing medium")
                                   : QStringLiteral(" flashing fast");
        }
        return colour;
    }
};

class fakeHid : public hidLayer
{
public:
    explicit fakeHid(fakeHidState &state)
        : m_state(state)
    {
    }

    QList<QByteArray> find(const QList<usbId> &ids) override
    {
        m_state.askedFor = ids;
        return m_state.attached;
    }
    int open(const QByteArray &path, QString *why) override
    {
        if (m_state.refused.contains(path)) {
            *why = QStringLiteral("Permission denied");
            return 0;
        }
        m_state.open << path;
        return int(m_state.open.size());
    }
    bool write(int handle, const QByteArray &report) override
    {
        const QByteArray path = m_state.open.value(handle - 1);
        const QString shown = fakeHidState::words(report);
        m_state.writes << QString::fromLatin1(path) + QLatin1Char(' ') + shown;
        m_state.shown[path] = shown;
        return true;
    }
    void close(int handle) override { m_state.open[handle - 1] = QByteArray("closed"); }

    static std::unique_ptr<hidLayer> on(fakeHidState &state)
    {
        return std::make_unique<fakeHid>(state);
    }

private:
    fakeHidState &m_state;
};

} // namespace zov::test
