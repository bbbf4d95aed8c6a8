#pragma once
// The value slots of a record's buffer: numbers are held unaligned, objects as pointers.

#include <cstdint>
#include <cstring>

namespace vxslot {

template <typename T> T Load(const uint8_t* place) {
    T value;
    std::memcpy(&value, place, sizeof value);
    return value;
}

template <typename T> void Store(uint8_t* place, T value) {
    std::memcpy(place, &value, sizeof value);
}

template <typename T> T* Get(const uint8_t* place) {
    return *reinterpret_cast<T* const*>(place);
}

template <typename T> T*& Ref(uint8_t* place) {
    return *reinterpret_cast<T**>(place);
}

} // namespace vxslot
