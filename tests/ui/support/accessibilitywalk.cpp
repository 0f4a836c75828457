#include "accessibilitywalk.h"

#include <QAccessible>
#include <QMetaEnum>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

QAccessibleInterface *interfaceOf(QQuickItem *item)
{
    // What a screen reader does on starting: the controls made so far take their roles and
    // names when accessibility comes on.
    QAccessible::setActive(true);
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

QString describe(QQuickItem *item)
{
    QString text = QString::fromLatin1(item->metaObject()->className());
    if (!item->objectName().isEmpty())
        text = item->objectName() + u' ' + text;
    if (QAccessibleInterface *iface = interfaceOf(item))
        text += QStringLiteral(" \"") + iface->text(QAccessible::Name) + u'"';
    return text;
}

// Why a shown item is still not seen: transparent, of no size, or clipped away.
QString unseen(QQuickItem *item, const QRectF &windowRect)
{
    QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (area.isEmpty())
        return QStringLiteral("has no size");
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->opacity() <= 0.0)
            return QStringLiteral("is transparent");
        if (up != item && up->clip())
            area &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    area &= windowRect;
    if (area.isEmpty())
        return QStringLiteral("lies outside the window or its clipped parent");
    return {};
}

// An item out of sight is still seen when the keyboard brings it into sight: a scrolling page
// that follows the focus shows each control as Tab reaches it. The focus goes back afterwards.
QString unseenOnFocus(QQuickItem *item, const QRectF &windowRect)
{
    QString why = unseen(item, windowRect);
    QQuickWindow *window = item->window();
    if (!why.startsWith(QLatin1String("lies outside")) || !window)
        return why;
    const QPointer<QQuickItem> before = window->activeFocusItem();
    item->forceActiveFocus(Qt::TabFocusReason);
    if (item->hasActiveFocus())
        why = unseen(item, windowRect);
    if (before)
        before->forceActiveFocus(Qt::OtherFocusReason);
    return why;
}

void walk(QQuickItem *item, const QRectF &windowRect, QStringList &found)
{
    if (!item->isVisible())
        return;
    if (item->activeFocusOnTab() && item->isEnabled()) {
        const QString why = unseenOnFocus(item, windowRect);
        if (!why.isEmpty())
            found << describe(item) + QStringLiteral(" takes the focus but ") + why;
        QAccessibleInterface *iface = interfaceOf(item);
        if (!iface || iface->role() == QAccessible::NoRole || iface->role() == QAccessible::Client)
            found << describe(item) + QStringLiteral(" takes the focus but has no accessible role");
        else if (iface->text(QAccessible::Name).trimmed().isEmpty())
            found << describe(item) + QStringLiteral(" takes the focus but has no accessible name");
        else if (iface->state().invisible)
            found << describe(item) + QStringLiteral(" takes the focus but is invisible to AT");
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        walk(child, windowRect, found);
}

QString describe(QAccessibleInterface *iface)
{
    if (auto *item = qobject_cast<QQuickItem *>(iface->object()))
        return describe(item);
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    return QString::fromLatin1(roles.valueToKey(iface->role())) + QStringLiteral(" \"") +
           iface->text(QAccessible::Name) + u'"';
}

// What a screen reader gets of a field's text: its value and the whole text of its text
// interface.
QString shownText(QAccessibleInterface *iface)
{
    QString text = iface->text(QAccessible::Value);
    if (QAccessibleTextInterface *textInterface = iface->textInterface())
        text += u'\n' + textInterface->text(0, textInterface->characterCount());
    return text;
}

// The accessibility tree as a screen reader gets it: every object it may focus has a role and
// a name, a password field too; and a password field never hands out what was typed.
void walk(QAccessibleInterface *iface, QStringList &found, int depth)
{
    if (!iface || !iface->isValid() || depth > 100)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    if (state.focusable && !state.disabled) {
        if (iface->role() == QAccessible::NoRole || iface->role() == QAccessible::Client)
            found << describe(iface) + QStringLiteral(" may take the focus but has no role");
        else if (iface->text(QAccessible::Name).trimmed().isEmpty())
            found << describe(iface) + QStringLiteral(" may take the focus but has no name");
    }
    const QString typed = iface->object() ? iface->object()->property("text").toString() : QString();
    if (state.passwordEdit && !typed.isEmpty() && shownText(iface).contains(typed))
        found << describe(iface) + QStringLiteral(" hides its text but shows what was typed");
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), found, depth + 1);
}

} // namespace

void accessibilityWalk::activate()
{
    QAccessible::setActive(true);
}

QStringList accessibilityWalk::problems(QObject *root) const
{
    QStringList found;
    auto *window = qobject_cast<QQuickWindow *>(root);
    auto *item = window ? window->contentItem() : qobject_cast<QQuickItem *>(root);
    if (!item) {
        found << QStringLiteral("nothing to walk");
        return found;
    }
    if (!window)
        window = item->window();
    const QRectF windowRect = window ? QRectF(QPointF(), window->size()) : QRectF();
    walk(item, windowRect, found);
    QAccessible::setActive(true);
    walk(QAccessible::queryAccessibleInterface(window ? static_cast<QObject *>(window) : item), found,
         0);
    found.removeDuplicates();
    return found;
}

QString accessibilityWalk::name(QQuickItem *item) const
{
    QAccessibleInterface *iface = interfaceOf(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString accessibilityWalk::role(QQuickItem *item) const
{
    QAccessibleInterface *iface = interfaceOf(item);
    if (!iface)
        return {};
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    return QString::fromLatin1(roles.valueToKey(iface->role()));
}

QString accessibilityWalk::description(QQuickItem *item) const
{
    QAccessibleInterface *iface = interfaceOf(item);
    return iface ? iface->text(QAccessible::Description) : QString();
}

QString accessibilityWalk::shownText(QQuickItem *item) const
{
    QAccessibleInterface *iface = interfaceOf(item);
    return iface ? ::shownText(iface) : QString();
}

bool accessibilityWalk::hidesText(QQuickItem *item) const
{
    QAccessibleInterface *iface = interfaceOf(item);
    return iface && iface->state().passwordEdit;
}
