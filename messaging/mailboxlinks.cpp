/*
 * Helpers shared by voicemail and recording items: a cache file name built from a service id, a
 * test of whether an item names its caller, and a delete that takes the row out at once and puts
 * it back when the service refuses.
 */
#include "mailboxlinks.h"

#include "contact.h"
#include "generation.h"
#include "list.h"
#include "logger.h"
#include "logmodulename.h"
#include "serverrequest.h"
#include "utility.h"

namespace zov {

QString cacheFileFor(const QString &prefix, const QString &id)
{
    QString safe = id;
    // For example, the id "../x y" becomes ".._x_y", so the prefix "recording_" gives
    // "recording_.._x_y.wav" in the cache folder.
    for (QChar &c : safe) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
        if (!kept)
            c = u'_';
    }
    return utility::cacheDir() + QLatin1Char('/') + prefix + safe + QStringLiteral(".wav");
}

bool namesCaller(const contact *linked, const QString &rawName)
{
    if (linked && !linked->fullName().isEmpty())
        return true;
    // The comparison ignores case, so "missing" and "MISSING" do not count as a name either; an
    // empty name never does.
    return !rawName.isEmpty() && rawName.compare(u"Missing", Qt::CaseInsensitive) != 0;
}

void removeRow(QObject *owner, restAPIManager &rest, const generation &runs,
               const std::function<list *()> &rows, const QString &id, const QString &path,
               const QString &failure, const std::function<void(int)> &countChanged)
{
    // rows is called again at every use rather than held, so the callback below works on whichever
    // list is current when the answer arrives.
    const int row = rows()->findIndex(id);
    const auto taken = row >= 0 ? rows()->take(row) : QSharedPointer<listItem>();
    serverRequest::send(
        rest, owner, QNetworkAccessManager::DeleteOperation, path, {},
        runs.guard([owner, rows, row, taken, failure, countChanged](const sessionAnswer &answer) {
            // Nothing to restore when the service deleted the row, or when no row was taken out to
            // begin with.
            if (!answer.failed() || !taken)
                return;
            logger::instance()->error(moduleName(owner), failure, taken->id());
            // The service kept it: back where it was.
            list *current = rows();
            if (current->contains(taken->id()))
                return;
            // If the list has shrunk meanwhile, the row goes to the end: an old row of 7 in a list
            // of 5 rows is inserted at 5.
            current->insert(qMin(row, current->count()), taken);
            countChanged(+1);
        }));
    // The count drops only when a row really left, which matches the +1 that is given only when
    // that row comes back.
    if (taken)
        countChanged(-1);
}

} // namespace zov
