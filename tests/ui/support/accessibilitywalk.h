#pragma once

#include <QObject>
#include <QStringList>

class QQuickItem;

// Reads a window's items as assistive technology does, through QAccessible. The window tests
// walk every built screen with it (see problems()).
class accessibilityWalk : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Switches Qt's accessibility on; must run before the first item is made.
    static void activate();

    // What a keyboard or screen-reader user would miss below `root` (an item or a window):
    // every item that Tab can reach and that is shown must be seen on screen (not transparent,
    // not clipped away, inside the window; out of sight it is seen when taking the focus scrolls
    // it into sight) and carry an accessible role and a non-empty name, a password field too;
    // and so must every object of the accessibility tree (QAccessible) that may take the focus.
    // A password field's value and text never hold what was typed.
    // One line per fault, naming the item by its object name, class and accessible name.
    Q_INVOKABLE QStringList problems(QObject *root) const;

    // The item's accessible name and role ("Button", "CheckBox" ...) as a screen reader reads them.
    Q_INVOKABLE QString name(QQuickItem *item) const;
    Q_INVOKABLE QString role(QQuickItem *item) const;
    Q_INVOKABLE QString description(QQuickItem *item) const;
    // A field's value and its text interface's whole text, one line each, and whether the
    // field reports that it hides what is typed.
    Q_INVOKABLE QString shownText(QQuickItem *item) const;
    Q_INVOKABLE bool hidesText(QQuickItem *item) const;
};
