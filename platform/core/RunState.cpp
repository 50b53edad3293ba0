#include "platform/core/RunState.h"

namespace Platform {

void RunState::DestroyAll()
{
    for (bool any = true; any;) {
        any = false;
        for (int i = static_cast<int>(RunArea::Count) - 1; i >= 0; --i) {
            Slot& slot = m_Slots[i];
            if (!slot.state)
                continue;
            // Emptied before the destructor runs, so a state it reaches again is a new one.
            void* state = slot.state;
            void (*destroy)(void*) = slot.destroy;
            slot = {};
            destroy(state);
            any = true;
        }
    }
}

} // namespace Platform
