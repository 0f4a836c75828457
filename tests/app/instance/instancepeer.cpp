// A process of the single-instance guard for the tests: "hold <id>" stays up and prints every
// message it receives; "send <id> <text>" reports whether an instance runs and what sending gave.
// Either says "unguarded" when the guard could not work.
#include "instance/qtsingleapplication.h"

#include <QTextStream>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    QtSingleApplication app(id, argc, argv);
    QTextStream out(stdout);
    out << "running " << app.isRunning() << Qt::endl;
    if (!app.guardProblem().isEmpty())
        out << "unguarded" << Qt::endl;
    if (mode == QLatin1String("send") && argc > 3)
        out << "sent " << app.sendMessage(QString::fromUtf8(argv[3]), 5000) << Qt::endl;
    if (mode != QLatin1String("hold"))
        return 0;
    QObject::connect(&app, &QtSingleApplication::messageReceived, [&out](const QString &message) {
        out << "message " << message.size() << ' ' << message << Qt::endl;
    });
    return app.exec();
}
