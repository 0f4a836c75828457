#include "chats.h"

#include "chat.h"
#include "models.h"
#include "serverrequest.h"

namespace zov {

namespace {
QSharedPointer<chat> chatAt(models &registry, int row)
{
    return registry.chats()->at(row).objectCast<chat>();
}
} // namespace

chats::chats(restAPIManager &rest, models &registry, QObject *parent)
    : QObject(parent)
    , m_rest(rest)
    , m_registry(registry)
{
    listProxy *visible = m_registry.visibleChats();
    visible->setLessThanFunction([this](const QModelIndex &left, const QModelIndex &right) {
        return chatLessThan(left, right);
    });
    visible->setFilterFunction([this](int row) { return chatsFilter(row); });
}

chats::~chats()
{
    m_registry.visibleChats()->setFilterFunction({});
    m_registry.visibleChats()->setLessThanFunction({});
}

void chats::setIsModuleVisible(bool visible)
{
    if (m_isModuleVisible == visible)
        return;
    m_isModuleVisible = visible;
    emit isModuleVisibleChanged();
}

void chats::init()
{
    m_runs.next();
    serverRequest::load<chat>(m_rest, this, QStringLiteral("/user/chat/rooms"), *m_registry.chats(),
                              QStringLiteral("rooms"), &m_runs);
}

void chats::qmlStartChatWithSingleUser(const QString &contactId)
{
    if (const auto room = m_registry.chats()->find(contactId).objectCast<chat>()) {
        m_registry.setSelectedChat(room);
        emit openView();
    }
}

bool chats::chatsFilter(int row) const
{
    const auto room = chatAt(m_registry, row);
    return room && room->name().contains(m_registry.searchText(), Qt::CaseInsensitive);
}

bool chats::chatLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto l = chatAt(m_registry, left.row());
    const auto r = chatAt(m_registry, right.row());
    if (!l || !r)
        return false;
    if (l->isBot() != r->isBot())
        return l->isBot();
    if (l->folder() != r->folder())
        return l->folder() > r->folder();
    const bool lHasMessages = l->messages()->count() > 0;
    if (lHasMessages != (r->messages()->count() > 0))
        return lHasMessages;
    const QDateTime lTime = l->lastMessageCreated();
    const QDateTime rTime = r->lastMessageCreated();
    if (lTime.isValid() != rTime.isValid())
        return lTime.isValid();
    return lTime > rTime;
}

} // namespace zov
