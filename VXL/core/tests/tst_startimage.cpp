// Records of a class whose init operation is declared constant start as copies of the class's first
// record: the init runs once, and every copy holds the same values and objects of its own.

#include "RecordTestClasses.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXStartImage.h"
#include "VXStoredObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace rt;

namespace {

constexpr DataItem kEnd{nullptr, 0, 0, 0, 0, 0, nullptr};

int nestedInits = 0;
int outerInits = 0;
int varyingInits = 0;
int varying = 0;

void InitNested(TVXDataObject* r) {
    ++nestedInits;
    r->SetDword("N", 7);
}

DataItem nestedRows[] = {
    {"N", dtDword, 0, 0, 0, 1, nullptr},
    {"T", dtString, 0, 0, 0, 1, nullptr},
    kEnd,
};

// The outer init sets values of every kind, and one of the nested record the nested init made.
void InitOuter(TVXDataObject* r) {
    ++outerInits;
    r->SetByte("B", 1);
    r->SetString("S", TVXString("Praha"));
    r->SetExpression("E", TVXExpression("2*3"));
    for (uint16_t i = 0; i < 3; ++i)
        r->SetWord("A.%", static_cast<uint16_t>(10 + i), i);
    r->CreateDataObject("Sub");
    r->SetString("Sub.T", TVXString("vnoreny"));
}

// Not declared constant: what it sets changes between records.
void InitVarying(TVXDataObject* r) {
    ++varyingInits;
    r->SetDword("N", static_cast<uint32_t>(++varying));
}

class StartImage : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestObjects();
        VXDeclareConstantInit(&InitNested);
        VXDeclareConstantInit(&InitOuter);
        nestedInits = outerInits = varyingInits = varying = 0;
    }
    void TearDown() override { VXUseStartImages(true); }
};

std::string Bytes(const TVXDataClassObject& r) {
    TMemoryStream s;
    r.Write(&s);
    return testutils::Bytes(s);
}

} // namespace

TEST_F(StartImage, ConstantInitRunsOnceAndEveryRecordHoldsItsOwnCopy) {
    TVXDataClass nested("DC_T_IMG_NESTED", 0, nestedRows, 0, &InitNested);
    DataItem rows[] = {
        {"B", dtByte, 0, 0, 0, 1, nullptr},       {"S", dtString, 0, 0, 0, 1, nullptr},
        {"E", dtExpression, 0, 0, 0, 1, nullptr}, {"A", dtArray, dtWord, 3, 0, 1, nullptr},
        {"L", dtList, &nested, 0, 0, 1, nullptr}, {"R", dtRichText, 0, 0, 0, 1, nullptr},
        {"F", dtFile, 0, 0, 0, 1, nullptr},       {"Sub", dtDataObject, &nested, 0, 0, 1, nullptr},
        {"P", dtPointer, 0, 0, 0, 0, nullptr},    kEnd,
    };
    TVXDataClass dc("DC_T_IMG_OUTER", 0, rows, 0, &InitOuter);

    VXUseStartImages(false);
    TVXDataClassObject alone(&dc);
    ASSERT_EQ(outerInits, 1);
    VXUseStartImages(true);
    TVXDataClassObject first(&dc);
    TVXDataClassObject second(&dc);
    // Once for the image, never for the copies.
    EXPECT_EQ(outerInits, 2);
    EXPECT_EQ(nestedInits, 2);
    EXPECT_EQ(Bytes(first), Bytes(alone));
    EXPECT_EQ(Bytes(second), Bytes(alone));
    EXPECT_EQ(second.GetString("Sub.T"), TVXString("vnoreny"));
    EXPECT_EQ(second.GetDword("Sub.N"), 7u);
    EXPECT_EQ(second.GetWord("A.#2"), 12u);
    EXPECT_EQ(second.GetExpression("E"), TVXExpression("2*3"));
    EXPECT_EQ(second.GetPointer("P"), nullptr);

    // Nothing is shared: a change to one record leaves the other as it started.
    first.SetString("S", TVXString("Brno"));
    first.SetString("Sub.T", TVXString("jiny"));
    first.GetList("L")->Insert(new TVXDataClassObject(&nested));
    first.GetRichText("R")->SetRtfText("{\\rtf1 x}");
    EXPECT_EQ(Bytes(second), Bytes(alone));
    EXPECT_NE(first.GetDataObject("Sub"), second.GetDataObject("Sub"));

    // The other roads to a started record: reset, a new class, a stored record lacking items.
    first.Assign(nullptr);
    EXPECT_EQ(Bytes(first), Bytes(alone));
    TVXDataClassObject rebound;
    rebound.SetDataClass(&dc);
    EXPECT_EQ(Bytes(rebound), Bytes(alone));
    TMemoryStream stored;
    vxstored::WriteText(&stored, "DC_T_IMG_OUTER");
    vxstored::WriteU16(&stored, 0);
    vxstored::WriteU32(&stored, 1);
    vxstored::WriteText(&stored, "B");
    vxstored::WriteU8(&stored, dtByte);
    vxstored::WriteU8(&stored, 3);
    vxstored::WriteU8(&stored, 9);
    stored.SetPosition(0);
    TVXDataClassObject read;
    read.Read(&stored);
    EXPECT_EQ(read.GetByte("B"), 9u);
    EXPECT_EQ(read.GetString("S"), TVXString("Praha"));
    EXPECT_EQ(read.GetString("Sub.T"), TVXString("vnoreny"));
    EXPECT_EQ(outerInits, 2);
}

TEST_F(StartImage, WhatCannotBeCopiedRunsTheInitEachTime) {
    DataItem rows[] = {{"N", dtDword, 0, 0, 0, 1, nullptr}, kEnd};
    TVXDataClass dc("DC_T_IMG_VARYING", 0, rows, 0, &InitVarying);
    TVXDataClassObject a(&dc), b(&dc);
    EXPECT_EQ(varyingInits, 2);
    EXPECT_EQ(a.GetDword("N"), 1u);
    EXPECT_EQ(b.GetDword("N"), 2u);

    // Declared constant, but it fills a list: list entries are not copied, so it runs each time.
    DataItem listRows[] = {{"L", dtList, &dc, 0, 0, 1, nullptr}, kEnd};
    TVXDataClass filled("DC_T_IMG_FILLS_LIST", 0, listRows, 0, [](TVXDataObject* r) {
        ++outerInits;
        r->GetList("L")->Insert(new TVXDataClassObject(r->GetListClass("L")));
    });
    VXDeclareConstantInit(filled.GetInit());
    TVXDataClassObject c(&filled), d(&filled);
    EXPECT_EQ(outerInits, 3); // one more for the image refused
    ASSERT_EQ(c.GetList("L")->Count(), 1u);
    ASSERT_EQ(d.GetList("L")->Count(), 1u);
    EXPECT_NE(c.GetList("L")->GetItem(0), d.GetList("L")->GetItem(0));
}

TEST_F(StartImage, RowsAddedToTheClassReachLaterRecords) {
    TVXDataClass dc("DC_T_IMG_GROWS", 0, nullptr, 0, &InitNested);
    dc.InsertItem("N", dtDword, DataItemSub(), 0);
    TVXDataClassObject before(&dc);
    TVXDataClassObject copy(&dc);
    EXPECT_EQ(nestedInits, 1);
    dc.InsertItem("Added", dtString, DataItemSub(), 0);
    TVXDataClassObject after(&dc);
    EXPECT_EQ(after.GetDword("N"), 7u);
    uint8_t type = 0;
    EXPECT_NE(after.GetData("Added", type), nullptr);
    EXPECT_EQ(after.GetDataClass()->GetCount(), 2u);
}
