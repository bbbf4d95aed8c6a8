// The units overview without widgets: adjusted areas, type and garage identifiers, choice tables,
// the comparables of a type, the transfer into the future state and the units file.

#include "UnitsOverview.h"

#include "ModelRegistration.h"
#include "ReviewData.h"
#include "TestUtils.h"
#include "UnitsOverviewRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands for a value not given in the cases below.
const double kNaN = std::nan("");

class UnitsOverview : public ::testing::Test {
protected:
    void SetUp() override { RegisterUnitsOverviewClasses(); }
    // The member is constructed before SetUp runs, so it relies on DC_PREHLED_JEDNOTEK() alone and
    // not on the registration there.
    TVXDataClassObject overview{DC_PREHLED_JEDNOTEK()};

    static TVXDataObject* At(TVXList* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(list->GetItem(i));
    }
    // The new row is read back as the last one, which holds as long as Insert without a position
    // appends.
    TVXDataObject* Add(const char* list, TVXDataClass* dc) {
        TVXList* l = overview.GetList(list);
        l->Insert(new TVXDataClassObject(dc));
        return At(l, static_cast<uint16_t>(l->Count() - 1));
    }
    TVXDataObject* AddUnit(const char* list, double plocha, double sklep, double balkon) {
        TVXDataObject* u = Add(list, DC_PREHLED_JEDNOTEK_ITEM());
        u->SetDouble("Plocha", plocha);
        u->SetDouble("Plocha sklep", sklep);
        u->SetDouble("Plocha balkon", balkon);
        // No expected area below contains these 100, so a garden counted by mistake would show in
        // every case.
        u->SetDouble("Plocha zahrada", 100.0);
        return u;
    }
    TVXDataObject* AddType(const char* list, uint16_t id) {
        // One side is a std::string, so the names are compared as text and not as pointers.
        TVXDataObject* t = Add(list, list == std::string("Typy nebytu") ? DC_PREHLED_JEDNOTEK_TYP_N()
                                                                        : DC_PREHLED_JEDNOTEK_TYP());
        t->SetWord("Id", id);
        return t;
    }
    static QLocale Czech() { return QLocale(QLocale::Czech, QLocale::CzechRepublic); }
    // The file of three header lines and the given unit lines, cp1250 bytes as written.
    static QByteArray File(const std::vector<std::string>& lines, const char* eol = "\r\n") {
        std::string s =
            std::string("Přehled jednotek;;;") + eol + "č.;podlaží;objekt;druh;" + eol + ";;;;" + eol;
        for (const std::string& l : lines)
            s += l + eol;
        return QByteArray::fromStdString(s);
    }
};

TEST_F(UnitsOverview, AdjustedAreaRoundsEachTermAndCountsMissingValuesAsZero) {
    struct Case {
        const char* what;
        TUnitKind kind;
        double plocha, sklep, balkon, expected;
    };
    // A flat's cellar counts 0.7 and its balcony 0.3 unless the overview says otherwise: 50 + 4 ×
    // 0.7 + 6 × 0.3 = 54.6. The space uses the two coefficients set below, 10 × 0.5 and 10 × 0.1,
    // and a garage ignores its cellar and balcony.
    const Case cases[] = {
        {"flat", TUnitKind::Flat, 45.55, 3.3, 7.1, 45.55 + 2.31 + 2.13},
        {"whole flat", TUnitKind::Flat, 50, 4, 6, 54.6},
        {"nothing given", TUnitKind::Flat, kNaN, kNaN, kNaN, 0.0},
        {"space by its own coefficients", TUnitKind::NonResidential, 20, 10, 10, 20 + 5 + 1},
        {"garage: its area", TUnitKind::Garage, 18.5, 4, 4, 18.5},
    };
    overview.SetDouble("Koef nebyt sklep", 0.5);
    overview.SetDouble("Koef nebyt balkon", 0.1);
    for (const Case& c : cases) {
        // All the units go into the list of flats, whatever their kind, since the kind comes from
        // the argument. The first two rows are used again after the loop.
        TVXDataObject* u = AddUnit("Byty", c.plocha, c.sklep, c.balkon);
        EXPECT_NEAR(UpdateAdjustedArea(overview, *u, c.kind), c.expected, 1e-9) << c.what;
        EXPECT_NEAR(u->GetDouble("Upravena plocha"), c.expected, 1e-9) << c.what;
    }
    EXPECT_DOUBLE_EQ(At(overview.GetList("Byty"), 0)->GetDouble("Upravena plocha"), 49.99);

    // A balcony coefficient not given drops the balcony term at the next recomputation of the kind.
    overview.SetDouble("Koef byt balkon", kNaN);
    // Setting the coefficient changes no row by itself; the areas follow only with this call. The
    // second flat loses its 1.8 for the balcony and keeps 50 + 2.8 = 52.8.
    RecomputeAdjustedAreas(overview, TUnitKind::Flat);
    EXPECT_NEAR(At(overview.GetList("Byty"), 0)->GetDouble("Upravena plocha"), 45.55 + 2.31, 1e-9);
    EXPECT_NEAR(At(overview.GetList("Byty"), 1)->GetDouble("Upravena plocha"), 52.8, 1e-9);
}

TEST_F(UnitsOverview, NewTypeIdFollowsTheLargestAndNeverBecomesNoType) {
    struct Case {
        std::vector<uint16_t> ids;
        uint16_t expected;
    };
    // Normally the next id is the largest plus one, so gaps such as 3 to 6 in {1, 2, 7} are not
    // filled. After 65534 would come 65535, which marks a unit without a type, so the smallest
    // free id is taken instead: 3 for {1, 2, 65534, 4}.
    const Case cases[] = {
        {{}, 1},
        {{1, 2, 7}, 8},
        {{1, 5}, 6},
        {{65533}, 65534},
        // From the largest possible id on, the smallest free one is handed out again.
        {{65534}, 1},
        {{1, 2, 65534, 4}, 3},
        {{65535, 1}, 2},
    };
    for (const Case& c : cases) {
        TVXList* types = overview.GetList("Typy garazi");
        types->Clear(true);
        for (uint16_t id : c.ids)
            AddType("Typy garazi", id);
        // The new row is in the list already and carries the id of the row it was copied from.
        TVXDataObject* fresh = AddType("Typy garazi", c.ids.empty() ? 0 : c.ids.back());
        EXPECT_EQ(NextTypeId(types, fresh), c.expected) << ::testing::PrintToString(c.ids);
    }
}

TEST_F(UnitsOverview, TypesAndGaragesOfTheUnits) {
    TVXDataObject* a = AddType("Typy bytu", 1);
    a->SetString("Nazev", "A");
    a->SetDouble("Koeficient", 1.15);
    AddType("Typy bytu", 7)->SetString("Nazev", "B");
    TVXDataObject* f1 = AddUnit("Byty", 40, 0, 0);
    TVXDataObject* f2 = AddUnit("Byty", 50, 0, 0);
    TVXDataObject* f3 = AddUnit("Byty", 60, 0, 0);
    f1->SetWord("Typ prostoru", 1);
    f2->SetWord("Typ prostoru", 7);
    f3->SetWord("Typ prostoru", 7);
    f2->SetDouble("Koef typu", 0.8);

    EXPECT_TRUE(CopyTypeCoefficient(overview.GetList("Typy bytu"), *f1));
    EXPECT_DOUBLE_EQ(f1->GetDouble("Koef typu"), 1.15);
    // No type has the id 9, so the call returns false and the unit keeps its 0.8.
    f2->SetWord("Typ prostoru", 9);
    EXPECT_FALSE(CopyTypeCoefficient(overview.GetList("Typy bytu"), *f2));
    EXPECT_DOUBLE_EQ(f2->GetDouble("Koef typu"), 0.8);
    f2->SetWord("Typ prostoru", 7);

    // The result lists the positions of the changed units, counted from 0. The unit of type 1 is
    // not among them and keeps its type.
    EXPECT_EQ(ClearUnitType(overview.GetList("Byty"), 7), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(f2->GetWord("Typ prostoru"), NaN_Word);
    EXPECT_EQ(f1->GetWord("Typ prostoru"), 1);

    // The table is an array that the caller frees, and SEL_END closes it, so no separate count is
    // needed.
    std::unique_ptr<SelItem[]> types(TypeChoiceTable(overview.GetList("Typy bytu")));
    EXPECT_EQ(types[0].value, 1);
    EXPECT_STREQ(types[0].caption, "A");
    EXPECT_EQ(types[1].value, 7);
    EXPECT_EQ(types[1].shortText, nullptr);
    EXPECT_EQ(types[2].value, SEL_END);

    // "žádná" leads also when there are no garages.
    std::unique_ptr<SelItem[]> none(GarageChoiceTable(overview.GetList("Garaze")));
    EXPECT_EQ(none[0].value, 0);
    EXPECT_EQ(TVXString(none[0].caption), "žádná"_vx);
    EXPECT_EQ(none[1].value, SEL_END);

    // Indexes go on from the last one given out, also after a garage is deleted.
    for (const char* cislo : {"G1", "G2"}) {
        TVXDataObject* g = Add("Garaze", DC_PREHLED_JEDNOTEK_ITEM());
        g->SetString("Cislo", cislo);
        // The last index given out is remembered in the overview itself and not derived from the
        // list. After the garage with index 1 is deleted, the next one gets 3, and an index that a
        // flat may still refer to is not handed out twice.
        g->SetDword("Idx garaz", NextGarageIndex(overview));
    }
    // Extract only takes the row out of the list; the caller then has to delete it.
    delete overview.GetList("Garaze")->Extract(uint16_t{0});
    TVXDataObject* g3 = Add("Garaze", DC_PREHLED_JEDNOTEK_ITEM());
    g3->SetString("Cislo", "G3");
    g3->SetDword("Idx garaz", NextGarageIndex(overview));
    std::unique_ptr<SelItem[]> garages(GarageChoiceTable(overview.GetList("Garaze")));
    EXPECT_EQ(garages[1].value, 2);
    EXPECT_STREQ(garages[1].caption, "G2");
    EXPECT_EQ(garages[2].value, 3);
    EXPECT_STREQ(garages[2].caption, "G3");
    EXPECT_EQ(garages[3].value, SEL_END);
}

TEST_F(UnitsOverview, ComparablesPriceTheTypeOverTheRowsGivingAPrice) {
    struct Case {
        const char* what;
        TUnitKind kind;
        double cena, plocha;
        std::vector<std::pair<const char*, double>> k;
        double jc, kc, ujc;
    };
    // The coefficients are multiplied and rounded to hundredths before they are used: 1.1 × 0.95 =
    // 1.045 becomes 1.05, and 150 000 × 1.05 = 157 500. A space is priced by area, 600 000 / 48 =
    // 12 500, but an area of 0.01 gives 0 and not a huge price. One coefficient that is empty
    // turns the whole product into 0.
    const Case cases[] = {
        {"garage", TUnitKind::Garage, 150000, kNaN, {{"K1", 1.1}, {"K3", 0.95}}, 150000, 1.05, 157500},
        {"garage, one coefficient", TUnitKind::Garage, 200000, kNaN, {{"K1", 1.05}}, 200000, 1.05, 210000},
        {"space", TUnitKind::NonResidential, 600000, 48, {}, 12500, 1.0, 12500},
        {"space, location", TUnitKind::NonResidential, 600000, 48, {{"K6", 1.2}}, 12500, 1.2, 15000},
        {"space without area", TUnitKind::NonResidential, 600000, 0.01, {{"K5", 0.9}}, 0, 0.9, 0},
        {"empty coefficient", TUnitKind::Garage, 100000, kNaN, {{"K2", kNaN}}, 100000, 0, 0},
    };
    for (const Case& c : cases) {
        TVXDataClassObject row(DC_PORBUZ_SROV_ITEM());
        row.SetDouble("Cena", c.cena);
        row.SetDouble("Plocha", c.plocha);
        for (const auto& [k, v] : c.k)
            row.SetDouble(k, v);
        RecomputeComparable(row, c.kind);
        EXPECT_NEAR(row.GetDouble("JC"), c.jc, 1e-6) << c.what;
        EXPECT_NEAR(row.GetDouble("KC"), c.kc, 1e-9) << c.what;
        EXPECT_NEAR(row.GetDouble("UJC"), c.ujc, 1e-6) << c.what;
    }

    TVXDataClassObject type(DC_PREHLED_JEDNOTEK_TYP_N());
    TVXList* rows = type.GetList("Jednotky");
    // With no rows the average is 0, so nothing is divided by a count of zero.
    EXPECT_DOUBLE_EQ(AverageComparablePrice(rows), 0.0);
    for (double ujc : {15000.0, 13000.0, kNaN}) {
        auto* r = new TVXDataClassObject(DC_PORBUZ_SROV_ITEM());
        r->SetDouble("UJC", ujc);
        rows->Insert(r);
    }
    // The offer never priced does not count.
    EXPECT_DOUBLE_EQ(AverageComparablePrice(rows), 14000.0);
    delete rows->Extract(uint16_t{0});
    EXPECT_DOUBLE_EQ(AverageComparablePrice(rows), 13000.0);
    // The mean is rounded to hundredths.
    for (int i = 0; i < 2; ++i) {
        auto* r = new TVXDataClassObject(DC_PORBUZ_SROV_ITEM());
        r->SetDouble("UJC", 14000.0);
        rows->Insert(r);
    }
    // 13 000 + 14 000 + 14 000 = 41 000, and a third of that is 13 666.666…
    EXPECT_DOUBLE_EQ(AverageComparablePrice(rows), 13666.67);
}

TEST_F(UnitsOverview, TransferCopiesTheCurrentStateWholeAndAgainGivesTheSame) {
    RegisterAppraisalModel();
    TVXDataClassObject reviewData(DC_REVIEW_DATA());
    TVXDataObject* current = reviewData.GetDataObject("Přehled jednotek"_vx.c_str());
    TVXDataObject* future = reviewData.GetDataObject("Přehled jednotek BS"_vx.c_str());
    ASSERT_NE(current, nullptr);
    ASSERT_NE(future, nullptr);
    current->SetDouble("Koef byt sklep", 0.5);
    current->SetDword("Base index", 4);
    auto* flat = new TVXDataClassObject(DC_PREHLED_JEDNOTEK_ITEM());
    flat->SetString("Cislo", "12");
    current->GetList("Byty")->Insert(flat);
    // The future state already has a garage that the current one lacks. It must be gone after the
    // transfer, which replaces the lists and does not add to them.
    future->GetList("Garaze")->Insert(new TVXDataClassObject(DC_PREHLED_JEDNOTEK_ITEM()));

    // The second round shows that repeating changes nothing: an appending transfer would leave two
    // flats.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(TransferCurrentState(reviewData));
        EXPECT_DOUBLE_EQ(future->GetDouble("Koef byt sklep"), 0.5);
        // The index counter goes along with the rows, so garages added to the future state later
        // continue after 4.
        EXPECT_EQ(future->GetDword("Base index"), 4u);
        ASSERT_EQ(future->GetList("Byty")->Count(), 1u);
        EXPECT_EQ(future->GetList("Garaze")->Count(), 0u);
        // A copy of its own: the current state's row stays the current state's.
        EXPECT_NE(future->GetList("Byty")->GetItem(0), flat);
        EXPECT_EQ(At(future->GetList("Byty"), 0)->GetString("Cislo"), "12");
    }
    // A record without the two overviews inside is refused with false.
    TVXDataClassObject other(DC_PREHLED_JEDNOTEK());
    EXPECT_FALSE(TransferCurrentState(other));
}

TEST_F(UnitsOverview, FileLinesBecomeUnitsByKind) {
    // Counted from 1, field 2 is the floor, 3 the building, 4 the kind, 5 the number, 8 the area,
    // 9 and 10 the two parts of the balcony, 11 the cellar and 15 the garden. The kinds B, N and G
    // are flat, space and garage, capitals only. A field counts when a semicolon closes it, which
    // is why the third line's 10 is lost.
    const QByteArray bytes = File({
        "x;2;Blok A;B;7;;;52,4;3;1,5;2,25;;;;8;",
        "1;3;A;B;12;t1;t2;65,5;4;2;3;;;;10;",
        // Without its last semicolon the front garden is empty.
        "1;3.NP;A;N;1;;;20;;;;;;;10",
        "1;-1;A;G;G1;;;18;;;;;;;;",
        "1;NP;\x8a"
        "koln\xed;G;G2;;;;;;;;;;;", // cp1250 bytes
        // Skipped without a check: no kind of unit.
        "1;999;A;b;1;;;x;;;;;;;;",
        "1;2;A;X;1;;;x;;;;;;;;",
        "",
        "1;2;A;B;",
    });
    TUnitsFileRows rows = ReadUnitsFile(bytes, overview, Czech());
    ASSERT_TRUE(rows.errors.empty());
    ASSERT_EQ(rows.flats.size(), 3u);
    ASSERT_EQ(rows.spaces.size(), 1u);
    ASSERT_EQ(rows.garages.size(), 2u);
    TVXDataObject& f = *rows.flats[0];
    EXPECT_EQ(f.GetInt8("Podlazi"), 2);
    EXPECT_EQ(f.GetString("Objekt"), "Blok A");
    EXPECT_EQ(f.GetString("Cislo"), "7");
    EXPECT_DOUBLE_EQ(f.GetDouble("Plocha"), 52.4);
    // The balcony is the sum of two fields, 3 + 1.5.
    EXPECT_DOUBLE_EQ(f.GetDouble("Plocha balkon"), 4.5);
    EXPECT_DOUBLE_EQ(f.GetDouble("Plocha sklep"), 2.25);
    EXPECT_DOUBLE_EQ(f.GetDouble("Plocha zahrada"), 8.0);
    // Each term is rounded on its own: the cellar's 2.25 × 0.7 = 1.575 becomes 1.58, and the
    // balcony adds 4.5 × 0.3 = 1.35.
    EXPECT_NEAR(f.GetDouble("Upravena plocha"), 52.4 + 1.58 + 1.35, 1e-9);
    EXPECT_NEAR(rows.flats[1]->GetDouble("Upravena plocha"), 65.5 + 1.8 + 2.1, 1e-9);
    EXPECT_DOUBLE_EQ(rows.flats[1]->GetDouble("Plocha zahrada"), 10.0);
    // A line of fewer fields: empty texts and zeros.
    EXPECT_EQ(rows.flats[2]->GetString("Cislo"), "");
    EXPECT_DOUBLE_EQ(rows.flats[2]->GetDouble("Plocha"), 0.0);
    EXPECT_EQ(rows.spaces[0]->GetInt8("Podlazi"), 3);
    EXPECT_DOUBLE_EQ(rows.spaces[0]->GetDouble("Plocha zahrada"), 0.0);
    EXPECT_EQ(rows.garages[0]->GetInt8("Podlazi"), -1);
    EXPECT_DOUBLE_EQ(rows.garages[0]->GetDouble("Upravena plocha"), 18.0);
    EXPECT_EQ(rows.garages[1]->GetInt8("Podlazi"), 0);
    // The text keeps the bytes of the file, which are already in the program's encoding.
    EXPECT_EQ(rows.garages[1]->GetString("Objekt"), "\x8a"
                                                    "koln\xed");
    // No type, no garage link.
    EXPECT_EQ(f.GetWord("Typ prostoru"), NaN_Word);
    EXPECT_EQ(f.GetDword("Ref garaz"), NaN_Dword);

    // Three lines or fewer add nothing; any line ending splits.
    EXPECT_TRUE(ReadUnitsFile("a\nb\r\n1;2;A;B;1;\r", overview, Czech()).flats.empty());
    TUnitsFileRows lf = ReadUnitsFile(File({"1;2;A;B;1;", "1;2;A;N;1;"}, "\n"), overview, Czech());
    TUnitsFileRows cr = ReadUnitsFile(File({"1;2;A;B;1;", "1;2;A;N;1;"}, "\r"), overview, Czech());
    EXPECT_EQ(lf.flats.size() + lf.spaces.size(), 2u);
    EXPECT_EQ(cr.flats.size() + cr.spaces.size(), 2u);
}

TEST_F(UnitsOverview, FileFloorsAreReadLeniently) {
    struct Case {
        const char* field;
        int8_t floor;
    };
    // Reading takes a sign and the digits after it and stops at the first other character, so
    // "1a2" is 1. Without digits the floor is 0. The limits are those of an int8_t; 128 is
    // reported as an error in the next test.
    const Case cases[] = {{"-1", -1}, {"12", 12}, {"3.NP", 3},  {"NP", 0},      {"", 0},
                          {"-", 0},   {"+4", 4},  {"127", 127}, {"-128", -128}, {"1a2", 1}};
    for (const Case& c : cases) {
        TUnitsFileRows rows =
            ReadUnitsFile(File({std::string("1;") + c.field + ";A;B;1;"}), overview, Czech());
        ASSERT_EQ(rows.flats.size(), 1u) << c.field;
        EXPECT_EQ(rows.flats[0]->GetInt8("Podlazi"), c.floor) << c.field;
    }
}

TEST_F(UnitsOverview, FileWithBadLinesAddsNothingAndNamesThem) {
    // One bad field anywhere rejects the whole file, so the correct first line yields no flat
    // either. The Czech locale refuses "52.4" with a point, and "1e400" is beyond what a double
    // can hold.
    TUnitsFileRows rows = ReadUnitsFile(File({
                                            "x;2;Blok A;B;7;;;52,4;3;1,5;2,25;;;;8;",
                                            "x;2;Blok A;B;8;;;52.4;3;1,5;2,25;;;;8;",
                                            "x;128;Blok A;G;9;;;;;;;;;;;",
                                            "x;1;Blok A;N;10;;;1;2;3;4;nevím;;;zahrada;",
                                            "x;1;Blok A;N;11;;;1e400;;;;;;;;",
                                        }),
                                        overview, Czech());
    EXPECT_TRUE(rows.flats.empty());
    EXPECT_TRUE(rows.garages.empty());
    EXPECT_TRUE(rows.spaces.empty());
    ASSERT_EQ(rows.errors.size(), 4u);
    EXPECT_EQ(rows.errors[0].line, 5);
    EXPECT_EQ(rows.errors[0].field, 8);
    EXPECT_EQ(rows.errors[0].text, "52.4");
    EXPECT_EQ(rows.errors[1].line, 6);
    EXPECT_EQ(rows.errors[1].field, 2);
    // Field 12 is not read; field 15 is.
    EXPECT_EQ(rows.errors[2].field, 15);
    EXPECT_EQ(rows.errors[3].line, 8);
    EXPECT_EQ(VXToUtf8(UnitsFileErrorText(rows.errors)),
              "Tabulky nebyly načteny, soubor obsahuje chybné řádky:\n"
              "řádek 5, pole 8: „52.4“\nřádek 6, pole 2: „128“\nřádek 7, pole 15: „zahrada“\n"
              "řádek 8, pole 8: „1e400“");

    std::vector<TUnitsFileError> many(21, TUnitsFileError{4, 9, "?"});
    const std::string text = VXToUtf8(UnitsFileErrorText(many));
    // One line break after the heading, 19 between the 20 errors shown and one before the ellipsis
    // make 21. In UTF-8 the ellipsis takes three bytes, hence the four characters compared below.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
    EXPECT_EQ(text.substr(text.size() - 4), "\n…");
}

TEST_F(UnitsOverview, AFileOfMoreUnitsOrBadFieldsThanShownBuildsNoMore) {
    // More flats than a list holds: one more than the list's rows is built, and the import refuses.
    const std::vector<std::string> flats(kUnitsListMaxRows + 10, "1;2;A;B;1;;;50;");
    const QByteArray many = File(flats);
    TUnitsFileRows rows = ReadUnitsFile(many, overview, Czech());
    EXPECT_TRUE(rows.tooMany);
    EXPECT_EQ(rows.flats.size(), kUnitsListMaxRows + 1);
    const std::string path = testutils::MakeTempDir("units-many") + "/jednotky.csv";
    testutils::WriteBytes(path, many.toStdString());
    TVXString message;
    EXPECT_FALSE(ImportUnitsFile(QString::fromStdString(path), overview, Czech(), message));
    EXPECT_EQ(VXToUtf8(message), "Tabulky nebyly načteny, seznam jednotek by měl více než 65535 řádků.");
    EXPECT_EQ(overview.GetList("Byty")->Count(), 0u);

    // Bad fields: the 20 the message names and one that says there are more.
    const std::vector<std::string> bad(1000, "1;2;A;B;1;;;x;y;z;");
    rows = ReadUnitsFile(File(bad), overview, Czech());
    ASSERT_EQ(rows.errors.size(), 21u);
    EXPECT_TRUE(rows.flats.empty());
    const std::string text = VXToUtf8(UnitsFileErrorText(rows.errors));
    EXPECT_EQ(text.substr(text.size() - 4), "\n…");
}

TEST_F(UnitsOverview, ImportAppendsToTheListsAndRefusesFilesItCannotRead) {
    const std::string dir = testutils::MakeTempDir("units");
    const std::string path = dir + "/jednotky.csv";
    testutils::WriteBytes(path, File({"x;2;Blok A;B;7;;;52,4;3;1,5;2,25;;;;8;",
                                      "x;1;Blok A;G;G1;;;18;;;;;;;;", "x;1;Blok A;G;G2;;;16;;;;;;;;"})
                                    .toStdString());
    overview.SetDword("Base index", 5);
    TVXString message;
    // Importing the same file twice doubles the rows. The garages get the indexes 6 to 9, going on
    // from the 5 set above across both imports.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(ImportUnitsFile(QString::fromStdString(path), overview, Czech(), message));
    EXPECT_EQ(overview.GetList("Byty")->Count(), 2u);
    ASSERT_EQ(overview.GetList("Garaze")->Count(), 4u);
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(At(overview.GetList("Garaze"), i)->GetDword("Idx garaz"), 6u + i);
    EXPECT_EQ(overview.GetDword("Base index"), 9u);

    // A bad file, one missing and one too large leave the lists as they were.
    const std::string bad = dir + "/chybny.csv";
    // The first line of this file is correct, so a flat appended before the error was found would
    // show in the final count.
    testutils::WriteBytes(bad, File({"x;2;A;B;7;;;52,4;", "x;2;A;B;7;;;52.4;"}).toStdString());
    EXPECT_FALSE(ImportUnitsFile(QString::fromStdString(bad), overview, Czech(), message));
    EXPECT_NE(VXToUtf8(message).find("řádek 5, pole 8: „52.4“"), std::string::npos);
    EXPECT_FALSE(ImportUnitsFile(QString::fromStdString(dir + "/neni.csv"), overview, Czech(), message));
    // Only the start of the message is compared, as the reason after it is not fixed here.
    EXPECT_EQ(VXToUtf8(message).rfind("Soubor nelze načíst: ", 0), 0u) << VXToUtf8(message);
    const std::string large = dir + "/velky.csv";
    {
        // The inner block closes the file before the import opens it. Resizing gives it its length
        // without writing 16 MB from memory.
        QFile f(QString::fromStdString(large));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kUnitsFileMaxBytes + 1));
    }
    // The record is reset right before the call, so the check below sees only this import. A
    // largest allocation under the limit shows that the file was refused by its size and not read
    // in first.
    testutils::LargestAllocation() = 0;
    EXPECT_FALSE(ImportUnitsFile(QString::fromStdString(large), overview, Czech(), message));
    EXPECT_EQ(VXToUtf8(message), "Soubor nelze načíst: soubor je větší než 16 MB");
    EXPECT_LT(testutils::LargestAllocation(), static_cast<size_t>(kUnitsFileMaxBytes));
    EXPECT_EQ(overview.GetList("Byty")->Count(), 2u);
    EXPECT_EQ(overview.GetList("Garaze")->Count(), 4u);
}

} // namespace
