/*
 * Builds a decree's methodology from constant tables and caches it by code. GetDecreeMethodology
 * stores what Build makes, has BuildSections add the sections with their descriptors, and adds the
 * pages last. The decree's row supplies texts, a layout and the land and growths numbers; the
 * layout selects building items through a bit mask, and ColumnOf selects the paragraph each item
 * cites. The descriptors point to entries from GetVyhlaskaMethod, so the two caches have to be
 * forgotten together.
 */
#include "DecreeMethodologies.h"

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "DecreeEntries.h"
#include "MethodologyCallbacks.h"
#include "MethodologyPages.h"
#include "RecordTables.h"
#include "ReviewData.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace {

// Columns of the paragraphs that change between decrees, by decree code.
enum TColumn { c178, c279, c338, c540, c452, c617, c003 };

// Decrees with the same paragraph numbers share a column: codes 3, 4 and 5 read c279, codes 11 and
// 12 read c617. The code indexes the array unchecked, so callers must have limited it to 1 to 13.
TColumn ColumnOf(uint8_t code) {
    static constexpr TColumn columns[13] = {c178, c178, c279, c279, c279, c338, c338,
                                            c540, c452, c452, c617, c617, c003};
    return columns[code - 1];
}

// What differs between decrees outside the building items. Layout, land and growths count from
// one: each is used less one, as an index into kLayouts or as a variant's third argument, so zero
// isn't allowed.
struct TDecree {
    const char* number;    // in identifiers
    const char* reference; // in titles and legal texts
    uint8_t layout;        // 1 to 6
    uint8_t land;          // "Pozemky n" of the land descriptor
    const char* landParagraphs;
    const char* pondParagraph; // null: no ponds section
    uint8_t growths;           // "Porosty n" of the growths descriptor
    const char* growthParagraphs;
};

constexpr TDecree kDecrees[13] = {
    {"178", "178/1994", 1, 1, "§ 22 až § 27", "§ 28", 1, "§ 29 až § 34"},
    {"295", "295/1995", 1, 1, "§ 22 až § 27", "§ 28", 1, "§ 29 až § 34"},
    {"279", "279/1997", 2, 2, "§ 23 až § 26", "§ 27", 1, "§ 28 až § 33"},
    {"127", "127/1999", 2, 3, "§ 23 až § 26", "§ 27", 1, "§ 28 až § 33"},
    {"173", "173/2000", 2, 4, "§ 23 až § 26", "§ 27", 2, "§ 28 až § 33"},
    {"338", "338/2001", 3, 4, "§ 23 až § 26", "§ 27", 2, "§ 28 až § 33"},
    {"325", "325/2002", 3, 4, "§ 23 až § 26", "§ 27", 2, "§ 28 až § 33"},
    {"540", "540/2002", 4, 5, "§ 27 až § 31", "§ 32", 3, "§ 33 až § 38"},
    {"452", "452/2003", 5, 5, "§ 27 až § 31", "§ 32", 3, "§ 33 až § 38"},
    {"640", "640/2004", 5, 6, "§ 27 až § 31", "§ 32", 3, "§ 33 až § 38"},
    {"617", "617/2006", 5, 7, "§ 27 až § 31", "§ 32", 4, "§ 33 až § 38"},
    {"76", "76/2007", 5, 7, "§ 27 až § 31", "§ 32", 4, "§ 33 až § 38"},
    {"003", "3/2008", 6, 8, "§ 27 až § 31", nullptr, 5, "§ 35 až § 42"},
};

// The groups of the buildings descriptor's choice table.
enum TGroup { gNone, gChaty, gGaraze, gByty, gNebyty };

// Null stands for gNone. MakeBuildingChoiceTable doesn't ask for that caption, as it opens a group
// only for the other values.
const char* GroupCaption(TGroup g) {
    switch (g) {
    case gChaty:
        return "Ocenění chat";
    case gGaraze:
        return "Ocenění garáží";
    case gByty:
        return "Ocenění bytů";
    case gNebyty:
        return "Ocenění nebytových prostor";
    default:
        return nullptr;
    }
}

// One item that a buildings descriptor may have, in the order of the latest decree. The legal
// text is the lead, the paragraph, then " vyhl. MF " (" vyhl. " for the hall) and the reference.
struct TBuildingItem {
    const char* variant; // null: the income variant of the decree
    uint16_t kind;
    const char* kindName;
    const char* lead;
    std::array<const char*, 7> paragraph; // by column; null where the decree lacks the item
    TGroup group;
    bool withoutMF;
};

// Fills the seven columns with one paragraph, for items that are cited alike under each decree.
#define SAME7(p)                                                                                             \
    { p, p, p, p, p, p, p }

// The position in this table, counted from one, is the item number used in kLayouts, so a new row
// in the middle would shift the layouts. A layout may include an item only if its paragraph is set
// in the column of each decree with that layout, because BuildingsDescriptor appends the text
// without a null check. Items of one group must stay next to each other for the choice table.
const TBuildingItem kBuildingItems[25] = {
    {"Budova", 0, "Budova", "Ocenění budovy dle", SAME7("§ 3"), gNone, false},
    {"Hala", 1, "Hala", "Ocenění haly dle", SAME7("§ 3"), gNone, true},
    {"Ing stavba", 2, "Inženýrská stavba", "Ocenění inženýrské stavby podle", SAME7("§ 4"), gNone, false},
    {"Domek", 3, "Rodinný dům", "Ocenění rodinného domu, rekreační chalupy nebo rekreačního domku podle",
     SAME7("§ 5"), gNone, false},
    {"Chata", 4, "Chata", "Ocenění rekreační nebo zahrádkářské chaty podle", SAME7("§ 6"), gChaty, false},
    {"PorovAdminChata",
     52,
     "Chata",
     "Ocenění chat podle",
     {nullptr, nullptr, nullptr, nullptr, "§ 26a", "§ 26a", "§ 26"},
     gChaty,
     false},
    {"Vedlejsi stavba", 5, "Vedlejší stavba", "Ocenění vedlejší stavby podle", SAME7("§ 7"), gNone, false},
    {"Garáž", 6, "Garáž", "Ocenění garáže podle", SAME7("§ 8"), gGaraze, false},
    {"PorovAdminGaraz",
     51,
     "Garáž",
     "Ocenění garáže podle",
     {nullptr, nullptr, nullptr, "§ 25", "§ 25", "§ 25", "§ 24"},
     gGaraze,
     false},
    {"Studna", 13, "Studna", "Ocenění studny podle", SAME7("§ 10"), gNone, false},
    {"Uprava", 15, "Venkovní úprava", "Ocenění venkovní úpravy podle", SAME7("§ 10"), gNone, false},
    {"Hrbitov", 16, "Hřbitovní stavby", "Ocenění hřbitovních staveb a hřbitovních zařízení podle",
     SAME7("§ 11"), gNone, false},
    {"Demolice",
     17,
     "Stavba určená k odstranění",
     "Ocenění stavby určené k odstranění podle",
     {"§ 16", "§ 15", "§ 15", "§ 15", "§ 15", "§ 15", "§ 16"},
     gNone,
     false},
    {"Jina stavba",
     18,
     "Jiná stavba",
     "Ocenění jiné stavby podle",
     {"§ 17", "§ 16", "§ 16", "§ 16", "§ 16", "§ 16", "§ 17"},
     gNone,
     false},
    {"Byt v budově",
     7,
     "Byt v budově",
     "Ocenění bytu v budově dle",
     {nullptr, "§ 13", "§ 13", "§ 13", "§ 13", "§ 13", "§ 13"},
     gByty,
     false},
    {"PorovAdminByt",
     50,
     "Byt",
     "Ocenění bytu podle",
     {nullptr, nullptr, nullptr, "§ 26", "§ 26", "§ 26", "§ 25"},
     gByty,
     false},
    {"Byt v hale",
     8,
     "Byt v hale",
     "Ocenění bytu v hale dle",
     {nullptr, "§ 13", "§ 13", "§ 13", "§ 13", "§ 13", "§ 13"},
     gByty,
     false},
    {"Byt domek",
     9,
     "Byt v rodinném domě",
     "Ocenění bytu v rodinném domě podle",
     {nullptr, "§ 13", "§ 13", "§ 13", "§ 13", "§ 13", "§ 13"},
     gByty,
     false},
    {"Nebytová jednotka v budově",
     10,
     "Nebytová jednotka v budově",
     "Ocenění nebytové jednotky v budově dle",
     {nullptr, "§ 13", "§ 13", "§ 13", "§ 13", "§ 13", "§ 13"},
     gNebyty,
     false},
    {"Nebytová jednotka v hale",
     11,
     "Nebytová jednotka v hale",
     "Ocenění nebytové jednotky v hale dle",
     {nullptr, "§ 13", "§ 13", "§ 13", "§ 13", "§ 13", "§ 13"},
     gNebyty,
     false},
    {"Nebyt domek",
     12,
     "Nebyt v rodinném domě",
     "Ocenění nebytového prostoru v rodinném domě podle",
     {nullptr, "§ 13", "§ 13", "§ 13", "§ 13", "§ 13", "§ 13"},
     gNebyty,
     false},
    {nullptr,
     103,
     "Výnosová hodnota",
     "Ocenění výnosovou metodou",
     {nullptr, nullptr, "§ 21", "§ 21 a § 23", "§ 21", "§ 21 a § 31a", "§ 22 a § 33"},
     gNone,
     false},
    {"Stavba z více konstrukčních systémů",
     21,
     "Stavba z více konstrukčních systémů",
     "Ocenění staveb podle",
     {"§ 18", "§ 18", "§ 18", "§ 18", "§ 18", "§ 18", "§ 19"},
     gNone,
     false},
    {"Stavba s víceúčelovým užitím",
     22,
     "Stavba s víceúčelovým užitím",
     "Ocenění staveb podle",
     {nullptr, "§ 19", "§ 19", "§ 19", "§ 19", "§ 19", "§ 20"},
     gNone,
     false},
    {"Rybnik",
     14,
     "Rybniční stavby a vodní díla",
     "Ocenění rybničních staveb a vodních děl podle",
     {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "§ 14"},
     gNone,
     false},
};

#undef SAME7

// Which of the items each layout has (bit n: item M(n+1)).
constexpr uint32_t Items(std::initializer_list<int> rows) {
    // Item numbers count from one and bits from zero: Items({1, 3}) sets bits 0 and 2 and gives 5.
    uint32_t bits = 0;
    for (int r : rows)
        bits |= 1u << (r - 1);
    return bits;
}
// Read as kLayouts[layout - 1]; each layout extends the one before. Layout 2 adds the flats and
// non-residential units (15, 17 to 21) and item 24, layout 3 the income item 22, layout 4 items 9
// and 16, layout 5 item 6. Layout 6 sets the low 25 bits, that is the whole table, so its constant
// depends on the table's length.
constexpr uint32_t kLayouts[6] = {
    Items({1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 23}),
    Items({1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24}),
    Items({1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24}),
    Items({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}),
    Items({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}),
    (1u << 25) - 1,
};

const char* Kept(const std::string& utf8) {
    return VXKeptText(utf8.c_str());
}

// The income variant of a decree: the first generation up to 338 and 325, the second from 540 to
// 640, the third from 617 on.
TVXMVariant* IncomeVariant(uint8_t code) {
    const uint8_t generation = code <= 7 ? 1 : code <= 10 ? 2 : 3;
    // Code 8 falls in generation 2 and gives "Výnosová metoda 2" with 1 as third argument.
    return CatalogueVariant(("Výnosová metoda " + std::to_string(generation)).c_str(), 103, generation - 1);
}

// The choice tables of the buildings descriptors; the descriptors fill and keep them.
SelItem* MakeBuildingChoiceTable(const std::vector<TGroup>& groups) {
    // Static, so the returned pointer outlives the call. Each call appends a table of its own, and
    // appending to a deque leaves the earlier ones where they are.
    static std::deque<std::vector<SelItem>> tables;
    std::vector<SelItem>& t = tables.emplace_back();
    auto members = [&](TGroup g) {
        int n = 0;
        for (TGroup x : groups)
            n += x == g ? 1 : 0;
        return n;
    };
    for (size_t pos = 0; pos < groups.size(); ++pos) {
        const TGroup g = groups[pos];
        // A group gets a caption only from two members on, so a lone cottage or garage item stays
        // a plain choice. Members are counted over the whole list, but the begin and end marks
        // come from comparing neighbours. For the groups none, gByty, gByty the table reads 0,
        // begin, 1, 2, end, SEL_END.
        const bool grouped = g != gNone && members(g) >= 2;
        if (grouped && (pos == 0 || groups[pos - 1] != g))
            t.push_back(SelItem{SEL_GROUP_BEGIN, VXKeptText(GroupCaption(g)), nullptr, 0});
        // The number is the item's position within the descriptor, not its row in kBuildingItems.
        // Layout 2 lacks item 6, so item 7 has position 5 although its row index is 6.
        t.push_back(SelItem{static_cast<int32_t>(pos), nullptr, nullptr, 0});
        if (grouped && (pos + 1 == groups.size() || groups[pos + 1] != g))
            t.push_back(SelItem{SEL_GROUP_END, nullptr, nullptr, 0});
    }
    t.push_back(SelItem{SEL_END, nullptr, nullptr, 0});
    return t.data();
}

// A descriptor of the decree, always used, with the decree's entry.
TVXMethodDesc* DecreeDescriptor(uint8_t code, const TDecree& d, const char* suffix) {
    // The suffix tells apart the descriptors of one decree: code 8 with "Ob" gives "Vyhl540Ob".
    auto* desc = new TVXMethodDesc(code, Kept(std::string("Vyhl") + d.number + suffix),
                                   VXKeptText("Administrativní cena"), nullptr);
    desc->Method = GetVyhlaskaMethod(code);
    desc->AlwaysUsed = 1;
    return desc;
}

// Walks the item table in order and adds the items whose bit is set in the decree's layout. The
// legal text is put together from the item, the decree's column and its reference: under code 3,
// item 13 ends in "podle § 15 vyhl. MF 279/1997 Sb.". A null variant name means that the variant
// depends on the decree, and IncomeVariant picks it.
TVXMethodDesc* BuildingsDescriptor(uint8_t code, const TDecree& d) {
    TVXMethodDesc* desc = DecreeDescriptor(code, d, "Ob");
    const TColumn column = ColumnOf(code);
    std::vector<TGroup> groups;
    for (int i = 0; i < 25; ++i) {
        if (!(kLayouts[d.layout - 1] >> i & 1u)) continue;
        const TBuildingItem& item = kBuildingItems[i];
        const std::string legal = std::string(item.lead) + " " + item.paragraph[column] +
                                  (item.withoutMF ? " vyhl. " : " vyhl. MF ") + d.reference + " Sb.";
        TVXMVariant* variant = item.variant ? CatalogueVariant(item.variant, item.kind) : IncomeVariant(code);
        desc->AddItem(variant, VXKeptText(item.kindName), Kept(legal));
        // One group per added item keeps this list in step with the descriptor's items, which the
        // positions in the choice table rely on.
        groups.push_back(item.group);
    }
    // Layout 1 has one cottage item, one garage item and no flats, so no group could form and the
    // choice table is left out.
    if (d.layout > 1) desc->SetChoiceTable(MakeBuildingChoiceTable(groups));
    return desc;
}

// Serves the land, ponds, growths and easements sections, which hold a single item and need no
// choice table. The caller passes the finished legal text, since these paragraphs come from the
// decree's row and not from the columns.
TVXMethodDesc* OneItemDescriptor(uint8_t code, const TDecree& d, const char* suffix, TVXMVariant* variant,
                                 const char* kindName, const std::string& legal) {
    TVXMethodDesc* desc = DecreeDescriptor(code, d, suffix);
    desc->AddItem(variant, VXKeptText(kindName), Kept(legal));
    return desc;
}

TVXMReview* Build(uint8_t code) {
    const TDecree& d = kDecrees[code - 1];
    // Runs from 129 to 141. GetVyhlaskaMethod drops bit 7, so it finds the same decree from this
    // id as from the code: 141 leads to 13. The default review data below stores the same id under
    // "Metodika".
    const uint32_t id = 128 + code;
    const std::string ref = d.reference;
    auto* m =
        new TVXMReview(id, Kept(std::string("REV_VYHLASKA") + d.number), Kept("Vyhláška " + ref + " Sb."),
                       Kept("Ocenění dle vyhlášky Ministerstva Financí č." + ref + " Sb."), &SumObjectPrices,
                       &UpdateDecreeInterfaceItems);
    m->Resection = &ResectionPondObjects;
    m->ReportTemplate = "Vyhlaska";
    m->ReviewDataClass = DC_REVIEW_DATA();
    m->DefaultReviewData = new TVXDataClassObject(DC_REVIEW_DATA());
    m->DefaultReviewData->SetDword("Metodika", id);
    // The static data classes are indexed from zero, hence the code less one. The class has to be
    // set before the next line, which creates the default static data from it.
    m->StaticDataClass = StaticDataClassAt(code - 1u);
    m->DefaultStaticData = new TVXDataClassObject(m->StaticDataClass);
    m->CreateReportWindow = &CreateReportWindowOfMethodology;
    return m;
}

// Appends the sections in a fixed order: buildings, land, ponds if the decree has them, growths,
// easements. Each gets exactly one descriptor, and it joins the methodology only after that
// descriptor is attached.
void BuildSections(TVXMReview* m, uint8_t code) {
    const TDecree& d = kDecrees[code - 1];
    // Starts with a space because it directly follows the paragraph, as in "§ 27 až § 31 vyhl. MF
    // 540/2002 Sb.".
    const std::string tail = std::string(" vyhl. MF ") + d.reference + " Sb.";
    // Each section is made before its descriptor, as the registry order shows.
    auto section = [&](const char* name, const char* gridKey, const char* title) {
        auto* s = new TVXMSection(Kept(std::string(name) + d.number), gridKey, VXKeptText(title), nullptr);
        s->Title2 = s->Title;
        return s;
    };
    auto attach = [&](TVXMSection* s, TVXMethodDesc* desc) {
        s->MethodDescs.push_back(desc);
        m->Sections.push_back(s);
    };
    TVXMSection* s = section("Objekty", "SG_OBJEKTY",
                             code == 1 ? "Ocenění staveb nákladovým a výnosovým způsobem"
                                       : "Stavby oceněné nákladovým a výnosovým oceněním");
    attach(s, BuildingsDescriptor(code, d));
    s = section("Pozemky", "SG_POZEMKY", "Ocenění pozemků");
    attach(s,
           OneItemDescriptor(code, d, "Pz",
                             CatalogueVariant(("Pozemky " + std::to_string(d.land)).c_str(), 19, d.land - 1),
                             "Pozemky", std::string("Ocenění pozemků podle ") + d.landParagraphs + tail));
    // Only code 13 has no pond paragraph. Its ponds are valued among the buildings instead,
    // through item 25, which uses the same "Rybnik" variant of kind 14.
    if (d.pondParagraph) {
        s = section("Rybniky", "SG_RYBNIKY",
                    code == 2 ? "Ocenění vodních ploch" : "Ocenění rybníků a vodních nádrží");
        attach(s, OneItemDescriptor(code, d, "Ry", CatalogueVariant("Rybnik", 14), "Rybníky a vodní plochy",
                                    std::string("Ocenění rybníků a vodních ploch podle ") + d.pondParagraph +
                                        tail));
    }
    s = section("Porosty", "SG_POROSTY", "Ocenění trvalých porostů");
    attach(s, OneItemDescriptor(
                  code, d, "Pr",
                  CatalogueVariant(("Porosty " + std::to_string(d.growths)).c_str(), 20, d.growths - 1),
                  "Porosty", std::string("Ocenění porostů podle ") + d.growthParagraphs + tail));
    // The easements item is the same for each decree: its variant has no number and its legal text
    // cites neither paragraph nor decree.
    s = section("Břemena", "SG_BREMENA", "Ocenění věcných břemen");
    attach(s, OneItemDescriptor(code, d, "Br", CatalogueVariant("Věcná břemena", 104), "Věcná břemena",
                                "Ocenění Věcných břemen"));
}

std::array<TVXMReview*, 13>& Slots() {
    static std::array<TVXMReview*, 13> slots{};
    return slots;
}

} // namespace

// Takes the plain code and doesn't mask it as GetVyhlaskaMethod does, so a methodology id such as
// 129 gives null here.
TVXMReview* GetDecreeMethodology(uint8_t code) {
    if (code < 1 || code > 13) return nullptr;
    TVXMReview*& slot = Slots()[code - 1];
    if (slot) return slot;
    // Remembered at once: a page whose icon fails leaves the methodology as far as it was built.
    slot = Build(code);
    BuildSections(slot, code);
    AddDecreePages(slot);
    return slot;
}

// Clears the pointers and deletes nothing. The decree entries are forgotten as well, because
// methodologies built afterwards would otherwise link their descriptors to entries deleted with
// the registry.
void ForgetDecreeMethodologies() {
    Slots().fill(nullptr);
    ForgetVyhlaskaMethods();
}

TVXMReview* GetMethodologyVyhlaska178() {
    return GetDecreeMethodology(1);
}
TVXMReview* GetMethodologyVyhlaska295() {
    return GetDecreeMethodology(2);
}
TVXMReview* GetMethodologyVyhlaska279() {
    return GetDecreeMethodology(3);
}
TVXMReview* GetMethodologyVyhlaska127() {
    return GetDecreeMethodology(4);
}
TVXMReview* GetMethodologyVyhlaska173() {
    return GetDecreeMethodology(5);
}
TVXMReview* GetMethodologyVyhlaska338() {
    return GetDecreeMethodology(6);
}
TVXMReview* GetMethodologyVyhlaska325() {
    return GetDecreeMethodology(7);
}
TVXMReview* GetMethodologyVyhlaska540() {
    return GetDecreeMethodology(8);
}
TVXMReview* GetMethodologyVyhlaska452() {
    return GetDecreeMethodology(9);
}
TVXMReview* GetMethodologyVyhlaska640() {
    return GetDecreeMethodology(10);
}
TVXMReview* GetMethodologyVyhlaska617() {
    return GetDecreeMethodology(11);
}
TVXMReview* GetMethodologyVyhlaska76() {
    return GetDecreeMethodology(12);
}
TVXMReview* GetMethodologyVyhlaska003() {
    return GetDecreeMethodology(13);
}
