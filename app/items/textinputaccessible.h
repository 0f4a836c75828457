#pragma once

#include <QAccessibleObject>

class QQuickItem;

namespace zov {

// What assistive technology reads of a single-line text input (TextInput, and the Controls
// TextField built on it). Qt Quick's own view of a password field has an empty name, because its
// Accessible attached object hides the name once it is marked as a password field, and it hands
// the typed text to any reader that asks for the value or the text. This one answers the field's
// Accessible.name, and of a hidden text only one mask character per typed character, as the
// screen shows it. Qt keeps an object's interface from the first time it is asked for, which may
// be while the field is being made and before its echo mode is set; so this one serves every text
// input and follows the echo mode as it changes.
class textInputAccessible : public QAccessibleObject,
                                public QAccessibleTextInterface,
                                public QAccessibleActionInterface
{
public:
    explicit textInputAccessible(QQuickItem *field);

    // Makes Qt ask this class first for every text input; called once before the first window
    // is made.
    static void install();

    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QWindow *window() const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // The text as the screen shows it: the mask characters, or the text itself once the echo mode
    // shows it.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QQuickItem *field() const;
    bool hidesText() const;
    QString shownText() const;
};

} // namespace zov
