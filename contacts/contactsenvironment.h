#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>

namespace zov {

class contactsModel;
class list;
class models;
class notifier;
class restAPIManager;

/*
 * What the contact items reach without being handed it: contacts, profiles and schedules are
 * made without arguments (by the managers, by a queue member, by the assistant's chat), yet
 * they look up the catalogues, send their own requests and show the "User available" notice.
 * The contacts manager installs the program's objects when it is built; tests install theirs.
 * Everything here is for the main thread only.
 *
 * Each accessor may return null before anything is installed: an item then resolves nothing,
 * sends nothing and shows nothing.
 */
namespace contactsEnvironment {

struct services
{
    restAPIManager *rest = nullptr;
    models *registry = nullptr;
    notifier *desktop = nullptr;
};

void install(const services &with);
// Takes the objects away again, if they are still those installed.
void uninstall(const services &with);

restAPIManager *rest();
models *registry();
notifier *desktop();
// The registry's catalogues, or null.
list *profiles();
list *colors();
list *icons();
contactsModel *model();

// "Now" of the schedules and of the next-event check; the real clock unless a test sets one.
QDateTime now();
void setClock(std::function<QDateTime()> clock);
// The IANA name of the time zone that the next-event requests name.
QString timeZoneId();
void setTimeZoneId(const QString &id);

// How often a user contact checks whether its next profile change has come (300 s), and the
// delay after which it then asks for the following one: a per-contact 5 to 15 s, so that the
// company's contacts do not all ask at once.
std::chrono::milliseconds nextEventCheckInterval();
void setNextEventCheckInterval(std::chrono::milliseconds interval);
// Draws a contact's delay; a test may fix it.
std::chrono::milliseconds drawNextEventDelay();
void setNextEventDelay(std::function<std::chrono::milliseconds()> draw);

// An id from the service as one path segment: percent-escaped, so that a decoded "/" or "?"
// cannot reach another path.
QString segment(const QString &value);

} // namespace contactsEnvironment
} // namespace zov
