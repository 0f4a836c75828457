#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace zov {

/*
 * The few calls of a USB HID library that the busy light needs: find the devices of a vendor
 * and product id, open one, write an output report to it, close it. The program uses hidapi;
 * the tests hand in a layer of their own.
 */
class hidLayer
{
public:
    struct usbId
    {
        quint16 vendor = 0;
        quint16 product = 0;
    };

    virtual ~hidLayer() = default;

    // The system paths of the attached devices with one of these ids, in the system's order.
    virtual QList<QByteArray> find(const QList<usbId> &ids) = 0;
    // A handle (above 0) for writing, or 0 with the reason in `why`.
    virtual int open(const QByteArray &path, QString *why) = 0;
    // Writes one report whose first byte is the report number; false when the device refuses.
    virtual bool write(int handle, const QByteArray &report) = 0;
    virtual void close(int handle) = 0;

    // hidapi's layer; null (with the reason in `why`) when the library cannot start.
    static std::unique_ptr<hidLayer> system(QString *why);
};

} // namespace zov
