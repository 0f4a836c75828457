#pragma once

#include "settingsitem.h"

#include <QKeySequence>

namespace zovPref {

// A named keyboard shortcut of the user: the keys, how they are shown, what they do and whether the
// user may change them. QML binds its shortcut handlers to these objects by id.
class shortcut : public settingsItem
{
    Q_OBJECT
    Q_PROPERTY(QString displayText READ displayText NOTIFY dataChanged)
    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(bool editable READ editable CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    // The key sequence in Qt's portable text ("Ctrl+F", combinations joined by ", ").
    Q_PROPERTY(QString sequence READ sequenceText NOTIFY dataChanged)

public:
    shortcut() = default;
    shortcut(const QString &id, const QString &category, const QKeySequence &sequence,
             const QString &displayText, bool editable, bool visibleInFullscreen,
             const QString &description);

    QString displayText() const override { return m_displayText; }
    QString category() const { return m_category; }
    bool editable() const { return m_editable; }
    QString description() const { return m_description; }
    bool visibleInFullscreen() const { return m_visibleInFullscreen; }
    QKeySequence sequence() const { return m_sequence; }
    QString sequenceText() const { return m_sequence.toString(QKeySequence::PortableText); }

    bool parseFromJSON(const QJsonObject &json) override;
    QJsonObject toJSON() const override;

    // How a key text is shown on this platform: on macOS "Ctrl" is the Command key and "Alt" the
    // Option key, elsewhere the names stay.
    static QString platformKeyNames(QString text);

public slots:
    // Editable shortcuts only: takes the keys in Qt's native text and shows them as typed.
    void setNewSequence(const QString &sequence);

signals:
    void triggeredByTextInput();

private:
    QKeySequence m_sequence;
    QString m_description;
    QString m_displayText;
    QString m_category;
    bool m_editable = false;
    bool m_visibleInFullscreen = false;
};

} // namespace zovPref
