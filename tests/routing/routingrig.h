#pragma once

#include "managerrig.h"
#include "standinrouting.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QStringList>

namespace zov::test {

// The manager rig with the company's routing served by the stand-in (routing-company.json).
struct routingRig : managerRig
{
    routingRig()
        : routing(exchange)
    {
        reset();
    }

    // The company as the data file has it, undoing what a test changed.
    void reset()
    {
        QFile file(QStringLiteral(ZOV_STANDIN_DATA_DIR "/routing-company.json"));
        if (file.open(QIODevice::ReadOnly))
            routing.setCompany(QJsonDocument::fromJson(file.readAll()).object());
        exchange.clearRequests();
    }

    QList<QByteArray> bodies(const QByteArray &method, const QString &path) const
    {
        QList<QByteArray> all;
        for (const auto &request : exchange.requests(method, path))
            all << request.body;
        return all;
    }

    standInRouting routing;
};

} // namespace zov::test
