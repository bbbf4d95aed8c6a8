/*
 * Pins down the stream form of TWPRtfStorage, a 4-byte little-endian count followed by that many
 * raw bytes, by writing to a memory stream and reading back. Streams that end too early must raise
 * EVXException and leave the text held before.
 */
#include "RtfStorage.h"
#include "TestUtils.h"
#include "VXException.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <string>

using testutils::Bytes;
using testutils::StreamOf;

namespace {} // namespace

TEST(RtfStorage, StreamFormIsCountAndBytesAndRoundTrips) {
    // cp1250 bytes, a NUL and a CR LF inside must survive unchanged.
    const std::string rtf = std::string("{\\rtf1\\ansi P\xF8\xEDklad\r\n\\par ") + std::string(1, '\0') + "}";
    TWPRtfStorage a, b;
    a.SetRtfText(rtf);
    EXPECT_FALSE(a.IsEmpty());

    TMemoryStream m;
    a.SaveToStream(&m);
    b.SaveToStream(&m); // an empty one behind it
    // The count fits in its lowest byte: the text has 28 bytes, so the stream starts with 1C 00 00
    // 00. A text of 256 bytes or more would need the other bytes filled too.
    const std::string n = {static_cast<char>(rtf.size()), 0, 0, 0};
    EXPECT_EQ(Bytes(m), n + rtf + std::string(4, '\0')) << testutils::Hex(Bytes(m));

    m.SetPosition(0);
    TWPRtfStorage c, d;
    // Holds text first, so being empty later proves that a count of 0 clears it.
    d.SetRtfText("old");
    c.LoadFromStream(&m, "WPTOOLS");
    // Reading must stop right behind its own bytes, here at 32, or the next storage would start in
    // the wrong place.
    EXPECT_EQ(m.GetPosition(), static_cast<int64_t>(4 + rtf.size()));
    d.LoadFromStream(&m);
    EXPECT_EQ(m.GetPosition(), m.GetSize());
    EXPECT_EQ(c.RtfText(), rtf);
    EXPECT_TRUE(c == a);
    EXPECT_TRUE(d.IsEmpty());

    c.Clear();
    EXPECT_TRUE(c.IsEmpty());
    EXPECT_EQ(c.RtfText(), "");
}

TEST(RtfStorage, TruncatedOrHostileStreamsRaiseAndKeepTheText) {
    const std::string cases[] = {
        "",                                                    // no count
        std::string("\x05\x00", 2),                            // half a count
        std::string("\x64\x00\x00\x00", 4) + "{\\rtf1 short}", // 100 announced, 13 there
        std::string("\xFF\xFF\xFF\xFF", 4) + "abc",            // 4 GiB announced
        std::string("\x01\x00\x00\x00", 4),                    // one byte announced, none there
    };
    for (const std::string& bytes : cases) {
        TMemoryStream m = StreamOf(bytes);
        TWPRtfStorage s;
        s.SetRtfText("{\\rtf1 kept}");
        EXPECT_THROW(s.LoadFromStream(&m), EVXException) << testutils::Hex(bytes);
        EXPECT_EQ(s.RtfText(), "{\\rtf1 kept}") << testutils::Hex(bytes);
    }
}
