#include "contactsmodel.h"

namespace zov {

contactsModel *contactsModel::s_instance = nullptr;

contactsModel::contactsModel(QObject *parent)
    : QObject(parent)
{
    s_instance = this;
}

contactsModel::~contactsModel()
{
    if (s_instance == this)
        s_instance = nullptr;
}

QSharedPointer<contact> contactsModel::findContactById(const QString &id)
{
    if (!s_instance || id.isEmpty())
        return {};
    return s_instance->m_master.find(id).objectCast<contact>();
}

QSharedPointer<contact> contactsModel::findContactByNumber(const QString &number)
{
    if (!s_instance || number.isEmpty())
        return {};
    for (const auto &item : s_instance->m_master.items()) {
        const auto entry = item.objectCast<contact>();
        if (entry && entry->containsNumber(number))
            return entry;
    }
    return {};
}

void contactsModel::sortAndUpdate(bool)
{
    m_master.sort(true, [](const list::itemPtr &left, const list::itemPtr &right) {
        return left->displayText().compare(right->displayText(), Qt::CaseInsensitive) < 0;
    });
}

void contactsModel::update()
{
    sortAndUpdate(false);
}

QString contactsModel::firstVisibleUserId() const
{
    for (const auto &item : m_master.items()) {
        const auto entry = item.objectCast<contact>();
        if (entry && entry->isUser())
            return entry->id();
    }
    return {};
}

} // namespace zov
