// The savings bank's report tables: the constructions in both states, the cost-method figures side
// by side, the other structures valued with the land, the bank data of the building, the usual
// price per square metre, the totals of the units overview, the kinds of units with an income and
// the coefficient tables of the comparison method.

#include "BankTables.h"
#include "TemplateRecords.h"

#include "BuildingRecords.h"
#include "CostValueRecords.h"
#include "Method.h"
#include "Object.h"
#include "RecordTables.h"
#include "ReportPlugins.h"
#include "Review.h"
#include "ReviewData.h"
#include "Rounding.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Owns the record classes of the bank tables from registration until they are unregistered; an
// empty pointer means not registered.
struct TTableClasses {
    std::unique_ptr<TVXOwnedDataClass> konstrukceItem, konstrukce, tableItem, table, dataVho, dataReport, joc,
        vynos, koefItem, koef;
};

TTableClasses& Classes() {
    static TTableClasses classes;
    return classes;
}

// A construction counts as fully finished, 100, with no demolition work until a row says
// otherwise.
void InitKonstrukceItem(TVXDataObject* r) {
    r->SetDouble("Rozestavenost", 100.0);
    r->SetDouble("Bouraci_prace", 0.0);
}

// These are the Double items of DC_PREPARE_TABLE_ITEM; its two Word items cannot hold NaN and are
// therefore not listed. A Double added to that class needs an entry here to start as not given.
constexpr const char* kTableDoubles[] = {
    "BUZ_ZP",  "BUZ_OP",  "BUZ_PPC",        "BUZ_JCS", "BUZ_JCena", "BUZ_Rozestavenost",
    "BUZ_RCS", "BUZ_RCB", "BUZ_Opotrebeni", "BUZ_VHS", "BUZ_VHB",   "BUZ_Pozemek"};

void InitTableItem(TVXDataObject* r) {
    for (const char* item : kTableDoubles)
        r->SetDouble(item, NaN_Double());
}

// Creates both nested records together with the outer one, so the preparing functions can fetch SS
// and BS and write into them at once, even for a state that ends up without data.
void InitBothStates(TVXDataObject* r) {
    r->CreateDataObject("SS");
    r->CreateDataObject("BS");
}

void InitKoefItem(TVXDataObject* r) {
    for (const char* item : {"VK", "PK", "OK"})
        r->SetDouble(item, NaN_Double());
}

// Gives null while the class is not registered. The record is handed to KeepForReportRun straight
// away, and no function here deletes it, not even one that later gives up and returns null.
TVXDataClassObject* NewRecord(const std::unique_ptr<TVXOwnedDataClass>& cls) {
    if (!cls) return nullptr;
    auto* r = new TVXDataClassObject(cls->Get());
    KeepForReportRun(r);
    return r;
}

// The list index is 16 bits wide. Without the upper check, row 65536 would be cast to 0 and return
// the first row again. A null list, an index past the end and an entry of another type all give
// null.
TVXDataObject* Row(TVXList* list, uint32_t i) {
    return list && i < list->Count() && i <= 0xFFFF
               ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
               : nullptr;
}

uint32_t CountOf(const TVXList* list) {
    return list ? list->Count() : 0;
}

// The first method of a valued object; null for an object without one.
TVXMethod* MethodOf(TVXObject* object) {
    return object && object->MethodCount() > 0 ? object->GetMethod(0) : nullptr;
}

uint32_t TypStavby(TVXReview* review) {
    return review->ReviewData.GetDword("Typ stavby");
}

// The Double "PPC" of the cost method's result, where it has one, as the table's floor area.
void TakeFloorArea(TVXDataObject* from, TVXDataObject* to) {
    if (from->TestData("PPC") == dtDouble) to->SetDouble("BUZ_PPC", from->GetDouble("PPC"));
}

// The nested bank data of an input record, or the record itself where it has none.
TVXDataObject* BankData(TVXDataObject* input) {
    if (input->TestData("AdditionalBUZ") == dtDataObject)
        if (TVXDataObject* nested = input->GetDataObject("AdditionalBUZ")) return nested;
    return input;
}

// Each entry is assigned to a new record, so the report's list does not share row objects with the
// stored one. A null source list copies nothing.
void CopyRows(TVXList* from, TVXList* to) {
    if (!to) return;
    for (uint32_t i = 0; i < CountOf(from); ++i)
        if (TVXDataObject* entry = Row(from, i)) {
            auto* copy = new TVXDataClassObject(DC_VECNA_OSTATNI());
            copy->Assign(entry);
            to->Insert(copy);
        }
}

// Price per square metre and ownership share for one state: 0 is the current state, 1 the future
// one, and a negative value follows the appraisal, where any building state other than 0 means
// future.
TVXDataObject* Joc(TDataStack* stack, int state) {
    TVXDataClassObject* r = NewRecord(Classes().joc);
    if (!r) return nullptr;
    uint32_t s1 = 1, s2 = 1;
    if (TVXReview* review = StackReview(stack)) {
        TVXDataObject& data = review->ReviewData;
        const bool future = state < 0 ? TypStavby(review) != 0 : state == 1;
        double area = 0, price = 0;
        // Both figures must be on the stack; if either is absent JOC is not set, while the share
        // is still filled in below.
        if (StackDouble(stack, "PPC", area) &&
            StackDouble(stack, future ? "Obvykla cena BS" : "Obvykla cena SS", price)) {
            // The area is rounded before dividing, and one that rounds to 0 sets no price, which
            // also avoids a division by zero. An area of 50 with a price of 2,500,000 gives a JOC
            // of 50,000.
            const double a = RoundTo2(area);
            if (a > 0) r->SetDouble("JOC", RoundToInt(price / a));
        }
        TVXList* sheets = data.GetList("Listy vlastnictvi");
        const bool allSheets = data.GetByte("Multi LV") != 0;
        // The first sheet is always looked at, further ones only when "Multi LV" is not 0. Only
        // the first unit of a sheet is read, and sheets without one are skipped.
        for (uint32_t i = 0; i < CountOf(sheets) && (i == 0 || allSheets); ++i) {
            TVXDataObject* unit = Row(Row(sheets, i) ? Row(sheets, i)->GetList("Jednotky") : nullptr, 0);
            if (!unit) continue;
            s1 = unit->GetDword("SPodil P1");
            s2 = unit->GetDword("SPodil P2");
        }
    }
    // Without any unit the share stays 1/1.
    r->SetDword("SPodil 1", s1);
    r->SetDword("SPodil 2", s2);
    return r;
}

// Values 10, NaN and 5 add up to 15 when missing values are skipped, but to NaN when they are not,
// because NaN carries through an addition. A null or empty list gives 0.
double SumOf(TVXList* list, const char* item, bool skipNotGiven) {
    double sum = 0;
    for (uint32_t i = 0; i < CountOf(list); ++i)
        if (TVXDataObject* row = Row(list, i)) {
            const double v = row->GetDouble(item);
            if (!(skipNotGiven && std::isnan(v))) sum += v;
        }
    return sum;
}

// The totals of one list of the overview: the prices skip rows without a value, the areas do not.
struct TTotals {
    // The names are target items in the overview record. Their positions must match the source
    // arrays in UnitsOverview, since the two are paired by index alone.
    const char* list;
    const char* prices[6]; // RC, VHS, VHB, UC, CV, OCB
    const char* areas[5];  // Plocha, Plocha balkon, Plocha sklep, Plocha zahrada, Upravena plocha
};
// Garages total only the plain area; the null entries make UnitsOverview skip the other four.
const TTotals kTotals[] = {
    {"Byty",
     {"BRC", "BVHS", "BVHB", "BPC", "BVC", "BOC"},
     {"SBPlocha", "SBBalkon", "SBSklep", "SBZahrada", "SBCelkem"}},
    {"Nebyty",
     {"NRC", "NVHS", "NVHB", "NPC", "NVC", "NOC"},
     {"SNPlocha", "SNBalkon", "SNSklep", "SNZahrada", "SNCelkem"}},
    {"Garaze",
     {"GRC", "GVHS", "GVHB", "GPC", "GVC", "GOC"},
     {"SGPlocha", nullptr, nullptr, nullptr, nullptr}},
};

// Records the chosen state in the shared selection before looking the overview up, so the
// selection changes even when null is returned. PJVynosFce reads the overview name from there, so
// the overview function of the wanted state has to run before it.
TVXDataObject* UnitsOverview(TDataStack* stack, bool future) {
    TReportStateSelection& selection = ReportStateSelection();
    selection.CurrentObjectsBundle = future ? "ObjectsF" : "Objects";
    selection.CurrentUnitsOverview = Utf8ToVX(future ? "Přehled jednotek BS" : "Přehled jednotek");
    TVXDataObject* v = StackRecord(stack, selection.CurrentUnitsOverview.c_str());
    if (!v) return nullptr;
    const char* prices[] = {"RC", "VHS", "VHB", "UC", "CV", "OCB"};
    const char* areas[] = {"Plocha", "Plocha balkon", "Plocha sklep", "Plocha zahrada", "Upravena plocha"};
    for (const TTotals& t : kTotals) {
        TVXList* list = v->GetList(t.list);
        for (size_t i = 0; i < std::size(prices); ++i)
            v->SetDouble(t.prices[i], SumOf(list, prices[i], true));
        for (size_t i = 0; i < std::size(areas); ++i)
            if (t.areas[i]) v->SetDouble(t.areas[i], SumOf(list, areas[i], false));
    }
    return v;
}

// Lays three independent coefficient tables side by side, joined by row number only. If any of the
// three lists is missing, no rows are produced at all.
void KoefRows(TDataStack* stack, const char* size, const char* floor, const char* orientation, TVXList* out) {
    TVXList* sizes = StackList(stack, size);
    TVXList* floors = StackList(stack, floor);
    TVXList* orientations = StackList(stack, orientation);
    if (!sizes || !floors || !orientations || !out) return;
    // The longest list sets the number of rows. With 5 sizes, 8 floors and 2 orientations there
    // are 8 rows; from the third on, OK keeps its initial NaN, and from the sixth on VK does too.
    const uint32_t n = std::max({sizes->Count(), floors->Count(), orientations->Count()});
    for (uint32_t i = 0; i < n; ++i) {
        auto* row = new TVXDataClassObject(DC_BUZ_PREPARE_KOEFICIENTY_ITEM());
        if (TVXDataObject* s = Row(sizes, i)) {
            row->SetInt32("VOD", s->GetInt32("Od"));
            row->SetInt32("VDO", s->GetInt32("Do"));
            row->SetDouble("VK", s->GetDouble("Hodnota"));
        }
        if (TVXDataObject* f = Row(floors, i)) {
            row->SetInt32("POD", f->GetInt32("Od"));
            row->SetInt32("PDO", f->GetInt32("Do"));
            row->SetDouble("PK", f->GetDouble("Hodnota"));
        }
        if (TVXDataObject* o = Row(orientations, i)) {
            row->SetString("O", o->GetString("Nazev"));
            row->SetDouble("OK", o->GetDouble("Hodnota"));
        }
        out->Insert(row);
    }
}

} // namespace

// Builds the classes from the inside out: a row class must exist before the table that refers to
// it through Get(), so konstrukceItem precedes konstrukce, tableItem precedes table and koefItem
// precedes koef.
void RegisterBankTableClasses() {
    TTableClasses& c = Classes();
    // The first class built serves as the mark for the whole group, so a repeated call does
    // nothing.
    if (c.konstrukceItem) return;
    RegisterCostValueRecordClasses();
    TVXRowTable item;
    item.Add("Konstrukce", dtByte, DataItemSub(), 1, "Identifikátor konstrukce")
        .Add("Název konstrukce", dtString, DataItemSub(), 1, "Název konstrukce")
        .Add("Popis", dtString, DataItemSub(), 1, "Popis provedení konstrukce")
        .Add("PopisF", dtString, DataItemSub(), 1, "Popis provedení konstrukce v budoucím stavu")
        .Add("Rozestavenost", dtDouble, DataItemSub(), 1, "Hodnota rozestavěnosti konstrukce")
        .Add("Bouraci_prace", dtDouble, DataItemSub(), 1, "Bourací práce");
    c.konstrukceItem =
        std::make_unique<TVXOwnedDataClass>("DC_BUZ_KONSTRUKCE_ITEM", std::move(item), &InitKonstrukceItem);
    TVXRowTable konstrukce;
    konstrukce.Run(dtBool, {"IsVecnaCurrent", "IsVecnaSimpleFuture", "IsVecnaFullFuture"}, 0)
        .Add("Konstrukce", dtList, c.konstrukceItem->Get(), 0)
        .Add("Rozestavenost", dtDouble, DataItemSub(), 0);
    c.konstrukce = std::make_unique<TVXOwnedDataClass>("DC_BUZ_KONSTRUKCE", std::move(konstrukce));
    TVXRowTable tableItem;
    tableItem
        .Run(dtDouble,
             {"BUZ_ZP", "BUZ_OP", "BUZ_PPC", "BUZ_JCS", "BUZ_JCena", "BUZ_Rozestavenost", "BUZ_RCS",
              "BUZ_RCB"},
             0)
        .Run(dtWord, {"BUZ_Stari", "BUZ_Dalsi zivotnost"}, 0)
        .Run(dtDouble, {"BUZ_Opotrebeni", "BUZ_VHS", "BUZ_VHB", "BUZ_Pozemek"}, 0);
    c.tableItem =
        std::make_unique<TVXOwnedDataClass>("DC_PREPARE_TABLE_ITEM", std::move(tableItem), &InitTableItem);
    TVXRowTable table;
    table.Add("SS", dtDataObject, c.tableItem->Get()).Add("BS", dtDataObject, c.tableItem->Get());
    // The initialiser creates the SS and BS records that this table declares; the names in both
    // places have to agree.
    c.table = std::make_unique<TVXOwnedDataClass>("DC_BUZ_PREPARE_TABLE", std::move(table), &InitBothStates);
    TVXRowTable vho;
    vho.Run(dtBool, {"IsPresent", "IsSimpleFuture", "IsFullFuture"})
        .Add("OSList SS", dtList, DC_VECNA_OSTATNI())
        .Add("OSList BS", dtList, DC_VECNA_OSTATNI())
        .Add("SS", dtDataObject, DC_VECNA_THU())
        .Add("BS", dtDataObject, DC_VECNA_THU());
    c.dataVho =
        std::make_unique<TVXOwnedDataClass>("DC_BUZ_PREPARE_DATA_VHO", std::move(vho), &InitBothStates);
    TVXRowTable report;
    report.Add("SS", dtDataObject, DC_ADDITIONAL())
        .Add("BS", dtDataObject, DC_ADDITIONAL())
        .Run(dtDouble, {"Pozemek", "Rozestavenost"});
    c.dataReport =
        std::make_unique<TVXOwnedDataClass>("DC_BUZ_PREPARE_DATA_REPORT", std::move(report), &InitBothStates);
    TVXRowTable joc;
    joc.Add("JOC", dtDouble).Run(dtDword, {"SPodil 1", "SPodil 2"});
    c.joc = std::make_unique<TVXOwnedDataClass>("DC_BUZ_PREPARE_JOC", std::move(joc));
    TVXRowTable vynos;
    vynos.Run(dtBool, {"IsVynos", "VynosByty", "VynosNebyty", "VynosGaraze"});
    c.vynos = std::make_unique<TVXOwnedDataClass>("DC_BUZ_PJVYNOS", std::move(vynos));
    TVXRowTable koefItem;
    koefItem.Run(dtInt32, {"VOD", "VDO"})
        .Add("VK", dtDouble)
        .Run(dtInt32, {"POD", "PDO"})
        .Add("PK", dtDouble)
        .Add("O", dtString)
        .Add("OK", dtDouble);
    c.koefItem = std::make_unique<TVXOwnedDataClass>("DC_BUZ_PREPARE_KOEFICIENTY_ITEM", std::move(koefItem),
                                                     &InitKoefItem);
    TVXRowTable koef;
    koef.Add("KoeficientyByty", dtList, c.koefItem->Get())
        .Add("KoeficientyNebyty", dtList, c.koefItem->Get());
    c.koef = std::make_unique<TVXOwnedDataClass>("DC_BUZ_PREPARE_KOEFICIENTY", std::move(koef));
}

// Releases the classes in the reverse order of registration, so a table goes before the row class
// it refers to. Afterwards the mark is empty and the classes can be registered again.
void UnregisterBankTableClasses() {
    TTableClasses& c = Classes();
    for (auto* owned : {&c.koef, &c.koefItem, &c.vynos, &c.joc, &c.dataReport, &c.dataVho, &c.table,
                        &c.tableItem, &c.konstrukce, &c.konstrukceItem})
        owned->reset();
}

// This and the accessors below read the holder on each call, so their result follows a
// registration or removal made in between.
TVXDataClass* DC_BUZ_KONSTRUKCE_ITEM() {
    return VXClassOf(Classes().konstrukceItem);
}
TVXDataClass* DC_BUZ_KONSTRUKCE() {
    return VXClassOf(Classes().konstrukce);
}
TVXDataClass* DC_PREPARE_TABLE_ITEM() {
    return VXClassOf(Classes().tableItem);
}
TVXDataClass* DC_BUZ_PREPARE_TABLE() {
    return VXClassOf(Classes().table);
}
TVXDataClass* DC_BUZ_PREPARE_DATA_VHO() {
    return VXClassOf(Classes().dataVho);
}
TVXDataClass* DC_BUZ_PREPARE_DATA_REPORT() {
    return VXClassOf(Classes().dataReport);
}
TVXDataClass* DC_BUZ_PREPARE_JOC() {
    return VXClassOf(Classes().joc);
}
TVXDataClass* DC_BUZ_PJVYNOS() {
    return VXClassOf(Classes().vynos);
}
TVXDataClass* DC_BUZ_PREPARE_KOEFICIENTY_ITEM() {
    return VXClassOf(Classes().koefItem);
}
TVXDataClass* DC_BUZ_PREPARE_KOEFICIENTY() {
    return VXClassOf(Classes().koef);
}

// Lists the constructions of the current building, each with its future description beside it.
// Without a building in "Objects" the record comes back with no flags or rows set; a building that
// has no method gives null instead.
TVXDataObject* PrepareKonstrukceBUZFce(TDataStack* stack) {
    TVXDataObject *cur = nullptr, *fut = nullptr;
    TVXReview* review = StackReview(stack);
    if (review) {
        if (TVXObject* object = FindFirstSectionObject("Objects", "SG_OBJEKTY", stack)) {
            TVXMethod* method = MethodOf(object);
            if (!method) return nullptr;
            cur = &method->Input;
        }
        if (TVXMethod* method = MethodOf(FindFirstSectionObject("ObjectsF", "SG_OBJEKTY", stack)))
            fut = &method->Input;
    }
    TVXDataClassObject* r = NewRecord(Classes().konstrukce);
    if (!r || !cur) return r;
    const uint32_t typ = TypStavby(review);
    // At most one of the three flags is true, chosen by building state 0, 1 or 2.
    r->SetBool("IsVecnaCurrent", typ == 0);
    r->SetBool("IsVecnaSimpleFuture", typ == 1);
    r->SetBool("IsVecnaFullFuture", typ == 2);
    TVXList* rows = r->GetList("Konstrukce");
    TVXList* current = cur->GetList("Vybaveni");
    // The future list matters only in state 2; otherwise it stays null, CountOf gives 0 and no row
    // receives a future text.
    TVXList* future = typ == 2 && fut ? fut->GetList("Vybaveni") : nullptr;
    for (uint32_t i = 0; i < CountOf(current); ++i) {
        TVXDataObject* e = Row(current, i);
        if (!e) continue;
        auto* row = new TVXDataClassObject(DC_BUZ_KONSTRUKCE_ITEM());
        row->Assign(e);
        // Rows are matched by their construction code, not by position, and the first match wins.
        // A construction found only in the future list gets no row, since the outer loop runs over
        // the current ones.
        for (uint32_t j = 0; j < CountOf(future); ++j) {
            TVXDataObject* f = Row(future, j);
            if (f && f->GetByte("Konstrukce") == e->GetByte("Konstrukce")) {
                row->SetString("PopisF", f->GetString("Popis"));
                break;
            }
        }
        rows->Insert(row);
    }
    r->SetDouble("Rozestavenost", cur->GetDouble("Rozestavenost"));
    return r;
}

// Puts the cost figures of the two states side by side. A missing building or plot leaves its
// figures unfilled, whereas one without a method makes the whole result null.
TVXDataObject* PrepareTableVecnaBUZFce(TDataStack* stack) {
    TVXDataClassObject* r = NewRecord(Classes().table);
    TVXReview* review = StackReview(stack);
    if (!r || !review) return r;
    const uint32_t typ = TypStavby(review);
    TVXDataObject* ss = r->GetDataObject("SS");
    TVXDataObject* bs = r->GetDataObject("BS");
    // Assign takes over the result first; the floor area follows separately because its source
    // item is called PPC, not BUZ_PPC. The 100 percent must come last or the copied degree of
    // completion would replace it.
    auto fill = [](TVXDataObject* to, TVXDataObject* from, bool completed) {
        to->Assign(from);
        TakeFloorArea(from, to);
        if (completed) to->SetDouble("BUZ_Rozestavenost", 100.0);
    };
    if (TVXObject* object = FindFirstSectionObject("Objects", "SG_OBJEKTY", stack)) {
        TVXMethod* method = MethodOf(object);
        if (!method) return nullptr;
        fill(ss, &method->Result, false);
        // In states 1 and 2 the future column starts as the current result taken as finished. In
        // state 2 the building from "ObjectsF" then replaces it, so the copy remains only if there
        // is no such building.
        if (typ != 0) fill(bs, &method->Result, true);
    }
    if (typ == 2)
        if (TVXObject* object = FindFirstSectionObject("ObjectsF", "SG_OBJEKTY", stack)) {
            TVXMethod* method = MethodOf(object);
            if (!method) return nullptr;
            fill(bs, &method->Result, true);
        }
    TVXObject* land = FindFirstSectionObject("Objects", "SG_POZEMKY", stack);
    if (!land) return r;
    TVXMethod* method = MethodOf(land);
    if (!method) return nullptr;
    // The plot area is taken from "Objects" for both columns, and the future one is filled only if
    // the appraisal has a future state.
    const double area = method->Input.GetDouble("Plocha celkem");
    ss->SetDouble("BUZ_Pozemek", area);
    if (typ != 0) bs->SetDouble("BUZ_Pozemek", area);
    return r;
}

TVXDataObject* PrepareDataVHOFce(TDataStack* stack) {
    TVXDataClassObject* r = NewRecord(Classes().dataVho);
    TVXReview* review = StackReview(stack);
    if (!r || !review) return r;
    const uint32_t typ = TypStavby(review);
    // The flags are set before the land is looked up, so they are valid even when there is no land
    // and both lists stay empty.
    r->SetBool("IsPresent", typ == 0);
    r->SetBool("IsSimpleFuture", typ == 1);
    r->SetBool("IsFullFuture", typ == 2);
    TVXDataObject* land = GetFirstMethodOfGroup(review, "SG_POZEMKY");
    if (!land) return r;
    CopyRows(land->GetList("Ostatni stavby"), r->GetList("OSList SS"));
    CopyRows(land->GetList("Ostatni stavby BS"), r->GetList("OSList BS"));
    return r;
}

// Collects the bank data of the building for both states, with the degree of completion and the
// plot area. SS and BS already exist as blank records, so a state without a building yields blank
// data rather than a missing record.
TVXDataObject* PrepareDataReportFce(TDataStack* stack) {
    TVXDataClassObject* r = NewRecord(Classes().dataReport);
    TVXReview* review = StackReview(stack);
    if (!r || !review) return r;
    const uint32_t typ = TypStavby(review);
    if (TVXObject* object = FindFirstSectionObject("Objects", "SG_OBJEKTY", stack)) {
        TVXMethod* method = MethodOf(object);
        if (!method) return nullptr;
        // The degree of completion comes from the current building only; the future one does not
        // change it.
        r->SetDouble("Rozestavenost", method->Input.GetDouble("Rozestavenost"));
        r->GetDataObject("SS")->Assign(BankData(&method->Input));
        // In state 1 both columns describe the same building, so its data is copied twice. State 2
        // reads BS from "ObjectsF" below, and state 0 leaves it blank.
        if (typ == 1) r->GetDataObject("BS")->Assign(BankData(&method->Input));
    }
    if (typ == 2)
        if (TVXObject* object = FindFirstSectionObject("ObjectsF", "SG_OBJEKTY", stack)) {
            TVXMethod* method = MethodOf(object);
            if (!method) return nullptr;
            r->GetDataObject("BS")->Assign(BankData(&method->Input));
        }
    TVXObject* land = FindFirstSectionObject("Objects", "SG_POZEMKY", stack);
    if (!land) return r;
    TVXMethod* method = MethodOf(land);
    if (!method) return nullptr;
    r->SetDouble("Pozemek", method->Input.GetDouble("Plocha celkem"));
    return r;
}

// Leaves the choice of state to the appraisal; the two variants below fix it to current and
// future.
TVXDataObject* PrepareJOCFce(TDataStack* stack) {
    return Joc(stack, -1);
}
TVXDataObject* PrepareJOCPFce(TDataStack* stack) {
    return Joc(stack, 0);
}
TVXDataObject* PrepareJOCFFce(TDataStack* stack) {
    return Joc(stack, 1);
}

// Besides filling the totals, this and the future variant below set which overview PJVynosFce will
// look at.
TVXDataObject* PrehledJednotekFce(TDataStack* stack) {
    return UnitsOverview(stack, false);
}
TVXDataObject* PrehledJednotekFutureFce(TDataStack* stack) {
    return UnitsOverview(stack, true);
}

// Tells which kinds of units have at least one row marked "Present" in the overview selected last.
TVXDataObject* PJVynosFce(TDataStack* stack) {
    TVXDataClassObject* r = NewRecord(Classes().vynos);
    TVXReview* review = StackReview(stack);
    if (!r || !review) return r;
    const TVXString overview = ReportStateSelection().CurrentUnitsOverview;
    bool any = false;
    const struct {
        const char* list;
        const char* flag;
    } kinds[] = {{".Byty", "VynosByty"}, {".Nebyty", "VynosNebyty"}, {".Garaze", "VynosGaraze"}};
    for (const auto& k : kinds) {
        // The list is addressed by a dotted path from the review's data, for example "Přehled
        // jednotek.Byty" after the current overview was prepared.
        TVXString path = overview;
        path += k.list;
        TVXList* rows = review->ReviewData.GetList(path.c_str());
        bool present = false;
        // The scan stops at the first marked row; a missing list counts as no rows and gives
        // false.
        for (uint32_t i = 0; i < CountOf(rows) && !present; ++i)
            present = Row(rows, i) && Row(rows, i)->GetBool("Present");
        r->SetBool(k.flag, present);
        any = any || present;
    }
    r->SetBool("IsVynos", any);
    return r;
}

TVXDataObject* PrepareKoeficientyFce(TDataStack* stack) {
    TVXDataClassObject* r = NewRecord(Classes().koef);
    if (!r) return nullptr;
    // Flats and non-residential units are filled independently, so a missing coefficient list for
    // one kind leaves only that kind's table empty.
    KoefRows(stack, "Koef byty velikost", "Koef byty podlazi", "Koef byty orientace",
             r->GetList("KoeficientyByty"));
    KoefRows(stack, "Koef nebyty velikost", "Koef nebyty podlazi", "Koef nebyty orientace",
             r->GetList("KoeficientyNebyty"));
    return r;
}
