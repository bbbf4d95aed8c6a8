/*
 * Runs report templates on the main window's single generator and turns the result into text. A
 * run picks the profile and number symbols, pushes its records on the data stack under a guard,
 * and lets the generator process the template into a memory stream. Report and record texts then
 * go into the main window's hidden control with the options' page, headers and footers; a fragment
 * gets an editor of its own, and a calculation sheet becomes a new text document. Since the
 * generator is shared, a run is refused while another is busy, and the guard must clear the stack
 * before the records are freed.
 */
#include "ReportText.h"

#include "CalcInfo.h"
#include "MainWindow.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "ObjektWindow.h"
#include "Options.h"
#include "RecordTables.h"
#include "ReportPlugins.h"
#include "Review.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "TextDocument.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXMessageBox.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "VXWindowHooks.h"
#include "WPRichText.h"
#include "WindowHelpers.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cmath>
#include <iterator>

namespace {

// Owns the classes behind DC_POSUDEK and DC_TEMPORARY. Both pointers are null until
// RegisterReportDataClasses fills them and again after FinalizeReportDataClasses.
struct TReportClasses {
    std::unique_ptr<TVXOwnedDataClass> posudek;
    std::unique_ptr<TVXOwnedDataClass> temporary;
};

// The instance is built at the first call, so registration does not depend on the order in which
// global objects are constructed.
TReportClasses& Classes() {
    static TReportClasses classes;
    return classes;
}

// Handed to the class DC_TEMPORARY when that class is made. The six names must stay those of the
// rows listed in RegisterReportDataClasses.
void InitTemporary(TVXDataObject* record) {
    record->SetByte("idx", 1);
    record->SetByte("index1", 1);
    record->SetBool("FIRST_NUM", false);
    record->SetBool("TISK_POPIS", true);
    record->SetBool("IS_VYPOCET_K4", true);
    record->SetBool("IS_NOT_VYNOS338", true);
}

// The record that carries the appraisal; freed by its owner after the run.
std::unique_ptr<TVXDataClassObject> PosudekRecord(TVXReview* review) {
    // Registering first makes sure DC_POSUDEK() has a class to give; after the first time the call
    // returns at once.
    RegisterReportDataClasses();
    // The record carries a bare pointer to the review, so the review must outlive the run.
    auto record = std::make_unique<TVXDataClassObject>(DC_POSUDEK());
    record->SetPointer("Posudek", review);
    return record;
}

// The options tree as the report's templates see it: a copy without the passwords, so that no
// template (a user's may lie in a folder that every user of the machine writes) prints them.
std::unique_ptr<TVXDataClassObject> OptionsWithoutSecrets() {
    const auto* tree = dynamic_cast<const TVXDataClassObject*>(GetOptions(OPT_TREE));
    // Without a tree of the expected type there is nothing to copy, and the result is null rather
    // than the uncensored tree.
    if (!tree) return nullptr;
    auto copy = std::make_unique<TVXDataClassObject>(tree);
    if (TVXDataObject* mail = copy->GetDataObject("Komunikace"))
        for (const char* secret : {"SMTP heslo", "KN heslo"})
            mail->SetString(secret, TVXString());
    return copy;
}

// Every way out of a run: the data stack is emptied while the records on it still live (the
// guard is made after them, so it goes first), and the font switch is restored.
class TRunGuard {
public:
    explicit TRunGuard(TVXReporter& generator, bool fontSwitchOff = false) : generator_(generator) {
        // Every run starts in the current state, whatever an earlier template switched to.
        ResetReportStateSelection();
        if (fontSwitchOff && Globals) {
            // The previous value is saved, not assumed to be true, so that the destructor puts
            // back exactly what the run found.
            saved_ = Globals->DefaultFontReset;
            restore_ = true;
            Globals->DefaultFontReset = false;
        }
    }
    ~TRunGuard() {
        generator_.GetDataStack().ClearDataStack();
        // The records the template's functions made for this run are off the stack now.
        ReleaseReportRunRecords();
        if (restore_ && Globals) Globals->DefaultFontReset = saved_;
    }
    // A copy would clear the stack and restore the switch a second time, possibly in the middle of
    // a run.
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;

private:
    TVXReporter& generator_;
    bool saved_ = true;
    // Stays false when the run did not ask for the switch or Globals was missing; the destructor
    // then leaves DefaultFontReset alone.
    bool restore_ = false;
};

// The generator keeps its profile between runs, so the functions that start one call this each
// time. Without the section Print the profile is 0.
void ChooseProfile(TVXReporter& generator) {
    TVXDataObject* print = GetOptions(OPT_PRINT);
    generator.SetIdProfilu(print ? print->GetInt32("Profil") : 0);
}

// Copies the whole buffer by its length, so a zero byte in the text does not cut it short.
std::string StreamText(TMemoryStream& stream) {
    stream.SetPosition(0);
    const std::vector<uint8_t>& bytes = stream.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The options' page, A4 portrait.
void SetPage(TRichDocument& doc) {
    TVXDataObject* page = GetOptions(OPT_PAGE);
    TRichPageLayout& layout = doc.Page;
    // The paper size is in twips and agrees with CentimetresToTwips: 21 cm gives 11905.5, rounded
    // to 11906, and 29.7 cm gives 16838.
    layout.PaperWidth = 11906;
    layout.PaperHeight = 16838;
    layout.Landscape = false;
    layout.PageSize = wp_DinA4;
    // Without the page section the margins the document already has are kept; paper size and
    // decimal tab sign are set in either case.
    if (page) {
        layout.MarginLeft = CentimetresToTwips(page->GetDouble("Stranka LO"));
        layout.MarginRight = CentimetresToTwips(page->GetDouble("Stranka PO"));
        layout.MarginTop = CentimetresToTwips(page->GetDouble("Stranka HO"));
        layout.MarginBottom = CentimetresToTwips(page->GetDouble("Stranka DO"));
    }
    doc.DecimalTabChar = QLatin1Char(',');
}

// Replaces the content of one header or footer; a null or empty text leaves the part empty. The
// RTF is parsed into a document of its own and only its body is inserted, so page settings in that
// RTF do not reach the document being laid out.
void FillPart(QTextDocument* part, const TWPRtfStorage* text) {
    part->clear();
    if (!text || text->IsEmpty()) return;
    TRichDocument source;
    LoadRichText(source, text->RtfText(), QStringLiteral("AUTO"));
    QTextCursor(part).insertFragment(QTextDocumentFragment(source.Body()));
}

// A missing section, a missing text and an empty text all come back as null, so
// SetHeadersAndFooters can choose its fallbacks by testing the pointer alone.
const TWPRtfStorage* PageText(const char* name) {
    TVXDataObject* page = GetOptions(OPT_PAGE);
    const TWPRtfStorage* text = page ? page->GetRichText(name) : nullptr;
    return text && !text->IsEmpty() ? text : nullptr;
}

// The options' headers and footers, for every part the loaded text does not fill itself. A first
// page of its own takes the other pages' part where it has none, as a reader of the RTF would
// otherwise leave it empty.
void SetHeadersAndFooters(TRichDocument& doc) {
    using HF = TRichDocument;
    const auto empty = [&](HF::THeaderFooter which) { return doc.HeaderFooter(which)->isEmpty(); };
    // One filled part is enough: if the loaded text brings, say, just a footer, none of the
    // options' parts is used and its page flags stay as loaded.
    bool ownHeaders = false;
    for (int which = 0; which < HF::hfCount; ++which)
        ownHeaders = ownHeaders || !empty(HF::THeaderFooter(which));
    if (ownHeaders) return;
    // The options' parts serve even and odd pages alike.
    doc.FacingPages = false;
    const TWPRtfStorage* headerFirst = PageText("HeaderFirst");
    const TWPRtfStorage* headerAll = PageText("HeaderAll");
    const TWPRtfStorage* footerFirst = PageText("FooterFirst");
    const TWPRtfStorage* footerAll = PageText("FooterAll");
    FillPart(doc.HeaderFooter(HF::hfHeaderAll), headerAll);
    FillPart(doc.HeaderFooter(HF::hfFooterAll), footerAll);
    // Either first-page text turns the separate first page on for both header and footer. With
    // HeaderFirst and FooterAll set and FooterFirst empty, the first page gets its own header and
    // repeats the common footer.
    doc.TitlePage = headerFirst || footerFirst;
    if (doc.TitlePage) {
        FillPart(doc.HeaderFooter(HF::hfHeaderFirst), headerFirst ? headerFirst : headerAll);
        FillPart(doc.HeaderFooter(HF::hfFooterFirst), footerFirst ? footerFirst : footerAll);
    } else {
        // Without a separate first page its two parts are emptied.
        FillPart(doc.HeaderFooter(HF::hfHeaderFirst), nullptr);
        FillPart(doc.HeaderFooter(HF::hfFooterFirst), nullptr);
    }
}

// The generated text into the main window's hidden control, on the options' page with their
// headers and footers; the stream is freed.
TVXRichText* LayOutGeneratedText(TFMainWindow* main, std::unique_ptr<TMemoryStream>& stream) {
    // The control belongs to the main window and is used again by later runs, so a caller must
    // take what it needs from the returned text before the next one.
    TVXRichText* text = main->VXRichText1;
    TWPRichText& editor = text->Editor();
    editor.Clear();
    SetPage(editor.Document());
    // The load reads straight from the stream's memory, so the stream may be freed only after it
    // returns. The caller's pointer is null from then on.
    text->LoadFromBuffer(reinterpret_cast<const char*>(stream->Memory()),
                         static_cast<int64_t>(stream->Bytes().size()));
    stream.reset();
    SetHeadersAndFooters(editor.Document());
    // Set a second time because the loaded text can carry its own page settings; the options'
    // paper and margins have to win.
    SetPage(editor.Document());
    return text;
}

} // namespace

// The window is registered together with its document before it is activated, and it gets its
// caption before it is shown. Document->Window must be set already.
void ShowDocument(TFMainWindow* main, TVXDocument* document) {
    TVXAppStatus& app = *main->TamApplication;
    app.InsertDocWnd(document->Window, document);
    app.ChangeActiveWnd(document->Window);
    WindowHooks().SetCaption(document->Window, document->GetWindowCaption());
    WindowHooks().ShowWindow(document->Window);
}

void RegisterReportDataClasses() {
    TReportClasses& c = Classes();
    // The first class stands for both, as they are created together here and released together in
    // FinalizeReportDataClasses.
    if (c.posudek) return;
    TVXRowTable posudek;
    posudek.Add("Posudek", dtPointer, DataItemSub(), 0);
    c.posudek = std::make_unique<TVXOwnedDataClass>("DC_POSUDEK", std::move(posudek));
    TVXRowTable temporary;
    temporary.Run(dtByte, {"idx", "index1"}, 0)
        .Run(dtBool, {"FIRST_NUM", "TISK_POPIS", "IS_VYPOCET_K4", "IS_NOT_VYNOS338"}, 0);
    // Given the initialiser as well, so the starting values of the scratch fields are kept in
    // InitTemporary.
    c.temporary = std::make_unique<TVXOwnedDataClass>("DC_TEMPORARY", std::move(temporary), &InitTemporary);
}

void FinalizeReportDataClasses() {
    TReportClasses& c = Classes();
    c.temporary.reset();
    c.posudek.reset();
}

TVXDataClass* DC_POSUDEK() {
    return VXClassOf(Classes().posudek);
}

TVXDataClass* DC_TEMPORARY() {
    return VXClassOf(Classes().temporary);
}

// Each byte is an index into its table. WholeSuffix joins the chosen decimal sign and the chosen
// ending: dec 1 with cur 4 gives ".00", while dec 0 with cur 9 falls back to the first ending and
// gives ",-".
TNumberSymbols NumberSymbolsOf(uint8_t mul, uint8_t div, uint8_t dec, uint8_t tis, uint8_t cur) {
    static const char kMul[] = {'*', '\x95', '\xD7', '\xB7'};
    static const char kDiv[] = {'/', ':', '\xF7'};
    static const char kDec[] = {',', '.'};
    static const char kTis[] = {' ', '\0', '.', ','};
    static const char* const kCur[] = {"-", "\x96", "\x96\x96", "\x96  ", "00"};
    const auto pick = [](const auto& table, uint8_t i) { return i < std::size(table) ? table[i] : table[0]; };
    TNumberSymbols s;
    s.Multiply = pick(kMul, mul);
    s.Divide = pick(kDiv, div);
    s.Decimal = pick(kDec, dec);
    s.Group = pick(kTis, tis);
    s.WholeSuffix = TVXString();
    s.WholeSuffix += s.Decimal;
    s.WholeSuffix += pick(kCur, cur);
    return s;
}

void ApplyNumberSymbols(TVXReporter& generator) {
    TVXDataObject* print = GetOptions(OPT_PRINT);
    // Without the section Print the generator keeps the symbols it had.
    if (!print) return;
    generator.Symbols = NumberSymbolsOf(print->GetByte("Symbol mul"), print->GetByte("Symbol div"),
                                        print->GetByte("Symbol dec"), print->GetByte("Symbol tis"),
                                        print->GetByte("Symbol cur"));
}

// An inch is 2.54 cm and 1440 twips, so a margin of 2 cm becomes 1133.9 and is rounded to 1134.
// Infinity and NaN give 0, as lround has no defined result for them.
int32_t CentimetresToTwips(double cm) {
    if (!std::isfinite(cm)) return 0;
    return static_cast<int32_t>(std::lround(cm * 1440.0 / 2.54));
}

// Needs a review and the hidden control, otherwise the result is null. The template name comes
// from the review's methodology; with no methodology or no name, nothing is processed and the
// result is null too.
TVXRichText* GenerateReportText(TFMainWindow* main, TVXReview* review) {
    if (!main || !review || !main->VXRichText1) return nullptr;
    TVXReporter& generator = *main->VXReporter1;
    // A run in progress keeps its data stack: this one is refused before it pushes anything.
    if (generator.Busy()) return nullptr;
    ApplyNumberSymbols(generator);
    // The summary is owned here and may be null, in which case it is left off the stack.
    std::unique_ptr<TVXDataClassObject> summary(review->GetSummaryData());
    ChooseProfile(generator);
    std::unique_ptr<TVXDataClassObject> posudek = PosudekRecord(review);
    const std::unique_ptr<TVXDataClassObject> options = OptionsWithoutSecrets();
    std::unique_ptr<TMemoryStream> stream;
    {
        // The guard also covers the layout: the return expression below is evaluated before the
        // guard is destroyed, so the text is loaded while DefaultFontReset is still off.
        TRunGuard guard(generator, true);
        generator.InsertDataObj(options.get());
        generator.InsertDataObj(GetActiveUserOptions(&review->ReviewData));
        generator.InsertDataObj(posudek.get());
        generator.InsertDataObj(&review->ReviewData);
        generator.InsertDataObj(&review->StaticData);
        if (summary) generator.InsertDataObj(summary.get());
        const char* name = review->Methodology ? review->Methodology->ReportTemplate : nullptr;
        if (name) stream = generator.ProcessTemplates(name);
        if (!stream) return nullptr;
        return LayOutGeneratedText(main, stream);
    }
}

// The records stay the caller's and must live until the return, when the guard has taken them off
// the stack.
TVXRichText* GenerateRecordsText(TFMainWindow* main, const char* templateName,
                                 const std::vector<TVXDataObject*>& records) {
    if (!main || !templateName || !main->VXRichText1) return nullptr;
    TVXReporter& generator = *main->VXReporter1;
    if (generator.Busy()) return nullptr;
    ChooseProfile(generator);
    ApplyNumberSymbols(generator);
    TRunGuard guard(generator, true);
    for (TVXDataObject* record : records)
        generator.InsertDataObj(record);
    std::unique_ptr<TMemoryStream> stream = generator.ProcessTemplates(templateName);
    if (!stream) return nullptr;
    return LayOutGeneratedText(main, stream);
}

// Builds the fragment in a new editor, so the text in the main window's hidden control is not
// disturbed. The font switch is left as it is.
std::unique_ptr<TWPRichText> GenerateTemplateFragment(TFMainWindow* main, const QString& templateName) {
    if (!main) return nullptr;
    TVXDocument* document = main->TamApplication->ActiveDocument;
    // An active document that is not an appraisal gives null, just as having none does.
    auto* review = dynamic_cast<TVXReview*>(document);
    if (!review) return nullptr;
    TVXReporter& generator = *main->VXReporter1;
    if (generator.Busy()) return nullptr;
    ChooseProfile(generator);
    ApplyNumberSymbols(generator);
    std::unique_ptr<TVXDataClassObject> posudek = PosudekRecord(review);
    std::unique_ptr<TMemoryStream> stream;
    {
        TRunGuard guard(generator);
        generator.InsertDataObj(GetOptions(OPT_PRINT));
        generator.InsertDataObj(posudek.get());
        generator.InsertDataObj(&review->ReviewData);
        stream = generator.ProcessTemplates(templateName.toUtf8().constData());
    }
    if (!stream) return nullptr;
    auto fragment = std::make_unique<TWPRichText>();
    fragment->LoadFromBytes(StreamText(*stream), QStringLiteral("AUTO"));
    return fragment;
}

// One object for the whole program: each calculation sheet passes it to Compute, and the reference
// stays valid between sheets.
CalcInfo& CalculationSheetInfo() {
    static CalcInfo info;
    return info;
}

void GenerateCalculationSheet(TFMainWindow* main, IObjektWindow* window) {
    if (!main || !main->VXRichText1) return;
    TVXAppStatus& app = *main->TamApplication;
    // A window passed in goes first; the active one is a fallback and may be of another kind,
    // which the cast turns into null.
    if (!window) window = dynamic_cast<IObjektWindow*>(app.ActiveWindow);
    TVXMethod* method = window ? window->Method() : nullptr;
    if (!method || !method->Variant || !method->Object) return;
    TVXMVariant* variant = method->Variant;
    TVXReporter& generator = *main->VXReporter1;
    // Tested before the wait window, the commit and the computation, so a refused call changes
    // nothing.
    if (generator.Busy()) return;

    MessageWindow wait("Oceňuje se objekt ..."_vx, crHourGlass);
    // Must come before Check and Compute, which work on the method: input committed after them
    // would be missing from this sheet.
    CommitActiveEditor(app.ActiveWindow);
    {
        TVXConsistList findings;
        // A variant without a check has no findings and goes straight on. Errors end the sheet
        // before anything is computed; warnings are shown and the sheet continues.
        if (variant->Check) variant->Check(method, findings);
        if (findings.IsError()) {
            wait.Hide();
            VXMessageBox("Nelze zobrazit výpočet objektu. "_vx + findings.AsText(), "Chyba"_vx,
                         MB_OK | MB_ICONWARNING);
            return;
        }
        if (findings.IsWarning())
            VXMessageBox(findings.AsText(), "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
    }
    auto result = std::make_unique<TVXDataClassObject>(variant->ResultClass);
    // Runs before the template, so the shared figures are handed over for computing even if the
    // template then gives no text.
    if (variant->Compute) variant->Compute(method, &CalculationSheetInfo(), result.get());
    ChooseProfile(generator);
    ApplyNumberSymbols(generator);
    auto objTmp = std::make_unique<TVXDataClassObject>(DC_OBJ_TMP());
    objTmp->SetBasic("Object", method->Object);
    objTmp->SetBasic("Method", method);
    objTmp->SetString("StavSB", "Ocenění"_vx);
    std::unique_ptr<TMemoryStream> stream;
    {
        TRunGuard guard(generator);
        generator.InsertDataObj(GetOptions(OPT_PRINT));
        generator.InsertDataObj(objTmp.get());
        generator.InsertDataObj(&method->Object->Data);
        generator.InsertDataObj(&method->Input);
        generator.InsertDataObj(result.get());
        if (variant->TemplateName) stream = generator.ProcessTemplates(variant->TemplateName);
    }
    // The guard's block has ended here, so the stack is already empty while the stream lives on
    // for the load.
    if (!stream) return;

    TVXRichText* text = main->VXRichText1;
    text->Editor().Clear();
    // Of the settings made by SetPage just the decimal tab sign is set here; the options' margins,
    // headers and footers are not applied to the sheet.
    text->Editor().Document().DecimalTabChar = QLatin1Char(',');
    text->LoadFromBuffer(reinterpret_cast<const char*>(stream->Memory()),
                         static_cast<int64_t>(stream->Bytes().size()));
    stream.reset();
    auto document = std::make_unique<TVXTextDocument>();
    OpenTextDocumentInEditor(document.get(), text);
    document->Window = document->CreateDocWindow();
    // If no window came about, the unique_ptr still owns the document and frees it. Past this
    // point release() gives it up, and the function no longer frees it.
    if (!document->Window) return;
    ShowDocument(main, document.release());
}
