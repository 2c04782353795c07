// An entry-point call whose answer may come later, and its completion.
#pragma once

#include "maid/maid.h"

#include <cstdint>

namespace maidcore {

struct Call {
    MaidObject* object = nullptr;
    uint32_t command = 0;
    uint32_t param = 0;
    uint32_t dataType = 0;
    intptr_t data = 0;
    MaidCompletionProc completion = nullptr;
    intptr_t reference = 0;
};

// Calls the call's completion procedure, when it passed one.
inline void Complete(const Call& call, int32_t result)
{
    if (call.completion)
        call.completion(call.object, call.command, call.param, call.dataType, call.data, call.reference, result);
}

}  // namespace maidcore
