#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace zov {

// The operating-system services the program needs, with their Linux forms: sleep and wake from
// logind's PrepareForSleep signal on the system bus, start at login through an XDG autostart
// entry, unmounting the product's own mounted images, opening a file with the desktop's
// handler (xdg-open) and a reachability check with ping. Every external tool gets its
// arguments one by one, never through a shell.
class osServices : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hibernated READ hibernated NOTIFY hibernatedChanged)

public:
    explicit osServices(QObject *parent = nullptr);

    // True between logind's "going to sleep" and "woke up" notices; false at start.
    bool hibernated() const { return m_hibernated; }

    // $XDG_CONFIG_HOME/autostart/zov.desktop
    static QString startupFilePath();
    // The mount points among `mountPoints` that belong to the product (name compared without
    // regard to case, anywhere in the path).
    static QStringList productVolumes(const QStringList &mountPoints);

public slots:
    void addToStartup(bool value);
    bool isInStartup() const;
    void unmountParleonVolumes();
    bool runProcessDetached(const QString &fileName, const QString &arguments);
    bool ping(const QString &host);
    // Nothing to do on this platform; the application calls it when it raises its window.
    void activateRootWindow() {}

signals:
    void hibernatedChanged();

private slots:
    void prepareForSleep(bool sleeping);

private:
    void createStartupEntry(const QString &fileName);

    bool m_hibernated = false;
};

} // namespace zov
