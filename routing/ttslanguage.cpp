/*
 * Each setter emits dataChanged, displayText builds a lookup key from m_language and m_gender, and
 * parseFromJSON fills all six fields from the service's object before emitting dataChanged once.
 * Every property declares dataChanged as its notify signal, so any change refreshes all of them.
 */
#include "ttslanguage.h"

#include <QCoreApplication>
#include <QHash>

namespace zov {

// clang-format off
void ttsLanguage::setCountry(const QString &value) { if (assign(m_country, value)) emit dataChanged(); }
// Like setCountry above, each setter emits dataChanged only when assign returns true, so setting a
// field to the value it already has emits nothing.
void ttsLanguage::setExtendedType(const QString &value) { if (assign(m_extendedType, value)) emit dataChanged(); }
void ttsLanguage::setGender(const QString &value) { if (assign(m_gender, value)) emit dataChanged(); }
void ttsLanguage::setLanguage(const QString &value) { if (assign(m_language, value)) emit dataChanged(); }
void ttsLanguage::setLanguageCode(const QString &value) { if (assign(m_languageCode, value)) emit dataChanged(); }
void ttsLanguage::setType(const QString &value) { if (assign(m_type, value)) emit dataChanged(); }
// clang-format on

QString ttsLanguage::displayText() const
{
    // The table is built on the first call and kept afterwards. QT_TR_NOOP only marks the English
    // texts for translation; tr translates on every call, so the language in effect at that moment
    // is used.
    static const QHash<QString, const char *> names = {
        {QStringLiteral("danish - female"), QT_TR_NOOP("Danish - Woman")},
        {QStringLiteral("danish - male"), QT_TR_NOOP("Danish - Man")},
        {QStringLiteral("dutch - female"), QT_TR_NOOP("Dutch - Woman")},
        {QStringLiteral("dutch - male"), QT_TR_NOOP("Dutch - Man")},
        {QStringLiteral("english - female"), QT_TR_NOOP("English - Woman")},
        {QStringLiteral("english - male"), QT_TR_NOOP("English - Man")},
        {QStringLiteral("finnish - female"), QT_TR_NOOP("Finnish - Woman")},
        {QStringLiteral("french - female"), QT_TR_NOOP("French - Woman")},
        {QStringLiteral("french - male"), QT_TR_NOOP("French - Man")},
        {QStringLiteral("german - female"), QT_TR_NOOP("German - Woman")},
        {QStringLiteral("german - male"), QT_TR_NOOP("German - Man")},
        {QStringLiteral("hungarian - female"), QT_TR_NOOP("Hungarian - Woman")},
        {QStringLiteral("italian - female"), QT_TR_NOOP("Italian - Woman")},
        {QStringLiteral("italian - male"), QT_TR_NOOP("Italian - Man")},
        {QStringLiteral("norwegian - female"), QT_TR_NOOP("Norwegian - Woman")},
        {QStringLiteral("norwegian - male"), QT_TR_NOOP("Norwegian - Man")},
        {QStringLiteral("polish - female"), QT_TR_NOOP("Polish - Woman")},
        {QStringLiteral("polish - male"), QT_TR_NOOP("Polish - Man")},
        {QStringLiteral("spanish - female"), QT_TR_NOOP("Spanish - Woman")},
        {QStringLiteral("spanish - male"), QT_TR_NOOP("Spanish - Man")},
        {QStringLiteral("swedish - female"), QT_TR_NOOP("Swedish - Woman")},
        {QStringLiteral("swedish - male"), QT_TR_NOOP("Swedish - Man")},
    };
    // Both parts are lowercased, so "English" and "FEMALE" give the key "english - female", which
    // finds "English - Woman". A pair missing from the table, such as "finnish - male", gives an
    // empty string.
    const auto found =
        names.constFind(m_language.toLower() + QStringLiteral(" - ") + m_gender.toLower());
    return found == names.constEnd() ? QString() : tr(found.value());
}

bool ttsLanguage::parseFromJSON(const QJsonObject &json)
{
    // All fields are read before the single dataChanged below, so listeners never see a
    // half-filled voice.
    readId(json);
    readString(json, u"country", m_country);
    readString(json, u"extended_type", m_extendedType);
    readString(json, u"gender", m_gender);
    readString(json, u"language", m_language);
    readString(json, u"language_code", m_languageCode);
    readString(json, u"type", m_type);
    emit dataChanged();
    return true;
}

// The other item is never read: the voice keeps its own values and only announces a refresh.
bool ttsLanguage::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

} // namespace zov
