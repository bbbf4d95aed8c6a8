/*
 * Builds the savings bank, chamber and general valuation methodologies as trees: a methodology
 * holds sections, a section holds method descriptors, and a descriptor points to a method entry
 * and to the variants it offers. Methodology, Section and Descriptor make one level each;
 * BuildBank and BuildObecna put them together and then add the pages. Each getter builds its
 * methodology on first use and keeps it in a static slot. BuildMethodologyCatalogue builds these
 * and the decree methodologies in a fixed order, and ForgetMethodologyCatalogue clears the slots
 * here and has the decree methodologies and market entries forgotten too.
 */
#include "MarketMethodologies.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeEntries.h"
#include "DecreeMethodologies.h"
#include "MarketEntries.h"
#include "MethodologyCallbacks.h"
#include "MethodologyPages.h"
#include "RecordTables.h"
#include "ReviewData.h"
#include "VXDataClassObject.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kBankDecree = 141; // 3/2008 inside the savings-bank methodology
constexpr uint8_t kDecree003 = 13;
// The value is above the int32_t maximum, so the cast wraps it to -16777216 with the same bit
// pattern.
constexpr int32_t kFindingsParam = static_cast<int32_t>(0xFF000000);

// Identifies a catalogue variant by name, kind and number, and says how a descriptor offers it.
// Each item below that has a kindName also has a legal text, since Descriptor hands both to
// AddItem together.
struct TItem {
    const char* variant;
    uint16_t kind;
    uint8_t variantNumber = 0;
    const char* kindName = nullptr; // null: the variant alone
    const char* legal = nullptr;
};

// id and title go through VXKeptText, as BuildBank passes the text of a temporary string for the
// id; gridKey is handed on as it is, and the callers give it string literals.
TVXMSection* Section(const char* id, const char* gridKey, const char* title) {
    auto* s = new TVXMSection(VXKeptText(id), gridKey, VXKeptText(title), nullptr);
    s->Title2 = s->Title;
    return s;
}

// Makes a descriptor and hangs it under s; with a null s it belongs to no section. The items alone
// decide what it offers, not the variants of the method entry: the savings bank's income
// descriptor gets an empty list, though the entry from GetMethodVynosovaHodnota has four.
TVXMethodDesc* Descriptor(TVXMSection* s, const char* id, const char* title, uint8_t code, uint8_t alwaysUsed,
                          TVXMMethod* (*entry)(), std::initializer_list<TItem> items) {
    // kNoDecree is not passed on as a code; it selects the constructor that takes none.
    auto* d = code == TVXMethodDesc::kNoDecree
                  ? new TVXMethodDesc(VXKeptText(id), VXKeptText(title), nullptr)
                  : new TVXMethodDesc(code, VXKeptText(id), VXKeptText(title), nullptr);
    d->Method = entry ? entry() : nullptr;
    d->AlwaysUsed = alwaysUsed;
    for (const TItem& it : items) {
        TVXMVariant* v = CatalogueVariant(it.variant, it.kind, it.variantNumber);
        if (it.kindName)
            d->AddItem(v, VXKeptText(it.kindName), VXKeptText(it.legal));
        else
            d->Variants.push_back(v);
    }
    if (s) s->MethodDescs.push_back(d);
    return d;
}

// Makes the root of the tree with its default records. The default review data carries the
// methodology's own id in "Metodika", 1280 for the general methodology, so a copy of it still
// names its methodology. Sections and pages are left to the callers, and so are Check and
// UpdateItems.
TVXMReview* Methodology(uint32_t id, const char* identifier, const char* title, const char* description,
                        const char* reportTemplate, TVXDataClass* statics, TVXMReview::TotalPriceProc total) {
    auto* m = new TVXMReview(id, identifier, VXKeptText(title), VXKeptText(description), total, nullptr);
    m->ReportTemplate = VXKeptText(reportTemplate);
    m->ReviewDataClass = DC_REVIEW_DATA();
    m->DefaultReviewData = new TVXDataClassObject(DC_REVIEW_DATA());
    m->DefaultReviewData->SetDword("Metodika", id);
    m->StaticDataClass = statics;
    m->DefaultStaticData = new TVXDataClassObject(statics);
    m->CreateReportWindow = &CreateReportWindowOfMethodology;
    return m;
}

const TItem kThu{"Vecna THU", 210, 0, "Věcná hodnota dle THU", "Ocenění staveb věcnou hodnotou dle THU"};

// The bank and chamber pages by id, in their table's order; the chamber's "Nález" and "Rizika"
// share the id 3.
TPageRow BankPage(uint32_t id) {
    switch (id) {
    case 1:
        return {1, "Titulní strana", nullptr, "TitulniStrana.ico", "CreateBankTitlePageFrame"};
    case 32:
        return {32, "Identifikace nemovitosti", nullptr, "Identifikace.ico", "CreateOwnershipSheetFrame"};
    case 33:
        return {33, "Metody ocenění", nullptr, "Metodika.ico", "CreateTextPageFrame", "Metodiky"};
    case 34:
        return {34, "Analýza trhu", nullptr, "Analyse.ico", "CreateTextPageFrame", "Analýza"};
    case 11:
        return {11, "Přehled jednotek", "Přehled jednotek", "PrehledJednotek.ico", "CreateUnitOverviewFrame"};
    case 20:
        return {20, "Přehled jednotek - \n\rbudoucí stav", "Přehled jednotek BS", "PrehledJednotek.ico",
                "CreateFutureUnitOverviewFrame"};
    case 16:
        return {16, "Věcná hodnota", nullptr, "Stavba.ico", "CreateCostValueFrame"};
    case 17:
        return {17, "Věcná hodnota - \n\rbudoucí stav", nullptr, "Stavba.ico", "CreateFutureCostValueFrame"};
    case 8:
        return {8, "Pozemky", nullptr, "PozPrisl.ico", "CreateMarketLandFrame"};
    case 22:
        return {22, "Pozemky - \n\rbudoucí stav", nullptr, "PozPrisl.ico", "CreateFutureMarketLandFrame"};
    case 15:
        return {15, "Porovnávací metoda", nullptr, "Porov.ico", "CreateMarketComparisonFrame"};
    case 18:
        return {18, "Porovnávací metoda - \n\rbudoucí stav", nullptr, "Porov.ico",
                "CreateFutureMarketComparisonFrame"};
    case 31:
        return {31, "Analýza tržního nájemného", "Analyza", "Vynos.ico", "CreateRentAnalysisFrame"};
    case 9:
        return {9, "Výnosová metoda", nullptr, "Vynos.ico", "CreateMarketIncomeFrame"};
    case 19:
        return {19, "Výnosová metoda - \n\rbudoucí stav", nullptr, "Vynos.ico",
                "CreateFutureMarketIncomeFrame"};
    case 10:
        return {10, "Rekapitulace", nullptr, "Cena.ico", "CreateRecapitulationFrame"};
    case 21:
        return {21, "Rekapitulace - \n\rbudoucí stav", nullptr, "Cena.ico",
                "CreateFutureRecapitulationFrame"};
    case 7:
        return {7, "Podklady a přílohy", "Podklady", "Podklady.ico", "CreateAttachmentsFrame"};
    // An id without a case of its own lands here and yields page 12, so a new page needs its case
    // before AddBankPages asks for it.
    default: // 12
        return {12, "Dohlídky", nullptr, "Protokoly.ico", "CreateProtocolsFrame"};
    }
}

// Lays out 18 pages for the savings bank and 20 for the chamber. The chamber adds 33, 34 and a
// separate risks page; the savings bank names the risks in the title of page 3 and alone gets the
// rent analysis, 31.
void AddBankPages(TVXMReview* m, bool chamber) {
    std::vector<TPageRow> rows;
    const TPageRow findings{3,
                            chamber ? "Nález" : "Místopis a rizika",
                            nullptr,
                            "Mistopis.ico",
                            "CreateFindingsFrame",
                            nullptr,
                            kFindingsParam,
                            11};
    // Shares id, icon and parameters with findings, so a search for id 3 cannot tell the two
    // apart; only the title and the frame name differ.
    const TPageRow risks{3,       "Rizika",       nullptr, "Mistopis.ico", "CreateRisksFrame",
                         nullptr, kFindingsParam, 11};
    rows.push_back(BankPage(1));
    rows.push_back(BankPage(32));
    if (chamber) {
        rows.push_back(BankPage(33));
        rows.push_back(BankPage(34));
    }
    rows.push_back(findings);
    if (chamber) rows.push_back(risks);
    // Each page is followed by its future-state partner: 11 and 20, 16 and 17, 8 and 22, 15 and
    // 18.
    for (uint32_t id : {11u, 20u, 16u, 17u, 8u, 22u, 15u, 18u})
        rows.push_back(BankPage(id));
    if (!chamber) rows.push_back(BankPage(31));
    for (uint32_t id : {9u, 19u, 10u, 21u, 7u, 12u})
        rows.push_back(BankPage(id));
    // rows ends with this function, so AddPages must be done with the array when it returns; the
    // texts are literals and stay valid.
    AddPages(m, rows.data(), rows.size());
}

// The savings bank and the chamber share their sections' shape: cost, other structures,
// accessories, land, comparison and income.
// The slot remembers the methodology at once: a page whose icon fails leaves it as far as it was built.
void BuildBank(bool chamber, TVXMReview*& slot) {
    const char* key = chamber ? "ZMOR" : "Marvelna";
    // Puts the key between the two parts. Its place keeps section and descriptor ids distinct: for
    // the chamber, name("Prislusenstvi", "") gives the section PrislusenstviZMOR and name("",
    // "Prislusenstvi") the descriptor ZMORPrislusenstvi.
    auto name = [&](const char* before, const char* after) { return std::string(before) + key + after; };
    TVXMReview* m =
        chamber
            ? Methodology(2816, "REV_ZMOR", "Žitná matice odhadců a rozhodců", "Ocenění dle metodiky ŽMOR.",
                          "ZMOR Odhad", StaticDataClass("DC_STATIC_DATA_MARVELNA"), &BankValuationResult)
            : Methodology(256, "REV_MARVELNA", "MarVela", "Ocenění dle metodiky MarVely.", "BUZ Odhad",
                          StaticDataClass("DC_STATIC_DATA_MARVELNA"), &BankValuationResult);
    slot = m;
    // Only the two bank methodologies get a header check and an item update; BuildObecna sets
    // neither.
    m->Check = &BankReviewHeaderCheck;
    m->UpdateItems = &UpdateBankInterfaceItems;

    // Starts with a space, as it is joined straight to the paragraph number: "§ 7" becomes "§ 7
    // vyhl. MF 456/2008 Sb.".
    const char* ref = " vyhl. MF 456/2008 Sb.";
    // These four strings must live until the last Descriptor call that uses them, because the
    // items hold only their c_str() pointers.
    const std::string ancillary = std::string("Ocenění vedlejší stavby podle § 7") + ref;
    const std::string garage = std::string("Ocenění garáže podle § 8") + ref;
    const std::string well = std::string("Ocenění studny podle § 10") + ref;
    const std::string outdoor = std::string("Ocenění venkovní úpravy podle § 10") + ref;

    TVXMSection* s = Section(name("Objekty", "").c_str(), "SG_OBJEKTY", "Ocenění nákladovou metodou");
    // The chamber offers the THU variant alone; the savings bank adds seven building kinds of the
    // decree, all in their BUZK variants with number 1.
    if (chamber) {
        Descriptor(s, name("", "Ob").c_str(), "Věcná hodnota", kBankDecree, 1, &GetVyhlaska003Method, {kThu});
    } else {
        Descriptor(s, name("", "Ob").c_str(), "Věcná hodnota", kBankDecree, 1, &GetVyhlaska003Method,
                   {kThu,
                    {"Budova BUZK", 0, 1, "Budova", "Ocenění budovy dle § 3 vyhl. MF 456/2008 Sb."},
                    {"Hala BUZK", 1, 1, "Hala", "Ocenění haly dle § 3 vyhl. 456/2008 Sb."},
                    {"Ing stavba BUZK", 2, 1, "Inženýrská stavba",
                     "Ocenění inženýrské stavby podle § 4 vyhl. MF 456/2008 Sb."},
                    {"Domek BUZK", 3, 1, "Rodinný dům",
                     "Ocenění rodinného domu, rekreační chalupy nebo rekreačního domku podle § 5 vyhl. MF "
                     "456/2008 Sb."},
                    {"Chata BUZK", 4, 1, "Chata",
                     "Ocenění rekreační nebo zahrádkářské chaty podle § 6 vyhl. MF 456/2008 Sb."},
                    {"Vedlejsi stavba BUZK", 5, 1, "Vedlejší stavba", ancillary.c_str()},
                    {"Garáž BUZK", 6, 1, "Garáž", garage.c_str()}});
    }
    m->Sections.push_back(s);

    // Serves the savings bank twice, for other structures and for accessories. Its variants carry
    // number 0, unlike the BUZK ones above. The array behind the list lives as long as the list
    // variable, so both uses are valid.
    const std::initializer_list<TItem> bankOther = {
        {"Vedlejsi stavba", 5, 0, "Vedlejší stavba", ancillary.c_str()},
        {"Garáž", 6, 0, "Garáž", garage.c_str()},
        {"Studna", 13, 0, "Studna", well.c_str()},
        {"Uprava", 15, 0, "Venkovní úprava", outdoor.c_str()},
        kThu};
    s = Section(name("ObjektyOstatni", "").c_str(), "SG_OSTATNI",
                "Ocenění ostatních staveb nákladovou metodou");
    if (chamber)
        Descriptor(s, name("", "OstatniOb").c_str(), "Věcná hodnota ostatních staveb", kBankDecree, 1,
                   &GetVyhlaska003Method, {kThu});
    else
        Descriptor(s, name("", "OstatniOb").c_str(), "Věcná hodnota ostatních staveb", kBankDecree, 1,
                   &GetVyhlaska003Method, bankOther);
    m->Sections.push_back(s);

    s = Section(name("Prislusenstvi", "").c_str(), "SG_PRISLUSENSTVI",
                "Ocenění příslušenství nákladovou metodou");
    if (chamber)
        Descriptor(s, name("", "Prislusenstvi").c_str(), "Věcná hodnota příslušenství", kBankDecree, 1,
                   &GetVyhlaska003Method,
                   {kThu, {"Uprava", 15, 0, "Paušální ocenění venkovních úprav", outdoor.c_str()}});
    else
        Descriptor(s, name("", "Prislusenstvi").c_str(), "Věcná hodnota příslušenství", kBankDecree, 1,
                   &GetVyhlaska003Method, bankOther);
    m->Sections.push_back(s);

    // From here on the key stands in front of the section ids too, so their endings must differ
    // from those of the descriptors: ZMORPozemky is the section, ZMORPz its descriptor.
    s = Section(name("", "Pozemky").c_str(), "SG_POZEMKY", "Ocenění pozemků");
    Descriptor(s, name("", "Pz").c_str(), "Porovnávací cena", TVXMethodDesc::kNoDecree, 1,
               &GetMethodPozemkyPM, {{"Pozemky PM", 202}});
    m->Sections.push_back(s);

    s = Section(name("", "Porovnání").c_str(), "SG_POROVNANI", "Ocenění porovnávací metodou");
    // alwaysUsed is 0 for comparison and income, while the cost, other-structure, accessory and
    // land descriptors pass 1.
    Descriptor(s, name("", "Porov").c_str(), "Tržní porovnávací cena", TVXMethodDesc::kNoDecree, 0,
               &GetMethodPorovnavaciHodnota, {{"POROVNAVACI_HODNOTA_VAR", 212, 1}});
    m->Sections.push_back(s);

    s = Section(name("", "Výnosy").c_str(), "SG_VYNOSY", "Ocenění výnosovou metodou");
    if (chamber)
        Descriptor(s, name("", "Vynos").c_str(), "Tržní výnosová cena", TVXMethodDesc::kNoDecree, 0,
                   &GetMethodVynosovaHodnota,
                   {{"VYNOSOVA_HODNOTA_VAR1_ZMOR", 211, 35},
                    {"VYNOSOVA_HODNOTA_VAR2_ZMOR", 211, 36},
                    {"VYNOSOVA_HODNOTA_VAR3_ZMOR", 211, 37},
                    {"VYNOSOVA_HODNOTA_VAR4_ZMOR", 211, 37}});
    else
        Descriptor(s, name("", "Vynos").c_str(), "Tržní výnosová cena", TVXMethodDesc::kNoDecree, 0,
                   &GetMethodVynosovaHodnota, {});
    m->Sections.push_back(s);

    AddBankPages(m, chamber);
}

// Follows the same order as BuildBank, sections and then pages, but the total comes from
// SumObjectPrices instead of BankValuationResult.
void BuildObecna(TVXMReview*& slot) {
    TVXMReview* m = Methodology(1280, "REV_OBECNA_METODIKA", "Obecná metodika",
                                "Ocenění obvyklou cenou dle Obecné metodiky.", "Obcená metodika",
                                StaticDataClass("DC_STATIC_DATA_OBECNA"), &SumObjectPrices);
    slot = m;
    constexpr uint8_t none = TVXMethodDesc::kNoDecree;

    TVXMSection* s =
        Section("ObjektyObecnaMetodika", "SG_OBJEKTY", "Stavby oceněné nákladovým a výnosovým oceněním");
    Descriptor(s, "ObecnaMetodikaObTHU", "Administrativní cena THU", none, 0, &RegisterVecnaThu,
               {{"Vecna THU", 210}});
    m->Sections.push_back(s);

    s = Section("ObecnaMetodikaPozemky", "SG_POZEMKY", "Ocenění pozemků");
    Descriptor(s, "ObecnaMetodikaPozemkyPM", "Porovnávací cena", none, 0, &GetMethodPozemkyPM,
               {{"Pozemky PM", 202}});
    // The order of variants is the descriptor's own: the plain one comes first here, whereas
    // GetMethodPozemkyTP puts the BUZ one first.
    Descriptor(s, "ObecnaMetodikaPozemkyTP", "Třídy polohy", none, 0, &GetMethodPozemkyTP,
               {{"Pozemky TP", 201}, {"Pozemky TP BUZ", 201, 1}});
    Descriptor(s, "ObecnaMetodikaPozemkyIM", "Indexová metoda", none, 0, &GetMethodPozemkyIM,
               {{"Pozemky IM", 200}});
    Descriptor(s, "ObecnaMetodikaPozemkySIM", "Srovnávací indexová metoda", none, 0, &GetMethodPozemkySIM,
               {{"Pozemky SIM", 203}});
    // Method entry and decree code are separate choices: this descriptor takes the decree's entry
    // but passes none, while the crops and easements below pass kDecree003 as well.
    Descriptor(s, "ObecnaMetodikaPozVyhl003", "Administrativní cena", none, 0, &GetVyhlaska003Method,
               {{"Pozemky 8", 19, 7, "Pozemky", "Ocenění pozemků podle § 27 až § 31 vyhl. MF 3/2008 Sb."}});
    m->Sections.push_back(s);

    s = Section("ObecnaMetodikaRybniky", "SG_RYBNIKY", "Ocenění rybníků a vodních nádrží");
    Descriptor(s, "ObecnaMetodikaRy", "Administrativní cena", none, 1, &GetVyhlaska003Method,
               {{"Rybnik", 14, 0, "Rybniční stavby a vodní díla",
                 "Ocenění rybničních staveb a vodních děl podle § 14 vyhl. MF 3/2008 Sb."}});
    m->Sections.push_back(s);

    s = Section("ObecnaMetodikaPorosty", "SG_POROSTY", "Ocenění trvalých porostů");
    Descriptor(s, "ObecnaMetodikaPr", "Administrativní cena", kDecree003, 1, &GetVyhlaska003Method,
               {{"Porosty 5", 20, 4, "Porosty", "Ocenění porostů podle § 35 až § 42 vyhl. MF 3/2008 Sb."}});
    m->Sections.push_back(s);

    s = Section("ObecnaMetodikaBřemena", "SG_BREMENA", "Ocenění věcných břemen");
    Descriptor(s, "ObecnaMetodikaBr", "Administrativní cena", kDecree003, 1, &GetVyhlaska003Method,
               {{"Věcná břemena", 104, 0, "Věcná břemena", "Ocenění Věcných břemen"}});
    m->Sections.push_back(s);

    s = Section("ObecnaMetodikaVýnosy", "SG_VYNOSY", "Výnosové ocenění");
    Descriptor(s, "ObecnaMetodikaVynos", "Tržní výnosová cena", none, 1, &GetMethodVynosovaHodnota, {});
    m->Sections.push_back(s);

    s = Section("ObecnaMetodikaPorovnání", "SG_POROVNANI", "Porovnávací ocenění");
    Descriptor(s, "ObecnaMetodikaPorov", "Tržní porovnávací cena", none, 1, &GetMethodPorovnavaciHodnota,
               {{"POROVNAVACI_HODNOTA_VAR", 212, 1}});
    m->Sections.push_back(s);

    // Found by its identifier only; no section offers it.
    Descriptor(nullptr, "ObecnaMetodikaOb", "Administrativní cena", none, 0, nullptr, {});

    // Fields left out at the end of a row take their default values; the location page is the one
    // row that gives them.
    static const TPageRow pages[] = {
        {1, "Titulní strana", nullptr, "TitulniStrana.ico", "CreateTitlePageFrame"},
        {3, "Poloha nemovitosti", nullptr, "Poloha.ico", "CreateLocationFrame", nullptr, 0, 11},
        {5, "Ocenění", nullptr, "Stavba.ico", "CreateValuationFrame"},
        {15, "Porovnávací metoda", nullptr, "Porov.ico", "CreateMarketComparisonFrame"},
        {9, "Výnosová metoda", nullptr, "Vynos.ico", "CreateMarketIncomeFrame"},
        {10, "Rekapitulace", nullptr, "Cena.ico", "CreateRecapitulationFrame"},
        {7, "Podklady a přílohy", "Podklady", "Podklady.ico", "CreateAttachmentsFrame"},
    };
    AddPages(m, pages, std::size(pages));
}

enum TSlot { sMarvelna, sZmor, sObecna, sCount };

TVXMReview*& Slot(TSlot s) {
    static TVXMReview* slots[sCount] = {};
    return slots[s];
}

} // namespace

TVXMReview* GetMethodologyMarvelna() {
    TVXMReview*& slot = Slot(sMarvelna);
    // The builder writes the slot through the reference, so there is no result to assign.
    if (!slot) BuildBank(false, slot);
    return slot;
}

TVXMReview* GetMethodologyZmor() {
    TVXMReview*& slot = Slot(sZmor);
    if (!slot) BuildBank(true, slot);
    return slot;
}

TVXMReview* GetMethodologyObecna() {
    TVXMReview*& slot = Slot(sObecna);
    if (!slot) BuildObecna(slot);
    return slot;
}

// Decree methodologies 1 to 13 come first, then the general one, the savings bank and the chamber.
// If one of the last three was already fetched through its getter, it is not built again and keeps
// its earlier place in the build order.
void BuildMethodologyCatalogue() {
    for (uint8_t code = 1; code <= 13; ++code)
        GetDecreeMethodology(code);
    GetMethodologyObecna();
    GetMethodologyMarvelna();
    GetMethodologyZmor();
}

// Clears the slots without deleting anything. The market entries must be forgotten as well:
// descriptors point at them, and a rebuilt methodology would otherwise take up entries made before
// the reset.
void ForgetMethodologyCatalogue() {
    for (int s = 0; s < sCount; ++s)
        Slot(static_cast<TSlot>(s)) = nullptr;
    ForgetDecreeMethodologies();
    ForgetMarketEntries();
}
