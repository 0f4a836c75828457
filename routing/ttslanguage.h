/*
 * One text-to-speech voice held as a list item, with six text fields that can be read and written
 * as properties. parseFromJSON fills these fields from the service's object, the setters change
 * them one at a time, and each change is reported through the shared dataChanged signal.
 */
#pragma once

#include "listitem.h"

namespace zov {

// One voice of the service's text-to-speech; displayText names its language and gender.
class ttsLanguage : public listItem
{
    Q_OBJECT
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY dataChanged)
    Q_PROPERTY(QString extendedType READ extendedType WRITE setExtendedType NOTIFY dataChanged)
    Q_PROPERTY(QString gender READ gender WRITE setGender NOTIFY dataChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY dataChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY dataChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY dataChanged)

public:
    ttsLanguage() = default;

    QString country() const { return m_country; }
    QString extendedType() const { return m_extendedType; }
    QString gender() const { return m_gender; }
    QString language() const { return m_language; }
    QString languageCode() const { return m_languageCode; }
    QString type() const { return m_type; }
    void setCountry(const QString &value);
    void setExtendedType(const QString &value);
    void setGender(const QString &value);
    void setLanguage(const QString &value);
    void setLanguageCode(const QString &value);
    void setType(const QString &value);

    // "English - Woman" and the like, translated; empty for a voice the program does not name.
    QString displayText() const override;
    // Reads the id and the keys "country", "extended_type", "gender", "language", "language_code"
    // and "type", and always returns true.
    bool parseFromJSON(const QJsonObject &json) override;
    // Does not take values from `other`; it only emits dataChanged and returns true.
    bool update(const QSharedPointer<zov::listItem> &other) override;

private:
    QString m_country;
    QString m_extendedType;
    QString m_gender;
    QString m_language;
    // Not part of displayText, whose key is built from m_language and m_gender only.
    QString m_languageCode;
    QString m_type;
};

} // namespace zov
