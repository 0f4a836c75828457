#pragma once

#include <memory>
#include <vector>

namespace linphone {
class Call;
}

// The table of call slots. The SIP library has no small call ids, so every live call takes one
// of a fixed number of slots and is known by its index, handed out round-robin: an index is
// given again only after the others were offered, as SIP stacks with call tables do.
class callSlots
{
public:
    explicit callSlots(int size);

    // The number of slots: the most calls that can be live at once.
    int size() const;
    // The index that the next call will take, or -1 when every slot holds a live call.
    int nextId() const;
    // Puts the call in the next free slot and returns its index, or -1 when all are in use.
    int take(const std::shared_ptr<linphone::Call> &call);

private:
    int start() const;
    bool isFree(int id) const;

    std::vector<std::shared_ptr<linphone::Call>> slotCalls;
    int next = 0;
};
