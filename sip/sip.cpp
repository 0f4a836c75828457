#include "sip.h"

#include "sipworker.h"

#include <QCoreApplication>

namespace zov {

sip::sip(QObject *parent)
    : QObject(parent)
    , worker(new sipWorker)
{
    connect(worker, &sipWorker::error, this, &sip::error, Qt::QueuedConnection);
    connect(worker, &sipWorker::callInitialized, this, &sip::callInitialized, Qt::QueuedConnection);
    connect(worker, &sipWorker::callAnswered, this, &sip::callAnswered, Qt::QueuedConnection);
    connect(worker, &sipWorker::callHangup, this, &sip::callHangup, Qt::QueuedConnection);
    connect(worker, &sipWorker::accountCreated, this, &sip::accountCreated, Qt::QueuedConnection);
    connect(worker, &sipWorker::callIncoming, this, &sip::callIncoming, Qt::QueuedConnection);
    connect(worker, &sipWorker::audioDevicesListRefreshed, this, &sip::audioDevicesListRefreshed,
            Qt::QueuedConnection);
    connect(worker, &sipWorker::speakerLevelChanged, this, &sip::speakerLevelChanged,
            Qt::QueuedConnection);
    connect(worker, &sipWorker::speakerMuted, this, &sip::speakerMuted, Qt::QueuedConnection);
    connect(worker, &sipWorker::speakerUnmuted, this, &sip::speakerUnmuted, Qt::QueuedConnection);
    connect(worker, &sipWorker::microphoneLevelChanged, this, &sip::microphoneLevelChanged,
            Qt::QueuedConnection);
    connect(worker, &sipWorker::voiceStrengthLevelChanged, this, &sip::voiceStrengthLevelChanged,
            Qt::QueuedConnection);
    connect(worker, &sipWorker::microphoneMuted, this, &sip::microphoneMuted, Qt::QueuedConnection);
    connect(worker, &sipWorker::microphoneUnmuted, this, &sip::microphoneUnmuted,
            Qt::QueuedConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, worker, &sipWorker::shutdown,
            Qt::QueuedConnection);
    // finished is emitted in the SIP thread and ends that thread's event loop from inside it.
    connect(worker, &sipWorker::finished, &thread, &QThread::quit, Qt::DirectConnection);
    connect(
        worker, &sipWorker::initialized, this,
        [this] {
            libraryStarted = true;
            emit initialized();
        },
        Qt::QueuedConnection);
}

sip::~sip()
{
    thread.wait();
    // The thread has ended (or never ran), so nothing else touches the worker any more.
    delete worker;
}

bool sip::isInitialized() const
{
    return libraryStarted;
}

void sip::setIterateIntervals(const iteratePace::intervals &intervals)
{
    QMetaObject::invokeMethod(
        worker, [=, this] { worker->setIterateIntervals(intervals); }, Qt::QueuedConnection);
}

void sip::init(QString branding, QString appVersion, QString versionBuild, QString versionBranch)
{
    worker->moveToThread(&thread);
    thread.setObjectName(QStringLiteral("SIP"));
    thread.start(QThread::InheritPriority);
    QMetaObject::invokeMethod(
        worker, [=, this] { worker->init(branding, appVersion, versionBuild, versionBranch); },
        Qt::QueuedConnection);
}

void sip::createAccount(QString host, QString username, QString password, QString srtp,
                        QString transport, int port)
{
    QMetaObject::invokeMethod(
        worker,
        [=, this] { worker->createAccount(host, username, password, srtp, transport, port); },
        Qt::QueuedConnection);
}

} // namespace zov
