#pragma once

#include "contact.h"
#include "contactsmodel.h"
#include "models.h"
#include "quietdesktop.h"
#include "restapimanager.h"
#include "settings.h"
#include "user.h"
#include "websocket.h"

#include <QStringList>

// What the queue managers stand on in a benchmark: a REST client that sends nothing, the
// registry, the feed, the settings with a user, and a desktop that shows nothing.
struct queueBench
{
    queueBench() { store.setSelectedUserShared(QSharedPointer<zovPref::user>::create()); }

    // The company's users, with the ids 1, 2, ... in the order of `names`; the first is the
    // own user.
    void addUsers(const QStringList &names)
    {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString id = QString::number(i + 1);
            auto user = QSharedPointer<zov::contact>::create();
            user->setId(id + QStringLiteral("_user"));
            user->parseFromJSON({{"id", id}, {"name", names.at(i)}});
            registry.contactsModel()->master()->append(user);
        }
        registry.setOwnUser(QStringLiteral("1_user"));
    }

    zov::restAPIManager rest;
    zov::models registry{rest};
    zov::websocket feed;
    zov::settings store;
    zov::bench::quietDesktop desktop{false};
};
