/*
 * Turns key presses and releases that reach this item into key-sequence text signals and then
 * passes each event on. Only Tab keeps state, so that its repeats can be dropped.
 */
#include "items/hotkey.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace zov {

hotkey::hotkey(QQuickItem *parent)
    : QQuickItem(parent)
{}

bool hotkey::event(QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (press || event->type() == QEvent::KeyRelease) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const bool tab = keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab;
        bool report = true;
        if (tab && press) {
            // A repeated Tab press arrives while m_tabHeld is already set and is not reported; the
            // release clears the flag.
            report = !m_tabHeld;
            m_tabHeld = true;
        } else if (tab) {
            m_tabHeld = false;
        }
        if (report) {
            const QString text = sequenceText(keyEvent);
            if (press)
                emit sequencePressed(text);
            else
                emit sequenceReleased(text);
        }
    }
    // Every event still reaches QQuickItem, so the item's own key handling is unchanged.
    return QQuickItem::event(event);
}

QString hotkey::sequenceText(const QKeyEvent *event)
{
    QString text;
    if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Meta)
        text = QStringLiteral("Ctrl");
    else
        text = QKeySequence(QKeyCombination(event->modifiers(), Qt::Key(event->key())))
                   .toString(QKeySequence::PortableText);
    // A lone Control or Meta reads "Ctrl", and a Meta modifier in a combination is renamed too, so
    // "Meta+S" becomes "Ctrl+S".
    return text.replace(QStringLiteral("Meta"), QStringLiteral("Ctrl"));
}

} // namespace zov
