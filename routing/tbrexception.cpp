/*
 * Implements the list item for one time-based routing destination. Its setters signal only real
 * changes, its parser reads the service's JSON including a nested destination object, and it
 * derives two display texts. destinationLabel translates the destination's app name and action
 * name through fixed tables, falling back to "Unknown" or to the raw name.
 */
#include "tbrexception.h"

#include <QHash>

namespace zov {

// clang-format off
void tbrException::setName(const QString &value) { if (assign(m_name, value)) emit dataChanged(); }
// Each setter emits dataChanged only when assign reports that the value differed.
void tbrException::setConditionType(const QString &value) { if (assign(m_conditionType, value)) emit dataChanged(); }
void tbrException::setColorHex(const QString &value) { if (assign(m_colorHex, value)) emit dataChanged(); }
void tbrException::setDestinationAppName(const QString &value) { if (assign(m_destinationAppName, value)) emit dataChanged(); }
void tbrException::setDestinationDescription(const QString &value) { if (assign(m_destinationDescription, value)) emit dataChanged(); }
void tbrException::setDestinationExtension(const QString &value) { if (assign(m_destinationExtension, value)) emit dataChanged(); }
void tbrException::setDestinationId(const QString &value) { if (assign(m_destinationId, value)) emit dataChanged(); }
void tbrException::setDestinationName(const QString &value) { if (assign(m_destinationName, value)) emit dataChanged(); }
void tbrException::setDestinationPbxDestinationId(const QString &value) { if (assign(m_destinationPbxDestinationId, value)) emit dataChanged(); }
// clang-format on

QString tbrException::displayName() const
{
    // Only the name "Closed", in any letter case, is translated; every other name is shown as the
    // service sent it.
    return m_name.compare(QLatin1String("Closed"), Qt::CaseInsensitive) == 0 ? tr("Closed")
                                                                             : m_name;
}

QString tbrException::destinationLabel() const
{
    // Keys are lower case and are matched against the lowered app name. QT_TR_NOOP only marks the
    // texts; tr translates them at each call.
    static const QHash<QString, const char *> kinds = {
        {QStringLiteral("ringgroup"), QT_TR_NOOP("Ring Group")},
        {QStringLiteral("setcid"), QT_TR_NOOP("Set Caller ID")},
        {QStringLiteral("blackhole"), QT_TR_NOOP("Blackhole")},
        {QStringLiteral("announcement"), QT_TR_NOOP("Announcement")},
        {QStringLiteral("queue"), QT_TR_NOOP("Queue")},
        {QStringLiteral("soundfiles"), QT_TR_NOOP("Sound Files")},
        {QStringLiteral("moh"), QT_TR_NOOP("Music on Hold")},
        {QStringLiteral("destination"), QT_TR_NOOP("Destination")},
        {QStringLiteral("ivr"), QT_TR_NOOP("IVR")},
        {QStringLiteral("core"), QT_TR_NOOP("Core")},
        {QStringLiteral("tbr"), QT_TR_NOOP("Time Based Route")},
        {QStringLiteral("voicemail"), QT_TR_NOOP("Voicemail")},
        {QStringLiteral("user"), QT_TR_NOOP("User")},
        {QStringLiteral("did"), QT_TR_NOOP("DID")},
        {QStringLiteral("num2mail"), QT_TR_NOOP("Number to Mail")},
        {QStringLiteral("miscapp"), QT_TR_NOOP("Misc Application")},
        {QStringLiteral("cfc"), QT_TR_NOOP("Call Flow Control")},
        {QStringLiteral("queuepilot"), QT_TR_NOOP("Queue Pilot")},
        {QStringLiteral("callback"), QT_TR_NOOP("Callback")},
        {QStringLiteral("page"), QT_TR_NOOP("Paging")},
        {QStringLiteral("queuecallerpriority"), QT_TR_NOOP("Queue Caller Priority")},
        {QStringLiteral("callbackrecording"), QT_TR_NOOP("Callback Recording")},
        {QStringLiteral("queueskill"), QT_TR_NOOP("Queue Skill")},
        {QStringLiteral("setlanguage"), QT_TR_NOOP("Set Language")},
        {QStringLiteral("calleridroute"), QT_TR_NOOP("Caller ID Route")},
        {QStringLiteral("commonvm"), QT_TR_NOOP("Common Voicemail")},
        {QStringLiteral("cms"), QT_TR_NOOP("CMS")},
        {QStringLiteral("languageroute"), QT_TR_NOOP("Language Route")},
    };
    // Matched against the lowered destination name; names outside this table appear unchanged.
    static const QHash<QString, const char *> actions = {
        {QStringLiteral("hangup"), QT_TR_NOOP("Hangup")},
        {QStringLiteral("busy"), QT_TR_NOOP("Busy")},
        {QStringLiteral("musiconhold"), QT_TR_NOOP("Music on Hold")},
        {QStringLiteral("ring"), QT_TR_NOOP("Ring")},
        {QStringLiteral("congestion"), QT_TR_NOOP("Congestion")},
    };
    const auto kind = kinds.constFind(m_destinationAppName.toLower());
    const auto action = actions.constFind(m_destinationName.toLower());
    // For app name "Queue" and name "RING" this gives "Queue, Ring"; for an unknown app name "xyz"
    // and name "Main" it gives "Unknown, Main".
    return (kind == kinds.constEnd() ? tr("Unknown") : tr(kind.value())) + QStringLiteral(", ") +
           (action == actions.constEnd() ? m_destinationName : tr(action.value()));
}

bool tbrException::parseFromJSON(const QJsonObject &json)
{
    readId(json);
    readString(json, u"name", m_name);
    readString(json, u"condition_type", m_conditionType);
    // The fallback color is set only when readString reports success and the text it read is
    // empty.
    if (readString(json, u"pbx_color_hex", m_colorHex) && m_colorHex.isEmpty())
        m_colorHex = QStringLiteral("#AAB0B2");
    // Destination fields are read only when "destination" is an object; otherwise they keep their
    // earlier values.
    if (json.value(u"destination").isObject()) {
        const QJsonObject destination = json.value(u"destination").toObject();
        readString(destination, u"app_name", m_destinationAppName);
        readString(destination, u"description", m_destinationDescription);
        readString(destination, u"extension", m_destinationExtension);
        readString(destination, u"id", m_destinationId);
        readString(destination, u"name", m_destinationName);
        readString(destination, u"pbx_destination_id", m_destinationPbxDestinationId);
    }
    // Emitted on every parse, whether or not a value changed, because the fields are written
    // directly rather than through the setters.
    emit dataChanged();
    return true;
}

bool tbrException::update(const QSharedPointer<zov::listItem> &)
{
    // Still signals, so views bound to this item refresh even though nothing is copied.
    emit dataChanged();
    return true;
}

} // namespace zov
