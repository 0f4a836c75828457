#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QxtGlobalShortcut;

/*
 * Mark-to-dial: the user marks a number in any program and presses the system-wide hot key
 * ("Ctrl+." until the calls manager sets the user's own); the marked text, cleaned into a
 * dialable number, is announced with callNumberDetected. On X11 the marked text is the PRIMARY
 * selection, read as it stands: nothing is copied and the user's clipboard is left alone. Where
 * the desktop has no global hot keys, `available` is false and the preferences say so.
 */
class mark2dial : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString shortcutSequence READ shortcutSequence WRITE setShortcutSequence NOTIFY
                   shortcutSequenceChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    explicit mark2dial(QObject *parent = nullptr);

    QString shortcutSequence() const { return m_shortcutSequence; }
    // A different text replaces the hot key; the same text changes nothing.
    void setShortcutSequence(const QString &sequence);
    // The hot key is registered with the desktop.
    bool available() const { return m_available; }

    bool isPhoneNumber(const QString &number) const;
    // Digits only, with '*' and '#' where allowed; a "tel:" or "sip:" prefix (anything up to
    // the first colon) goes and a leading '+' becomes "00".
    static QByteArray sanitizePhoneNumber(const QString &number, bool allowStar, bool allowHash);

signals:
    void callNumberDetected(const QString &number);
    void shortcutSequenceChanged();
    void availableChanged();

private slots:
    void requestCopyToClipboard();
    void readClipboard();

private:
    void registerHotKey();

    QString m_shortcutSequence;
    QxtGlobalShortcut *m_hotKey;
    bool m_available = false;
};
