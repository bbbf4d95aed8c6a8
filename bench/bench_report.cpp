// One run of a 60-page report, which the valuer waits for at every preview, print and PDF: a main
// template of 40 included chapters, a table over 200 rows and 20 pictures.

#include "RichDocument.h"
#include "Rtf.h"
#include "SouborProfilu.h"
#include "TemplateProfiles.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// Times whole runs of the report engine over generated templates and data, and beside them the
// bare writing of the RTF that such a run yields. Two data classes describe the report and its
// table rows, Templates builds the texts that name their fields, and Prepare brings both together
// in a reporter. The fields are named by strings throughout, so a name changed in a class must
// change in Templates and Prepare too. Both benchmarks prepare their data before the timed loop.
TVXDataClass* RowClass() {
    static DataItem rows[] = {{"Nazev", dtString, 0, 0, 0, 1, nullptr},
                              {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
                              {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_B_RPT_ROW", 0, rows);
    return &dc;
}

TVXDataClass* ReportClass() {
    // Radky names RowClass as the class of its items. The row of nulls closes the table, so a new
    // field goes before it.
    static DataItem rows[] = {{"Radky", dtList, RowClass(), 0, 0, 1, nullptr},
                              {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
                              {"Nazev", dtString, 0, 0, 0, 1, nullptr},
                              {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_B_RPT_REPORT", 0, rows);
    return &dc;
}

std::string PictureHex() {
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // An RTF picture group holds its data as hex digits, two for each byte of the PNG.
    return buffer.data().toHex().toStdString();
}

std::map<std::string, std::string> Templates() {
    const std::string head = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}";
    std::string paragraph =
        "\\pard\\fs20 Oce\\'f2ovan\\'e1 nemovitost {\\v [Nazev]} le\\'9e\\'ed v obci, cena "
        "{\\v [Cena|2]} K\\'e8, {\\v if(Cena)}s cenou{\\v else}bez ceny{\\v endif}. ";
    // Each pass doubles the text: 4 passes make 16 copies, and the six paragraphs below bring a
    // chapter to 96, each copy with two fields and one condition.
    for (int i = 0; i < 4; ++i)
        paragraph += paragraph;
    std::string chapter = "\\pard\\b\\fs28 Kapitola\\b0\\par";
    for (int i = 0; i < 6; ++i)
        chapter += paragraph + "\\par";
    std::string main;
    for (int i = 0; i < 40; ++i) {
        main += "\\pard {\\v include(kapitola)}\\par";
        // Even values of i, from 0 to 38, give 20 pictures among the 40 chapters.
        if (i % 2 == 0) main += "\\pard {\\v include(foto)}\\par";
    }
    // The loop opens in the row's first cell and closes in its second, ahead of the row's end, so
    // one template row serves the whole list.
    main += "\\trowd\\cellx4000\\cellx8000\\pard\\intbl {\\v for(i,Radky)}{\\v [i]}. {\\v [Nazev]}\\cell"
            "\\pard\\intbl {\\v [Cena|-]}{\\v endfor}\\cell\\row\\pard Konec\\par";
    return {{"hlavni", head + main + "\\pard {\\v endtemplate}\\par}"},
            {"kapitola", head + chapter + "\\pard {\\v endtemplate}\\par}"},
            {"foto", head + "\\pard {\\pict\\pngblip\\picw400\\pich300\\picwgoal6000\\pichgoal4500 " +
                         PictureHex() + "}\\par\\pard {\\v endtemplate}\\par}"}};
}

// The sample profile's templates and the report's data: a price, a name and 200 rows.
void Prepare(TVXReporter& reporter, TVXDataClassObject& data) {
    reporter.SetSouborProfilu(rpt::ProfileSet(Templates(), "Bench"));
    reporter.IdAktualnihoProfilu = 1;
    data.SetDouble("Cena", 1234567.891);
    data.SetString("Nazev", "Rodinn\xFD d\xF9m");
    for (int i = 0; i < 200; ++i) {
        auto* row = new TVXDataClassObject(RowClass());
        row->SetString("Nazev", "Polo\x9eka");
        row->SetDouble("Cena", 1000.0 * i);
        data.GetList("Radky")->Insert(row);
    }
}

void ReportRun(benchmark::State& state) {
    TVXReporter reporter;
    TVXDataClassObject data(ReportClass());
    Prepare(reporter, data);
    int64_t bytes = 0;
    for (auto _ : state) {
        // The data object is handed over again before each run, so this step is part of the
        // measured time.
        reporter.InsertDataObj(&data);
        std::unique_ptr<TMemoryStream> out = reporter.ProcessTemplates("hlavni");
        // A run that makes nothing counts as 0 bytes, which shows in rtf_bytes and does not stop
        // the benchmark.
        bytes = out ? out->GetSize() : 0;
    }
    state.counters["rtf_bytes"] = static_cast<double>(bytes);
}

// Writing the RTF of the report that the run makes, the reference of the run's figure.
void ReportRtfWrite(benchmark::State& state) {
    TVXReporter reporter;
    TVXDataClassObject data(ReportClass());
    Prepare(reporter, data);
    reporter.InsertDataObj(&data);
    std::unique_ptr<TMemoryStream> out = reporter.ProcessTemplates("hlavni");
    if (!out) {
        state.SkipWithError("the run made no report");
        return;
    }
    TRichDocument doc;
    // The view points into the stream's own memory, so out must live until the reading ends.
    ReadRtf(
        std::string_view(reinterpret_cast<const char*>(out->Memory()), static_cast<size_t>(out->GetSize())),
        doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRtf(doc));
}

BENCHMARK(ReportRun)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportRtfWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt reads the platform setting while this object is constructed, so setenv comes first; its
    // last argument 0 keeps a value the caller has already set.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
