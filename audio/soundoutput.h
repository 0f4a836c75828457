#pragma once

#include <QAudioDevice>
#include <QString>

#include <optional>

namespace zov {

class list;
class listProxy;
class settings;

/*
 * How the sound items find the output the user chose for the softphone when no device is
 * given: the softphone device of that saved name (else the first softphone device), then the
 * first Qt output whose description begins with its name (else the system default).
 */
namespace soundOutput {

// The registry's softphone devices with their outputs view, and the settings that hold the
// signed-in user's choice. The registry of managers sets them; each is forgotten when it goes.
void setSources(list *devices, listProxy *outputDevices, settings *store);

// The Qt output to play on, with the steps logged under `module`; nothing when no softphone
// device is known (logged as an error). `traceSearch` also logs the name looked for and each
// description checked.
std::optional<QAudioDevice> choose(const QString &module, bool traceSearch = false);

} // namespace soundOutput

} // namespace zov
