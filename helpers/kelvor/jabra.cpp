/*
 * Resolves each entry point the helper uses from a library loaded at run time, ending with either
 * a full set of function pointers or none.
 */
#include "jabra.h"

#include <QLibrary>

namespace zov::kelvor {

namespace {

// Stores the looked-up symbol in the pointer and records a message only for the first missing one,
// so error names the earliest failure.
template <typename Function>
bool resolve(QLibrary &library, const char *name, Function &function, QString *error)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function && error->isEmpty())
        *error = QStringLiteral("%1 is missing in %2").arg(QLatin1String(name), library.fileName());
    return function != nullptr;
}

} // namespace

bool jabraLibrary::load(const QString &fileName, QString *error)
{
    error->clear();
    // Kept loaded for the life of the process: its threads call back into this program.
    QLibrary library(fileName);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        *error = library.errorString();
        return false;
    }
    // Every symbol is still tried after a failure, because &= does not short-circuit.
    bool ok = true;
    ok &= resolve(library, "Jabra_SetAppID", setAppId, error);
    ok &= resolve(library, "Jabra_InitializeV2", initializeV2, error);
    ok &= resolve(library, "Jabra_SetSoftphoneReady", setSoftphoneReady, error);
    ok &= resolve(library, "Jabra_Uninitialize", uninitialize, error);
    ok &= resolve(library, "Jabra_SetHidWorkingState", setHidWorkingState, error);
    ok &= resolve(library, "Jabra_FreeDeviceInfo", freeDeviceInfo, error);
    ok &= resolve(library, "Jabra_GetErrorString", getErrorString, error);
    ok &= resolve(library, "Jabra_SetOffHook", setOffHook, error);
    ok &= resolve(library, "Jabra_SetRinger", setRinger, error);
    ok &= resolve(library, "Jabra_SetMute", setMute, error);
    ok &= resolve(library, "Jabra_SetOnline", setOnline, error);
    // Resetting to a default object nulls every pointer, so a partial load leaves nothing
    // callable.
    if (!ok)
        *this = {};
    return ok;
}

} // namespace zov::kelvor
