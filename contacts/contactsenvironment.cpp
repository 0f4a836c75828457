/*
 * Keeps one process-wide state record, created on first use, that holds the installed services and
 * the test overrides for the clock, the time zone, the check interval and the delay draw. Each
 * accessor reads that record and falls back to the real clock, the system zone or a random draw
 * when no override is set. The catalogue and model accessors go through the registry and yield
 * null while none is installed.
 */
#include "contactsenvironment.h"

#include "contactsmodel.h"
#include "models.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <QUrl>

namespace zov::contactsEnvironment {

namespace {
struct state
{
    services installed;
    std::function<QDateTime()> clock;
    QString timeZoneId;
    std::chrono::milliseconds checkInterval{300000};
    std::function<std::chrono::milliseconds()> delay;
};

state &current()
{
    // Function-local static: built on the first call, so install and any accessor may run in
    // either order.
    static state s;
    return s;
}
} // namespace

void install(const services &with)
{
    current().installed = with;
}

void uninstall(const services &with)
{
    services &held = current().installed;
    // All three pointers must match, so an uninstall by an older owner cannot clear services that
    // a later install put in place.
    if (held.rest == with.rest && held.registry == with.registry && held.desktop == with.desktop)
        held = {};
}

restAPIManager *rest()
{
    return current().installed.rest;
}

models *registry()
{
    return current().installed.registry;
}

notifier *desktop()
{
    return current().installed.desktop;
}

list *profiles()
{
    return registry() ? registry()->profiles() : nullptr;
}

list *colors()
{
    return registry() ? registry()->colors() : nullptr;
}

list *icons()
{
    return registry() ? registry()->iconList() : nullptr;
}

contactsModel *model()
{
    return registry() ? registry()->contactsModel() : nullptr;
}

QDateTime now()
{
    return current().clock ? current().clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    current().clock = std::move(clock);
}

QString timeZoneId()
{
    // An empty stored id means no override, and the system zone is asked on every call.
    if (!current().timeZoneId.isEmpty())
        return current().timeZoneId;
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

void setTimeZoneId(const QString &id)
{
    current().timeZoneId = id;
}

std::chrono::milliseconds nextEventCheckInterval()
{
    return current().checkInterval;
}

void setNextEventCheckInterval(std::chrono::milliseconds interval)
{
    current().checkInterval = interval;
}

std::chrono::milliseconds drawNextEventDelay()
{
    if (current().delay)
        return current().delay();
    // A uniform 32-bit value scaled to 0..9999.
    const quint64 spread = (quint64(QRandomGenerator::global()->generate()) * 10000) >> 32;
    // Example: a draw of 2^31 gives a spread of 5000 and a delay of 10000 ms; every result lies
    // within 5000 to 14999 ms.
    return std::chrono::milliseconds(5000 + qint64(spread));
}

void setNextEventDelay(std::function<std::chrono::milliseconds()> draw)
{
    current().delay = std::move(draw);
}

QString segment(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace zov::contactsEnvironment
