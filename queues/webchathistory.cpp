/*
 * Turns a web-chat session's record into a history item and pages the session's stored events in
 * from the server. parseFromJSON fills the session fields, resolves the agent and the channel name
 * through the installed environment, and collects the visitor's inputs; a proxy shows only the
 * inputs in state "start", known keys first. getMoreEvents fetches one page at a time, newest
 * first, appending every event and turning each text event into a message linked to the one before
 * it in the page.
 */
#include "webchathistory.h"

#include "contact.h"
#include "logger.h"
#include "models.h"
#include "omnigroup.h"
#include "serverrequest.h"
#include "utility.h"
#include "webchatenvironment.h"
#include "webchatmessage.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace zov {

namespace {
// Reads an ISO 8601 time with milliseconds and turns it into local time; a missing, empty or
// unparsable value gives an invalid QDateTime, which the callers skip.
QDateTime localTime(const QJsonObject &json, const QString &key)
{
    const QString text = utility::parseStringOrDefault(json, key, QString());
    if (text.isEmpty())
        return {};
    const QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    return when.isValid() ? when.toLocalTime() : QDateTime();
}

int inputRank(const QString &key)
{
    static const QStringList order = {QStringLiteral("groupname"), QStringLiteral("name"),
                                      QStringLiteral("callbacknumber"), QStringLiteral("email"),
                                      QStringLiteral("customerid")};
    // Known keys rank 1 to 5 in list order and any other key ranks 6: "email" sits at index 3 and
    // ranks 4, while an unlisted key such as "city" ranks 6.
    const qsizetype rank = order.indexOf(key);
    return rank < 0 ? int(order.size()) + 1 : int(rank) + 1;
}
} // namespace

// Each setter emits dataChanged only when assign reports that the value changed.
void webchatHistoryEvent::setSessionId(const QString &value)
{
    if (assign(m_sessionId, value))
        emit dataChanged();
}

void webchatHistoryEvent::setPbxUserId(const QString &value)
{
    if (assign(m_pbxUserId, value))
        emit dataChanged();
}

void webchatHistoryEvent::setEventType(const QString &value)
{
    if (assign(m_eventType, value))
        emit dataChanged();
}

void webchatHistoryEvent::setMessageState(const QString &value)
{
    if (assign(m_messageState, value))
        emit dataChanged();
}

void webchatHistoryEvent::setMessageText(const QString &value)
{
    if (assign(m_messageText, value))
        emit dataChanged();
}

// Writes the fields directly, without the setters' signals, then emits dataChanged once; a missing
// or invalid "added_utc" leaves the creation time as it was. It reports success whatever the
// record holds.
bool webchatHistoryEvent::parseFromJSON(const QJsonObject &json)
{
    m_sessionId = utility::parseStringFromIntOrDefault(json, QStringLiteral("session_id"));
    m_pbxUserId = utility::parseStringFromIntOrDefault(json, QStringLiteral("pbx_user_id"));
    m_eventType = utility::parseStringOrDefault(json, QStringLiteral("event_type"));
    m_messageState = utility::parseStringOrDefault(json, QStringLiteral("msg_state"));
    m_messageText = utility::parseStringOrDefault(json, QStringLiteral("text_msg"));
    if (const QDateTime added = localTime(json, QStringLiteral("added_utc")); added.isValid())
        setCreatedWhen(added);
    emit dataChanged();
    return true;
}

// Takes nothing from the other item; it only tells the views to refresh.
bool webchatHistoryEvent::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

// The three lists start without a parent; the proxy over the inputs is set up here.
webchatHistory::webchatHistory()
    : m_events(nullptr)
    , m_messages(nullptr)
    , m_inputs(nullptr)
{
    m_partialInputs.setSourceModel(&m_inputs);
    m_partialInputs.setDynamicSortFilter(true);
    // Only inputs in state "start" are shown; rows of any other type are hidden.
    m_partialInputs.setFilterFunction([this](int row) {
        const auto input = m_inputs.at(row).objectCast<webchatSessionData>();
        return input && input->state() == QLatin1String("start");
    });
    m_partialInputs.setLessThanFunction([this](const QModelIndex &a, const QModelIndex &b) {
        const auto left = m_inputs.at(a.row()).objectCast<webchatSessionData>();
        const auto right = m_inputs.at(b.row()).objectCast<webchatSessionData>();
        // A row that is not a session-data item ranks 7, after every known and unknown key, which
        // rank at most 6.
        const int leftRank = left ? inputRank(left->key()) : 7;
        const int rightRank = right ? inputRank(right->key()) : 7;
        // Equal ranks fall back to the source row, so inputs with the same rank keep the order
        // they were appended in.
        return leftRank != rightRank ? leftRank < rightRank : a.row() < b.row();
    });
    // Starts sorting on the first column; with dynamic sorting set above, the order is kept as
    // rows change.
    m_partialInputs.sort(0);
    // Any change in the number of inputs re-runs the filter and the sort.
    connect(&m_inputs, &list::countChanged, &m_partialInputs, &listProxy::invalidate);
}

webchatHistory::~webchatHistory() = default;

// The channel name becomes a "start" input with key "groupname", so it ranks first among the shown
// inputs.
void webchatHistory::addGroupNameInput(const QString &name)
{
    auto input = QSharedPointer<webchatSessionData>::create();
    input->init(QStringLiteral("start"), QStringLiteral("groupname"), name,
                QStringLiteral("string"));
    m_inputs.append(input);
}

// Only a changed name adds an input; each change appends one more "groupname" input and keeps the
// earlier ones.
void webchatHistory::setChannelName(const QString &value)
{
    if (!listItem::assign(m_channelName, value))
        return;
    emit dataChanged();
    addGroupNameInput(value);
    m_partialInputs.invalidate();
}

void webchatHistory::setName(const QString &value)
{
    if (listItem::assign(m_name, value))
        emit dataChanged();
}

void webchatHistory::setEmail(const QString &value)
{
    if (listItem::assign(m_email, value))
        emit dataChanged();
}

void webchatHistory::setPhonenumber(const QString &value)
{
    if (listItem::assign(m_phonenumber, value))
        emit dataChanged();
}

void webchatHistory::setCustomerId(const QString &value)
{
    if (listItem::assign(m_customerId, value))
        emit dataChanged();
}

void webchatHistory::setSessionId(const QString &value)
{
    if (listItem::assign(m_sessionId, value))
        emit dataChanged();
}

void webchatHistory::setHandledStatus(const QString &value)
{
    if (listItem::assign(m_handledStatus, value))
        emit dataChanged();
}

void webchatHistory::setDisposition(const QString &value)
{
    if (listItem::assign(m_disposition, value))
        emit dataChanged();
}

// Looks the agent up only when the id differs from the current agent's; an unknown id gives a null
// agent, which clears any assignment.
void webchatHistory::assign(const QString &agentId)
{
    if (m_assignedAgent && m_assignedAgent->baseId() == agentId)
        return;
    assign(webchatEnvironment::current().findAgent(agentId));
}

void webchatHistory::assign(const QSharedPointer<zov::contact> &agent)
{
    // Compares pointers, so the same contact found again emits nothing.
    if (m_assignedAgent == agent)
        return;
    m_assignedAgent = agent;
    emit dataChanged();
}

// Copies a "start" input with a known key into its field without signals; a later input with the
// same key overwrites an earlier one, and other keys are ignored.
void webchatHistory::assignKnownInputValue(const QSharedPointer<zov::webchatSessionData> &input)
{
    if (!input || input->state() != QLatin1String("start"))
        return;
    const QString key = input->key();
    if (key == QLatin1String("name")) {
        // Capitalizes the first letter of each word, keeps the rest as typed and joins with single
        // spaces: "  mary   ANN " becomes "Mary ANN". Empty parts are skipped, so every word has a
        // first letter.
        QStringList words = input->value().trimmed().split(u' ', Qt::SkipEmptyParts);
        for (QString &word : words)
            word[0] = word.at(0).toUpper();
        m_name = words.join(u' ');
    } else if (key == QLatin1String("email")) {
        m_email = input->value();
    } else if (key == QLatin1String("customerid")) {
        m_customerId = input->value();
    } else if (key == QLatin1String("callbacknumber")) {
        m_phonenumber = input->value();
    }
}

bool webchatHistory::parseFromJSON(const QJsonObject &json)
{
    // The whole record is kept for print.
    m_json = json;
    // Without "session_id" the item's id and session id keep their earlier values.
    if (json.contains(u"session_id")) {
        const QString session = utility::parseString(json.value(u"session_id"));
        setId(QStringLiteral("webchat_") + session);
        m_sessionId = session;
    }
    readString(json, u"omnigroup_id", m_omnigroupId);
    m_language = utility::parseStringOrDefault(json, QStringLiteral("language"));
    const QString agent = utility::parseStringOrDefault(json, QStringLiteral("pbx_user_id"));
    // An agent id other than empty or "0" marks the session answered and handled, even when the
    // lookup finds nobody and the agent stays null.
    if (!agent.isEmpty() && agent != QLatin1String("0")) {
        assign(agent);
        m_disposition = QStringLiteral("ANSWERED");
        m_handledStatus = QStringLiteral("handled");
    } else {
        m_disposition = QStringLiteral("NOANSWERED");
        m_handledStatus = QStringLiteral("new");
    }
    if (const QDateTime when = localTime(json, QStringLiteral("created_utc")); when.isValid())
        setCreatedWhen(when);
    if (const QDateTime when = localTime(json, QStringLiteral("terminated_utc")); when.isValid())
        setEndedWhen(when);
    if (const QDateTime when = localTime(json, QStringLiteral("last_activity_utc"));
        when.isValid())
        m_lastActivity = when;
    const webchatEnvironment &environment = webchatEnvironment::current();
    // The channel name comes from the registry's omni-channel group and is written without
    // setChannelName, so only one "groupname" input is added; with no registry, no group or an
    // unnamed group, both stay as they were.
    if (!m_omnigroupId.isEmpty() && environment.registry) {
        const auto group =
            environment.registry->omnigroups()->find(m_omnigroupId).objectCast<omnigroup>();
        if (group && !group->name().isEmpty()) {
            m_channelName = group->name();
            addGroupNameInput(group->name());
        }
    }
    // Every input is kept whatever its state; only "start" ones fill the known fields and pass the
    // proxy.
    if (json.contains(u"session_input")) {
        for (const QJsonValue &value : json.value(u"session_input").toArray()) {
            auto input = QSharedPointer<webchatSessionData>::create();
            input->parseFromJSON(value.toObject());
            m_inputs.append(input);
            assignKnownInputValue(input);
        }
    } else {
        logger::instance()->debug(QStringLiteral("webchatsession"), QStringLiteral("parseFromJSON"),
                                  QStringLiteral("no input specified for session."));
    }
    // The proxy is refreshed once, after all inputs are in.
    m_partialInputs.invalidate();
    emit dataChanged();
    return true;
}

bool webchatHistory::update(const QSharedPointer<zov::listItem> &)
{
    emit dataChanged();
    return true;
}

void webchatHistory::onCreatedWhenChanged()
{
    // The section label groups items by their creation day as weekday, month name, day and year;
    // an invalid time leaves the old label.
    if (createdWhen().isValid())
        m_section = createdWhen().toString(QStringLiteral("ddd MMMM d yyyy"));
}

void webchatHistory::getMoreEvents()
{
    // Fetches the next page only while the last one was full, no load is under way and a REST
    // client is installed.
    if (!m_haveMore)
        return;
    if (isLoading()) {
        logger::instance()->debug(
            QStringLiteral("webchathistory"),
            QStringLiteral("get webchat history details while already in process of loading it.."),
            QString());
        return;
    }
    const webchatEnvironment &environment = webchatEnvironment::current();
    if (!environment.rest)
        return;
    logger::instance()->debug(
        QStringLiteral("webchathistory"),
        QStringLiteral("get webchat history details called, we currently have: ") +
            QString::number(m_events.count()),
        QString());
    setIsLoading(true);
    // The offset is the number of events already held, so after two full pages limit_from is twice
    // the page size and the new page follows the older ones in the server's descending order.
    const QString request = QStringLiteral("/user/webchat/session/%1/history?limit=%2&limit_from=%3"
                                           "&order=DESC")
                                .arg(webchatEnvironment::segment(m_sessionId))
                                .arg(eventsPageSize)
                                .arg(m_events.count());
    environment.logRequest(QStringLiteral("webchatsession"),
                           QStringLiteral("get webchat history: ["), request);
    serverRequest::get(
        *environment.rest, this, request,
        serverRequest::answerHandler([this](const sessionAnswer &answer) {
            // A failed request only ends the loading state; m_haveMore stays set, so the next call
            // asks for the same page again.
            if (answer.failed()) {
                setIsLoading(false);
                return;
            }
            const QJsonObject items =
                QJsonDocument::fromJson(answer.body).object().value(u"items").toObject();
            // A reply without "events" leaves m_haveMore and the lists unchanged.
            if (items.contains(u"events")) {
                const QJsonArray events = items.value(u"events").toArray();
                // Starts null on every page, so the first text message of a page has no previous
                // message, and non-text events do not break the chain between text messages.
                QSharedPointer<webchatMessage> previous;
                for (const QJsonValue &value : events) {
                    auto event = QSharedPointer<webchatHistoryEvent>::create();
                    event->parseFromJSON(value.toObject());
                    if (event->eventType() == QLatin1String("text")) {
                        auto message = QSharedPointer<webchatMessage>::create();
                        message->init(event->eventType(), event->pbxUserId(),
                                      event->messageText());
                        message->setCreated(event->createdWhen());
                        message->setPbxUserId(event->pbxUserId());
                        message->setHistory(sharedFromThis());
                        const QString state = event->messageState();
                        // Any state other than "pending" counts as delivered, so deleted and
                        // edited messages are delivered too.
                        message->setIsDelivered(state != QLatin1String("pending"));
                        message->setIsDeleted(state == QLatin1String("deleted"));
                        message->setIsEdited(state == QLatin1String("updated"));
                        message->setPreviousMessage(previous);
                        m_messages.append(message);
                        previous = message;
                    }
                    // Every event is kept, text or not, and it drives the offset of the next page.
                    m_events.append(event);
                }
                // A full page allows another fetch; a shorter one, an empty one included, stops
                // further calls for this item.
                m_haveMore = events.size() == eventsPageSize;
                emit dataChanged();
            }
            setIsLoading(false);
        }));
}

void webchatHistory::print() const
{
    // The visitor's inputs are personal data: they stay out of the output.
    QJsonObject shown = m_json;
    shown.remove(QStringLiteral("session_input"));
    // The copy without the inputs is written compact on one line, without quoting.
    qDebug().noquote() << QJsonDocument(shown).toJson(QJsonDocument::Compact);
}

} // namespace zov
