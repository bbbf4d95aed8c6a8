/*
 * Checks the shared record classes and the helpers that turn their items into text. The suite
 * registers the classes once, and no record can be built before that. The tests then compare item
 * tables row by row, compare fresh records with their starting values, and fill records to run
 * them through the address, name and parcel helpers. Formatting helpers return a new string, while
 * the parcel helper writes its results back into the record it was given. The last test sends
 * records through a stream and expects the same bytes when they are written again.
 */
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Converts an accented name to the narrow form used in the item tables. The result is a temporary,
// so Cp(...).c_str() lasts until the end of the full expression: long enough for a getter call,
// not for keeping the pointer.
std::string Cp(const char* utf8) {
    return AnsiString(Utf8ToVX(utf8));
}

struct Row {
    const char* name; // UTF-8
    uint8_t type;
};

// Compares one registered class with its expected table. A failed ASSERT leaves just this helper,
// so the calling test goes on with the next class. The last two arguments are optional and name a
// list item and the class of its elements.
void ExpectRows(const char* className, uint16_t version, const std::vector<Row>& rows,
                TVXDataClass* elementOf = nullptr, const char* listItem = nullptr) {
    SCOPED_TRACE(className);
    TVXDataClass* dc = TVXDataClass::FindDataClass(className);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetVersion(), version);
    EXPECT_EQ(dc->GetKind(), 0);
    EXPECT_EQ(dc->GetUpgrade(), nullptr);
    // Has to stop on a mismatch, since the loop below indexes the class by the size of the
    // expected table.
    ASSERT_EQ(dc->GetCount(), rows.size());
    for (uint32_t i = 0; i < rows.size(); ++i) {
        const DataItem* item = dc->GetItem(i);
        EXPECT_EQ(std::string(item->name), Cp(rows[i].name)) << "position " << i + 1;
        EXPECT_EQ(item->type, rows[i].type) << rows[i].name;
        // The classes checked here have no memory-only items, so the item count in a stream header
        // equals the table size.
        EXPECT_EQ(item->persist, 1) << rows[i].name;
    }
    if (listItem) {
        EXPECT_EQ(dc->GetItem(Cp(listItem).c_str())->sub.DataClass(), elementOf);
    }
}

class SharedRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterSharedRecordClasses(); }
};

TEST_F(SharedRecords, ClassesHaveTheirItemsInOrderAndRegisterOnce) {
    TVXDataClass* adresa = DC_ADRESA();
    RegisterSharedRecordClasses();
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_ADRESA"), adresa);

    // The 18 text items are generated from their names and the four numeric ones follow, 22 in
    // all. Order matters, since ExpectRows compares by position.
    std::vector<Row> adresaRows;
    for (const char* s : {"Osloveni", "Nazev", "Spolecnost", "ICO", "DIC", "Titul pred", "Titul za", "Jmeno",
                          "Prijmeni", "Ulice", "CP", "CO", "Mesto", "Stat", "PSC", "Telefon", "Fax", "Email"})
        adresaRows.push_back({s, dtString});
    adresaRows.insert(adresaRows.end(),
                      {{"Forma VP", dtByte}, {"Vlastnictvi", dtByte}, {"Podil 1", dtDword}, {"Podil 2", dtDword}});
    ExpectRows("DC_ADRESA", 0, adresaRows);
    ExpectRows("DC_COJ_KONSTRUKCE", 0,
               {{"Název", dtString},
                {"Popis", dtString},
                {"Podíl", dtDouble},
                {"Rozestavěnost", dtDouble},
                {"Stáří", dtWord},
                {"Životnost", dtWord},
                {"Celková životnost", dtWord},
                {"Opotřebení", dtDouble},
                {"Podil100", dtByte},
                {"UP", dtDouble},
                {"Select", dtWord},
                {"Konstrukce", dtByte},
                {"Index", dtByte},
                {"UCena", dtDouble},
                {"Cena", dtDouble},
                {"Image idx", dtInt8}});
    ExpectRows("DC_PC", 0,
               {{"Kmen", dtString}, {"PozDíl", dtString}, {"Poz", dtString}, {"Díl", dtString}, {"PC", dtString}});
    ExpectRows("DC_PROTOKOLY_SUBITEM", 1,
               {{"Rozestavěnost", dtDouble},
                {"Rozestavěnost typ", dtByte},
                {"Bourani popis", dtString},
                {"Bourani dokonceno", dtDouble},
                {"Konstrukce", dtList},
                {"Nazev", dtString},
                {"Popis", dtString},
                {"OP", dtDouble},
                {"JC", dtDouble}},
               DC_COJ_KONSTRUKCE(), "Konstrukce");
    ExpectRows("DC_STRING_LIST", 0, {{"Name", dtString}, {"Titulek", dtString}, {"String", dtString}});

    EXPECT_EQ(std::string(DC_COJ_KONSTRUKCE()->GetItem("UP")->description), Cp("Upravený obj. podíl"));
    EXPECT_EQ(DC_COJ_KONSTRUKCE()->GetItem("UCena")->description, nullptr);

    // Registered in this order.
    std::vector<int> positions;
    // The outer loop takes the names in the expected order and notes where each stands in the
    // registry, so the positions rise when the registration order is right. Other classes may
    // stand in between.
    for (const char* name : {"DC_ADRESA", "DC_COJ_KONSTRUKCE", "DC_PC", "DC_PROTOKOLY_SUBITEM", "DC_STRING_LIST"})
        for (uint32_t i = 0; i < TVXDataClass::classes->Count(); ++i)
            if (std::string(TVXDataClass::classes->KeyAt(i)) == name) positions.push_back(static_cast<int>(i));
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
}

TEST_F(SharedRecords, NewRecordsHoldTheStartingValues) {
    TVXDataClassObject a(DC_ADRESA());
    EXPECT_EQ(a.GetByte("Forma VP"), 1);
    EXPECT_EQ(a.GetByte("Vlastnictvi"), 0);
    EXPECT_EQ(a.GetDword("Podil 1"), 1u);
    EXPECT_EQ(a.GetDword("Podil 2"), 1u);
    // A new address is not wholly blank, but the address texts tested below leave "Stat" out, so a
    // record without further entries still formats as empty.
    EXPECT_EQ(a.GetString("Stat"), "ČR"_vx);
    EXPECT_TRUE(a.GetString("Mesto").IsEmpty());

    TVXDataClassObject k(DC_COJ_KONSTRUKCE());
    EXPECT_EQ(k.GetDouble(Cp("Opotřebení").c_str()), 0.0);
    EXPECT_EQ(k.GetDouble(Cp("Rozestavěnost").c_str()), 100.0);
    EXPECT_EQ(k.GetDouble("UP"), 100.0);
    // Needs the signed getter: the same byte read as unsigned would be 255, the value of a byte
    // item without a default.
    EXPECT_EQ(k.GetInt8("Image idx"), -1);
    EXPECT_EQ(k.GetByte("Index"), 0);
    EXPECT_EQ(k.GetByte("Podil100"), 100);
    // Items without a starting value of their own keep their type's.
    EXPECT_EQ(k.GetWord("Select"), 65535);
    EXPECT_EQ(k.GetByte("Konstrukce"), 255);
    EXPECT_EQ(k.GetDouble(Cp("Podíl").c_str()), 0.0);

    TVXDataClassObject pc(DC_PC());
    for (const char* item : {"Kmen", "PozDíl", "Poz", "Díl", "PC"})
        EXPECT_TRUE(pc.GetString(Cp(item).c_str()).IsEmpty()) << item;
}

TEST_F(SharedRecords, ProgressRecordStartsWithTheStandardConstructionElements) {
    TVXDataClassObject p(DC_PROTOKOLY_SUBITEM());
    EXPECT_EQ(p.GetDouble("Bourani dokonceno"), 100.0);
    EXPECT_EQ(p.GetByte(Cp("Rozestavěnost typ").c_str()), 0);
    EXPECT_EQ(p.GetDouble(Cp("Rozestavěnost").c_str()), 0.0);
    const char* names[] = {"Bourací práce", "Základy", "Svislé nosné konstrukce", "Vodorovné nosné konstrukce",
                           "Schodiště", "Střešní konstrukce", "Střešní krytina", "Kanalizace", "Rozvod vody",
                           "Rozvod elektro", "Rozvod plynu", "Ústřední topení", "Okna", "Dveře a vrata",
                           "Vnitřní omítky a obklady", "Dlažby a podlahy", "Vybavení hygienických zařízení",
                           "Vybavení kuchyní", "Ostatní vnitř. vybav.", "Venkovní omítky a obklady",
                           "Venkovní přípojky", "Venkovní úpravy", "Zpevněná přístupová komunikace", "Ostatní"};
    // Each share belongs to the name at the same index. The first twenty add up to 100 and the
    // last four are 0, so raising one share means lowering another.
    const double shares[] = {2.0, 6.5, 21.5, 8.0, 2.5, 5.5, 3.0, 3.0, 3.0, 4.5, 1.0, 5.0,
                             6.0, 3.0, 8.5, 3.0, 4.0, 2.0, 5.0, 3.0, 0.0, 0.0, 0.0, 0.0};
    TVXList* list = p.GetList("Konstrukce");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 24u);
    double sum = 0;
    for (uint16_t i = 0; i < 24; ++i) {
        auto* e = dynamic_cast<TVXDataClassObject*>(list->GetItem(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetDataClass(), DC_COJ_KONSTRUKCE());
        // The list owns its elements, so a caller must not delete one it has fetched.
        EXPECT_TRUE(list->IsOwned(i));
        EXPECT_EQ(e->GetString(Cp("Název").c_str()), Utf8ToVX(names[i])) << i;
        EXPECT_DOUBLE_EQ(e->GetDouble(Cp("Podíl").c_str()), shares[i]) << i;
        // The code equals the list index and replaces the 255 that a bare DC_COJ_KONSTRUKCE starts
        // with.
        EXPECT_EQ(e->GetByte("Konstrukce"), i);
        EXPECT_EQ(e->GetDouble("UP"), 100.0); // the element's own starting values
        EXPECT_EQ(e->GetByte("Podil100"), 100);
        sum += e->GetDouble(Cp("Podíl").c_str());
    }
    EXPECT_NEAR(sum, 100.0, 1e-9);
}

struct AddressCase {
    const char *ulice, *cp, *co, *psc, *mesto;
    const char *address, *street, *town;
};

// Without a street the town takes its place and is not repeated after the postal code: "12", "3",
// "11000" and "Lhota" give "Lhota 12 / 3, 11000", while the town line still reads "11000 Lhota".
// The " / " needs both house numbers. The comma is set by what follows it, so a postal code alone
// gives ", 12345".
TEST_F(SharedRecords, AddressTexts) {
    const AddressCase cases[] = {
        {"Na Poli", "12", "3", "11000", "Lhota", "Na Poli 12 / 3, 11000 Lhota", "Na Poli 12 / 3", "11000 Lhota"},
        {"", "12", "3", "11000", "Lhota", "Lhota 12 / 3, 11000", "Lhota 12 / 3", "11000 Lhota"},
        {"Na Poli", "", "", "11000", "Lhota", "Na Poli, 11000 Lhota", "Na Poli", "11000 Lhota"},
        {"", "12", "", "", "Lhota", "Lhota 12", "Lhota 12", "Lhota"},
        {"", "", "", "12345", "", ", 12345", "", "12345 "}, // the blank follows the code in any case
        {"", "", "7", "", "", "7", "7", ""},
        {"Dlouhá", "", "7", "", "Žďár", "Dlouhá 7, Žďár", "Dlouhá 7", "Žďár"},
        {"Dlouhá", "", "", "11000", "", "Dlouhá, 11000", "Dlouhá", "11000 "},
        {"Dlouhá", "5", "", "", "", "Dlouhá 5", "Dlouhá 5", ""},
        {"", "", "", "", "", "", "", ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address);
        TVXDataClassObject a(DC_ADRESA());
        a.SetString("Ulice", Utf8ToVX(c.ulice));
        a.SetString("CP", Utf8ToVX(c.cp));
        a.SetString("CO", Utf8ToVX(c.co));
        a.SetString("PSC", Utf8ToVX(c.psc));
        a.SetString("Mesto", Utf8ToVX(c.mesto));
        EXPECT_EQ(FormatAddress(&a), Utf8ToVX(c.address));
        EXPECT_EQ(FormatStreetLine(&a), Utf8ToVX(c.street));
        EXPECT_EQ(FormatTownLine(&a), Utf8ToVX(c.town));
    }
    EXPECT_TRUE(FormatAddress(nullptr).IsEmpty());
    EXPECT_TRUE(FormatStreetLine(nullptr).IsEmpty());
}

// Here the part of the town, not the town, stands in for a missing street, and the town is then
// left out. With a street, the part follows after " - " unless it is empty or equals the town. If
// the town is empty but the part is not, the separators stay, hence two blanks in "Na Poli,  -
// Dolní Lhota".
TEST_F(SharedRecords, AddressFromSeparateTexts) {
    struct Case {
        const char *street, *town, *part, *n1, *n2, *psc, *expected;
    } cases[] = {
        {"Na Poli", "Lhota", "Dolní Lhota", "12", "3", "11000", "Na Poli 12 / 3, 11000 Lhota - Dolní Lhota"},
        {"Na Poli", "Lhota", "Lhota", "12", "3", "11000", "Na Poli 12 / 3, 11000 Lhota"},
        {"", "Lhota", "Dolní Lhota", "12", "3", "11000", "Dolní Lhota 12 / 3, 11000"},
        {"", "Lhota", "", "12", "", "11000", "12, 11000"},
        {"", "Lhota", "", "", "", "", ""},
        {"Na Poli", "", "", "", "4", "", "Na Poli 4"},
        {"Na Poli", "", "Dolní Lhota", "", "", "", "Na Poli,  - Dolní Lhota"},
        {"Na Poli", "Lhota", "", "", "", "", "Na Poli, Lhota"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAddressFromTexts(Utf8ToVX(c.street), Utf8ToVX(c.town), Utf8ToVX(c.part), Utf8ToVX(c.n1),
                                         Utf8ToVX(c.n2), Utf8ToVX(c.psc)),
                  Utf8ToVX(c.expected));
}

// The title after the name is stored but appears in neither text, so "CSc." and "Ph.D." drop out.
// The addressee starts with the company and adds the person after a comma when both are filled.
TEST_F(SharedRecords, NamesAndContactLine) {
    struct Case {
        const char *company, *before, *first, *last, *after, *person, *addressee;
    } cases[] = {
        {"", "Ing.", "Jan", "Novák", "CSc.", "Ing. Jan Novák", "Ing. Jan Novák"},
        {"Stavby s.r.o.", "", "", "", "", "", "Stavby s.r.o."},
        {"Stavby s.r.o.", "", "", "Nováková", "", "Nováková", "Stavby s.r.o., Nováková"},
        {"", "", "Jan", "", "Ph.D.", "Jan", "Jan"},
        {"", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        TVXDataClassObject a(DC_ADRESA());
        a.SetString("Spolecnost", Utf8ToVX(c.company));
        a.SetString("Titul pred", Utf8ToVX(c.before));
        a.SetString("Jmeno", Utf8ToVX(c.first));
        a.SetString("Prijmeni", Utf8ToVX(c.last));
        a.SetString("Titul za", Utf8ToVX(c.after));
        EXPECT_EQ(FormatPersonName(&a), Utf8ToVX(c.person));
        EXPECT_EQ(FormatAddresseeName(&a), Utf8ToVX(c.addressee));
    }

    struct Contact {
        const char *tel, *fax, *mail, *expected;
    } contacts[] = {
        {"123", "456", "a@b.cz", "tel.: 123, fax: 456, e-mail: a@b.cz"},
        {"", "456", "", "fax: 456"},
        {"123", "", "a@b.cz", "tel.: 123, e-mail: a@b.cz"},
        {"", "", "", ""},
    };
    for (const Contact& c : contacts) {
        TVXDataClassObject a(DC_ADRESA());
        a.SetString("Telefon", c.tel);
        a.SetString("Fax", c.fax);
        a.SetString("Email", c.mail);
        // An empty part drops out together with its label and comma.
        EXPECT_EQ(FormatContactLine(&a), TVXString(c.expected));
    }
    EXPECT_TRUE(FormatAddresseeName(nullptr).IsEmpty());
}

TEST_F(SharedRecords, PostalCodeAndFileNameParts) {
    const std::pair<const char*, const char*> codes[] = {
        {"11000", "110 00"}, {"1100", "1100"}, {"110 00", "110 00"}, {"", ""}, {"123456", "123456"}};
    for (const auto& [in, out] : codes) {
        // FormatPostalCode changes its argument in place, so each case works on a copy. The five
        // characters of "11000" get a blank after the third; the cases with four and six stay as
        // they are, so formatting "110 00" again does no harm.
        AnsiString s = in;
        FormatPostalCode(s);
        EXPECT_EQ(s, out);
    }
    TVXString name = "12/2009-A/b"_vx;
    ReplaceSlashDash(name);
    EXPECT_EQ(name, TVXString("12_2009_A_b"));
}

TEST_F(SharedRecords, ParcelNumberParts) {
    struct Case {
        const char *kmen, *pozDil, *poz; // poz: the value before the call
        bool split;
        const char *newPoz, *newDil, *pc;
    } cases[] = {
        {"120", "2.1", "", true, "2", "1", "120/2"},
        {"120", "", "", true, "", "", "120"},
        {"120", "3", "", true, "3", "", "120/3"},
        {"120", "2.1.3", "", true, "2", "13", "120/2"},
        {"120", ".5", "", true, "", "5", "120"},
        {"", "7.1", "", true, "7", "1", "7"},
        {"120", "9.9", "4", false, "4", "", "120/4"},
        {"", "", "", false, "", "", ""},
    };
    // With split set, "PozDíl" is cut at its first dot: the left side goes to "Poz" and the rest,
    // without further dots, to "Díl", so "2.1.3" gives "2" and "13". With split false, "PozDíl" is
    // ignored and "Poz" keeps its "4". "PC" joins "Kmen" and "Poz" with a slash when both are
    // filled.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kmen) + " " + c.pozDil);
        TVXDataClassObject r(DC_PC());
        r.SetString("Kmen", c.kmen);
        r.SetString(Cp("PozDíl").c_str(), c.pozDil);
        r.SetString("Poz", c.poz);
        UpdateParcelNumber(&r, c.split);
        EXPECT_EQ(r.GetString("Poz"), TVXString(c.newPoz));
        EXPECT_EQ(r.GetString(Cp("Díl").c_str()), TVXString(c.newDil));
        EXPECT_EQ(r.GetString("PC"), TVXString(c.pc));
    }
    UpdateParcelNumber(nullptr, true); // does nothing
}

TEST_F(SharedRecords, SelectionItemsAndConstructionBits) {
    EXPECT_EQ(MakeSelectionItems(nullptr), nullptr);
    // The null caption ends the input, and the code beside it, 5, gives way to SEL_END.
    const TSelPair none[] = {{nullptr, 5}};
    auto empty = MakeSelectionItems(none);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0].value, SEL_END);
    EXPECT_EQ(empty[0].caption, nullptr);

    const char* texts[] = {"jedna", "dvě", "tři"};
    // -1 is a usable code, since the end is recognised by the null caption and not by a number.
    // The pair after the end must not be taken over; the search for 99 below checks that.
    const TSelPair pairs[] = {{texts[0], 10}, {texts[1], -1}, {texts[2], 7}, {nullptr, 0}, {"po konci", 99}};
    auto table = MakeSelectionItems(pairs);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table[i].value, pairs[i].code);
        EXPECT_EQ(table[i].caption, texts[i]); // not copied
        EXPECT_EQ(table[i].shortText, nullptr);
        EXPECT_EQ(table[i].image, SEL_NO_IMAGE);
    }
    // The end marker as a number: 0xFFFF0002 does not fit a signed 32-bit value, hence the cast,
    // and it differs from the -1 used as a code above.
    EXPECT_EQ(table[3].value, static_cast<int32_t>(0xFFFF0002));
    EXPECT_EQ(table[3].caption, nullptr);
    EXPECT_EQ(FindSelItem(7, table.get()), &table[2]);
    EXPECT_EQ(FindSelItem(99, table.get()), nullptr);

    // A code from 0 to 18 stands for one bit, 1 shifted left by the code: 10 gives 1024 and 18
    // gives 262144. The codes outside that range give -1, among them 31, whose shift would reach
    // the sign bit.
    const std::pair<int32_t, int32_t> bits[] = {{0, 1}, {1, 2}, {10, 1024}, {18, 262144}, {19, -1}, {-1, -1},
                                                {31, -1}, {1000, -1}};
    for (const auto& [n, bit] : bits)
        EXPECT_EQ(LookupConstructionCode(n), bit) << n;
}

TEST_F(SharedRecords, RecordsRoundTripThroughTheRecordStream) {
    TVXDataClassObject p(DC_PROTOKOLY_SUBITEM());
    p.SetString("Nazev", Utf8ToVX("Stavba č. 1"));
    p.SetDouble("OP", 1234.5);
    // Points at the element inside the list of p, so the edits below become part of what p writes.
    auto* first = dynamic_cast<TVXDataObject*>(p.GetList("Konstrukce")->GetItem(0));
    first->SetString("Popis", Utf8ToVX("Bourání příček"));
    first->SetWord(Cp("Stáří").c_str(), 40);

    TMemoryStream m;
    p.Write(&m);
    const std::string bytes = testutils::Bytes(m);
    // The lengths are given because the pieces contain zero bytes, at which a plain literal would
    // end. Hex 14 is 20, the length of the class name; version 1 in two bytes and item count 9 in
    // four follow, low byte first, 30 bytes in all.
    const std::string head = std::string("\x14\0\0\0", 4) + "DC_PROTOKOLY_SUBITEM" + std::string("\x01\0\x09\0\0\0", 6);
    EXPECT_EQ(testutils::Hex(bytes.substr(0, head.size())), testutils::Hex(head));

    TMemoryStream in = testutils::StreamOf(bytes);
    TVXDataClassObject back;
    back.Read(&in);
    EXPECT_EQ(back.GetDataClass(), DC_PROTOKOLY_SUBITEM());
    EXPECT_EQ(back.GetString("Nazev"), Utf8ToVX("Stavba č. 1"));
    ASSERT_EQ(back.GetList("Konstrukce")->Count(), 24u);
    auto* firstBack = dynamic_cast<TVXDataObject*>(back.GetList("Konstrukce")->GetItem(0));
    EXPECT_EQ(firstBack->GetString("Popis"), Utf8ToVX("Bourání příček"));
    EXPECT_EQ(firstBack->GetWord(Cp("Stáří").c_str()), 40);
    auto* last = dynamic_cast<TVXDataObject*>(back.GetList("Konstrukce")->GetItem(23));
    EXPECT_EQ(last->GetString(Cp("Název").c_str()), Utf8ToVX("Ostatní"));
    TMemoryStream again;
    back.Write(&again);
    EXPECT_EQ(testutils::Hex(testutils::Bytes(again)), testutils::Hex(bytes));

    // An address with Czech texts, and a truncated stream of it.
    TVXDataClassObject a(DC_ADRESA());
    a.SetString("Mesto", Utf8ToVX("Žďár nad Sázavou"));
    TMemoryStream am;
    a.Write(&am);
    const std::string ab = testutils::Bytes(am);
    TMemoryStream ain = testutils::StreamOf(ab);
    TVXDataClassObject aback;
    aback.Read(&ain);
    EXPECT_EQ(FormatTownLine(&aback), Utf8ToVX("Žďár nad Sázavou"));
    EXPECT_EQ(aback.GetString("Stat"), "ČR"_vx);
    // Three bytes short, the stream ends inside the record. Read has to throw rather than leave
    // starting values in place, or a cut file could pass for a complete one.
    TMemoryStream cut = testutils::StreamOf(ab.substr(0, ab.size() - 3));
    TVXDataClassObject broken;
    EXPECT_THROW(broken.Read(&cut), EVXException);
}

} // namespace
