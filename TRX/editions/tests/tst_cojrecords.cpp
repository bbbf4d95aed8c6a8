// The mortgage bank's record classes: their shapes, their starting values, records written and read
// back, the conversions of older stored layouts, and an appraisal file with its protocols.

#include "BankFixture.h"

#include "BankEditions.h"
#include "COJRecords.h"
#include "MarketLandRecords.h"
#include "ProtocolRecords.h"
#include "RtfStorage.h"
#include "VXDateTime.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXRegistry.h"
#include "VXStream.h"

#include <cmath>
#include <functional>
#include <set>

using namespace bankfixture;
using testutils::StreamOf;

namespace {

// Exercises the record classes through the generic record interface, reaching items by name, not
// through typed members. Written and ReadBack form the round trip most tests rest on: a record
// goes to bytes in memory, and a classless record rebuilds itself from them. Fill supplies
// content, and OldRecord produces bytes of former layouts for ReadBack to convert. Item names with
// accents must pass through C, which converts them and keeps each result for the life of the
// process, so the pointers stay valid; U turns stored text back for comparison. The fixture has to
// register the bank's classes before any lookup by name.
const char* C(const char* utf8) {
    static std::vector<std::unique_ptr<std::string>> kept;
    kept.push_back(std::make_unique<std::string>(AnsiString(Utf8ToVX(utf8))));
    return kept.back()->c_str();
}
// Comparing in UTF-8 lets the expected values stand as plain literals and keeps failure messages
// readable.
std::string U(const TVXString& s) {
    return VXToUtf8(s);
}
// The bytes start from a fresh stream, so two results can be compared directly. They carry the
// class name and version as well as the items, which the tests of newer and report-only records
// rely on.
std::string Written(const TVXBasic& object) {
    TMemoryStream s;
    object.Write(&s);
    return testutils::Bytes(s);
}
// The record is created without a class, because Read chooses it from the name in the bytes. An
// exception from Read passes through to the caller, and the refusal test depends on that.
std::unique_ptr<TVXDataClassObject> ReadBack(const std::string& bytes) {
    TMemoryStream in = StreamOf(bytes);
    auto back = std::make_unique<TVXDataClassObject>();
    back->Read(&in);
    // The reader must stop exactly at the end of the input. A conversion that skipped an old item
    // without consuming its bytes would show up here even if the items it did read were right.
    EXPECT_EQ(in.GetPosition(), static_cast<int64_t>(bytes.size()));
    return back;
}

// A null record, or one that is not a class-based record, gives null. A comparison with the
// expected class then fails as a normal mismatch instead of crashing.
TVXDataClass* ClassOf(TVXDataObject* r) {
    auto* record = dynamic_cast<TVXDataClassObject*>(r);
    return record ? record->GetDataClass() : nullptr;
}

class COJRecords : public ::testing::Test {
protected:
    // This runs once for each suite, and COJRoundTrip inherits it as a suite of its own. In a full
    // run the installation is therefore called more than once in the same process and has to
    // tolerate that.
    static void SetUpTestSuite() {
        (void)Catalogue();
        InstallBankEditions();
    }
    // Options are global to the process. Dropping them after each test keeps values such as
    // External, set for the appraisal kind, from deciding the defaults of records built in a later
    // test.
    void TearDown() override { FreeOptions(); }
};

// Expected outline of one class. The difference between items and stored is the number of items
// that exist only in memory: 77 and 63 for DC_COJ_OCENENI mean that 14 of its items are not
// written.
struct Shape {
    const char* name;
    uint16_t version;
    uint32_t items;
    uint32_t stored;
};

// Registered in this order, each with its version, its items and how many of them are written.
TEST_F(COJRecords, TheClassesHaveTheirVersionsAndItems) {
    // Adding or removing an item, or changing whether it is stored, needs a matching change in its
    // row. The four rows with 0 stored items are the same classes that
    // ReportOnlyRecordsWriteNoItems checks.
    const Shape shapes[] = {
        {"DC_COJ_KONSTRUKCE_TISK", 0, 4, 0},
        {"DC_COJ_POZEMEK", 1, 18, 18},
        {"DC_COJ_OCENENI", 0, 77, 63},
        {"DC_COJ_OCENENI_BS", 0, 96, 0},
        {"DC_COJ_PRISLUSENSTVI_ITEM", 0, 4, 4},
        {"DC_COJ_SOUBOR", 1, 30, 21},
        {"DC_COJ_PODKLAD", 0, 8, 8},
        {"DC_COJ_PODKLADY", 0, 1, 1},
        {"DC_COJ_OCENENI_POZEMEK", 0, 36, 34},
        {"DC_COJ_VYNOS_ITEM", 0, 7, 6},
        {"DC_COJ_VYNOS", 0, 23, 21},
        {"DC_COJ_PROTOKOLY_SUBITEM", 1, 9, 9},
        {"DC_COJ_PROTOKOLY_ITEM", 1, 52, 52},
        {"DC_COJ_JEDNOTKY_ITEM", 0, 17, 17},
        {"DC_COJ_JEDNOTKY", 0, 4, 3},
        {"DC_COJ_NALEZ", 1, 30, 25},
        {"DC_COJ_NAKLAD_ITEM", 0, 5, 5},
        {"DC_COJ_SN", 0, 5, 5},
        {"DC_COJ_REKAPITULACE", 0, 45, 43},
        {"DC_FENNIK_KEY", 0, 2, 2},
        {"DC_COJ_SUPERVIZE", 0, 47, 41},
        {"DC_COJ_AREAL_ITEM", 0, 4, 3},
        {"DC_COJ_ODHAD", 2, 88, 88},
        {"DC_COJ_ODHAD_V", 0, 59, 0},
        {"DC_COJ_PROTOKOL_V", 0, 10, 0},
        {"DC_COJ_PROTOKOL_ITEM_EXPORT", 1, 56, 56},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        TVXDataClass* dc = TVXDataClass::FindDataClass(s.name);
        // A class that is not found ends the whole test here, since the lines below dereference
        // it; the rows after it are then not checked.
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetVersion(), s.version);
        EXPECT_EQ(dc->GetKind(), 0);
        EXPECT_EQ(dc->GetCount(), s.items);
        // The stored total is counted from the flag of each item, so a flag moved from one item to
        // another goes unnoticed here. The round trip compares items by their own flags.
        uint32_t stored = 0;
        for (uint32_t i = 0; i < dc->GetCount(); ++i)
            stored += dc->GetItem(i)->persist ? 1 : 0;
        EXPECT_EQ(stored, s.stored);
    }
    // Spot checks of order and type where neighbours differ from the valuation they resemble.
    TVXDataClass* bs = DC_COJ_OCENENI_BS();
    // The two valuation classes hold this pair in opposite order. Code that walks both by position
    // would mix the items up, so they have to be addressed by name.
    EXPECT_LT(bs->IndexOf(C("Rozestavěnost")), bs->IndexOf(C("Rozestavěnost typ")));
    EXPECT_EQ(bs->GetItem(C("Popis")), nullptr);
    TVXDataClass* v = DC_COJ_OCENENI();
    EXPECT_GT(v->IndexOf(C("Rozestavěnost")), v->IndexOf(C("Rozestavěnost typ")));
    // These three items are double words now, while older layouts kept the branch and RPZ as a
    // byte and the building kind as a word. The conversion tests further down depend on the wider
    // type, because the codes they expect do not fit the old ones.
    EXPECT_EQ(DC_COJ_ODHAD()->GetItem(C("Typ stavby"))->type, dtDword);
    EXPECT_EQ(DC_COJ_ODHAD()->GetItem(C("Pobočka"))->type, dtDword);
    EXPECT_EQ(DC_COJ_NALEZ()->GetItem("RPZ")->type, dtDword);
    // A list or nested item names the class of its records. Fill uses this link to create entries,
    // so a wrong class here would also change what the round trip covers.
    EXPECT_EQ(DC_COJ_ODHAD()->GetItem(C("Protokoly"))->sub.DataClass(), DC_COJ_PROTOKOLY_ITEM());
    EXPECT_EQ(DC_COJ_ODHAD()->GetItem(C("Ocenění pozemku"))->sub.DataClass(), DC_COJ_OCENENI_POZEMEK());
    EXPECT_EQ(DC_COJ_ODHAD_V()->GetItem("BS")->sub.DataClass(), bs);
}

// Every item of a record set away from its starting value; nested records and list entries filled
// the same way one level down.
void Fill(TVXDataObject& r, int depth = 0) {
    // The record must be class-based: the cast result is used without a check, as the item table
    // can only be reached through the class.
    auto* record = dynamic_cast<TVXDataClassObject*>(&r);
    TVXDataClass* dc = record->GetDataClass();
    for (uint32_t i = 0; i < dc->GetCount(); ++i) {
        const DataItem* row = dc->GetItem(i);
        const char* n = row->name;
        switch (row->type) {
        case dtBool:
            // A flag has only two values, so inverting the current one is the way to leave the
            // default whatever it is.
            r.SetBool(n, !r.GetBool(n));
            break;
        case dtByte:
            // Values follow the item's index, so neighbours of the same type differ. The largest
            // class in the shape table has 96 items, which gives at most 95 + 3 = 98 and stays
            // within a byte.
            r.SetByte(n, static_cast<uint8_t>(i + 3));
            break;
        case dtWord:
            r.SetWord(n, static_cast<uint16_t>(300 + i));
            break;
        case dtDword:
            // Starting at 70000 puts each value above 65535, so it needs more than 16 bits.
            r.SetDword(n, 70000 + i);
            break;
        case dtDouble:
            // A quarter plus a whole number is held exactly in binary, so no rounding enters the
            // comparison.
            r.SetDouble(n, 0.25 + i);
            break;
        case dtString:
            r.SetString(n, TVXString(("s" + std::to_string(i)).c_str()));
            break;
        case dtExpression:
            r.SetExpression(n, TVXExpression(("2*" + std::to_string(i)).c_str()));
            break;
        case dtRichText: {
            TWPRtfStorage rtf;
            rtf.SetRtfText("{\\rtf1 t" + std::to_string(i) + "}");
            r.SetRichText(n, &rtf);
            break;
        }
        case dtFile: {
            // GetFile hands out a reference to the record's own pointer. Assigning through it
            // places the new file in the record; a copy of the pointer would leave the record
            // without one.
            TVXFile*& file = r.GetFile(n);
            if (!file) file = new TVXFile;
            file->ChangeName(TVXString(("f" + std::to_string(i) + ".jpg").c_str()));
            // The length is given explicitly because the content is raw bytes, two of them outside
            // ASCII. The last test compares the same five bytes after a trip through a file on
            // disk.
            file->GetFile()->Write("\xFF\xD8pix", 5);
            break;
        }
        case dtList:
            // The limit bounds the recursion: records at depths 0 to 3 are filled, but lists of a
            // record at depth 3 get no new entry. The last test needs all of it, going from
            // protocol (0) to Prilohy (1), a Podklady entry (2) and a Soubory entry (3). A lower
            // limit would leave that final list without its entry.
            if (depth < 3 && row->sub.DataClass()) {
                // A list that already has rows keeps them, and the new entry goes behind them. A
                // protocol's 24 standard elements thus become 25.
                if (!r.GetList(n)) r.SetList(n, new TVXList);
                auto* entry = new TVXDataClassObject(row->sub.DataClass());
                Fill(*entry, depth + 1);
                r.GetList(n)->Insert(entry);
            }
            break;
        case dtDataObject:
            // Only a missing nested record is created, so one made by the defaults is filled in
            // place. The second check covers an item for which no record came into being.
            if (!r.GetDataObject(n)) r.CreateDataObject(n);
            if (depth < 3 && r.GetDataObject(n)) Fill(*r.GetDataObject(n), depth + 1);
            break;
        default:
            break;
        }
    }
}

// The parameter is the class name, not the class itself, since the values are listed before the
// fixture has registered anything. The lookup takes place inside the test.
class COJRoundTrip : public COJRecords, public ::testing::WithParamInterface<const char*> {};

// What is written reads back the same (the bytes written again equal the first), and what is not
// written reads back as a new record has it.
TEST_P(COJRoundTrip, StoredItemsReadBackAndTheOthersStartAfresh) {
    TVXDataClass* dc = TVXDataClass::FindDataClass(GetParam());
    ASSERT_NE(dc, nullptr);
    TVXDataClassObject record(dc);
    Fill(record);
    const std::string bytes = Written(record);
    auto back = ReadBack(bytes);
    ASSERT_EQ(back->GetDataClass(), dc);
    // Comparing the second writing with the first covers every stored item at all levels without a
    // comparison for each type. Plain equality inside EXPECT_TRUE keeps binary data out of the
    // failure message.
    EXPECT_TRUE(Written(*back) == bytes);
    const TVXDataClassObject fresh(dc);
    TVXDataClassObject& f = const_cast<TVXDataClassObject&>(fresh);
    for (uint32_t i = 0; i < dc->GetCount(); ++i) {
        const DataItem* row = dc->GetItem(i);
        // Stored items are already covered by the byte comparison. From here on only those left
        // out of the bytes are compared with a new record; Fill had changed them in the source, so
        // a value that leaked through would differ.
        if (row->persist) continue;
        SCOPED_TRACE(U(TVXString(row->name)));
        const char* n = row->name;
        switch (row->type) {
        case dtBool:
            EXPECT_EQ(back->GetBool(n), f.GetBool(n));
            break;
        case dtByte:
            EXPECT_EQ(back->GetByte(n), f.GetByte(n));
            break;
        case dtWord:
            EXPECT_EQ(back->GetWord(n), f.GetWord(n));
            break;
        case dtDword:
            EXPECT_EQ(back->GetDword(n), f.GetDword(n));
            break;
        case dtDouble:
            // NaN is unequal even to itself, so first both sides must agree on being NaN, and the
            // values are compared only when they are numbers.
            EXPECT_EQ(std::isnan(back->GetDouble(n)), std::isnan(f.GetDouble(n)));
            if (!std::isnan(f.GetDouble(n))) {
                EXPECT_EQ(back->GetDouble(n), f.GetDouble(n));
            }
            break;
        case dtString:
            EXPECT_EQ(back->GetString(n), f.GetString(n));
            break;
        case dtList:
            // A missing list counts as an empty one. Only the number of entries is compared, which
            // is enough to show that the entry added by Fill did not come back.
            EXPECT_EQ(back->GetList(n) ? back->GetList(n)->Count() : 0u,
                      f.GetList(n) ? f.GetList(n)->Count() : 0u);
            break;
        // Expressions, rich texts, files and nested records that are not stored are not compared.
        default:
            break;
        }
    }
}

// The names are listed separately from the shape table, so a new class has to be added in both
// places. The function at the end uses the class name as the test's suffix, which works because
// the names hold only letters and underscores.
INSTANTIATE_TEST_SUITE_P(
    AllClasses, COJRoundTrip,
    ::testing::Values("DC_COJ_KONSTRUKCE_TISK", "DC_COJ_POZEMEK", "DC_COJ_OCENENI", "DC_COJ_OCENENI_BS",
                      "DC_COJ_PRISLUSENSTVI_ITEM", "DC_COJ_SOUBOR", "DC_COJ_PODKLAD", "DC_COJ_PODKLADY",
                      "DC_COJ_OCENENI_POZEMEK", "DC_COJ_VYNOS_ITEM", "DC_COJ_VYNOS",
                      "DC_COJ_PROTOKOLY_SUBITEM", "DC_COJ_PROTOKOLY_ITEM", "DC_COJ_JEDNOTKY_ITEM",
                      "DC_COJ_JEDNOTKY", "DC_COJ_NALEZ", "DC_COJ_NAKLAD_ITEM", "DC_COJ_SN",
                      "DC_COJ_REKAPITULACE", "DC_FENNIK_KEY", "DC_COJ_SUPERVIZE", "DC_COJ_AREAL_ITEM",
                      "DC_COJ_ODHAD", "DC_COJ_ODHAD_V", "DC_COJ_PROTOKOL_V", "DC_COJ_PROTOKOL_ITEM_EXPORT"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Records that write no items write only their name and version.
TEST_F(COJRecords, ReportOnlyRecordsWriteNoItems) {
    for (TVXDataClass* dc :
         {DC_COJ_ODHAD_V(), DC_COJ_OCENENI_BS(), DC_COJ_PROTOKOL_V(), DC_COJ_KONSTRUKCE_TISK()}) {
        SCOPED_TRACE(dc->GetName());
        TVXDataClassObject empty(dc);
        TVXDataClassObject filled(dc);
        Fill(filled);
        // Equal bytes for a filled and an empty record show that no content slips out, whatever
        // the type of the item.
        EXPECT_TRUE(Written(filled) == Written(empty));
        // The allowance of 16 bytes beyond the name leaves room for the version and framing only.
        // For DC_COJ_ODHAD_V, with 14 characters, the record must stay below 30 bytes.
        EXPECT_LT(Written(filled).size(), std::strlen(dc->GetName()) + 16);
    }
}

// The list must exist and its entries must have the share item. One share left at NaN makes the
// whole sum NaN, and the comparison with 100 then fails.
double SumOfShares(TVXList* list) {
    double sum = 0;
    for (uint16_t i = 0; i < list->Count(); ++i)
        sum += static_cast<TVXDataObject*>(list->GetItem(i))->GetDouble(C("Podíl"));
    return sum;
}

TEST_F(COJRecords, NewRecordsStartWithTheStandardElements) {
    // One table serves both kinds of record: a valuation has the first 20 names, a protocol all
    // 24. The first 20 shares already add up to 100 and the last four are 0, so both sums must
    // come to 100.
    const char* tableB[] = {"Bourací práce",
                            "Základy",
                            "Svislé nosné konstrukce",
                            "Vodorovné nosné konstrukce",
                            "Schodiště",
                            "Střešní konstrukce",
                            "Střešní krytina",
                            "Kanalizace",
                            "Rozvod vody",
                            "Rozvod elektro",
                            "Rozvod plynu",
                            "Ústřední topení",
                            "Okna",
                            "Dveře a vrata",
                            "Vnitřní omítky a obklady",
                            "Dlažby a podlahy",
                            "Vybavení hygienických zařízení",
                            "Vybavení kuchyní",
                            "Ostatní vnitř. vybav.",
                            "Venkovní omítky a obklady",
                            "Venkovní přípojky",
                            "Venkovní úpravy",
                            "Zpevněná přístupová komunikace",
                            "Ostatní"};
    const double shares[] = {2.0, 6.5, 21.5, 8.0, 2.5, 5.5, 3.0, 3.0, 3.0, 4.5, 1.0, 5.0,
                             6.0, 3.0, 8.5,  3.0, 4.0, 2.0, 5.0, 3.0, 0.0, 0.0, 0.0, 0.0};
    TVXDataClassObject valuation(DC_COJ_OCENENI());
    TVXList* a = valuation.GetList("Konstrukce");
    // The count is asserted before the loop, as the rows are fetched by fixed index.
    ASSERT_EQ(a->Count(), 20u);
    EXPECT_NEAR(SumOfShares(a), 100.0, 1e-9);
    for (uint16_t i = 0; i < 20; ++i) {
        auto* row = static_cast<TVXDataObject*>(a->GetItem(i));
        EXPECT_EQ(U(row->GetString(C("Název"))), tableB[i]);
        EXPECT_DOUBLE_EQ(row->GetDouble(C("Podíl")), shares[i]);
        EXPECT_DOUBLE_EQ(row->GetDouble(C("Rozestavěnost")), 100.0) << "the element keeps its own defaults";
    }
    for (TVXDataClass* dc : {DC_COJ_PROTOKOLY_ITEM(), DC_COJ_PROTOKOLY_SUBITEM()}) {
        SCOPED_TRACE(dc->GetName());
        TVXDataClassObject r(dc);
        EXPECT_DOUBLE_EQ(r.GetDouble("Bourani dokonceno"), 100.0);
        TVXList* b = r.GetList("Konstrukce");
        ASSERT_EQ(b->Count(), 24u);
        EXPECT_NEAR(SumOfShares(b), 100.0, 1e-9);
        for (uint16_t i = 0; i < 24; ++i) {
            auto* row = static_cast<TVXDataObject*>(b->GetItem(i));
            EXPECT_EQ(U(row->GetString(C("Název"))), tableB[i]);
            EXPECT_DOUBLE_EQ(row->GetDouble(C("Podíl")), shares[i]);
            // In a protocol each row also carries its own position as a number, under the same
            // name as the list that holds it. Reordering the standard rows would change these
            // numbers as well as the names.
            EXPECT_EQ(row->GetByte("Konstrukce"), i);
        }
    }
}

TEST_F(COJRecords, NewRecordsHoldTheirDefaults) {
    const double nan = NaN_Double();
    (void)nan;
    // An explicit default and the type's own starting value are different things: a byte item
    // declared with 0 starts at 0, while one without a default starts at 255.
    TVXDataClassObject valuation(DC_COJ_OCENENI());
    EXPECT_DOUBLE_EQ(valuation.GetDouble(C("Rozestavěnost")), 100.0);
    EXPECT_EQ(U(valuation.GetString(C("Převažující užívání"))), "bydlení");
    EXPECT_EQ(valuation.GetByte(C("Typ budovy")), 0);
    EXPECT_EQ(valuation.GetWord(C("Počet stání")), 0);
    EXPECT_EQ(valuation.GetByte(C("Výtah")), 255) << "an item without a default keeps the type's";
    EXPECT_NE(valuation.GetDataObject("Opotrebeni"), nullptr);

    // The same item name can start differently in a related class: Rozestavěnost is 100 in the
    // ordinary valuation but NaN here, so code shared by both has to expect a value that is not a
    // number.
    TVXDataClassObject future(DC_COJ_OCENENI_BS());
    EXPECT_TRUE(std::isnan(future.GetDouble(C("Výměra celkem"))));
    EXPECT_TRUE(std::isnan(future.GetDouble(C("Rozestavěnost"))));
    EXPECT_EQ(future.GetByte(C("Podlaží")), 0);

    TVXDataClassObject income(DC_COJ_VYNOS());
    EXPECT_DOUBLE_EQ(income.GetDouble(C("Ztráta nájemného")), 10.0);
    EXPECT_DOUBLE_EQ(income.GetDouble("Kapitalizace"), 7.0);
    EXPECT_DOUBLE_EQ(income.GetDouble(C("Údržba")), 0.0);
    TVXDataClassObject rent(DC_COJ_VYNOS_ITEM());
    // The monthly rent starts as NaN and the yearly one as 0, so a new row can tell a rent not yet
    // entered from one that is zero.
    EXPECT_TRUE(std::isnan(rent.GetDouble(C("Měsíční nájem"))));
    EXPECT_DOUBLE_EQ(rent.GetDouble(C("Roční nájem")), 0.0);

    TVXDataClassObject location(DC_COJ_NALEZ());
    // This is the largest 32-bit value, the one the conversion tests expect where an old position
    // has no code.
    EXPECT_EQ(location.GetDword("RPZ"), 4294967295u);
    EXPECT_EQ(location.GetByte(C("Poloha vzhledem k užívání")), 2);

    TVXDataClassObject unit(DC_COJ_JEDNOTKY_ITEM());
    EXPECT_TRUE(unit.GetBool(C("Spočítat stávající")) && unit.GetBool(C("Spočítat budoucí")));
    TVXDataClassObject recap(DC_COJ_REKAPITULACE());
    EXPECT_TRUE(recap.GetBool(C("Is Porovnávací hodnota auto")));
    EXPECT_TRUE(std::isnan(recap.GetDouble(C("Minimální cena budoucí"))));
    TVXDataClassObject supervision(DC_COJ_SUPERVIZE());
    EXPECT_EQ(supervision.GetDword(C("Forma užívání")), 1u);
    EXPECT_DOUBLE_EQ(supervision.GetDouble("Koeficient nemovitosti"), 1.0);
    EXPECT_EQ(ClassOf(supervision.GetDataObject("Klient")), DC_ADRESA());
    TVXDataClassObject site(DC_COJ_AREAL_ITEM());
    // The standard elements come with the valuation class itself, so a valuation nested in another
    // record has its 20 rows without any further step.
    EXPECT_EQ(site.GetDataObject(C("Ocenění - budoucí stav"))->GetList("Konstrukce")->Count(), 20u);
    TVXDataClassObject exportRecord(DC_COJ_PROTOKOL_ITEM_EXPORT());
    EXPECT_NE(exportRecord.GetDataObject(C("Parcelní číslo")), nullptr);

    // The date is taken before and after the two records are built, and either is accepted. A run
    // that crosses midnight during construction therefore still passes.
    const std::string before = U(TVXDateTime::Today().DateToString(dfDot));
    TVXDataClassObject protocol(DC_COJ_PROTOKOLY_ITEM());
    TVXDataClassObject appraisal(DC_COJ_ODHAD());
    const std::string after = U(TVXDateTime::Today().DateToString(dfDot));
    for (const std::string& today :
         {U(protocol.GetString(C("Datum vyhotovení P"))), U(appraisal.GetString(C("Datum vyhotovení")))}) {
        EXPECT_TRUE(today == before || today == after) << today;
        EXPECT_NE(today[0], '0') << "day without a leading zero";
    }
    EXPECT_EQ(U(protocol.GetString("Typ protokolu")), "VÝSTAVBY");

    // The same number appears as CP in the test of older appraisals, where it is also the result
    // when the old record says nothing about the numbering.
    EXPECT_EQ(appraisal.GetDword("Typ budovy"), 1346568192u);
    EXPECT_EQ(appraisal.GetDword("Typ stavby"), 1u);
    EXPECT_EQ(appraisal.GetWord("Typ nemovitosti"), 1);
    EXPECT_EQ(appraisal.GetByte("Kraj"), 11);
    EXPECT_EQ(appraisal.GetDword("Obec"), 554782u);
    EXPECT_EQ(appraisal.GetDword(C("Kód KU")), 727121u);
    EXPECT_EQ(appraisal.GetDword(C("Katastrální území")), 727121u);
    EXPECT_EQ(appraisal.GetByte("Vypracovat jako"), 1);
    // Each nested record must exist in a new appraisal and have exactly this class. Code that
    // fills an appraisal can then write into the parts without creating them first.
    const std::pair<const char*, TVXDataClass*> nested[] = {
        {"Ocenění", DC_COJ_OCENENI()},
        {"Ocenění - budoucí stav", DC_COJ_OCENENI()},
        {"Ocenění pozemku", DC_COJ_OCENENI_POZEMEK()},
        {"Objednatel", DC_ADRESA()},
        {"Znalec", DC_ADRESA()},
        {"VPodil", TVXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")},
        {"SPodíl", TVXDataClass::FindDataClass("DC_VLASTNICKY_PODIL")},
        {"Výnosová metoda", DC_COJ_VYNOS()},
        {"Tabulka jednotek", DC_COJ_JEDNOTKY()},
        {"Místopis a rizika", DC_COJ_NALEZ()},
        {"Podklady", DC_COJ_PODKLADY()},
        {"Rekapitulace", DC_COJ_REKAPITULACE()},
        {"Supervize", DC_COJ_SUPERVIZE()},
        {"Parcelní číslo", DC_PC()},
    };
    for (const auto& [item, dc] : nested) {
        TVXDataObject* r = appraisal.GetDataObject(C(item));
        ASSERT_NE(r, nullptr) << item;
        EXPECT_EQ(ClassOf(r), dc) << item;
    }
    // Either no list or an empty one is acceptable in a new appraisal, so anything adding a
    // protocol must be ready to create the list, as the last test does.
    EXPECT_EQ(appraisal.GetList("Protokoly") ? appraisal.GetList("Protokoly")->Count() : 0u, 0u);
}

// The bank's contact texts come from the installation's settings; the kind of a new appraisal from
// the bank's options.
TEST_F(COJRecords, ReportTextsAndAppraisalKindComeFromTheSettings) {
    {
        // Before any setting is written, the name has a built-in text and the street is empty.
        // This holds only while the registry values are absent, which is why the next block
        // deletes what it wrote.
        TVXDataClassObject texts(DC_COJ_ODHAD_V());
        EXPECT_EQ(U(texts.GetString("Jmeno znalce")), "Dorvanská banka");
        EXPECT_EQ(U(texts.GetString("Ulice znalce")), "");
        EXPECT_EQ(U(texts.GetString("Verze")), "1.19.8");
        EXPECT_EQ(ClassOf(texts.GetDataObject("BS")), DC_COJ_OCENENI_BS());
    }
    {
        TVXRegistry reg;
        reg.SetAccess(0x100);
        ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixZMOR", true));
        reg.WriteString("BankValuerStreet", "Nábřežní 7"_vx);
        reg.WriteString("BankValuerTown", "110 00 Praha 1"_vx);
        reg.WriteString("BankValuerPhone", TVXString("222 333 444"));
        reg.WriteString("BankValuerFax", TVXString("222 333 445"));
        reg.WriteString("BankValuerEmail", TVXString("odhady@dorvanska.test"));
        reg.CloseKey();
        // The record has to be built after the values are written, because the texts are fetched
        // when a new record gets its defaults. The record from the block above would not show
        // them.
        TVXDataClassObject texts(DC_COJ_ODHAD_V());
        EXPECT_EQ(U(texts.GetString("Ulice znalce")), "Nábřežní 7");
        EXPECT_EQ(U(texts.GetString("Mesto znalce")), "110 00 Praha 1");
        EXPECT_EQ(U(texts.GetString("Telefon")), "222 333 444");
        EXPECT_EQ(U(texts.GetString("Fax")), "222 333 445");
        EXPECT_EQ(U(texts.GetString("E-mail")), "odhady@dorvanska.test");
        // The checks above are EXPECTs, so a mismatch still reaches this cleanup. Values left
        // behind would make the first block of this test fail on the next run.
        reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\Vexor-Kyv\\TamvaronixZMOR", false);
        for (const char* name :
             {"BankValuerStreet", "BankValuerTown", "BankValuerPhone", "BankValuerFax", "BankValuerEmail"})
            reg.DeleteValue(TVXString(name));
        reg.CloseKey();
    }
    // The external option wins: with it set, the kind is 1 whatever the internal value, as {true,
    // 2} shows. Without it the internal value is taken over unchanged, so {false, 2} gives 2.
    const struct {
        bool external;
        uint8_t internal;
        uint8_t kind;
    } cases[] = {{false, 0, 0}, {false, 1, 1}, {false, 2, 2}, {true, 0, 1}, {true, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.external) + "/" + std::to_string(c.internal));
        // Both options must be in place before the appraisal is created, as they only affect the
        // defaults of a new record.
        GetOptions(OPT_COJ)->SetBool("External", c.external);
        GetOptions(OPT_COJ)->SetByte(C("Interní odhad"), c.internal);
        TVXDataClassObject appraisal(DC_COJ_ODHAD());
        EXPECT_EQ(appraisal.GetByte("Typ odhadu"), c.kind);
    }
}

TEST_F(COJRecords, ParcelNumberSplitsAtTheFirstSlash) {
    // The combined PC text has a slash only when both parts are present: "1234" stays without one,
    // and "/7" becomes "7" with an empty Kmen. With several slashes the rest stays together, so
    // "12/3/4" gives "12" and "3/4".
    const struct {
        const char* text;
        const char* kmen;
        const char* poz;
        const char* pc;
    } cases[] = {
        {"1234/5", "1234", "5", "1234/5"},
        {"1234", "1234", "", "1234"},
        {"12/3/4", "12", "3/4", "12/3/4"},
        {"/7", "", "7", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TVXDataClassObject pc(DC_PC());
        // Setting Díl beforehand makes it visible that the split neither fills nor clears it.
        pc.SetString(C("Díl"), TVXString("9"));
        SetParcelNumberFromText(&pc, TVXString(c.text));
        EXPECT_EQ(AnsiString(pc.GetString("Kmen")), c.kmen);
        EXPECT_EQ(AnsiString(pc.GetString("Poz")), c.poz);
        EXPECT_EQ(AnsiString(pc.GetString(C("PozDíl"))), c.poz);
        EXPECT_EQ(AnsiString(pc.GetString("PC")), c.pc);
        EXPECT_EQ(AnsiString(pc.GetString(C("Díl"))), "9") << "the text is not split further";
    }
}

// ---- older stored layouts --------------------------------------------------------------------------

struct OldItem {
    // The name is given in UTF-8 and converted by OldRecord, so entries are written with plain
    // literals.
    const char* name;
    uint8_t type;
    // The setter must match the declared type, such as Byte for dtByte. An empty one leaves the
    // item at its type's starting value.
    std::function<void(TVXDataObject&, const char*)> set;
};

// A record of an older layout written under the current name while the current class is out of the
// way: the bytes an older program left in a file.
std::string OldRecord(const char* className, uint16_t version, const std::vector<OldItem>& items) {
    std::vector<DataItem> rows;
    for (const OldItem& item : items)
        rows.push_back(DataItem{C(item.name), item.type, DataItemSub(), 0, 0, 1, nullptr});
    // The row with a null name ends the item table, as the class receives only a pointer and no
    // count.
    rows.push_back(DataItem{nullptr, 0, DataItemSub(), 0, 0, 0, nullptr});
    TVXDataClass* current = TVXDataClass::FindDataClass(className);
    EXPECT_NE(current, nullptr);
    // Two classes cannot share the name in the registry, so the current one steps aside first. An
    // early exit added before it is registered again would leave later tests without the class.
    TVXDataClass::UnRegisterDataClass(current);
    std::string bytes;
    {
        // The inner block makes the record go before the class it points to, and both before the
        // current class returns. The rows are declared outside it because the old class is built
        // on their memory.
        TVXDataClass old(className, version, rows.data());
        TVXDataClassObject r(&old);
        for (const OldItem& item : items)
            if (item.set) item.set(r, C(item.name));
        bytes = Written(r);
    }
    TVXDataClass::RegisterDataClass(current);
    return bytes;
}

// The setter keeps only the pointer, so the text has to outlive it. String literals do; a
// temporary string would not.
auto Text(const char* utf8) {
    return [utf8](TVXDataObject& r, const char* n) { r.SetString(n, Utf8ToVX(utf8)); };
}
auto Byte(uint8_t v) {
    return [v](TVXDataObject& r, const char* n) { r.SetByte(n, v); };
}
auto Word(uint16_t v) {
    return [v](TVXDataObject& r, const char* n) { r.SetWord(n, v); };
}
auto Flag(bool v) {
    return [v](TVXDataObject& r, const char* n) { r.SetBool(n, v); };
}

TEST_F(COJRecords, OlderParcelRowGetsItsParcelNumberSplit) {
    // The old layout has a text under the very name that now holds a nested record. Copying by
    // name alone cannot handle this, so the text has to go through the split: "517/12" gives "517"
    // and "12".
    auto back = ReadBack(
        OldRecord("DC_COJ_POZEMEK", 0,
                  {{"Parcelní číslo", dtString, Text("517/12")},
                   {"Název", dtString, Text("zahrada")},
                   {"Rozloha", dtDouble, [](TVXDataObject& r, const char* n) { r.SetDouble(n, 812.0); }}}));
    ASSERT_EQ(back->GetDataClass(), DC_COJ_POZEMEK());
    EXPECT_EQ(U(back->GetString(C("Název"))), "zahrada");
    EXPECT_DOUBLE_EQ(back->GetDouble("Rozloha"), 812.0);
    EXPECT_TRUE(std::isnan(back->GetDouble(C("Jednotková cena")))) << "missing items keep the defaults";
    TVXDataObject* pc = back->GetDataObject(C("Parcelní číslo"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(U(pc->GetString("Kmen")), "517");
    EXPECT_EQ(U(pc->GetString("Poz")), "12");
    EXPECT_EQ(U(pc->GetString("PC")), "517/12");
    // Without the text the parts stay empty.
    auto bare = ReadBack(OldRecord("DC_COJ_POZEMEK", 0, {{"Název", dtString, Text("les")}}));
    // The nested record exists even when the old one had no number, so callers need not check for
    // null.
    EXPECT_EQ(U(bare->GetDataObject(C("Parcelní číslo"))->GetString("PC")), "");
}

TEST_F(COJRecords, OlderAttachmentEntryKeepsOnlyItsFile) {
    auto setFile = [](TVXDataObject& r, const char* n) {
        TVXFile*& f = r.GetFile(n);
        if (!f) f = new TVXFile;
        f->ChangeName("plan.pdf"_vx);
        f->GetFile()->Write("%PDF-1.4", 8);
    };
    // The two extra items are there to show they are dropped: the title comes back empty and the
    // page count is the default 1, not the stored 9. The file moves to Soubor1 and its name also
    // becomes the description.
    auto back = ReadBack(
        OldRecord("DC_COJ_SOUBOR", 0,
                  {{"Soubor", dtFile, setFile},
                   {"Titulek", dtString, Text("Výkres")},
                   {"Počet stran", dtDword, [](TVXDataObject& r, const char* n) { r.SetDword(n, 9); }}}));
    ASSERT_EQ(back->GetDataClass(), DC_COJ_SOUBOR());
    TVXFile* first = back->GetFile("Soubor1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(U(first->GetName()), "plan.pdf");
    EXPECT_EQ(testutils::Bytes(*first->GetFile()), "%PDF-1.4");
    EXPECT_EQ(U(back->GetString("Popis1")), "plan.pdf");
    EXPECT_EQ(back->GetByte("Druh podkladu"), 23);
    EXPECT_EQ(U(back->GetString("Titulek")), "") << "nothing else is copied";
    EXPECT_EQ(back->GetDword(C("Počet stran")), 1u);
    EXPECT_EQ(back->GetDword(C("Počet stran foto")), 1u);
    // An entry of version 0 without the single file is copied as it stands.
    auto plain = ReadBack(OldRecord("DC_COJ_SOUBOR", 0, {{"Titulek", dtString, Text("Výkres")}}));
    EXPECT_EQ(U(plain->GetString("Titulek")), "Výkres");
    // Without the old file item the special conversion does not apply. The title is kept and the
    // kind stays at the type's starting value of 255 instead of becoming 23.
    EXPECT_EQ(plain->GetByte("Druh podkladu"), 255);
}

TEST_F(COJRecords, OlderLocationTurnsTheZonePositionIntoItsCode) {
    // Only positions 1 to 4 have a code, equal to the position. Zero, anything above 4 and a
    // missing item all end as the "none" value.
    const struct {
        int position; // -1: not stored
        uint32_t code;
    } cases[] = {{0, 4294967295u}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4294967295u}, {-1, 4294967295u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // The second item is always stored, which shows that converting RPZ does not stop the
        // remaining items from being copied.
        std::vector<OldItem> items = {{"Rok poškození", dtString, Text("2002")}};
        if (c.position >= 0) items.push_back({"RPZ", dtByte, Byte(static_cast<uint8_t>(c.position))});
        auto back = ReadBack(OldRecord("DC_COJ_NALEZ", 0, items));
        ASSERT_EQ(back->GetDataClass(), DC_COJ_NALEZ());
        EXPECT_EQ(back->GetDword("RPZ"), c.code);
        EXPECT_EQ(U(back->GetString(C("Rok poškození"))), "2002");
        EXPECT_EQ(back->GetByte(C("Poloha vzhledem k užívání")), 2);
    }
}

TEST_F(COJRecords, OlderAppraisalConvertsBranchBuildingKindAndNumbering) {
    const uint32_t P013 = static_cast<uint32_t>(StrToCode("P013"));
    const uint32_t CP = 1346568192u, CE = 1162018816u, BC = 1128398848u, none = 4294967295u;
    // The building kind moves up by one, so 4 becomes 5, while 7 has no counterpart and gives
    // none. An unassigned number decides the building type before the numbering is looked at: with
    // both set to 1 the result is BC, not CE. Branch 13 has no code, but a branch that was not
    // stored keeps the default P013.
    const struct {
        uint16_t version;
        int branch; // -1: not stored
        int kind;
        int unassigned;
        int numbering;
        uint32_t branchCode, kindCode, building;
    } cases[] = {
        {1, 0, 0, 0, 0, P013, 1, CP},
        {1, 1, 4, 0, 1, 825241680u, 5, CE},
        {1, 3, 7, 1, 0, static_cast<uint32_t>(StrToCode("P010")), none, BC},
        {0, 9, 2, 1, 1, static_cast<uint32_t>(StrToCode("P003")), 3, BC},
        {0, 13, 3, 0, 2, none, 4, CP}, // numbering 2 leaves the default
        {0, -1, -1, -1, -1, P013, 1, CP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + ":" + std::to_string(c.branch) + "," +
                     std::to_string(c.kind));
        std::vector<OldItem> items = {{"Číslo odhadu", dtString, Text("12/2007")}};
        // A value of -1 leaves the item out of the old class altogether, which differs from
        // storing 0: a missing item must keep the current default.
        if (c.branch >= 0) items.push_back({"Pobočka", dtByte, Byte(static_cast<uint8_t>(c.branch))});
        if (c.kind >= 0) items.push_back({"Typ stavby", dtWord, Word(static_cast<uint16_t>(c.kind))});
        if (c.unassigned >= 0) items.push_back({"ČP nepřiděleno", dtBool, Flag(c.unassigned == 1)});
        if (c.numbering >= 0) items.push_back({"Typ ČPČE", dtByte, Byte(static_cast<uint8_t>(c.numbering))});
        auto back = ReadBack(OldRecord("DC_COJ_ODHAD", c.version, items));
        ASSERT_EQ(back->GetDataClass(), DC_COJ_ODHAD());
        EXPECT_EQ(back->GetDword(C("Pobočka")), c.branchCode);
        EXPECT_EQ(back->GetDword("Typ stavby"), c.kindCode);
        EXPECT_EQ(back->GetDword("Typ budovy"), c.building);
        EXPECT_EQ(U(back->GetString(C("Číslo odhadu"))), "12/2007");
        EXPECT_EQ(back->GetDword("Obec"), 554782u) << "what the old record lacks keeps its default";
    }
}

TEST_F(COJRecords, OlderAppraisalParcelNumberByVersion) {
    // Version 0 kept the number as a text.
    auto v0 = ReadBack(OldRecord("DC_COJ_ODHAD", 0, {{"Parcelní číslo", dtString, Text("88/3")}}));
    EXPECT_EQ(U(v0->GetDataObject(C("Parcelní číslo"))->GetString("PC")), "88/3");
    EXPECT_EQ(U(v0->GetDataObject(C("Parcelní číslo"))->GetString("Kmen")), "88");
    // Version 1 kept the parcel record, which is copied as it stands.
    std::vector<DataItem> rows = {{C("Parcelní číslo"), dtDataObject, DC_PC(), 0, 0, 1, nullptr},
                                  {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr}};
    TVXDataClass* current = DC_COJ_ODHAD();
    TVXDataClass::UnRegisterDataClass(current);
    std::string bytes;
    {
        TVXDataClass old("DC_COJ_ODHAD", 1, rows.data());
        TVXDataClassObject r(&old);
        r.CreateDataObject(C("Parcelní číslo"));
        TVXDataObject* pc = r.GetDataObject(C("Parcelní číslo"));
        pc->SetString("Kmen", TVXString("88"));
        // Splitting "88/3" would put "3" into both Poz and PozDíl. Storing "3.1" in one and
        // nothing in the other gives a combination that only a plain copy can preserve.
        pc->SetString(C("PozDíl"), TVXString("3.1"));
        pc->SetString("PC", TVXString("88/3"));
        bytes = Written(r);
    }
    TVXDataClass::RegisterDataClass(current);
    auto v1 = ReadBack(bytes);
    TVXDataObject* pc = v1->GetDataObject(C("Parcelní číslo"));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(U(pc->GetString("Kmen")), "88");
    EXPECT_EQ(U(pc->GetString(C("PozDíl"))), "3.1") << "not split again";
    EXPECT_EQ(U(pc->GetString("Poz")), "");
    EXPECT_EQ(U(pc->GetString("PC")), "88/3");
}

TEST_F(COJRecords, NewerOrDamagedRecordsAreRefused) {
    TVXDataClassObject appraisal(DC_COJ_ODHAD());
    std::string bytes = Written(appraisal);
    // The first match is the appraisal's own name at the head of the record, and the version
    // begins right behind it. The current version is 2, so writing 3 there is enough to make the
    // record newer.
    const size_t at = bytes.find("DC_COJ_ODHAD") + std::strlen("DC_COJ_ODHAD");
    std::string newer = bytes;
    newer[at] = 3; // the version follows the name
    // The message matters here as well as the exception, since the user is told that a newer
    // program saved the file. A plain check for a throw would accept any other error.
    try {
        ReadBack(newer);
        ADD_FAILURE() << "a newer record was read";
    } catch (const EVXException& e) {
        EXPECT_EQ(U(TVXString(e.what())), "Načítaný soubor je uložen novější verzí programu");
    }
    // The cuts fall early, in the middle and just before the end. Even with only three bytes
    // missing, reading must fail and not return a partly filled record.
    for (size_t cut : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 3}) {
        TMemoryStream in = StreamOf(bytes.substr(0, cut));
        TVXDataClassObject back;
        EXPECT_THROW(back.Read(&in), EVXException) << cut;
    }
}

// ---- an appraisal file with its protocols -------------------------------------------------------

TEST_F(COJRecords, AppraisalWithProtocolsSavesAndOpensIntact) {
    auto review = NewReview();
    // The reference leads to the pointer inside the review data, so the list created below belongs
    // to the review and is written with it.
    TVXList*& protocols = review->ReviewData.GetList("Protokoly");
    if (!protocols) protocols = new TVXList;
    for (int n = 1; n <= 2; ++n) {
        auto* p = new TVXDataClassObject(DC_COJ_PROTOKOLY_ITEM());
        Fill(*p);
        // The number is set after Fill, which would otherwise overwrite it. It is the only
        // difference between the two protocols and shows later that their order was kept.
        p->SetString(C("Číslo protokolu"), TVXString(std::to_string(n).c_str()));
        protocols->Insert(p);
    }
    const std::string dir = testutils::MakeTempDir("cojrecords");
    const TVXString first((dir + "/odhad.trx").c_str());
    const TVXString second((dir + "/odhad2.trx").c_str());
    {
        // Each stream lives in its own block, so the file is closed before the next step opens it.
        TFileStream out(first, fmCreate);
        review->Write(&out);
    }
    TVXReview back;
    {
        TFileStream in(first, fmOpenRead);
        back.Read(&in);
    }
    {
        TFileStream out(second, fmCreate);
        // The second file is written from what was read, not from the source review, so equal
        // files mean that nothing was lost or altered while reading.
        back.Write(&out);
    }
    EXPECT_TRUE(testutils::ReadBytes(AnsiString(first)) == testutils::ReadBytes(AnsiString(second)));
    TVXList* list = back.ReviewData.GetList("Protokoly");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 2u);
    auto* p = static_cast<TVXDataClassObject*>(list->GetItem(1));
    EXPECT_EQ(p->GetDataClass(), DC_COJ_PROTOKOLY_ITEM());
    EXPECT_EQ(U(p->GetString(C("Číslo protokolu"))), "2");
    ASSERT_EQ(p->GetList("Stavby")->Count(), 1u);
    auto* building = static_cast<TVXDataObject*>(p->GetList("Stavby")->GetItem(0));
    EXPECT_EQ(building->GetList("Konstrukce")->Count(), 25u) << "24 standard rows and the one added";
    // Index 24 is the row that Fill added behind the standard ones, which shows that reading does
    // not put the standard rows in twice or in place of the stored ones.
    auto* element = static_cast<TVXDataObject*>(p->GetList("Konstrukce")->GetItem(24));
    EXPECT_EQ(U(element->GetString(C("Název"))), U(TVXString(("s0"))));
    ASSERT_NE(p->GetFile("Foto 2"), nullptr);
    EXPECT_EQ(testutils::Bytes(*p->GetFile("Foto 2")->GetFile()), std::string("\xFF\xD8pix", 5));
    // From here the checks go down to the deepest level Fill reaches, through two lists nested in
    // a record, to a file held by the last entry.
    TVXDataObject* attachments = p->GetDataObject("Prilohy");
    ASSERT_EQ(attachments->GetList("Podklady")->Count(), 1u);
    auto* source = static_cast<TVXDataObject*>(attachments->GetList("Podklady")->GetItem(0));
    ASSERT_EQ(source->GetList("Soubory")->Count(), 1u);
    auto* entry = static_cast<TVXDataObject*>(source->GetList("Soubory")->GetItem(0));
    ASSERT_NE(entry->GetFile("Soubor8"), nullptr);
    EXPECT_FALSE(entry->GetFile("Soubor8")->GetName().IsEmpty());
}

} // namespace
