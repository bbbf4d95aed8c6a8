#include "VXBase64.h"

#include "VXFile.h"
#include "VXStream.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Chunks of whole groups, so that only the very last group of an input can be short.
constexpr int64_t kChunk = 3 * 16384;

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

class Encoder {
public:
    explicit Encoder(int32_t lineLength) : groupsPerLine_(std::max<int32_t>(1, lineLength / 4)) {}

    // Encodes one chunk; every chunk but the last holds a multiple of three bytes.
    void Add(const uint8_t* bytes, int64_t count, std::string& out) {
        int64_t i = 0;
        for (; i + 3 <= count; i += 3) {
            const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
            const char group[4] = {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63],
                                   kAlphabet[v & 63]};
            Emit(group, out);
        }
        if (const int64_t left = count - i; left > 0) {
            const uint32_t v = uint32_t(bytes[i]) << 16 | (left == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
            const char group[4] = {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63],
                                   left == 2 ? kAlphabet[(v >> 6) & 63] : '=', '='};
            Emit(group, out);
        }
    }

    void Finish(std::string& out) {
        if (inLine_ > 0) out += "\r\n";
        inLine_ = 0;
    }

private:
    void Emit(const char* group, std::string& out) {
        out.append(group, 4);
        if (++inLine_ == groupsPerLine_) {
            out += "\r\n";
            inLine_ = 0;
        }
    }

    int32_t groupsPerLine_;
    int32_t inLine_ = 0;
};

// Runs the encoder over the input from its position to its end, handing each piece of text to sink.
template <typename Sink> void EncodeStream(TStream* input, int32_t lineLength, Sink sink) {
    Encoder encoder(lineLength);
    std::vector<uint8_t> buffer(static_cast<size_t>(kChunk));
    std::string text;
    for (;;) {
        const int64_t n = ReadSome(input, buffer.data(), kChunk);
        encoder.Add(buffer.data(), n, text);
        if (n < kChunk) break;
        sink(text);
        text.clear();
    }
    encoder.Finish(text);
    sink(text);
}

const std::array<int8_t, 256>& DecodeTable() {
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t;
        t.fill(-1);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
        return t;
    }();
    return table;
}

} // namespace

void EncodeBase64(TStream* input, TMemoryStream* output, int32_t lineLength) {
    lineLength = std::max<int32_t>(1, lineLength);
    const int64_t size = input->GetSize();
    const int64_t estimate = size / 3 * 4 + (size % 3) * 4 / 3; // ⌊4n ÷ 3⌋ without overflow
    output->SetSize(estimate + 2 * estimate / lineLength);
    output->SetPosition(0);
    EncodeStream(input, lineLength, [output](const std::string& text) {
        output->WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    });
    const char nul = 0;
    output->WriteBuffer(&nul, 1);
}

AnsiString EncodeBase64(TMemoryStream* input, int32_t lineLength) {
    AnsiString result;
    EncodeStream(input, lineLength, [&result](const std::string& text) { result += text; });
    return result;
}

AnsiString EncodeBase64(const TVXFile& file, int32_t lineLength) {
    return EncodeBase64(file.GetFile(), lineLength);
}

void DecodeBase64(TStream* input, TMemoryStream* output) {
    const std::array<int8_t, 256>& table = DecodeTable();
    input->SetPosition(0);
    output->Clear();
    output->SetSize(input->GetSize() / 4 * 3);
    output->SetPosition(0);

    std::vector<uint8_t> in(static_cast<size_t>(kChunk));
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(kChunk));
    uint32_t quantum = 0;
    int k = 0;
    int64_t written = 0;
    for (;;) {
        const int64_t n = ReadSome(input, in.data(), kChunk);
        for (int64_t i = 0; i < n; ++i) {
            const int8_t v = table[in[static_cast<size_t>(i)]];
            if (v < 0) continue;
            quantum = quantum << 6 | static_cast<uint32_t>(v);
            if (++k == 4) {
                out.push_back(static_cast<uint8_t>(quantum >> 16));
                out.push_back(static_cast<uint8_t>(quantum >> 8));
                out.push_back(static_cast<uint8_t>(quantum));
                quantum = 0;
                k = 0;
            }
        }
        if (n < kChunk && k > 1) {
            // k characters hold 6k bits: k - 1 whole bytes, high bits first.
            quantum <<= 6 * (4 - k);
            for (int b = 0; b < k - 1; ++b)
                out.push_back(static_cast<uint8_t>(quantum >> (16 - 8 * b)));
        }
        output->WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
        written += static_cast<int64_t>(out.size());
        out.clear();
        if (n < kChunk) break;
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
