// Every record class of the appraisal model starts the same whether its records are copied from the
// class's start image or started item by item through its init operation: new records, and records
// read from a store that lacks their items, as an older program's file does.

#include "GrowthRecords.h"
#include "HouseRecords.h"
#include "LandRecords.h"
#include "ModelTestKit.h"
#include "RtfStorage.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXStartImage.h"
#include "VXStoredObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Declared ahead because ExpectSameEntries and ExpectSame call each other: a record can hold a
// list whose entries are records with lists of their own.
void ExpectSame(TVXDataClassObject& a, TVXDataClassObject& b, const std::string& where);

void ExpectSameEntries(const TVXList* a, const TVXList* b, const std::string& where) {
    // The caller has already ruled out null lists. Equal counts come first because the loop takes
    // its bound from a and uses the same index on b. A failed ASSERT leaves only this helper, so
    // the calling comparison goes on with its next item.
    ASSERT_EQ(a->Count(), b->Count()) << where;
    for (uint16_t i = 0; i < a->Count(); ++i) {
        auto* ra = dynamic_cast<TVXDataClassObject*>(a->GetItem(i));
        auto* rb = dynamic_cast<TVXDataClassObject*>(b->GetItem(i));
        ASSERT_EQ(ra == nullptr, rb == nullptr) << where;
        // Entries are matched by position, so the same records in another order count as a
        // difference. The index is added to the path, which lets a failure deep in the data name
        // the entry it came from.
        if (ra) ExpectSame(*ra, *rb, where + "#" + std::to_string(i));
    }
}

// Item for item, by the public accessors: type, flag byte and value, nested records and list
// entries compared the same way.
void ExpectSame(TVXDataClassObject& a, TVXDataClassObject& b, const std::string& where) {
    // Fatal on a mismatch, because the walk below takes its rows from a's class alone and uses
    // their names to address both records.
    ASSERT_EQ(a.GetDataClass(), b.GetDataClass()) << where;
    ASSERT_EQ(a.IsEmpty(), b.IsEmpty()) << where;
    if (a.IsEmpty()) return;
    const TVXDataClass* dc = a.GetDataClass();
    for (uint32_t i = 0; i < dc->GetCount(); ++i) {
        if (!dc->IsFirstOfItsName(i)) continue; // no accessor reaches it
        const DataItem* row = dc->GetItem(i);
        // An array row is visited once per element and any other row once. With a count of 3 the
        // paths end in .#0, .#1 and .#2; with a count of 0 the row is passed over.
        const uint32_t elements = row->type == dtArray ? row->count : 1;
        for (uint32_t e = 0; e < elements; ++e) {
            std::string path = row->name;
            if (row->type == dtArray) path += ".#" + std::to_string(e);
            const std::string at = where + "." + modeltest::U(path.c_str());
            uint8_t ta = 0, tb = 0, fa = 0, fb = 0;
            void* va = a.GetData(path.c_str(), ta);
            void* vb = b.GetData(path.c_str(), tb);
            ASSERT_EQ(va == nullptr, vb == nullptr) << at;
            // Without data on either side there is no type or value to compare, and the casts
            // below would work on a null address.
            if (!va) continue;
            ASSERT_EQ(ta, tb) << at;
            const uint8_t* flagA = a.GetFlagData(path.c_str(), fa);
            const uint8_t* flagB = b.GetFlagData(path.c_str(), fb);
            ASSERT_EQ(flagA == nullptr, flagB == nullptr) << at;
            if (flagA) {
                EXPECT_EQ(*flagA, *flagB) << at;
            }
            // GetData gives the address of the item's slot. For strings, lists, files and nested
            // records that slot holds a pointer, which this reads. So va can be valid while the
            // object it leads to is still null, and each case below checks for that.
            auto ref = [](void* v) { return *static_cast<void**>(v); };
            switch (ta) {
            case dtString:
            case dtBookCode:
            case dtExpression: {
                auto* sa = static_cast<TVXString*>(ref(va));
                auto* sb = static_cast<TVXString*>(ref(vb));
                ASSERT_EQ(sa == nullptr, sb == nullptr) << at;
                if (!sa) break;
                // Equal text is not enough. If a copied record held the very same string object as
                // another record, a change made through one would show up in the other.
                EXPECT_NE(sa, sb) << at << ": shared";
                EXPECT_TRUE(*sa == *sb)
                    << at << ": " << modeltest::U(sa->c_str()) << " / " << modeltest::U(sb->c_str());
                // Expressions go through the string comparison first. The further cast is valid
                // for this type only, as the other two types of this case are handled as plain
                // strings.
                if (ta == dtExpression) {
                    EXPECT_EQ(static_cast<TVXExpression*>(sa)->Attached(),
                              static_cast<TVXExpression*>(sb)->Attached())
                        << at;
                }
                break;
            }
            case dtRichString:
            case dtRichText:
            case dtTemplate: {
                auto* sa = static_cast<TWPRtfStorage*>(ref(va));
                auto* sb = static_cast<TWPRtfStorage*>(ref(vb));
                ASSERT_EQ(sa == nullptr, sb == nullptr) << at;
                if (sa) {
                    EXPECT_EQ(sa->RtfText(), sb->RtfText()) << at;
                }
                break;
            }
            case dtList:
            case dtBundle: {
                auto* la = static_cast<TVXList*>(ref(va));
                auto* lb = static_cast<TVXList*>(ref(vb));
                ASSERT_EQ(la == nullptr, lb == nullptr) << at;
                // The path so far goes along, so an entry's failure reads as class, item and
                // index.
                if (la) ExpectSameEntries(la, lb, at);
                break;
            }
            case dtFile: {
                auto* fa2 = static_cast<TVXFile*>(ref(va));
                auto* fb2 = static_cast<TVXFile*>(ref(vb));
                ASSERT_EQ(fa2 == nullptr, fb2 == nullptr) << at;
                // Both are null here, since the ASSERT above let only equal cases through. Name
                // and content can be read only when both files exist.
                if (!fa2) break;
                EXPECT_TRUE(fa2->GetName() == fb2->GetName()) << at;
                EXPECT_EQ(fa2->GetFile()->Bytes(), fb2->GetFile()->Bytes()) << at;
                break;
            }
            case dtDataObject: {
                auto* na = static_cast<TVXDataObject*>(ref(va));
                auto* nb = static_cast<TVXDataObject*>(ref(vb));
                ASSERT_EQ(na == nullptr, nb == nullptr) << at;
                if (!na) break;
                auto* ra = dynamic_cast<TVXDataClassObject*>(na);
                auto* rb = dynamic_cast<TVXDataClassObject*>(nb);
                ASSERT_EQ(ra == nullptr, rb == nullptr) << at;
                // Nested records get the same full walk, including the check that their classes
                // match. A nested object of another kind only has to be of another kind on both
                // sides.
                if (ra) ExpectSame(*ra, *rb, at);
                break;
            }
            default: {
                const uint8_t width = VXItemWidth(ta);
                // Width alone does not tell a reference from a number: on a 64-bit build a double
                // is as wide as a pointer. The types named here are therefore taken out and
                // compared byte by byte, as is anything of another width. What remains is compared
                // as pointers, and two nulls are equal.
                if (width == sizeof(void*) && !(ta <= dtDouble || ta == dtInt64 || ta == dtQword))
                    EXPECT_EQ(ref(va), ref(vb)) << at; // references: none is made at the start
                else
                    EXPECT_EQ(std::memcmp(va, vb, width), 0) << at;
                break;
            }
            }
        }
    }
}

// A stored record of the class that holds the given items only (each a byte item).
std::unique_ptr<TVXDataClassObject> ReadStored(TVXDataClass* dc,
                                               std::initializer_list<std::pair<const char*, uint8_t>> bytes) {
    // Builds the stored form by hand: class name, version, item count, then for each item its
    // name, type, a further byte and the value. The count must match the items that follow. An
    // empty list writes a count of 0, a record that stores nothing.
    TMemoryStream stored;
    vxstored::WriteText(&stored, dc->GetName());
    vxstored::WriteU16(&stored, dc->GetVersion());
    vxstored::WriteU32(&stored, static_cast<uint32_t>(bytes.size()));
    for (const auto& [name, value] : bytes) {
        vxstored::WriteText(&stored, name);
        vxstored::WriteU8(&stored, dtByte);
        vxstored::WriteU8(&stored, 3);
        vxstored::WriteU8(&stored, value);
    }
    // Writing leaves the position at the end, so the stream is rewound for Read to start at the
    // class name.
    stored.SetPosition(0);
    // The record is made without a class. It can learn its class only from the name in the stream,
    // which is the way a record from a file is opened.
    auto record = std::make_unique<TVXDataClassObject>();
    record->Read(&stored);
    return record;
}

class StartImages : public ::testing::Test {
protected:
    // Runs once before the tests of this suite. The first test walks the whole registry and the
    // second looks a class up by name, so the classes must be registered by then.
    static void SetUpTestSuite() {
        modeltest::RegisterModel();
        RegisterLandRecordClasses();
        RegisterHouseRecordClasses();
        RegisterGrowthRecordClasses();
    }
    // The switch is global and outlives a test. It is turned on again here so that a test that
    // stops early with it off does not affect the next one.
    void TearDown() override { VXUseStartImages(true); }
};

// Takes three roads to a new record: construction with the class, reading a stored record without
// items, and setting the class on an empty record. For each road the record made with images off
// is the yardstick for the one made with images on.
TEST_F(StartImages, EveryClassStartsAsItsInitOperationStartsIt) {
    const TVXDataClassRegistry* classes = TVXDataClass::classes;
    ASSERT_NE(classes, nullptr);
    // With an empty or barely filled registry the loop would pass while checking next to nothing.
    ASSERT_GT(classes->Count(), 100u);
    for (uint32_t i = 0; i < classes->Count(); ++i) {
        TVXDataClass* dc = classes->At(i);
        const std::string name = modeltest::U(dc->GetName());
        for (int road = 0; road < 3; ++road) {
            std::unique_ptr<TVXDataClassObject> made[2];
            for (int images = 0; images < 2; ++images) {
                VXUseStartImages(images == 1);
                // Twice, so that the second is a copy where the class has an image.
                for (int again = 0; again < 2; ++again) {
                    if (road == 0) {
                        // The new record is complete before the assignment destroys the one from
                        // the first pass. The record compared at the end has therefore outlived
                        // its predecessor.
                        made[images] = std::make_unique<TVXDataClassObject>(dc);
                    } else if (road == 1) {
                        made[images] = ReadStored(dc, {});
                    } else {
                        made[images] = std::make_unique<TVXDataClassObject>();
                        made[images]->SetDataClass(dc);
                    }
                }
            }
            ExpectSame(*made[0], *made[1], name + " road " + std::to_string(road));
        }
    }
}

TEST_F(StartImages, AStoredRecordLackingItemsOpensWithTheInitValues) {
    // The comparison of the two ways would also pass if both were wrong alike, so this test holds
    // each way to fixed values.
    for (int images = 0; images < 2; ++images) {
        SCOPED_TRACE(images ? "copied" : "item by item");
        VXUseStartImages(images == 1);
        for (int again = 0; again < 2; ++again) {
            std::unique_ptr<TVXDataClassObject> land =
                ReadStored(DC_POZEMKY(), {{"Near pozemek", 0}, {"Druh min cena", 2}});
            EXPECT_EQ(land->GetByte("Near pozemek"), 0u);
            // A stored value wins over the start value: the 2 from the stream must survive,
            // whichever way the missing items are filled.
            EXPECT_EQ(land->GetByte("Druh min cena"), 2u);
            // Set by the init operation, not stored.
            EXPECT_EQ(land->GetWord("Stav1 srazky.%", 44), 0u);
            EXPECT_EQ(land->GetByte("Les srazky.%", 15), 0u);
            EXPECT_EQ(land->GetDword("KP.Sel Ki"), 463999000u);
            EXPECT_EQ(land->GetDword("VPodil.Podil 2"), 1u);

            std::unique_ptr<TVXDataClassObject> house = ReadStored(DC_DOMKY(), {{"Krov", 1}});
            EXPECT_EQ(house->GetByte("Krov"), 1u);
            EXPECT_EQ(house->GetByte("Strecha"), 0u);
            // Only Krov was in the stream. The start values must also reach items inside nested
            // records, which the dotted paths address.
            EXPECT_EQ(house->GetDouble("G vybaveni"), 1.0);
            EXPECT_EQ(house->GetDouble("Nedostavba.Koeficient"), 1.0);
            EXPECT_EQ(house->GetDouble("Vynos.Kapitalizace"), 14.0);
            EXPECT_EQ(house->GetDword("Vynos.VPodil.Podil 1"), 1u);

            std::unique_ptr<TVXDataClassObject> part =
                ReadStored(TVXDataClass::FindDataClass("DC_PART"), {{"Region", 3}});
            EXPECT_EQ(part->GetByte("Region"), 3u);
            EXPECT_EQ(part->GetDword("Obec"), 554782u);
            EXPECT_EQ(part->GetString("Stat"), "ČR"_vx);
            EXPECT_EQ(part->GetString("Nemovitost.Stat"), "ČR"_vx);
            EXPECT_EQ(part->GetByte("Nemovitost.Forma VP"), 1u);
        }
    }
}

} // namespace
