#include "chats.h"

#include "application.h"
#include "chat.h"
#include "registry/models.h"
#include "registry/serverrequest.h"

namespace zov {

namespace {
models *registry()
{
    return application::instance()->models();
}

QSharedPointer<chat> chatAt(int row)
{
    return registry()->chats()->at(row).objectCast<chat>();
}
} // namespace

chats::chats(QObject *parent)
    : QObject(parent)
{}

void chats::setIsModuleVisible(bool visible)
{
    if (m_isModuleVisible == visible)
        return;
    m_isModuleVisible = visible;
    emit isModuleVisibleChanged();
}

void chats::init()
{
    serverRequest::load<chat>(this, QStringLiteral("/user/chat/rooms"), *registry()->chats(),
                              QStringLiteral("rooms"));
}

void chats::qmlStartChatWithSingleUser(const QString &contactId)
{
    if (const auto room = registry()->chats()->find(contactId).objectCast<chat>()) {
        registry()->setSelectedChat(room);
        emit openView();
    }
}

bool chats::chatsFilter(int row) const
{
    const auto room = chatAt(row);
    return room && room->name().contains(registry()->searchText(), Qt::CaseInsensitive);
}

bool chats::chatLessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto l = chatAt(left.row());
    const auto r = chatAt(right.row());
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
