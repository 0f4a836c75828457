/*
 * Implements hidLayer on hidapi. find() lists device paths for each vendor and product pair,
 * open() keeps the opened device under an integer handle, and write() and close() look devices up
 * by that handle, so callers never hold an hid_device pointer. system() starts the library first
 * and gives null with a reason when it cannot.
 */
#include "hidlayer.h"

#include <QHash>

#include <hidapi.h>

namespace zov {

namespace {

class hidapiLayer : public hidLayer
{
public:
    ~hidapiLayer() override
    {
        for (hid_device *device : std::as_const(m_open))
            hid_close(device);
        // Every device still open is closed before the library is shut down.
        hid_exit();
    }

    QList<QByteArray> find(const QList<usbId> &ids) override
    {
        QList<QByteArray> paths;
        for (const usbId &id : ids) {
            hid_device_info *all = hid_enumerate(id.vendor, id.product);
            for (hid_device_info *each = all; each; each = each->next)
                paths << QByteArray(each->path);
            hid_free_enumeration(all);
        }
        return paths;
    }

    int open(const QByteArray &path, QString *why) override
    {
        hid_device *device = hid_open_path(path.constData());
        if (!device) {
            const wchar_t *error = hid_error(nullptr);
            if (why)
                *why = error ? QString::fromWCharArray(error) : QStringLiteral("cannot be opened");
            // Handle 0 means failure; real handles start at 1, since the counter is raised before
            // use.
            return 0;
        }
        const int handle = ++m_lastHandle;
        m_open.insert(handle, device);
        return handle;
    }

    bool write(int handle, const QByteArray &report) override
    {
        // An unknown handle gives a null device and so false; success needs every byte of the
        // report written.
        hid_device *device = m_open.value(handle);
        return device && hid_write(device, reinterpret_cast<const unsigned char *>(report.constData()),
                                   size_t(report.size())) == report.size();
    }

    void close(int handle) override
    {
        // take() removes the entry, so closing an unknown or already closed handle does nothing.
        if (hid_device *device = m_open.take(handle))
            hid_close(device);
    }

private:
    QHash<int, hid_device *> m_open;
    int m_lastHandle = 0;
};

} // namespace

std::unique_ptr<hidLayer> hidLayer::system(QString *why)
{
    if (hid_init() != 0) {
        if (why)
            *why = QStringLiteral("the HID library cannot start");
        return nullptr;
    }
    return std::make_unique<hidapiLayer>();
}

} // namespace zov
