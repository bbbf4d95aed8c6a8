// The XML of a savings-bank appraisal's lists of ownership, as its package for the bank's valuation
// system makes it: the normalised copy of the lists, the exporter's run over the schema's element
// tree with the main window's handlers, and the XML text in memory, a fresh exporter each time.
// Beside it xmllint judging the same XML against the schema (--schema), as the bank's side would.

#include "BankEditions.h"
#include "BenchKit.h"
#include "IdentifikaceNemovitosti.h"
#include "MarketMethodologies.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "OwnershipRecords.h"
#include "REVExport.h"
#include "Review.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXXSDExporter.h"
#include "XsdElement.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// Makes an empty list the first time an item is asked for, so callers can insert without checking.
// The list is then fetched from the record again, not kept from the new.
TVXList* ListOf(TVXDataObject& record, const char* item) {
    if (!record.GetList(item)) record.SetList(item, new TVXList);
    return record.GetList(item);
}

// The object goes into the list while still empty and the caller fills it through the returned
// pointer; nothing here deletes it.
TVXDataObject* Add(TVXDataObject& record, const char* list, TVXDataClass* dataClass) {
    auto* e = new TVXDataClassObject(dataClass);
    ListOf(record, list)->Insert(e);
    return e;
}

// Numbers a test value: N("V", 3) gives "V3".
std::string N(const char* prefix, uint32_t i) {
    return prefix + std::to_string(i);
}

// Each handler gives a fixed answer and leaves its elements and strings alone, so next to nothing
// of the measured time is spent in callbacks.
void Handlers(TVXXSDExporter& x) {
    x.OnEditOccurance = [](TVXXSDExporter*, XSD::Element*, TVXDataObject*) { return int(XSD::Excluded); };
    x.OnEditValue = [](TVXXSDExporter*, XSD::Element*, TVXString&, double&, TVXDataObject*) { return true; };
    x.OnProcessBookCode = [](TVXXSDExporter*, XSD::Element*, const BookCodeItem*, uint32_t, TVXString&,
                             TVXString&) { return true; };
    x.OnProcessChoices = [](TVXXSDExporter*, char, XSD::Element*, TVXDataObject*) { return -1; };
    x.OnProcessSpecialType = [](TVXXSDExporter*, XSD::Element*, TVXDataObject*) { return 0; };
}

// A savings-bank appraisal of a large estate: 20 lists of ownership, each with 20 owners, 50
// buildings, 50 units and 400 parcels.
struct TSetup {
    // The library, the model, the lexicon, the catalogue and the bank editions are set up before
    // the review is made from its methodology. The constructor then fills the review and exports
    // it once, which gives the file for xmllint and the size for the throughput.
    TSetup() {
        VXLibraryInit();
        RegisterAppraisalModel();
        benchkit::RegisterLexicon();
        BuildMethodologyCatalogue();
        InstallBankEditions();
        review = std::make_unique<TVXReview>(GetMethodologyMarvelna());
        TVXDataObject& d = review->ReviewData;
        d.SetWord("Typ nemovitosti", 0);
        d.SetByte("Multi LV", 1);
        // Emptied first, so that the review holds exactly the 20 lists made below, whatever it
        // started with.
        ListOf(d, "Listy vlastnictvi")->Clear(true);
        // In all 20 x (20 + 50 + 50 + 400) = 10 400 objects, besides the 20 lists themselves,
        // which are named "100" to "119".
        for (uint32_t s = 0; s < 20; ++s) {
            TVXDataObject* lv = Add(d, "Listy vlastnictvi", DC_LV());
            lv->SetString("Název"_vx.c_str(), TVXString(std::to_string(100 + s).c_str()));
            lv->SetString("Kód region"_vx.c_str(), "62");
            lv->SetString("Kód okres"_vx.c_str(), "2");
            lv->SetString("Obec TXT", "Brno");
            lv->SetString("KU TXT", "Černá Pole"_vx);
            lv->SetDword("Kód KU"_vx.c_str(), 610372);
            for (uint32_t i = 0; i < 20; ++i) {
                TVXDataObject* owner = Add(*lv, "Vlastnici", DC_LV_VLASTNIK());
                owner->SetString("Id", N("V", i).c_str());
                owner->SetString("Nazev", N("Stavby a.s. ", i).c_str());
                owner->SetString("Adresa", "Brno, Údolní 53"_vx);
                owner->SetString("Vlastnik.ICO", "25596641");
            }
            // Each pass makes a building and a unit that carry the same building number: i = 3
            // gives building "S3" with number "13", and a unit in "13" with number "4". Unit
            // numbers run from 1 to 9 and start again.
            for (uint32_t i = 0; i < 50; ++i) {
                TVXDataObject* building = Add(*lv, "Stavby", DC_LV_STAVBA());
                building->SetString("Id", N("S", i).c_str());
                building->SetString("IdLV", N("L", s).c_str());
                building->SetString("CP", std::to_string(10 + i).c_str());
                building->SetString("CastObce", "Černá Pole"_vx);
                TVXDataObject* unit = Add(*lv, "Jednotky", DC_LV_JEDNOTKA());
                unit->SetString("CisloStavby", std::to_string(10 + i).c_str());
                unit->SetString("CisloJednotky", std::to_string(1 + i % 9).c_str());
            }
            for (uint32_t i = 0; i < 400; ++i) {
                TVXDataObject* parcel = Add(*lv, "Pozemky", DC_LV_POZEMEK());
                parcel->SetString("PCKmen", std::to_string(100 + i).c_str());
                // The areas differ from parcel to parcel, from 100 up to 100 + 399 x 7 = 2893.
                parcel->SetDword("Vymera", 100 + i * 7);
            }
        }
        path = benchkit::DataDir() + "/lv.xml";
        // If the export is refused, no file is written here and bytes stays 0, which BM_XmlExport
        // takes as the sign of failure.
        TMemoryStream* xml = Export();
        if (xml) {
            benchkit::WriteAll(path, std::string(reinterpret_cast<const char*>(xml->Memory()),
                                                 static_cast<size_t>(xml->GetSize())));
            bytes = xml->GetSize();
        }
        delete xml;
    }
    // The package's XML as the export makes it; null when the exporter refused the lists.
    TMemoryStream* Export() {
        // Package and exporter are made anew in each call, so no state of an earlier run shortens
        // a later one. Both are gone on return; the stream passes to the caller, who deletes it.
        const std::unique_ptr<TVXDataClassObject> package(MakeOwnershipPackage(*review));
        TVXXSDExporter x;
        Handlers(x);
        TMemoryStream* xml = nullptr;
        // The stream is asked for only after the export has succeeded.
        if (!x.ExportToXml(IdentifikaceNemovitostiElement(), package.get(), false) ||
            !x.GenerateMemoryStream(xml))
            return nullptr;
        return xml;
    }
    std::unique_ptr<TVXReview> review;
    std::string path;
    int64_t bytes = 0;
};

// Built at the first call and shared by both benchmarks. The library runs a benchmark function
// several times to find its iteration count, and the static keeps the costly set-up from being
// repeated.
TSetup& Setup() {
    static TSetup setup;
    return setup;
}

void BM_XmlExport(benchmark::State& state) {
    TSetup& s = Setup();
    if (s.bytes == 0) {
        state.SkipWithError("the export failed");
        return;
    }
    for (auto _ : state) {
        TMemoryStream* xml = s.Export();
        if (!xml) {
            state.SkipWithError("the export failed");
            break;
        }
        benchmark::DoNotOptimize(xml->Memory());
        delete xml;
    }
    // Counts the size of the set-up's export for each iteration, which holds because the review
    // does not change between runs.
    state.SetBytesProcessed(int64_t(state.iterations()) * s.bytes);
    state.SetLabel(std::to_string(s.bytes / 1024) + " kB");
}
BENCHMARK(BM_XmlExport)->Unit(benchmark::kMillisecond);

void BM_XmllintSchema(benchmark::State& state) {
    TSetup& s = Setup();
    // The redirection needs a shell, so the path stands in single quotes and must not contain one
    // itself. The error output is dropped, as only the outcome and the time matter.
    const std::string command = "xmllint --noout --schema '" TRX_IDENTKN_XSD "' '" + s.path + "' 2>/dev/null";
    // The export's output must be what the schema takes, or the comparison means nothing.
    if (benchkit::TimeCommand(command) < 0) {
        state.SkipWithError("xmllint refuses the export's XML");
        return;
    }
    for (auto _ : state) {
        const double seconds = benchkit::TimeCommand(command);
        if (seconds < 0) {
            state.SkipWithError("xmllint failed");
            break;
        }
        // With UseManualTime the library counts only what is reported here, so each completed
        // iteration has to set it.
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s.bytes);
}
BENCHMARK(BM_XmllintSchema)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
