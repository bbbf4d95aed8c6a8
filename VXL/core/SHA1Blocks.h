#pragma once
// The SHA-1 compression of whole 64-byte blocks, in a portable form and, where the processor has
// SHA instructions, a hardware form. Both give the same chaining words; CSHA1 picks the faster.

#include <cstddef>
#include <cstdint>

// work holds the message schedule between calls; the caller wipes it when the digest ends.
void Sha1BlocksPortable(uint32_t state[5], uint32_t work[16], const uint8_t* data, size_t blocks);

using TSha1Blocks = void (*)(uint32_t state[5], const uint8_t* data, size_t blocks);
// The hardware form, or null where this processor (or this build's target) has none.
TSha1Blocks Sha1BlocksHardware();
