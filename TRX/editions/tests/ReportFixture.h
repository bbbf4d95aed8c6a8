#pragma once
// A report generator with the program's template functions and an appraisal on its data stack
// under "Posudek": a test runs a template body of a few lines and reads the paragraphs it printed.

#include "BankFixture.h"

#include "ReportPlugins.h"
#include "RichDocument.h"
#include "RichText.h"
#include "TemplateProfiles.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <initializer_list>
#include <memory>
#include <string>

// The generator's fonts and documents want a GUI application; one per test program.
namespace testutils {
void PrepareTestProgram(int& argc, char** argv) {
    static QGuiApplication app(argc, argv);
}
} // namespace testutils

namespace bankfixture {

// A section of the grid with one method description per variant; without classes of its own a
// variant takes the catalogue's input and result.
struct TVariantRow {
    const char* name;
    uint16_t kind;
    TVXMVariant::ComputeProc compute;
    TVXDataClass* input = nullptr;
    TVXDataClass* result = nullptr;
};
inline TVXMSection* MakeSection(const char* id, const char* grid,
                                std::initializer_list<TVariantRow> variants) {
    auto* s = new TVXMSection(id, grid, id, VXKeptText(id));
    for (const TVariantRow& v : variants) {
        auto* d = new TVXMethodDesc(id, id, nullptr);
        d->Method = new TVXMMethod("TstBank", 900, "T");
        d->AlwaysUsed = 1;
        d->Variants.push_back(new TVXMVariant(
            v.name, v.kind, 0, v.name, v.name, VXKeptText("Vlastní šablona"), 0,
            v.input ? v.input : Catalogue().input->Get(), v.result ? v.result : Catalogue().output->Get(),
            nullptr, nullptr, v.compute, 0, nullptr));
        s->MethodDescs.push_back(d);
    }
    return s;
}

class ReportRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() { (void)Catalogue(); }
    void SetUp() override {
        RegisterReportFunctions(&reporter);
        ResetReportStateSelection();
        review = NewReview();
        posudek = std::make_unique<TVXDataClassObject>(PosudekClass());
        posudek->SetPointer("Posudek", review.get());
    }
    void TearDown() override { ReleaseReportRunRecords(); }
    static TVXDataClass* PosudekClass() {
        static DataItem rows[] = {{"Posudek", dtPointer, 0, 0, 0, 0, nullptr},
                                  {nullptr, 0, 0, 0, 0, 0, nullptr}};
        static TVXDataClass dc("DC_T_POSUDEK", 0, rows);
        return &dc;
    }
    // The body's paragraphs joined by "|"; "{\v ...}" is a command.
    std::string Run(const std::string& body, std::initializer_list<TVXDataObject*> records = {}) {
        const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\pard " + body +
                                "\\par\\pard {\\v endtemplate}\\par}";
        reporter.SetSouborProfilu(rpt::ProfileSet({{"t", rtf}}));
        reporter.IdAktualnihoProfilu = 1;
        reporter.Clear();
        reporter.InsertDataObj(posudek.get());
        for (TVXDataObject* r : records)
            reporter.InsertDataObj(r);
        std::unique_ptr<TMemoryStream> s = reporter.ProcessTemplates("t");
        if (!s) return "<null>";
        TRichDocument doc;
        const std::vector<uint8_t>& b = s->Bytes();
        LoadRichText(doc, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                     QStringLiteral("RTF"));
        QStringList parts;
        for (QTextBlock bl = doc.Body()->begin(); bl.isValid(); bl = bl.next())
            parts << bl.text();
        while (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        return parts.join(QLatin1Char('|')).toStdString();
    }
    // The object's method as "Object" and "Method" of the data stack, above the appraisal.
    TDataStack* StackWith(TVXObject* object, uint32_t method = 0) {
        objTmp = std::make_unique<TVXDataClassObject>(DC_OBJ_TMP());
        objTmp->SetBasic("Object", object);
        objTmp->SetBasic("Method",
                         object && object->MethodCount() > method ? object->GetMethod(method) : nullptr);
        reporter.GetDataStack().ClearDataStack();
        reporter.InsertDataObj(posudek.get());
        reporter.InsertDataObj(objTmp.get());
        return &reporter.GetDataStack();
    }
    TVXDataObject* Call(const char* function, TDataStack* s) { return reporter.FindFuncFce(function)(s); }
    TVXReporter reporter;
    std::unique_ptr<TVXDataClassObject> objTmp;
    std::unique_ptr<TVXReview> review;
    std::unique_ptr<TVXDataClassObject> posudek;
};

} // namespace bankfixture
