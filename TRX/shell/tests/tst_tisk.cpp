// The print settings record: its defaults, its stored items and its release, record before class.

#include "Tisk.h"

#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXStream.h"
#include "VXString.h"

#include <gtest/gtest.h>

TEST(Tisk, RecordLivesWithItsDefaultsUntilReleased) {
    VXLibraryInit();
    std::shared_ptr<TPrintSettings> settings = RegisterTisk();
    ASSERT_TRUE(settings);
    ASSERT_EQ(TVXDataClass::FindDataClass("DC_TISK"), settings->DataClass());
    TVXDataClassObject& r = *settings->Record();
    EXPECT_EQ(r.GetByte("ROZSAH"), 0);
    EXPECT_EQ(r.GetByte("STRANKY"), 0);
    EXPECT_EQ(r.GetByte("POCET_KOPII"), 1);
    EXPECT_TRUE(r.GetString("VYBER").IsEmpty());

    // The dialog's choices are kept by the record, and all four items are stored.
    r.SetString("VYBER", TVXString("2-4"));
    r.SetByte("ROZSAH", 1);
    r.SetByte("STRANKY", 1);
    r.SetByte("POCET_KOPII", 3);
    TMemoryStream stream;
    r.Write(&stream);
    TMemoryStream in = testutils::StreamOf(testutils::Bytes(stream));
    TVXDataClassObject copy(settings->DataClass());
    copy.Read(&in);
    EXPECT_EQ(VXToUtf8(copy.GetString("VYBER")), "2-4");
    EXPECT_EQ(copy.GetByte("ROZSAH"), 1);
    EXPECT_EQ(copy.GetByte("STRANKY"), 1);
    EXPECT_EQ(copy.GetByte("POCET_KOPII"), 3);
    copy.SetDataClass(static_cast<TVXDataClass*>(nullptr));

    ReleaseTisk(settings);
    EXPECT_FALSE(settings);
    EXPECT_EQ(TVXDataClass::FindDataClass("DC_TISK"), nullptr);
    // Made again at the next start, with its defaults.
    settings = RegisterTisk();
    EXPECT_EQ(settings->Record()->GetByte("POCET_KOPII"), 1);
    ReleaseTisk(settings);
}
