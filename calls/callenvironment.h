#pragma once

#include "calltone.h"

#include <chrono>

namespace zov {

class models;
class notifier;
class permissions;
class restAPIManager;
class settings;
class sip;

/*
 * What a call reaches beyond itself: the REST client (transcripts), the registry (the phone
 * devices its legs name, the other calls for the waiting tone), the settings (audio
 * preferences), the desktop (its incoming-call notification), the softphone and the maker of its tone. The
 * calls manager owns one and hands it to every call it makes; a call without one (a test, a
 * probe) does none of these things. Each pointer may be null.
 */
struct callEnvironment
{
    restAPIManager *rest = nullptr;
    models *registry = nullptr;
    settings *store = nullptr;
    notifier *desktop = nullptr;
    // The user's rights (the call-travel permission).
    permissions *rights = nullptr;
    // The softphone: its legs are answered, hung up, held and routed through it.
    sip *softphone = nullptr;
    callToneFactory makeTone;
    // The step of a kept call's duration counters.
    std::chrono::milliseconds tickInterval{1000};
};

} // namespace zov
