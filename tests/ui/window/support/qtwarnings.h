#pragma once

#include <QString>

// Warnings of Qt 6.4 itself that the window tests let pass; any other warning fails them.

// Qt 6.4's item views, reset while a delegate of theirs is still being made in the background
// (the lists fill while the dashboard loads), cancel that delegate by its index in the old model
// and warn that the index is out of range; the delegate is dropped all the same.
inline bool isStaleDelegateCancel(const QString &message)
{
    return message.startsWith(QLatin1String("DelegateModel::cancel: index out range"));
}

// A creation Qt 6.4 drops while an outer one still loads in the background (such a cancelled
// delegate, or a screen whose loader changed its source) stays counted as in progress, and the
// engine names that count when it is destroyed, after every window has gone. The tests check
// what is really still loading while the windows exist (mainWindowRig: nothing is incubating
// when the user quits).
inline bool isStaleCreationCount(const QString &message)
{
    return message.contains(
        QLatin1String("items in the process of being created at engine destruction"));
}
