#pragma once

#include "contact.h"
#include "list.h"

#include <QObject>

namespace zov {

// The master list of company users and address-book contacts, from which the contacts screens
// are built. The registry holds the one instance; look-ups by id go to it.
class contactsModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(zov::list *master READ master CONSTANT)

public:
    explicit contactsModel(QObject *parent = nullptr);
    ~contactsModel() override;

    zov::list *master() { return &m_master; }

    // The contact with that id from the master list of the registry's model; null when none.
    static QSharedPointer<contact> findContactById(const QString &id);
    // The first contact of the master list that holds the number (contact::containsNumber).
    static QSharedPointer<contact> findContactByNumber(const QString &number);

    void clear() { m_master.clear(); }
    // Sorts the master list by name and rebuilds what the screens show; the general
    // preferences call it when the order of names changes.
    Q_INVOKABLE void sortAndUpdate(bool reloadDepartments);

public slots:
    void update();
    QString firstVisibleUserId() const;

private:
    static contactsModel *s_instance;
    zov::list m_master;
};

} // namespace zov
