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
    for (int id = start(); id < size(); ++id) {
        if (isFree(id)) {
            return id;
        }
    }
    for (int id = 0; id < start(); ++id) {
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
        next = start() + 1;
    }
    return id;
}

// The search for a free slot begins after the slot handed out last.
int callSlots::start() const
{
    return next > 0 && next < size() ? next : 0;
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
