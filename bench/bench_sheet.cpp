// A sheet of 300 rooms and 8 columns: painting it whole (every line measured) and binding it
// again after the list changed.

#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXForm.h"
#include "VXList.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures a sheet control bound to a list of 300 generated rooms, once for drawing it into an
// image and once for refreshing it after the list grows and shrinks. RoomClass and FlatClass
// describe the data, and Fixture fills it, binds a form to it and puts the sheet on that form.
// Both benchmarks work on the one fixture that Shared keeps, so each must leave the list as it
// found it.
TVXDataClass* RoomClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},  {"Popis", dtString, 0, 0, 0, 1, nullptr},
        {"Plocha", dtDouble, 0, 0, 0, 1, nullptr}, {"Koef", dtDouble, 0, 0, 0, 1, nullptr},
        {"Pocet", dtWord, 0, 0, 0, 1, nullptr},    {"Podlazi", dtInt16, 0, 0, 0, 1, nullptr},
        {"Druh", dtByte, 0, 0, 0, 1, nullptr},     {"Obyt", dtBool, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_BENCH_ROOM", 0, rows);
    return &dc;
}

TVXDataClass* FlatClass() {
    static DataItem rows[] = {{"Mistnosti", dtList, RoomClass(), 0, 0, 1, nullptr},
                              {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_BENCH_FLAT", 0, rows);
    return &dc;
}

struct Fixture {
    Fixture() {
        flat = std::make_unique<TVXDataClassObject>(FlatClass());
        for (int i = 0; i < 300; ++i) {
            auto* e = new TVXDataClassObject(RoomClass());
            e->SetString("Nazev", TVXString(("Mistnost " + std::to_string(i)).c_str()));
            e->SetString("Popis", "Podlaha dlazba, steny omitka, strop podhled"_vx);
            e->SetDouble("Plocha", 10.25 + i);
            e->SetDouble("Koef", 0.85);
            e->SetWord("Pocet", static_cast<uint16_t>(i));
            flat->GetList("Mistnosti")->Insert(e);
        }
        form = std::make_unique<TVXDialogForm>();
        // The form gets its data before the sheet is made, and Loaded below runs last, once the
        // reference and all eight columns are set.
        form->SetDataObject(flat.get(), nullptr);
        sheet = new TVXSheet(form.get());
        sheet->Reference = "Mistnosti";
        const char* refs[] = {"Nazev", "Popis", "Plocha", "Koef", "Pocet", "Podlazi", "Druh", "Obyt"};
        for (const char* r : refs) {
            TGridColumn* c = sheet->Columns.Add();
            c->Reference = r;
            c->Caption = r;
            c->SetWidth(80);
        }
        sheet->Loaded();
    }
    // Members are destroyed in reverse order, so the form goes before the data it is bound to;
    // keep flat declared first.
    std::unique_ptr<TVXDataClassObject> flat;
    std::unique_ptr<TVXDialogForm> form;
    TVXSheet* sheet;
};

Fixture& Shared() {
    // Built on the first call, from inside a benchmark, when main has already made the
    // QApplication that widgets need.
    static Fixture f;
    return f;
}

void BM_PaintSheet(benchmark::State& state) {
    Fixture& f = Shared();
    QImage img(f.sheet->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        f.sheet->Paint();
        f.sheet->render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_PaintSheet)->Unit(benchmark::kMillisecond);

void BM_BindAfterListChanged(benchmark::State& state) {
    Fixture& f = Shared();
    TVXList* list = f.flat->GetList("Mistnosti");
    for (auto _ : state) {
        // One iteration refreshes twice, with 301 rooms and then with 300 again, so the figure
        // covers two bindings.
        list->Insert(new TVXDataClassObject(RoomClass()), 0);
        f.sheet->Refresh();
        // Extract gives the room back to the caller, who deletes it. The cast keeps the argument a
        // number, as a bare 0 also converts to a null pointer.
        delete list->Extract(static_cast<uint16_t>(0));
        f.sheet->Refresh();
    }
}
BENCHMARK(BM_BindAfterListChanged)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitVXControls();
    Globals->SetDefaults();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
