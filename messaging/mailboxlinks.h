#pragma once

#include <QString>

#include <functional>

class QObject;

namespace zov {

class contact;
class generation;
class list;
class models;
class permissions;
class restAPIManager;

// What a voicemail or recording item uses besides its data: the REST client for its requests,
// the registry (unread counters, the own user), the user's help-desk rights and the manager's
// count of sessions (a refusal that comes after its session ended is not told). Each may be
// null; an item without a client sends nothing.
struct mailboxLinks
{
    restAPIManager *rest = nullptr;
    models *registry = nullptr;
    const permissions *rights = nullptr;
    const generation *sessions = nullptr;
};

// The cache file of a download: `prefix` + the id + ".wav" in the cache folder. The id is the
// service's and goes into a file name: any character but letters, digits, '-', '_' and '.' is
// written as '_', so the file never lands outside the cache folder.
QString cacheFileFor(const QString &prefix, const QString &id);

// Whether a voicemail or recording names its caller: the linked contact's name, or a name from
// the service other than "Missing".
bool namesCaller(const contact *linked, const QString &rawName);

// Deletes a voicemail or recording: its row leaves `rows()` at once and the service is asked to
// delete it at `path`. When the service refuses, the error `failure` is logged and the row goes
// back to its place, unless it came back meanwhile. `countChanged(delta)` keeps the manager's
// count of all rows in step.
void removeRow(QObject *owner, restAPIManager &rest, const generation &runs,
               const std::function<list *()> &rows, const QString &id, const QString &path,
               const QString &failure, const std::function<void(int)> &countChanged);

} // namespace zov
