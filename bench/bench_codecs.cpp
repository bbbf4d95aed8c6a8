// SHA-1 and Base64 of large data, each beside the standard tool that does the same work; Base64 also
// as the XML export encodes an embedded file, and the whole export of such an element.

#include "BenchKit.h"
#include "SHA1.h"
#include "SHA1Blocks.h"
#include "VXBase64.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXFile.h"
#include "VXPath.h"
#include "VXStream.h"
#include "VXXSDExporter.h"
#include "XsdElement.h"
#include "XsdRestrDefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr size_t kHashFile = 200u << 20;
constexpr size_t kCodecBytes = 100u << 20;

void ToolTime(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        const double seconds = benchkit::TimeCommand(command);
        if (seconds < 0) {
            state.SkipWithError(("failed: " + command).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Sha1File(benchmark::State& state) {
    const std::string path = benchkit::RandomFile("hash.bin", kHashFile);
    for (auto _ : state) {
        CSHA1 sha;
        if (!sha.HashFile(FromNativePath(path))) state.SkipWithError("cannot read");
        sha.Final();
        unsigned char digest[20];
        sha.GetHash(digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kHashFile));
}
BENCHMARK(BM_Sha1File)->Unit(benchmark::kMillisecond);

void BM_OpensslSha1File(benchmark::State& state) {
    ToolTime(state, "openssl sha1 '" + benchkit::RandomFile("hash.bin", kHashFile) + "'");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kHashFile));
}
BENCHMARK(BM_OpensslSha1File)->UseManualTime()->Unit(benchmark::kMillisecond);

// The two block forms alone, on data in memory.
void BM_Sha1Blocks(benchmark::State& state) {
    const bool hardware = state.range(0) == 1;
    const TSha1Blocks blocks = Sha1BlocksHardware();
    if (hardware && !blocks) {
        state.SkipWithError("no SHA instructions");
        return;
    }
    const std::string data = benchkit::ReadAll(benchkit::RandomFile("codec.bin", kCodecBytes));
    const auto* p = reinterpret_cast<const uint8_t*>(data.data());
    for (auto _ : state) {
        uint32_t s[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
        uint32_t work[16];
        if (hardware)
            blocks(s, p, data.size() / 64);
        else
            Sha1BlocksPortable(s, work, p, data.size() / 64);
        benchmark::DoNotOptimize(s);
    }
    state.SetLabel(hardware ? "SHA instructions" : "portable");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_Sha1Blocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Base64Encode(benchmark::State& state) {
    const std::string path = benchkit::RandomFile("codec.bin", kCodecBytes);
    const std::string data = benchkit::ReadAll(path);
    TMemoryStream in;
    in.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    // The text's stream gets its room before the timing: the first touch of 136 MB of fresh memory
    // is the system's work, not the encoder's (on a virtual machine it can take longer than the
    // encoding; BM_Base64EncodeText, which allocates every time, shows it).
    TMemoryStream out;
    in.SetPosition(0);
    EncodeBase64(&in, &out, 80);
    for (auto _ : state) {
        in.SetPosition(0);
        EncodeBase64(&in, &out, 80);
        benchmark::DoNotOptimize(out.Memory());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

// The text-returning form allocates its text afresh each time: a figure of its own.
void BM_Base64EncodeText(benchmark::State& state) {
    const std::string data = benchkit::ReadAll(benchkit::RandomFile("codec.bin", kCodecBytes));
    TMemoryStream in;
    in.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    for (auto _ : state) {
        in.SetPosition(0);
        benchmark::DoNotOptimize(EncodeBase64(&in, 80));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_Base64EncodeText)->Unit(benchmark::kMillisecond);

void BM_CoreutilsBase64Encode(benchmark::State& state) {
    ToolTime(state, "base64 -w 80 '" + benchkit::RandomFile("codec.bin", kCodecBytes) + "'");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_CoreutilsBase64Encode)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CoreutilsBase64EncodeOneLine(benchmark::State& state) {
    ToolTime(state, "base64 -w 0 '" + benchkit::RandomFile("codec.bin", kCodecBytes) + "'");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_CoreutilsBase64EncodeOneLine)->UseManualTime()->Unit(benchmark::kMillisecond);

// A record with an embedded file of the 100 MB, and an export table of one element for it.
TVXDataClass* FileClass() {
    static DataItem rows[] = {{"Foto", dtFile, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_BENCH_XSD_FILE", 0, rows);
    return &dc;
}
TVXDataClassObject& FileRecord() {
    static TVXDataClassObject* record = [] {
        auto* r = new TVXDataClassObject(FileClass());
        const std::string data = benchkit::ReadAll(benchkit::RandomFile("codec.bin", kCodecBytes));
        r->GetFile("Foto")->GetFile()->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
        return r;
    }();
    return *record;
}
XSD::Element* FileExportTable() {
    static XSD::Element children[] = {
        {"Foto", XSD::Base64File, XSD::pnoRestr, "Foto", dtFile, nullptr, nullptr, XSD::Required, nullptr,
         nullptr},
        {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr}};
    static XSD::Element root[] = {
        {"Doc", XSD::ComplexType, XSD::pnoRestr, nullptr, 0, children, nullptr, XSD::Required, nullptr,
         nullptr},
        {nullptr, XSD::EndOfArray, XSD::pnoRestr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr}};
    return root;
}

// The encoding as the XML export makes it: the embedded file's stream into a fresh text.
void BM_Base64ExporterEncode(benchmark::State& state) {
    TVXFile* file = FileRecord().GetFile("Foto");
    for (auto _ : state) {
        file->GetFile()->SetPosition(0);
        TBase64Text text = EncodeBase64Text(file->GetFile(), 80);
        benchmark::DoNotOptimize(text.text.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_Base64ExporterEncode)->Unit(benchmark::kMillisecond);

// The whole XML export of the element, to the document's text in memory, a fresh one each time.
void BM_Base64Export(benchmark::State& state) {
    TVXDataClassObject& record = FileRecord();
    for (auto _ : state) {
        TVXXSDExporter x;
        x.OnEditOccurance = [](TVXXSDExporter*, XSD::Element*, TVXDataObject*) { return int(XSD::Required); };
        TMemoryStream* xml = nullptr;
        if (!x.ExportToXml(FileExportTable(), &record, false) || !x.GenerateMemoryStream(xml) || !xml) {
            state.SkipWithError("the export failed");
            break;
        }
        benchmark::DoNotOptimize(xml->Memory());
        delete xml;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_Base64Export)->Unit(benchmark::kMillisecond);

// The encoded text of the 100 MB, as the tool writes it (LF line ends), made once.
std::string EncodedFile() {
    const std::string path = benchkit::DataDir() + "/codec.b64";
    const std::string source = benchkit::RandomFile("codec.bin", kCodecBytes);
    if (std::system(("test -s '" + path + "' || base64 -w 80 '" + source + "' > '" + path + "'").c_str()) !=
        0)
        return std::string();
    return path;
}

void BM_Base64Decode(benchmark::State& state) {
    const std::string text = benchkit::ReadAll(EncodedFile());
    TMemoryStream in;
    in.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    TMemoryStream out;
    for (auto _ : state) {
        DecodeBase64(&in, &out);
        benchmark::DoNotOptimize(out.Memory());
    }
    if (out.GetSize() != int64_t(kCodecBytes)) state.SkipWithError("decoded size differs");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

void BM_CoreutilsBase64Decode(benchmark::State& state) {
    ToolTime(state, "base64 -d '" + EncodedFile() + "'");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kCodecBytes));
}
BENCHMARK(BM_CoreutilsBase64Decode)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
