/*
 * Checks that an instance name changes when the program path, the root or the user number changes,
 * and that a path handed to a running instance is converted to cp1250 and refused when it is too
 * long or cannot be converted.
 */
#include "Cp1250.h"
#include "InstanceGuard.h"
#include "VXException.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(InstanceGuard, NamesKeepInstallationsUsersAndRootsApart) {
    const std::string a = InstanceGuardName("/opt/tamvaronix/Tamvaronix", "", 1000);
    EXPECT_EQ(a, "VEXOR_TAMVARONIX_APPINSTANCES_MF_.opt.tamvaronix.Tamvaronix@u1000");
    EXPECT_NE(a, InstanceGuardName("/home/v/tamvaronix/Tamvaronix", "", 1000));
    EXPECT_NE(a, InstanceGuardName("/opt/tamvaronix/Tamvaronix", "", 1001));
    const std::string rooted = InstanceGuardName("/opt/tamvaronix/Tamvaronix", "/tmp/a", 1000);
    EXPECT_NE(rooted, a);
    EXPECT_NE(rooted, InstanceGuardName("/opt/tamvaronix/Tamvaronix", "/tmp/b", 1000));

    // The path alone is over 300 bytes, more than a file name may have, so the name has to be
    // shortened; a change at the very end of the path or in the user number must still give
    // another name.
    const std::string deep = "/" + std::string(300, 'x') + "/Tamvaronix";
    const std::string hashed = InstanceGuardName(deep, "", 1000);
    EXPECT_LT(hashed.size(), static_cast<size_t>(NAME_MAX));
    EXPECT_EQ(hashed.find('/'), std::string::npos);
    EXPECT_NE(hashed, InstanceGuardName(deep + "2", "", 1000));
    EXPECT_NE(hashed, InstanceGuardName(deep, "", 1001));
}

TEST(InstanceGuard, HandedPathMustFitTheBlockAndTheCodePage) {
    EXPECT_EQ(std::string(HandoverPath("/home/v/Posudky/Rodinný dům.pos").c_str()),
              std::string(Utf8ToCp1250("/home/v/Posudky/Rodinný dům.pos")));
    EXPECT_EQ(std::string(HandoverPath("\"/home/v/a b.pos\"").c_str()), "\"/home/v/a b.pos\"");

    // One slash and 254 letters make 255 bytes, which is still accepted; one more letter makes 256
    // and throws.
    const std::string fits = "/" + std::string(254, 'a');
    EXPECT_NO_THROW(HandoverPath(fits));
    EXPECT_THROW(HandoverPath(fits + "b"), EVXException);
    // 128 two-byte UTF-8 letters are 128 cp1250 bytes: they fit.
    std::string czech;
    for (int i = 0; i < 128; ++i)
        czech += "ž";
    EXPECT_NO_THROW(HandoverPath("/" + czech));
    EXPECT_THROW(HandoverPath("/home/v/日本.pos"), EVXException);
    EXPECT_THROW(PassFileToRunningInstance(TVXString((fits + "b").c_str())), EVXException);
}
