#include "items/textinputaccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace zov {

namespace {

// TextInput.EchoMode
constexpr int normalEcho = 0;
constexpr int noEcho = 1;

int echoMode(const QQuickItem *item)
{
    return item->property("echoMode").toInt();
}

// The Accessible attached object Qt Quick keeps as a child of the item.
QObject *accessibleAttached(const QQuickItem *item)
{
    const QObjectList children = item->children();
    for (QObject *child : children) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

// Qt looks for an interface class by class from the most derived one up, so a text input (and a
// Controls text field, derived from it) reaches this before Qt Quick's own factory, which
// answers at "QQuickItem".
QAccessibleInterface *create(const QString &className, QObject *object)
{
    if (className != QLatin1String("QQuickTextInput"))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    return item ? new textInputAccessible(item) : nullptr;
}

QRect onScreen(const QQuickItem *item, const QRectF &rect)
{
    const QRectF scene = item->mapRectToScene(rect);
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

} // namespace

textInputAccessible::textInputAccessible(QQuickItem *field)
    : QAccessibleObject(field)
{}

void textInputAccessible::install()
{
    QAccessible::installFactory(&create);
}

QQuickItem *textInputAccessible::field() const
{
    return static_cast<QQuickItem *>(object());
}

bool textInputAccessible::hidesText() const
{
    return echoMode(field()) != normalEcho;
}

QString textInputAccessible::shownText() const
{
    const QString typed = field()->property("text").toString();
    if (!hidesText())
        return typed;
    if (echoMode(field()) == noEcho)
        return {};
    const QString mask = field()->property("passwordCharacter").toString();
    return QString(typed.size(), mask.isEmpty() ? QChar(u'*') : mask.front());
}

QAccessibleInterface *textInputAccessible::parent() const
{
    // The nearest item above that assistive technology sees; the window stands for its content
    // item, as in Qt Quick's own tree.
    QQuickWindow *window = field()->window();
    for (QQuickItem *up = field()->parentItem(); up; up = up->parentItem()) {
        if (window && up == window->contentItem())
            return QAccessible::queryAccessibleInterface(window);
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(up))
            return iface;
    }
    return nullptr;
}

QAccessibleInterface *textInputAccessible::child(int) const
{
    return nullptr;
}

int textInputAccessible::childCount() const
{
    return 0;
}

int textInputAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QWindow *textInputAccessible::window() const
{
    return field()->window();
}

QString textInputAccessible::text(QAccessible::Text type) const
{
    QObject *attached = accessibleAttached(field());
    switch (type) {
    case QAccessible::Name:
        if (!attached)
            return {};
        // The attached object answers no name while it carries the password state (Qt Quick
        // Controls set it when a screen reader connects and at each change of the echo mode).
        // This interface keeps the text masked itself and reports the state from the echo mode,
        // so the attached state only hid the name and is cleared.
        if (attached->property("passwordEdit").toBool())
            attached->setProperty("passwordEdit", false);
        return attached->property("name").toString();
    case QAccessible::Description:
        return attached ? attached->property("description").toString() : QString();
    case QAccessible::Value:
        return shownText();
    default:
        return {};
    }
}

QAccessible::Role textInputAccessible::role() const
{
    // The role the field's Accessible attached object gives, which the text input sets itself
    // once a screen reader connects.
    const QObject *attached = accessibleAttached(field());
    const auto role = attached ? attached->property("role").value<QAccessible::Role>()
                               : QAccessible::NoRole;
    return role == QAccessible::NoRole ? QAccessible::EditableText : role;
}

QAccessible::State textInputAccessible::state() const
{
    const QQuickItem *item = field();
    QAccessible::State state;
    // What the field's Accessible attached object says, but whether the text is hidden: that
    // follows the echo mode here (see text()).
    if (const QObject *attached = accessibleAttached(item)) {
        state.focusable = attached->property("focusable").toBool();
        state.multiLine = attached->property("multiLine").toBool();
        state.readOnly = attached->property("readOnly").toBool();
        state.searchEdit = attached->property("searchEdit").toBool();
        state.selectable = attached->property("selectable").toBool();
    }
    state.invisible = !item->window() || !item->window()->isVisible() || !item->isVisible() ||
                      qFuzzyIsNull(item->opacity());
    state.disabled = !item->isEnabled();
    state.focusable = state.focusable || item->activeFocusOnTab();
    state.focused = item->hasActiveFocus();
    state.readOnly = state.readOnly || item->property("readOnly").toBool();
    state.editable = !state.readOnly;
    state.selectableText = true;
    state.passwordEdit = hidesText();
    return state;
}

QRect textInputAccessible::rect() const
{
    const QQuickItem *item = field();
    if (!item->window() || !item->isVisible())
        return {};
    return onScreen(item, QRectF(0, 0, item->width(), item->height()));
}

void *textInputAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QString textInputAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = shownText();
    if (endOffset < 0 || endOffset > shown.size())
        endOffset = shown.size();
    startOffset = qBound(0, startOffset, endOffset);
    return shown.mid(startOffset, endOffset - startOffset);
}

int textInputAccessible::characterCount() const
{
    return int(shownText().size());
}

int textInputAccessible::cursorPosition() const
{
    return field()->property("cursorPosition").toInt();
}

void textInputAccessible::setCursorPosition(int position)
{
    field()->setProperty("cursorPosition", position);
}

void textInputAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset = field()->property("selectionStart").toInt();
        *endOffset = field()->property("selectionEnd").toInt();
    }
}

int textInputAccessible::selectionCount() const
{
    return field()->property("selectionStart") != field()->property("selectionEnd") ? 1 : 0;
}

void textInputAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void textInputAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        QMetaObject::invokeMethod(field(), "deselect");
}

void textInputAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        QMetaObject::invokeMethod(field(), "select", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
}

QRect textInputAccessible::characterRect(int offset) const
{
    QRectF rect;
    if (!field()->window() ||
        !QMetaObject::invokeMethod(field(), "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                   Q_ARG(int, offset)))
        return {};
    return onScreen(field(), rect);
}

int textInputAccessible::offsetAtPoint(const QPoint &point) const
{
    if (!field()->window())
        return -1;
    const QPointF local = field()->mapFromScene(field()->window()->mapFromGlobal(point));
    int offset = -1;
    QMetaObject::invokeMethod(field(), "positionAt", Q_RETURN_ARG(int, offset),
                              Q_ARG(qreal, local.x()), Q_ARG(qreal, local.y()));
    return offset;
}

void textInputAccessible::scrollToSubstring(int, int)
{
    // A single-line field scrolls itself to the cursor.
}

QString textInputAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

QStringList textInputAccessible::actionNames() const
{
    if (!field()->isEnabled() || !field()->activeFocusOnTab())
        return {};
    return {setFocusAction()};
}

void textInputAccessible::doAction(const QString &actionName)
{
    if (actionName == setFocusAction() && actionNames().contains(actionName))
        field()->forceActiveFocus(Qt::OtherFocusReason);
}

QStringList textInputAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

} // namespace zov
