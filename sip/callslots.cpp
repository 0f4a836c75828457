#include "callslots.h"

#include <linphone++/linphone.hh>

callSlots::callSlots(int size)
    : slotCalls(size)
{}

int callSlots::size() const
{
    return int(slotCalls.size());
}

int callSlots::nextId() const
{
    const int start = next > 0 && next < size() ? next : 0;
    for (int id = start; id < size(); ++id) {
        if (isFree(id)) {
            return id;
        }
    }
    for (int id = 0; id < start; ++id) {
        if (isFree(id)) {
            return id;
        }
    }
    return -1;
}

int callSlots::take(const std::shared_ptr<linphone::Call> &call)
{
    const int id = nextId();
    if (id >= 0) {
        slotCalls[id] = call;
        next = (next > 0 && next < size() ? next : 0) + 1;
    }
    return id;
}

int callSlots::idOf(const std::shared_ptr<linphone::Call> &call) const
{
    for (int id = 0; id < size(); ++id) {
        if (slotCalls[id] == call) {
            return id;
        }
    }
    return -1;
}

// A slot is free again once its call has ended; the call object itself may live on a while.
bool callSlots::isFree(int id) const
{
    const auto &call = slotCalls[id];
    if (!call) {
        return true;
    }
    const auto state = call->getState();
    return state == linphone::Call::State::End || state == linphone::Call::State::Error ||
           state == linphone::Call::State::Released;
}
