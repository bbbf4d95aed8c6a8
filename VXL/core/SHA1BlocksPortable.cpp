/*
 * Runs the 80 rounds of SHA-1 over each 64-byte block in plain C++, with the rounds unrolled by
 * macros. The macros work directly on the locals a to e and on the array named work, so those
 * names must exist where they are used. The schedule is extended in place while the rounds run,
 * which makes the order of the rounds essential.
 */
#include "SHA1Blocks.h"

namespace {

inline uint32_t Rotl(uint32_t x, int n) {
    // Valid for n from 1 to 31; 0 would shift by the full width, which is undefined. The rounds
    // use 1, 5 and 30.
    return (x << n) | (x >> (32 - n));
}

inline uint32_t LoadBig(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The schedule is kept as a ring of 16 words: word t is built from the four before it in place.
#define TRX_W(t)                                                                                             \
    (work[(t)&15] =                                                                                          \
         Rotl(work[((t) + 13) & 15] ^ work[((t) + 8) & 15] ^ work[((t) + 2) & 15] ^ work[(t)&15], 1))

// The first 16 rounds take the loaded words as they are. The expression picks bits of x where w is
// set and of y elsewhere.
#define TRX_R0(v, w, x, y, z, t)                                                                             \
    z += ((w & (x ^ y)) ^ y) + work[t] + 0x5A827999 + Rotl(v, 5);                                            \
    w = Rotl(w, 30);
// Same function and constant, but from round 16 the word has to be made first. Round 16 overwrites
// slot 0 from slots 13, 8, 2 and 0, so each TRX_W may be evaluated only once and in rising order.
#define TRX_R1(v, w, x, y, z, t)                                                                             \
    z += ((w & (x ^ y)) ^ y) + TRX_W(t) + 0x5A827999 + Rotl(v, 5);                                           \
    w = Rotl(w, 30);
#define TRX_R2(v, w, x, y, z, t)                                                                             \
    z += (w ^ x ^ y) + TRX_W(t) + 0x6ED9EBA1 + Rotl(v, 5);                                                   \
    w = Rotl(w, 30);
// The majority of the three bits at each position.
#define TRX_R3(v, w, x, y, z, t)                                                                             \
    z += (((w | x) & y) | (w & x)) + TRX_W(t) + 0x8F1BBCDC + Rotl(v, 5);                                     \
    w = Rotl(w, 30);
#define TRX_R4(v, w, x, y, z, t)                                                                             \
    z += (w ^ x ^ y) + TRX_W(t) + 0xCA62C1D6 + Rotl(v, 5);                                                   \
    w = Rotl(w, 30);

// Five rounds with the working variables renamed instead of moved.
#define TRX_FIVE(R, t)                                                                                       \
    R(a, b, c, d, e, (t) + 0)                                                                                \
    R(e, a, b, c, d, (t) + 1)                                                                                \
    R(d, e, a, b, c, (t) + 2)                                                                                \
    R(c, d, e, a, b, (t) + 3)                                                                                \
    R(b, c, d, e, a, (t) + 4)

} // namespace

void Sha1BlocksPortable(uint32_t state[5], uint32_t work[16], const uint8_t* data, size_t blocks) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (; blocks > 0; --blocks, data += 64) {
        for (int t = 0; t < 16; ++t)
            work[t] = LoadBig(data + 4 * t);
        // Kept for the addition after the rounds, which makes each block depend on the one before.
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d, e0 = e;
        // Five rounds bring the names back to their starting places, so fifteen rounds later the
        // single rounds start again with a. Round 15 is the last to use a loaded word.
        TRX_FIVE(TRX_R0, 0)
        TRX_FIVE(TRX_R0, 5)
        TRX_FIVE(TRX_R0, 10)
        TRX_R0(a, b, c, d, e, 15)
        TRX_R1(e, a, b, c, d, 16)
        TRX_R1(d, e, a, b, c, 17)
        TRX_R1(c, d, e, a, b, 18)
        TRX_R1(b, c, d, e, a, 19)
        TRX_FIVE(TRX_R2, 20)
        TRX_FIVE(TRX_R2, 25)
        TRX_FIVE(TRX_R2, 30)
        TRX_FIVE(TRX_R2, 35)
        TRX_FIVE(TRX_R3, 40)
        TRX_FIVE(TRX_R3, 45)
        TRX_FIVE(TRX_R3, 50)
        TRX_FIVE(TRX_R3, 55)
        TRX_FIVE(TRX_R4, 60)
        TRX_FIVE(TRX_R4, 65)
        TRX_FIVE(TRX_R4, 70)
        TRX_FIVE(TRX_R4, 75)
        a += a0;
        b += b0;
        c += c0;
        d += d0;
        e += e0;
    }
    // The locals carry the chaining words from block to block, so the state is stored once; with
    // no blocks it stays unchanged.
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
    state[4] = e;
}
