// Reading and writing the Canon camera's properties through the SDK layer.
#pragma once

#include "edsdk/edsdk.h"

#include <algorithm>
#include <cstdint>

// Reads a property whose size the caller knows.
template <typename T>
EdsError CanonReadProperty(EdsBaseRef ref, std::uint32_t propertyId, T& value)
{
    return EdsGetPropertyData(ref, propertyId, 0, sizeof value, &value);
}

// Asks the property's size first, then reads it (at most sizeof value).
template <typename T>
EdsError CanonReadSizedProperty(EdsBaseRef ref, std::uint32_t propertyId, T& value)
{
    EdsDataType type{};
    std::uint32_t size = 0;
    const EdsError e = EdsGetPropertySize(ref, propertyId, 0, &type, &size);
    if (e != eds::err::Ok)
        return e;
    return EdsGetPropertyData(ref, propertyId, 0, std::min<std::uint32_t>(size, sizeof value), &value);
}

inline EdsError CanonWriteProperty(EdsBaseRef ref, std::uint32_t propertyId, std::int32_t value, std::int32_t param = 0)
{
    return EdsSetPropertyData(ref, propertyId, param, sizeof value, &value);
}
