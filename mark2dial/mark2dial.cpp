/*
 * Connects the global hot key to reading the marked text. The constructor registers the starting
 * sequence and connects the shortcut's activation to the read. Each later change of the sequence
 * re-registers it through the shortcutSequenceChanged connection. A read takes the selection, or
 * the clipboard where the platform has no selection, cleans it and emits the number only if it
 * passes the phone-number test.
 */
#include "mark2dial.h"

#include "qxtglobalshortcut.h"
#include "utility.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>

mark2dial::mark2dial(QObject *parent)
    : QObject(parent)
    , m_shortcutSequence(QStringLiteral("Ctrl+."))
    , m_hotKey(new QxtGlobalShortcut(this))
{
    // Called directly because the change signal is not connected yet. m_available starts false and
    // turns true here only if the grab succeeds.
    registerHotKey();
    connect(m_hotKey, &QxtGlobalShortcut::activated, this, &mark2dial::requestCopyToClipboard);
    connect(this, &mark2dial::shortcutSequenceChanged, this, &mark2dial::registerHotKey);
}

void mark2dial::setShortcutSequence(const QString &sequence)
{
    if (sequence == m_shortcutSequence)
        return;
    m_shortcutSequence = sequence;
    emit shortcutSequenceChanged();
}

void mark2dial::registerHotKey()
{
    const bool registered =
        m_hotKey->setShortcut(QKeySequence(m_shortcutSequence, QKeySequence::NativeText));
    // Only a change in the outcome is announced, so re-registering the same result stays silent.
    if (registered != m_available) {
        m_available = registered;
        emit availableChanged();
    }
}

void mark2dial::requestCopyToClipboard()
{
    // What the user marked is the PRIMARY selection already: no copy keystroke is needed, so
    // the reading cannot run ahead of a copy.
    readClipboard();
}

void mark2dial::readClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QClipboard::Mode mode =
        clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard;
    const QString number =
        QString::fromUtf8(sanitizePhoneNumber(clipboard->text(mode), true, false));
    // If cleaning leaves nothing that passes the test, the press does nothing.
    if (isPhoneNumber(number))
        emit callNumberDetected(number);
}

bool mark2dial::isPhoneNumber(const QString &number) const
{
    return zov::utility::isPhoneNumber(number);
}

QByteArray mark2dial::sanitizePhoneNumber(const QString &number, bool allowStar, bool allowHash)
{
    return zov::utility::sanitizePhoneNumber(number, allowStar, allowHash);
}
