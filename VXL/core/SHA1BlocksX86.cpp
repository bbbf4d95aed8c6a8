// The hardware form for x86-64 processors with the SHA extensions; built with -msha -msse4.1 and
// only called after the processor said it has them.

#include "SHA1Blocks.h"

#include <cpuid.h>
#include <immintrin.h>
#include <utility>

namespace {

struct TRounds {
    __m128i abcd, e0, e1, msg[4];
};

// Four rounds (group j of 20), interleaved with the schedule of the groups ahead.
template <int J> inline __attribute__((always_inline)) void Group(TRounds& r, const uint8_t* data) {
    // Reverses all sixteen bytes, which makes the words big-endian and puts the earliest one in
    // the top lane, where the SHA instructions expect it.
    const __m128i swap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i& w = r.msg[J % 4];
    if constexpr (J < 4)
        w = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * J)), swap);
    if constexpr (J % 2 == 0) {
        // Group 0 gets E itself, so it is plainly added; later groups get an older A, which
        // sha1nexte first rotates by 30 bits.
        r.e0 = J == 0 ? _mm_add_epi32(r.e0, w) : _mm_sha1nexte_epu32(r.e0, w);
        // The A from before these four rounds becomes the E of the next group, so the old abcd is
        // kept here; e0 and e1 take turns at this.
        r.e1 = r.abcd;
        r.abcd = _mm_sha1rnds4_epu32(r.abcd, r.e0, J / 5);
    } else {
        r.e1 = _mm_sha1nexte_epu32(r.e1, w);
        r.e0 = r.abcd;
        r.abcd = _mm_sha1rnds4_epu32(r.abcd, r.e1, J / 5);
    }
    // The words of group 4 replace those of group 0 in msg[0]: sha1msg1 in group 1, the xor in
    // group 2, sha1msg2 in group 3. The bounds stop this for groups past 19.
    if constexpr (J >= 3 && J <= 18) r.msg[(J + 1) % 4] = _mm_sha1msg2_epu32(r.msg[(J + 1) % 4], w);
    if constexpr (J >= 1 && J <= 16) r.msg[(J + 3) % 4] = _mm_sha1msg1_epu32(r.msg[(J + 3) % 4], w);
    if constexpr (J >= 2 && J <= 17) r.msg[(J + 2) % 4] = _mm_xor_si128(r.msg[(J + 2) % 4], w);
}

template <int... J>
inline __attribute__((always_inline)) void AllGroups(TRounds& r, const uint8_t* data,
                                                     std::integer_sequence<int, J...>) {
    (Group<J>(r, data), ...);
}

void Sha1BlocksShaNi(uint32_t state[5], const uint8_t* data, size_t blocks) {
    TRounds r;
    r.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    r.e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcdSaved = r.abcd;
        const __m128i eSaved = r.e0;
        AllGroups(r, data, std::make_integer_sequence<int, 20>());
        // e0 holds the abcd from before group 19; this derives the last E from it and adds the
        // saved one.
        r.e0 = _mm_sha1nexte_epu32(r.e0, eSaved);
        r.abcd = _mm_add_epi32(r.abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(r.abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(r.e0, 3));
}

bool HasShaInstructions() {
    unsigned a, b, c, d;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // The byte shuffle needs SSSE3 and the final extract SSE4.1.
    if (!(c & bit_SSSE3) || !(c & bit_SSE4_1)) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_SHA) != 0;
}

} // namespace

TSha1Blocks Sha1BlocksHardware() {
    static const TSha1Blocks blocks = HasShaInstructions() ? &Sha1BlocksShaNi : nullptr;
    return blocks;
}
