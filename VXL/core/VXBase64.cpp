#include "VXBase64.h"

#include "VXFile.h"
#include "VXStream.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Chunks of whole groups, so that only the very last group of an input can be short.
constexpr int64_t kChunk = 3 * 65536;

// Fills buffer as far as the stream allows; short reads in between do not end the input.
int64_t ReadSome(TStream* input, uint8_t* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const int64_t n = input->Read(buffer + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

// The two characters of every 12 bits, so that a group of three bytes takes two look-ups.
struct TPairTable {
    char pairs[4096][2];
    TPairTable() {
        for (int i = 0; i < 4096; ++i) {
            pairs[i][0] = kAlphabet[i >> 6];
            pairs[i][1] = kAlphabet[i & 63];
        }
    }
};

const TPairTable& Pairs() {
    static const TPairTable table;
    return table;
}

// Whole groups, no line breaks; available is how many bytes may be read from in (at least three a
// group), so that two groups can be loaded at once while eight bytes are at hand.
char* EncodeGroups(const uint8_t* in, size_t groups, size_t available, char* out) {
    const auto& pairs = Pairs().pairs;
    const uint8_t* const end = in + available;
    for (; groups >= 2 && end - in >= 8; groups -= 2, in += 6, out += 8) {
        uint64_t v;
        std::memcpy(&v, in, 8);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        std::memcpy(out, pairs[v >> 52], 2);
        std::memcpy(out + 2, pairs[(v >> 40) & 0xFFF], 2);
        std::memcpy(out + 4, pairs[(v >> 28) & 0xFFF], 2);
        std::memcpy(out + 6, pairs[(v >> 16) & 0xFFF], 2);
    }
    for (; groups > 0; --groups, in += 3, out += 4) {
        const uint32_t v = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        std::memcpy(out, pairs[v >> 12], 2);
        std::memcpy(out + 2, pairs[v & 0xFFF], 2);
    }
    return out;
}

class Encoder {
public:
    explicit Encoder(int32_t lineLength) : groupsPerLine_(std::max<int32_t>(1, lineLength / 4)) {}

    // The length of the whole text of n bytes.
    size_t TextLength(uint64_t n) const {
        const uint64_t groups = (n + 2) / 3;
        const uint64_t lines = (groups + groupsPerLine_ - 1) / groupsPerLine_;
        return static_cast<size_t>(4 * groups + 2 * lines);
    }
    // The most text that count more bytes (and the end) can give, wherever the line stands.
    size_t Bound(size_t count) const {
        const size_t groups = count / 3 + 1;
        return 4 * groups + 2 * (groups / groupsPerLine_ + 2);
    }

    // Encodes count bytes to out and returns the end of the text; every call but the last gives a
    // multiple of three bytes.
    char* Add(const uint8_t* in, size_t count, char* out) {
        while (count >= 3) {
            const size_t take = std::min<size_t>(count / 3, groupsPerLine_ - inLine_);
            out = EncodeGroups(in, take, count, out);
            in += 3 * take;
            count -= 3 * take;
            inLine_ += take;
            if (inLine_ == groupsPerLine_) out = LineBreak(out);
        }
        if (count > 0) {
            const uint32_t v = uint32_t(in[0]) << 16 | (count == 2 ? uint32_t(in[1]) << 8 : 0);
            *out++ = kAlphabet[v >> 18];
            *out++ = kAlphabet[(v >> 12) & 63];
            *out++ = count == 2 ? kAlphabet[(v >> 6) & 63] : '=';
            *out++ = '=';
            if (++inLine_ == groupsPerLine_) out = LineBreak(out);
        }
        return out;
    }

    char* Finish(char* out) { return inLine_ > 0 ? LineBreak(out) : out; }

private:
    char* LineBreak(char* out) {
        out[0] = '\r';
        out[1] = '\n';
        inLine_ = 0;
        return out + 2;
    }

    size_t groupsPerLine_;
    size_t inLine_ = 0;
};

// The input's bytes from its position on, straight from memory where the stream is a memory stream;
// otherwise read through buffer in chunks of whole groups. Each piece goes to take; only the last can
// hold a short group.
template <typename Take> void ForEachPiece(TStream* input, std::vector<uint8_t>& buffer, Take take) {
    if (auto* memory = dynamic_cast<TMemoryStream*>(input)) {
        const auto size = static_cast<int64_t>(memory->Bytes().size());
        const int64_t position = memory->GetPosition();
        const int64_t from = std::min(position, size);
        take(memory->Memory() + from, static_cast<size_t>(size - from));
        memory->SetPosition(std::max(position, size));
        return;
    }
    buffer.resize(static_cast<size_t>(kChunk));
    for (;;) {
        const int64_t n = ReadSome(input, buffer.data(), kChunk);
        take(buffer.data(), static_cast<size_t>(n));
        if (n < kChunk) break;
    }
}

// Each character's six bits already in place for its position in a group of four; characters
// outside the alphabet carry a bit above the 24 of a group.
struct TDecodeTables {
    uint32_t at[4][256];
    TDecodeTables() {
        for (auto& row : at)
            for (uint32_t& v : row)
                v = 0x01000000;
        for (uint32_t i = 0; i < 64; ++i) {
            const auto c = static_cast<unsigned char>(kAlphabet[i]);
            at[0][c] = i << 18;
            at[1][c] = i << 12;
            at[2][c] = i << 6;
            at[3][c] = i;
        }
    }
};

const TDecodeTables& DecodeTables() {
    static const TDecodeTables tables;
    return tables;
}

// Memory for a text, not filled. A large one may be backed by huge pages: touching fresh memory
// 4 kB at a time costs the system more than the encoding of it.
char* AllocateText(size_t size) {
    constexpr size_t kHuge = size_t(2) << 20;
    void* text = nullptr;
    if (size < kHuge) {
        text = std::malloc(std::max<size_t>(size, 1));
    } else {
        const size_t rounded = (size + kHuge - 1) / kHuge * kHuge;
        text = std::aligned_alloc(kHuge, rounded);
        if (text) madvise(text, rounded, MADV_HUGEPAGE);
    }
    if (!text) throw std::bad_alloc();
    return static_cast<char*>(text);
}

} // namespace

void TBase64Text::TFree::operator()(char* text) const {
    std::free(text);
}

void EncodeBase64(TStream* input, TMemoryStream* output, int32_t lineLength) {
    lineLength = std::max<int32_t>(1, lineLength);
    const int64_t size = input->GetSize();
    const int64_t estimate = size / 3 * 4 + (size % 3) * 4 / 3; // ⌊4n ÷ 3⌋ without overflow
    const int64_t estimated = estimate + 2 * estimate / lineLength;
    Encoder encoder(lineLength);
    // Room for the whole text and its NUL at once, so that the text is written in place.
    const auto exact = static_cast<int64_t>(encoder.TextLength(static_cast<uint64_t>(input->Remaining())));
    output->SetSize(std::max(estimated, exact + 1));
    int64_t at = 0;
    std::vector<uint8_t> buffer;
    ForEachPiece(input, buffer, [&](const uint8_t* bytes, size_t count) {
        // A stream that grew meanwhile gets more room.
        const auto room = at + static_cast<int64_t>(encoder.Bound(count)) + 1;
        if (output->GetSize() < room) output->SetSize(room);
        char* text = reinterpret_cast<char*>(output->Memory());
        at = encoder.Add(bytes, count, text + at) - text;
    });
    char* text = reinterpret_cast<char*>(output->Memory());
    at = encoder.Finish(text + at) - text;
    text[at++] = '\0';
    const int64_t final = std::max(estimated, at);
    output->SetSize(final);
    std::memset(output->Memory() + at, 0, static_cast<size_t>(final - at));
    output->SetPosition(at);
}

AnsiString EncodeBase64(TMemoryStream* input, int32_t lineLength) {
    // The bytes are at hand: the text is written in place, in its exact length.
    const int64_t size = static_cast<int64_t>(input->Bytes().size());
    const int64_t position = input->GetPosition();
    const int64_t from = std::min(position, size);
    Encoder encoder(lineLength);
    const auto count = static_cast<size_t>(size - from);
    AnsiString result(encoder.TextLength(count), '\0');
    char* end = encoder.Add(input->Memory() + from, count, result.data());
    end = encoder.Finish(end);
    result.resize(static_cast<size_t>(end - result.data()));
    input->SetPosition(std::max(position, size));
    return result;
}

AnsiString EncodeBase64(const TVXFile& file, int32_t lineLength) {
    return EncodeBase64(file.GetFile(), lineLength);
}

TBase64Text EncodeBase64Text(TStream* input, int32_t lineLength) {
    Encoder encoder(lineLength);
    TBase64Text result;
    size_t room = encoder.TextLength(static_cast<uint64_t>(std::max<int64_t>(0, input->Remaining())));
    result.text.reset(AllocateText(room));
    std::vector<uint8_t> buffer;
    ForEachPiece(input, buffer, [&](const uint8_t* bytes, size_t count) {
        // A stream that grew meanwhile gets more room.
        if (const size_t need = result.size + encoder.Bound(count); need > room) {
            std::unique_ptr<char[], TBase64Text::TFree> larger(AllocateText(need));
            std::memcpy(larger.get(), result.text.get(), result.size);
            result.text = std::move(larger);
            room = need;
        }
        result.size = static_cast<size_t>(encoder.Add(bytes, count, result.text.get() + result.size) -
                                          result.text.get());
    });
    if (result.size + 2 > room) {
        std::unique_ptr<char[], TBase64Text::TFree> larger(AllocateText(result.size + 2));
        std::memcpy(larger.get(), result.text.get(), result.size);
        result.text = std::move(larger);
    }
    result.size = static_cast<size_t>(encoder.Finish(result.text.get() + result.size) - result.text.get());
    return result;
}

void DecodeBase64(TStream* input, TMemoryStream* output) {
    const auto& at = DecodeTables().at;
    input->SetPosition(0);
    output->Clear();
    // Every four characters give at most three bytes: the output is written in place.
    const int64_t size = input->GetSize();
    output->SetSize(size - size / 4 + 3);
    uint32_t quantum = 0;
    int k = 0;
    int64_t written = 0;
    std::vector<uint8_t> buffer;
    ForEachPiece(input, buffer, [&](const uint8_t* p, size_t n) {
        const auto room = written + static_cast<int64_t>(n - n / 4) + 3;
        if (output->GetSize() < room) output->SetSize(room);
        const uint8_t* const end = p + n;
        uint8_t* const start = output->Memory() + written;
        uint8_t* o = start;
        while (p < end) {
            // Whole groups of four alphabet characters in a row, the common case, in one step.
            if (k == 0) {
                while (end - p >= 4) {
                    const uint32_t v = at[0][p[0]] | at[1][p[1]] | at[2][p[2]] | at[3][p[3]];
                    if (v >> 24) break;
                    o[0] = static_cast<uint8_t>(v >> 16);
                    o[1] = static_cast<uint8_t>(v >> 8);
                    o[2] = static_cast<uint8_t>(v);
                    o += 3;
                    p += 4;
                }
                if (p == end) break;
            }
            const uint32_t v = at[3][*p++];
            if (v >> 24) continue;
            quantum = quantum << 6 | v;
            if (++k == 4) {
                o[0] = static_cast<uint8_t>(quantum >> 16);
                o[1] = static_cast<uint8_t>(quantum >> 8);
                o[2] = static_cast<uint8_t>(quantum);
                o += 3;
                quantum = 0;
                k = 0;
            }
        }
        written += o - start;
    });
    if (k > 1) {
        // k characters hold 6k bits: k - 1 whole bytes, high bits first.
        quantum <<= 6 * (4 - k);
        uint8_t* o = output->Memory() + written;
        for (int b = 0; b < k - 1; ++b)
            o[b] = static_cast<uint8_t>(quantum >> (16 - 8 * b));
        written += k - 1;
    }
    output->SetSize(written);
    output->SetPosition(written);
}

void DecodeBase64(const AnsiString& text, TVXFile& file) {
    TMemoryStream source;
    source.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    TMemoryStream* contents = file.GetFile();
    DecodeBase64(&source, contents);
    contents->SetPosition(0);
}
