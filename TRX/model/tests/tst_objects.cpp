// Parts, valued objects and methods: their records, sections, variants, data take-over, checks,
// prices and stream forms.

#include "CatalogueRegistry.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "OwnershipRecords.h"
#include "Part.h"
#include "Review.h"
#include "TestMethodology.h"
#include "TestUtils.h"
#include "VXConsistList.h"
#include "VXDataClass.h"
#include "VXException.h"
#include "VXList.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// The catalogue is built before each test and cleared after it. The tests compare sections,
// descriptors and variants by pointer with the members of t, so these pointers hold for one test
// only.
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { t = BuildTestCatalogue(); }
    void TearDown() override { ClearTestCatalogue(); }

    // A new object of the review in the section, appended to "Objects".
    TVXObject* AddObject(TVXReview& review, TVXMSection* section, const char* name) {
        // Review is set before SetSection, because the methods made there are expected to point to
        // the same review. The object then goes into the review's list; the tests keep using the
        // returned pointer but do not delete it.
        auto* o = new TVXObject;
        o->Review = &review;
        o->Data.SetString("Name", TVXString(name));
        o->SetSection(section);
        review.GetObjects()->Insert(o);
        return o;
    }

    TestCatalogue t;
};

TEST_F(ObjectsTest, NewRecordsHaveTheirStartingValues) {
    TVXPart part;
    // A part without a review starts with Id 1, whereas the first part made for a review gets 0.
    EXPECT_EQ(part.Data.GetDword("Id"), 1u);
    EXPECT_EQ(part.Data.GetDouble("Koeficient K5"), 1.0);
    EXPECT_EQ(part.Data.GetString("Stat"), "ČR"_vx);
    EXPECT_EQ(part.Data.GetDword("Obec"), 554782u);
    EXPECT_EQ(part.Data.GetDword("Kód obce"_vx.c_str()), 110050u);
    EXPECT_EQ(part.Data.GetByte("Region"), 11);
    EXPECT_TRUE(part.Data.GetBool("Is auto STP"));
    EXPECT_NE(part.Data.GetDataObject("Nemovitost"), nullptr);
    // The nested records must exist and already hold data, not merely be allocated.
    EXPECT_FALSE(part.Data.GetDataObject("Nemovitost")->IsDataEmptyObject());
    EXPECT_NE(part.Data.GetDataObject("Vynos"), nullptr);
    EXPECT_FALSE(part.Data.GetDataObject("Vynos")->IsDataEmptyObject());

    TVXObject object;
    EXPECT_TRUE(object.Data.GetBool("Is used"));
    EXPECT_EQ(object.Data.GetDword("Part index"), 0u);
    EXPECT_EQ(object.Data.GetWord("Method index"), 0);
    EXPECT_EQ(object.Data.GetWord("Variant index"), 0);
    EXPECT_EQ(object.ObjectFlag, 1);

    TVXDataClassObject tmp(DC_OBJ_TMP());
    EXPECT_TRUE(tmp.GetBool("Tisk popis"));
    EXPECT_EQ(tmp.GetByte("idx"), 1);
    EXPECT_EQ(tmp.GetByte("index"), 1);
}

// Made by their class, as copies of bundles are, parts and objects start their records; made by a
// stream's read they take the stored record, and the next one made by its class starts again.
TEST_F(ObjectsTest, PartsAndObjectsMadeForAReadTakeTheStoredRecord) {
    // Making an instance by class name takes a different way in than the plain constructor, so the
    // starting values are checked here as well.
    std::unique_ptr<TVXBasic> madePart(TVXClass("TVXPart").CreateInstance());
    ASSERT_NE(dynamic_cast<TVXPart*>(madePart.get()), nullptr);
    EXPECT_EQ(static_cast<TVXPart*>(madePart.get())->Data.GetString("Stat"), "ČR"_vx);
    std::unique_ptr<TVXBasic> madeObject(TVXClass("TVXObject").CreateInstance());
    ASSERT_NE(dynamic_cast<TVXObject*>(madeObject.get()), nullptr);
    EXPECT_TRUE(static_cast<TVXObject*>(madeObject.get())->Data.GetBool("Is used"));

    TVXList stored;
    auto* part = new TVXPart;
    // The stored values differ from the starting ones ("SK" against "ČR", 3 against 11), so a read
    // that let the defaults win would be noticed.
    part->Data.SetString("Stat", "SK"_vx);
    part->Data.SetByte("Region", 3);
    stored.Insert(part);
    auto* object = new TVXObject;
    object->Data.SetString("Name", "Dům"_vx);
    object->Data.SetBool("Is used", false);
    stored.Insert(object);
    TMemoryStream bytes;
    stored.Write(&bytes);
    bytes.SetPosition(0);
    TVXList read;
    read.Read(&bytes, false);
    ASSERT_EQ(read.Count(), 2u);
    auto* readPart = dynamic_cast<TVXPart*>(read.GetItem(0));
    auto* readObject = dynamic_cast<TVXObject*>(read.GetItem(1));
    ASSERT_NE(readPart, nullptr);
    ASSERT_NE(readObject, nullptr);
    EXPECT_EQ(readPart->Data.GetString("Stat"), "SK"_vx);
    EXPECT_EQ(readPart->Data.GetByte("Region"), 3);
    // The address inside the part has a "Stat" of its own. Setting the part's value to "SK" does
    // not touch it, so it was stored and comes back as "ČR".
    EXPECT_EQ(readPart->Data.GetString("Nemovitost.Stat"), "ČR"_vx);
    EXPECT_EQ(readObject->Data.GetString("Name"), "Dům"_vx);
    EXPECT_FALSE(readObject->Data.GetBool("Is used"));
    TMemoryStream again;
    read.Write(&again);
    // Writing the list again must give the same bytes, so the starting values may not leak into
    // the records that were read.
    EXPECT_EQ(testutils::Bytes(again), testutils::Bytes(bytes));

    TVXPart after;
    EXPECT_EQ(after.Data.GetString("Stat"), "ČR"_vx);
    TVXObject afterObject;
    EXPECT_TRUE(afterObject.Data.GetBool("Is used"));
}

TEST_F(ObjectsTest, ClassesAreRegisteredWithTheirParents) {
    const struct {
        const char* name;
        const char* parent;
    } rows[] = {{"TVXReview", "TVXDocument"},
                {"TVXPart", "TVXBasic"},
                {"TVXObject", "TVXBasic"},
                {"TVXMethod", "TVXBasic"}};
    for (const auto& r : rows) {
        // Classes are looked up by name at run time; a wrong parent or a failed creation would
        // show here before any file is read.
        const TVXClass cls(r.name);
        ASSERT_TRUE(cls.IsRegistered()) << r.name;
        EXPECT_TRUE(cls.IsParent(TVXClass(r.parent))) << r.name;
        std::unique_ptr<TVXBasic> made(cls.CreateInstance());
        ASSERT_NE(made, nullptr) << r.name;
        EXPECT_STREQ(made->GetName(), r.name);
    }
    // The record classes are found by name, as records in files name them.
    const std::pair<const char*, TVXDataClass*> records[] = {{"DC_OBJ_TMP", DC_OBJ_TMP()},
                                                             {"DC_VA_T3K", DC_VA_T3K()},
                                                             {"DC_PART", DC_PART()},
                                                             {"DC_OBJECT", DC_OBJECT()}};
    for (const auto& [name, dc] : records) {
        ASSERT_NE(dc, nullptr) << name;
        // The lookup must give the same object as the accessor, since class pointers are compared
        // directly.
        EXPECT_EQ(TVXDataClass::FindDataClass(name), dc) << name;
        EXPECT_EQ(dc->GetVersion(), 0) << name;
    }
    // A second registration call changes nothing.
    TVXDataClass* object = DC_OBJECT();
    RegisterAppraisalModel();
    EXPECT_EQ(DC_OBJECT(), object);
}

TEST_F(ObjectsTest, PartsTakeTheirIdsFromTheAppraisal) {
    TVXReview review(t.a);
    // A review hands out ids from a counter: 0 for the first part, 1 for its copy, after which
    // NextPartId is 2. Copying a part therefore takes a new id, so two parts of one review do not
    // share one.
    TVXPart first(&review);
    EXPECT_EQ(first.Data.GetDword("Id"), 0u);
    TVXPart copy(first);
    EXPECT_EQ(copy.Data.GetDword("Id"), 1u);
    EXPECT_EQ(review.NextPartId, 2u);
}

TEST_F(ObjectsTest, SetSectionGivesOneMethodPerDescriptor) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    // The section has two descriptors, so the object gets two methods in the same order, each with
    // a variant already chosen.
    ASSERT_EQ(o->MethodCount(), 2u);
    EXPECT_EQ(o->GetMethod(0)->MethodDesc, t.aOb);
    EXPECT_EQ(o->GetMethod(0)->Variant, t.budova);
    EXPECT_EQ(o->GetMethod(0)->Used, 1); // always used
    EXPECT_EQ(o->GetMethod(1)->MethodDesc, t.aTrh);
    EXPECT_EQ(o->GetMethod(1)->Variant, t.trzni);
    // This descriptor is optional, so its method exists but is not used until Used is set.
    EXPECT_EQ(o->GetMethod(1)->Used, 0);
    EXPECT_EQ(o->GetMethod(0)->Input.GetDataClass(), t.budovaIn);
    EXPECT_EQ(o->Data.GetString("Section id"), "ObjektyA");
    EXPECT_EQ(o->Section, t.aObjekty);
    // Each method points back to its object and review. Code that moves or copies methods has to
    // keep these pointers right.
    EXPECT_EQ(o->GetMethod(0)->Object, o);
    EXPECT_EQ(o->GetMethod(0)->Review, &review);
}

TEST_F(ObjectsTest, FarmLandParcelsOfAnAppraisal) {
    // The rows and the class are static, so they are made once and outlive the test, while the
    // variant, descriptor and section below are made anew for the current catalogue.
    static DataItem rows[] = {{"Pozemky", dtList, DataItemSub(), 0, 0, 1, nullptr},
                              {nullptr, 0, DataItemSub(), 0, 0, 0, nullptr}};
    static TVXDataClass* forest = new TVXDataClass("DC_TST_LESY", 0, rows);
    auto* variant = new TVXMVariant("TstLes", 19, 7, "Les", nullptr, "Tst", 0, forest, t.result,
                                    &VXCheckNothing, &VXCreateNoFrame, &TestCompute, 1, nullptr);
    auto* desc = new TVXMethodDesc(1, "TstA_Les", "Administrativní cena", nullptr);
    desc->Method = t.decree;
    desc->AddItem(variant, "Les", "Ocenění lesa");
    auto* lesy = new TVXMSection("LesyA", "SG_LESY", "Lesy", "Lesy");
    lesy->MethodDescs = {desc};
    t.a->Sections.push_back(lesy);

    // Without a review there is nothing to count, and the answer is 0 rather than an error.
    EXPECT_EQ(CountFarmLandParcels(static_cast<TVXReview*>(nullptr)), 0);
    TVXReview review(t.a);
    auto addForest = [&](uint32_t parcels, const char* bundle) {
        auto* o = new TVXObject;
        o->Review = &review;
        o->SetSection(lesy);
        // Empty lists are enough as parcels, because the count depends on the number of entries
        // and not on their contents.
        for (uint32_t i = 0; i < parcels; ++i)
            o->GetMethod(0)->Input.GetList("Pozemky")->Insert(new TVXList);
        review.GetObjects(bundle)->Insert(o);
    };
    // The two objects in "Objects" give 3 + 2 = 5. Had "ObjectsF" been included, the result would
    // be 10.
    addForest(3, "Objects");
    addForest(2, "Objects");
    addForest(5, "ObjectsF"); // the future state does not count
    // A land object of another section has a method but no share in the count, which stays at 5.
    TVXObject* land = AddObject(review, t.aPozemky, "Zahrada");
    ASSERT_EQ(land->MethodCount(), 1u);
    EXPECT_EQ(CountFarmLandParcels(&review), 5);
    // A farm-land object without methods adds nothing.
    auto* bare = new TVXObject;
    // Section is assigned directly because SetSection would also create the methods that must be
    // missing here.
    bare->Section = lesy;
    review.GetObjects()->Insert(bare);
    EXPECT_EQ(CountFarmLandParcels(&review), 5);
}

TEST_F(ObjectsTest, MethodologySwitchCarriesVariantKindAndValues) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    o->GetMethod(0)->Input.SetDouble("Plocha", 120.5);
    o->GetMethod(0)->Input.SetString("Popis", "zděný");
    // The market method is marked as used and given a value, but the new section has a single
    // method. The result must still be the variant of the building's kind and not be led by the
    // market data.
    o->GetMethod(1)->Used = 1;
    o->GetMethod(1)->Input.SetDouble("Cena", 5.0);

    // The switch looks for a matching section in the new methodology, rebuilds the methods of each
    // object there and carries over their data.
    review.SetMethodology(t.b);
    ASSERT_EQ(o->Section, t.bObjekty);
    ASSERT_EQ(o->MethodCount(), 1u);
    TVXMethod* m = o->GetMethod(0);
    EXPECT_EQ(m->Variant, t.budovaB); // same kind as "TstBudova"
    EXPECT_EQ(m->Used, 1);            // used before, though "TstB_Ob" is not always used
    EXPECT_EQ(m->Input.GetDataClass(), t.budovaBIn);
    // The input record now belongs to another class, so the value was carried over by its item and
    // not by copying the record whole.
    EXPECT_EQ(m->Input.GetDouble("Plocha"), 120.5);
    EXPECT_EQ(o->Data.GetString("Section id"), "ObjektyB");
    EXPECT_EQ(review.StaticData.GetString("Nazev"), "B");
    EXPECT_EQ(review.ReviewData.GetDataClass(), t.reviewClass);
    // A switch changes the document, so it has to count as unsaved afterwards.
    EXPECT_FALSE(review.Saved);
}

TEST_F(ObjectsTest, ObjectWithoutSectionKeepsItsMethods) {
    TVXReview review(t.a);
    TVXObject* land = AddObject(review, t.aPozemky, "Zahrada");
    land->GetMethod(0)->Input.SetDouble("Vymera", 800.0);
    // Methodology B has no land section: the object stays as it was, without section.
    review.SetMethodology(t.b);
    // Section is null, yet the method and its input survive. Code that walks the objects must
    // therefore expect methods on an object without a section.
    EXPECT_EQ(land->Section, nullptr);
    ASSERT_EQ(land->MethodCount(), 1u);
    EXPECT_EQ(land->GetMethod(0)->Variant, t.pozemek);
    EXPECT_EQ(land->GetMethod(0)->Input.GetDouble("Vymera"), 800.0);
    // The record keeps the id of the old section, so the object can still be traced to where it
    // came from even though the pointer is null.
    EXPECT_EQ(land->Data.GetString("Section id"), "PozemkyA");

    // Written and read again, nothing is lost either.
    TMemoryStream file;
    review.Write(&file);
    file.SetPosition(0);
    TVXReview back;
    back.Read(&file);
    EXPECT_FALSE(back.ReadOnly);
    ASSERT_EQ(back.GetObjects()->Count(), 1u);
    auto* read = static_cast<TVXObject*>(back.GetObjects()->GetItem(0));
    // Reading gives the same state as before writing: the stored id finds no section in the
    // methodology, and that is not an error.
    EXPECT_EQ(read->Section, nullptr);
    ASSERT_EQ(read->MethodCount(), 1u);
    EXPECT_EQ(read->GetMethod(0)->Input.GetDouble("Vymera"), 800.0);
    TMemoryStream again;
    back.Write(&again);
    EXPECT_EQ(testutils::Bytes(again), testutils::Bytes(file));
}

TEST_F(ObjectsTest, FullyDisabledDescriptorTakesItsLastVariant) {
    TVXReview review(t.a);
    // Both variants of the descriptor are switched off, one with null and one for a particular
    // method. Either form is enough to rule a variant out. With none left, the last one is taken,
    // so the object still has a method.
    review.DisableVariant(t.budova, nullptr);
    review.DisableVariant(t.hala, t.decree);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    EXPECT_EQ(o->GetMethod(0)->Variant, t.hala);
    // One variant enabled again: the old variant is not allowed and maps to no kind-1 variant, so
    // the first allowed one is chosen.
    review.EnableVariant(t.budova, t.decree);
    o->SetSection(t.aObjekty);
    EXPECT_EQ(o->GetMethod(0)->Variant, t.budova);
    // An allowed old variant stays.
    review.EnableVariant(t.hala, nullptr);
    // SetMethodDesc leaves the object with a single method. The SetSection that follows keeps the
    // chosen variant, although the other one is allowed too, and brings back the second method,
    // hence the count of 2.
    o->SetMethodDesc(t.aOb, t.hala);
    o->SetSection(t.aObjekty);
    EXPECT_EQ(o->GetMethod(0)->Variant, t.hala);
    EXPECT_EQ(o->MethodCount(), 2u);
}

TEST_F(ObjectsTest, SetMethodDescReplacesAllMethods) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    o->GetMethod(0)->Input.SetDouble("Cena m2", 900.0);
    // The two methods give way to one for the given descriptor and variant. The area price entered
    // before moves into the new input, so changing the variant by hand does not lose it.
    o->SetMethodDesc(t.aOb, t.hala);
    ASSERT_EQ(o->MethodCount(), 1u);
    EXPECT_EQ(o->GetMethod(0)->Variant, t.hala);
    EXPECT_EQ(o->GetMethod(0)->Input.GetDouble("Cena m2"), 900.0);
    EXPECT_EQ(o->Section, t.aObjekty);
    // The status is set by descriptor, not by index. Even a method whose descriptor starts as used
    // can be switched off this way.
    o->SetMethodStatus(t.aOb, 0);
    EXPECT_EQ(o->GetMethod(0)->Used, 0);
}

TEST_F(ObjectsTest, DescriptorWithoutVariantsIsPassedOver) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    // This descriptor has no items at all and is skipped. In the next test the descriptor has a
    // group without variants, and that raises an exception.
    auto* empty = new TVXMethodDesc("TstPrazdny", "Nic", nullptr);
    auto* section = new TVXMSection("Prazdna", "SG_OSTATNI", "Ostatní", "Ostatní");
    // The empty descriptor comes first, so finding the other one at index 0 shows that skipping
    // leaves no gap in the methods.
    section->MethodDescs = {empty, t.aOb};
    ASSERT_NO_THROW(o->SetSection(section));
    ASSERT_EQ(o->MethodCount(), 1u);
    EXPECT_EQ(o->GetMethod(0)->MethodDesc, t.aOb);
    EXPECT_EQ(o->Section, section);
    // Asking for the empty descriptor directly is ignored, and the method that is already there
    // must not be dropped.
    ASSERT_NO_THROW(o->SetMethodDesc(empty, nullptr));
    EXPECT_EQ(o->MethodCount(), 1u);
    EXPECT_EQ(o->GetMethod(0)->MethodDesc, t.aOb);
}

TEST_F(ObjectsTest, DescriptorWhoseGroupHasNoVariantsRaisesAndLeavesObject) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    auto* grouped = new TVXMethodDesc("TstPrazdny", "Nic", nullptr);
    // The group exists but holds no variant, so there is not even a last one to fall back on.
    grouped->Items.push_back(new TVXMethodDescItem(0, t.decree));
    auto* section = new TVXMSection("Prazdna", "SG_OSTATNI", "Ostatní", "Ostatní");
    section->MethodDescs.push_back(grouped);
    try {
        o->SetSection(section);
        FAIL() << "no exception";
    } catch (const EVXException& e) {
        EXPECT_EQ(e.Message(), "nelze provést nastavení descriptoru, protože nexistuje žádná varianta"_vx);
    }
    // The failure has to come before the old methods are removed. Otherwise the object would be
    // left half changed, with a section that does not fit its methods.
    EXPECT_EQ(o->MethodCount(), 2u);
    EXPECT_EQ(o->Section, t.aObjekty);
}

TEST_F(ObjectsTest, TakeOverDataLetsTheSameKindWin) {
    TVXReview review(t.a);
    TVXObject o;
    o.Review = &review;
    // These methods belong to the object only by their back pointer; they are not in its method
    // list, so each can be prepared by itself.
    TVXMethod market(&o), decree(&o), target(&o);
    market.SetDescriptor(t.aTrh);
    market.Input.SetDataClass(t.budovaIn); // another kind with the same items
    // Both sources fill "Plocha", with 1 and 2, so the result tells which one won.
    market.Input.SetDouble("Plocha", 1.0);
    market.Input.SetDouble("Cena m2", 7.0);
    decree.SetDescriptor(t.aOb);
    decree.Input.SetDouble("Plocha", 2.0);
    target.SetDescriptor(t.aOb);
    // The source of the same kind is listed first. If the sources were simply copied in turn, the
    // market method would come last and leave 1 in "Plocha"; the expected 2 shows that the kind
    // counts and not the order.
    target.TakeOverData({&decree, &market});
    EXPECT_EQ(target.Input.GetDouble("Plocha"), 2.0);  // the same kind overrides...
    // The market method offers 7 here, but the winning source holds 0 and its zero is taken as
    // well. Values from two sources are not mixed item by item.
    EXPECT_EQ(target.Input.GetDouble("Cena m2"), 0.0); // ...with all its values
    // With no source of the same kind, the other kind does supply its values.
    target.TakeOverData({&market});
    EXPECT_EQ(target.Input.GetDouble("Cena m2"), 7.0);
}

TEST_F(ObjectsTest, PriceSumsUsedMethodsRoundedToCents) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    o->GetMethod(0)->Input.SetDouble("Plocha", 1.0);
    o->GetMethod(0)->Input.SetDouble("Cena m2", 100.004);
    o->GetMethod(1)->Input.SetDouble("Cena", 0.004);
    o->GetMethod(1)->Used = 1;
    // The sum is rounded, not its parts: 100.004 + 0.004 = 100.008 gives 100.01. Rounding each
    // price first would give 100.00.
    EXPECT_DOUBLE_EQ(o->GetPrice(), 100.01);
    o->GetMethod(1)->Input.SetDouble("Cena", 1e6);
    // The large price belongs to a method that is no longer used and must not count. What remains
    // is 100.004, rounded to 100.00.
    o->GetMethod(1)->Used = 0;
    EXPECT_DOUBLE_EQ(o->GetPrice(), 100.0);
    // Rounding applies to the object's price; the method's own result keeps its full value.
    EXPECT_EQ(o->GetMethod(0)->Result.GetDouble("Cena"), 100.004);

    // An object without methods has the price 0 and not the NaN of a price that is not given.
    TVXObject none;
    EXPECT_EQ(none.GetPrice(), 0.0);

    // A compute that a later subsystem supplies answers the not-given price until then.
    t.budova->Compute = &VXComputeNotGiven;
    // The not-given price is NaN, so it must be tested with isnan; a comparison with == is false
    // even for NaN itself.
    EXPECT_TRUE(std::isnan(o->GetMethod(0)->Calculate(nullptr)));
}

TEST_F(ObjectsTest, PartChecksOfDividedAppraisal) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    // The review has no parts yet, so index 7 points nowhere.
    o->Data.SetDword("Part index", 7);
    review.ReviewData.SetByte("Druh casti", 2);

    TVXConsistList list;
    o->IsConsistent(list);
    EXPECT_TRUE(list.IsError()); // no part at all
    // The check also repairs the record: an index without a part is replaced by 0xFFFFFFFF, which
    // marks that no part is chosen.
    EXPECT_EQ(o->Data.GetDword("Part index"), 0xFFFFFFFFu);
    const int first = list.Count();
    o->IsConsistent(list);
    // The list collects messages and is not cleared by the check. The replaced index is still an
    // error, so the second run adds the same number again.
    EXPECT_EQ(list.Count(), 2 * first);
    EXPECT_EQ(o->Data.GetDword("Part index"), 0xFFFFFFFFu);

    auto* part = new TVXPart(&review);
    review.Parts.Insert(part);
    // One part makes index 0 the only valid one, and the check then leaves the list empty.
    o->Data.SetDword("Part index", 0);
    TVXConsistList fine;
    o->IsConsistent(fine);
    EXPECT_TRUE(fine.IsEmpty());

    review.ReviewData.SetByte("Druh casti", 0);
    // With the kind set to 0 the part index is not looked at: 9 is out of range, yet it gives no
    // message and is not replaced.
    o->Data.SetDword("Part index", 9);
    TVXConsistList skipped;
    o->IsConsistent(skipped);
    EXPECT_TRUE(skipped.IsEmpty());
    EXPECT_EQ(o->Data.GetDword("Part index"), 9u);

    // The variant's check reaches the list.
    o->GetMethod(0)->Input.SetDouble("Plocha", -1.0);
    // The call returns true here while the list holds an error, so its result must not be read as
    // "no errors"; ask the list instead.
    EXPECT_TRUE(o->IsConsistent(skipped));
    EXPECT_TRUE(skipped.IsError());
}

TEST_F(ObjectsTest, MethodStreamVersions) {
    TVXObject o;
    TVXMethod m(&o);
    m.SetDescriptor(t.aTrh);
    m.Input.SetDouble("Cena", 12.5);
    // Used is stored as 0 so that the versions can be told apart: version 0 has to come back as 1,
    // versions with the byte as 0.
    m.Used = 0;
    TMemoryStream s;
    m.Write(&s);
    const std::string bytes = testutils::Bytes(s);
    // version 2, Used, "TstA_Trh", "TstTrzni", then the input record.
    const std::string head = std::string("\x02\x00\x08\x00\x00\x00TstA_Trh\x08\x00\x00\x00TstTrzni", 22);
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(testutils::Hex(bytes.substr(0, head.size())), testutils::Hex(head));

    // Version 0 has no Used byte and reads as used.
    std::string v0 = bytes;
    // Turns the current form into the oldest one by removing byte 1, which is Used, and setting
    // the version in byte 0.
    v0.erase(1, 1);
    v0[0] = 0;
    TMemoryStream in0 = testutils::StreamOf(v0);
    TVXMethod r0;
    r0.Read(&in0);
    EXPECT_EQ(r0.Used, 1);
    EXPECT_EQ(r0.Variant, t.trzni);
    EXPECT_EQ(r0.MethodDesc, t.aTrh);
    EXPECT_EQ(r0.Input.GetDouble("Cena"), 12.5);
    // Nothing may be left over: a reader that still expected the Used byte would be out of step
    // with the data that follows.
    EXPECT_EQ(in0.Remaining(), 0);

    std::string v1 = bytes;
    // Version 1 already has the Used byte, so changing the version number alone gives a readable
    // stream.
    v1[0] = 1;
    TMemoryStream in1 = testutils::StreamOf(v1);
    TVXMethod r1;
    r1.Read(&in1);
    EXPECT_EQ(r1.Used, 0);

    const struct {
        // Offsets into the stream: 0 is the version, 6 the first letter of the descriptor (2 + 4
        // bytes of length), 18 the first letter of the variant (6 + 8 + 4).
        size_t at;
        std::string with;
        const char* message;
    } bad[] = {
        {0, "\x03", "chybná verze třídy TVXMethod"},
        {6, "X", "neexistující identifikátor descriptoru metody [XstA_Trh]"},
        {18, "X", "neexistující identifikátor varianty metody [XstTrzni]"},
    };
    for (const auto& b : bad) {
        std::string broken = bytes;
        // One byte is replaced by one byte, so the stored lengths stay right and the reader fails
        // on the meaning, not on the layout.
        broken.replace(b.at, b.with.size(), b.with);
        TMemoryStream in = testutils::StreamOf(broken);
        TVXMethod r;
        try {
            r.Read(&in);
            ADD_FAILURE() << b.message;
        } catch (const EVXException& e) {
            EXPECT_EQ(e.Message(), Utf8ToVX(b.message));
        }
    }
}

TEST_F(ObjectsTest, ObjectStreamSetsVariantIndexAndRefusesNewerVersion) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Hala");
    o->SetMethodDesc(t.aOb, t.hala);
    // A new object has the flag 1, so reading 0 proves that the value came from the stream.
    o->ObjectFlag = 0;
    TMemoryStream s;
    o->Write(&s);
    TMemoryStream in = testutils::StreamOf(testutils::Bytes(s));
    TVXObject r;
    r.Read(&in);
    EXPECT_EQ(r.ObjectFlag, 0);
    // Reading sets the index from the variant of the stored method; the object was written without
    // anyone filling it in.
    EXPECT_EQ(r.Data.GetWord("Variant index"), 3); // the variant number of "TstHala"
    ASSERT_EQ(r.MethodCount(), 1u);
    // The method must point to the object that was read, not to the one that was written.
    EXPECT_EQ(r.GetMethod(0)->Object, &r);

    std::string newer = testutils::Bytes(s);
    // The first byte is the version of the object. The current one is 0, so 1 stands for a form
    // that this code does not know and must refuse.
    newer[0] = 1;
    TMemoryStream bad = testutils::StreamOf(newer);
    TVXObject r2;
    EXPECT_THROW(r2.Read(&bad), EVXException);

    TVXPart part(&review);
    TMemoryStream ps;
    part.Write(&ps);
    std::string partBytes = testutils::Bytes(ps);
    // Parts keep their version in the first byte too, and their refusal is checked by its message.
    partBytes[0] = 1;
    TMemoryStream pin = testutils::StreamOf(partBytes);
    TVXPart r3;
    try {
        r3.Read(&pin);
        ADD_FAILURE();
    } catch (const EVXException& e) {
        EXPECT_EQ(e.Message(), "chybná verze třídy TVXPart"_vx);
    }
}

TEST_F(ObjectsTest, CopiedObjectOwnsCopiedMethods) {
    TVXReview review(t.a);
    TVXObject* o = AddObject(review, t.aObjekty, "Dům");
    o->GetMethod(0)->Input.SetDouble("Plocha", 3.0);
    TVXObject copy(*o);
    ASSERT_EQ(copy.MethodCount(), 2u);
    // The methods are copied, not shared, so a change in the copy does not reach the original and
    // each object can free its own.
    EXPECT_NE(copy.GetMethod(0), o->GetMethod(0));
    // The back pointer has to be set to the copy, while the review and the section below are the
    // same ones that the original uses.
    EXPECT_EQ(copy.GetMethod(0)->Object, &copy);
    EXPECT_EQ(copy.GetMethod(0)->Review, &review);
    EXPECT_EQ(copy.GetMethod(0)->Input.GetDouble("Plocha"), 3.0);
    EXPECT_EQ(copy.Section, t.aObjekty);
}

} // namespace
