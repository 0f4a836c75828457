// standin-exchange: the stand-in exchange service as a program, serving the demo company for
// local trials. Point the client at it with the two addresses it prints.
#include "standincalls.h"
#include "standinchats.h"
#include "standindirectory.h"
#include "standinexchange.h"
#include "standinhistory.h"
#include "standinlogin.h"
#include "standinmailbox.h"
#include "standinqueues.h"
#include "standinwebchat.h"
#include "standinrouting.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTextStream>
#include <QTimer>

namespace {

// A bar chart of calls per hour as a PNG picture, for a chat message to link.
zov::test::cannedReply callsPerHourPicture()
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int calls[] = {4, 9, 14, 12, 7, 10, 13, 11, 6, 3};
    for (int hour = 0; hour < 10; ++hour)
        painter.fillRect(16 + hour * 30, 160 - calls[hour] * 10, 20, calls[hour] * 10,
                         QColor(0x2C, 0x8A, 0xE0));
    painter.fillRect(8, 160, 304, 2, Qt::darkGray);
    painter.end();
    return zov::test::cannedReply::png(image);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in of the exchange service on 127.0.0.1 for local trials."));
    parser.addHelpOption();
    const QCommandLineOption apiPort(QStringLiteral("api-port"),
                                     QStringLiteral("REST port (default: a free port)."),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption feedPort(QStringLiteral("feed-port"),
                                      QStringLiteral("Event-feed port (default: a free port)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Company data file."), QStringLiteral("file"),
                                     QStringLiteral(ZOV_STANDIN_DATA_DIR "/demo-company.json"));
    parser.addOptions({apiPort, feedPort, company});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    zov::test::standInExchange exchange;
    if (!exchange.loadCompany(parser.value(company))) {
        err << "cannot read company data " << parser.value(company) << Qt::endl;
        return 1;
    }
    // The demo company's user logs in with a password; the feed takes only issued tokens.
    zov::test::standInLogin login(exchange);
    login.addAccount(zov::test::standInAccount::fromJson(exchange.account()));
    if (!exchange.start(parser.value(apiPort).toUShort(), parser.value(feedPort).toUShort())) {
        err << "cannot listen on 127.0.0.1" << Qt::endl;
        return 1;
    }
    // The company's live calls, and one more call that rings, is answered, held, transferred and
    // ended again and again, so the calls screens show calls that change.
    zov::test::standInCalls calls(exchange);
    QFile companyFile(parser.value(company));
    if (companyFile.open(QIODevice::ReadOnly))
        calls.setCalls(
            QJsonDocument::fromJson(companyFile.readAll()).object().value(u"calls").toObject());
    calls.runDemo(std::chrono::seconds(5));
    // The company's call routing: call flow controls, sound files and opening hours.
    zov::test::standInRouting routing(exchange);
    QFile routingFile(QStringLiteral(ZOV_STANDIN_DATA_DIR "/routing-company.json"));
    if (routingFile.open(QIODevice::ReadOnly))
        routing.setCompany(QJsonDocument::fromJson(routingFile.readAll()).object());
    // Voicemails, shared voicemails and recordings that play, sent SMS and templates.
    zov::test::standInMailbox mailbox(exchange);
    mailbox.fillDemo();

    // The company's queues, where a caller arrives and the longest waiting leaves by turns.
    QJsonObject combifetch;
    const QJsonObject companyData = [&parser, &company] {
        QFile file(parser.value(company));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }();
    // A company of some size, whose colleagues' line status changes now and then.
    zov::test::standInDirectory directory(exchange, companyData);
    directory.addPeople(120, 400);
    directory.serveAddressBook();
    directory.runPresenceDemo(std::chrono::seconds(2));
    // The user's calendar entries, which the scheduler shows and changes.
    directory.serveSchedules();
    directory.setSchedules(companyData.value(u"schedules").toArray());
    combifetch = directory.combifetch();
    zov::test::standInQueues queues(exchange, combifetch);
    // The support queue also serves the web shop's chat.
    QJsonArray companyQueues = companyData.value(u"queues").toArray();
    if (!companyQueues.isEmpty()) {
        QJsonObject support = companyQueues.at(0).toObject();
        support.insert(u"pbx_omnigroup_id", QStringLiteral("g1"));
        support.insert(u"webchat_channel_id", QStringLiteral("wc1"));
        companyQueues.replace(0, support);
    }
    queues.setQueues(companyQueues);
    queues.setCallRecords(companyData.value(u"queueCallRecords").toArray());
    // Save, Handled and Unhandled in the Handle Call form, under the demo user's name.
    queues.serveFollowUps(exchange.account().value(u"name").toString());
    queues.runDemo(std::chrono::seconds(7));
    // The web shop's chat, where a visitor arrives, types and writes every few seconds.
    zov::test::standInWebchat webchat(exchange,
                                      exchange.account().value(u"userId").toVariant().toString());
    webchat.setGroups({QJsonObject{{"id", "g1"},
                                   {"name", "Web shop"},
                                   {"channels", QJsonObject{{"webchatt", true}}}}});
    webchat.runDemo(QStringLiteral("g1"), std::chrono::seconds(4));
    // The finished web chats with what was written in them, in the user's history and in the
    // support queue's.
    QJsonArray finishedChats;
    for (const QJsonValue &value : companyData.value(u"webchatHistory").toArray()) {
        QJsonObject session = value.toObject();
        webchat.setHistoryEvents(session.value(u"session_id").toVariant().toString(),
                                 session.take(u"events").toArray());
        finishedChats.append(session);
    }
    webchat.setHistory(finishedChats);
    queues.setChatRecords(finishedChats);
    // The user's chat rooms with their messages. The first room's owner links a picture on the
    // stand-in's own address, which only the started stand-in knows.
    zov::test::standInChats chats(exchange);
    chats.setOwnUserId(exchange.account().value(u"userId").toVariant().toString());
    const QJsonArray chatRooms = companyData.value(u"chatRooms").toArray();
    chats.addRooms(chatRooms);
    if (!chatRooms.isEmpty()) {
        const QString picture = QStringLiteral("/pictures/calls-per-hour.png");
        exchange.setReply("GET", picture, callsPerHourPicture());
        const QJsonObject room = chatRooms.first().toObject();
        chats.post(room.value(u"id").toString(), room.value(u"pbx_user_id").toString(),
                   QStringLiteral("Calls per hour this week: ") + exchange.apiUrl().toString() +
                       picture);
    }
    // A few days of call history with paths and a transcript.
    zov::test::standInHistory history(exchange);
    history.fillDemo(QDateTime::currentDateTime());

    out << "ZOV_API_URL=" << exchange.apiUrl().toString() << Qt::endl;
    out << "ZOV_FEED_URL=" << exchange.feedUrl().toString() << Qt::endl;
    out << "demo user: " << exchange.account().value(u"username").toString() << Qt::endl;

    // Like the real service, keep the feed alive, or clients take it for lost and reconnect.
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, &exchange,
                     &zov::test::standInExchange::sendHeartbeat);
    heartbeat.start(25000);
    return app.exec();
}
