/*
 * Builds, edits and stores one keyboard shortcut. The constructor and parseFromJSON fill the
 * fields, setNewSequence replaces the keys and the display text together, and toJSON writes them
 * back with strings percent-encoded and booleans plain.
 */
#include "shortcut.h"

namespace zovPref {

// Only the constructor adapts the display text to platform key names; text from JSON or from
// setNewSequence is kept as given.
shortcut::shortcut(const QString &id, const QString &category, const QKeySequence &sequence,
                   const QString &displayText, bool editable, bool visibleInFullscreen,
                   const QString &description)
    : m_sequence(sequence)
    , m_description(description)
    , m_displayText(platformKeyNames(displayText))
    , m_category(category)
    , m_editable(editable)
    , m_visibleInFullscreen(visibleInFullscreen)
{
    setId(id);
}

QString shortcut::platformKeyNames(QString text)
{
#ifdef Q_OS_MACOS
    // Case-insensitive, so on macOS "Ctrl + F" becomes "Cmd + F" and "Alt + H" becomes "Option +
    // H".
    text.replace(QStringLiteral("Ctrl"), QStringLiteral("Cmd"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("Alt"), QStringLiteral("Option"), Qt::CaseInsensitive);
#endif
    return text;
}

void shortcut::setNewSequence(const QString &sequence)
{
    if (!m_editable)
        return;
    m_sequence = QKeySequence(sequence, QKeySequence::NativeText);
    // Spaces go around each plus: "Ctrl+Shift+K" is shown as "Ctrl + Shift + K".
    m_displayText = QString(sequence).replace(QStringLiteral("+"), QStringLiteral(" + "));
    emit dataChanged();
}

bool shortcut::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, QStringLiteral("category"), m_category);
    readString(json, QStringLiteral("description"), m_description);
    readString(json, QStringLiteral("displayText"), m_displayText);
    // Without a "sequence" key the current keys stay.
    if (json.contains(QStringLiteral("sequence"))) {
        QString text;
        readString(json, QStringLiteral("sequence"), text);
        m_sequence = QKeySequence(text, QKeySequence::NativeText);
    }
    readBool(json, QStringLiteral("visibleInFullscreen"), m_visibleInFullscreen);
    readBool(json, QStringLiteral("editable"), m_editable);
    // One notification after all fields are stored.
    emit dataChanged();
    return true;
}

QJsonObject shortcut::toJSON() const
{
    return {{QStringLiteral("id"), escaped(id())},
            {QStringLiteral("category"), escaped(m_category)},
            {QStringLiteral("description"), escaped(m_description)},
            {QStringLiteral("displayText"), escaped(m_displayText)},
            {QStringLiteral("sequence"), escaped(sequenceText())},
            {QStringLiteral("visibleInFullscreen"), m_visibleInFullscreen},
            {QStringLiteral("editable"), m_editable}};
}

} // namespace zovPref
