#pragma once

#include <QString>

// A failure of the SIP library: the status it gave, the operation that failed and the reason.
// Thrown by the library-facing classes and turned into an error signal by the SIP worker.
struct libraryError
{
    int status = 0;
    QString title;
    QString reason;
};
