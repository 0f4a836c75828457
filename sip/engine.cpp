// The entry of the SIP engine module: the front (zov::sip) loads this module in the SIP thread
// and creates the worker there. It reaches the worker only through its meta-object: slots and
// signals by name, so the front needs nothing of this module at link time.
#include "sipworker.h"

extern "C" Q_DECL_EXPORT QObject *zovCreateSipWorker()
{
    return new sipWorker;
}
