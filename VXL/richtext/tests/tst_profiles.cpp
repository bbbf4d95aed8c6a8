// The output-profile set: both stream layouts and both layers read from bytes made here, the
// writers' bytes, damaged streams, the editing operations, and the generator's profile operations
// on real files (missing, read-only folder, a rename that fails half-way).

#include "SouborProfilu.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXReporter.h"
#include "VXStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testutils::Bytes;
using testutils::Hex;
using testutils::ReadBytes;
using testutils::WriteBytes;

namespace {

// Writes the low byte first: 10 becomes 0A 00 00 00. The brace list keeps the zero bytes, where a
// C string would end at the first one.
std::string U32(uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A string in the stream form; the literal is UTF-8 source text, stored as cp1250.
std::string S(const char* utf8) {
    // The length counts cp1250 bytes, so it is taken after the conversion: "Dlouhá" is 7 bytes in
    // this source but goes out as length 6 and six bytes. An empty string is just four zero bytes.
    const TVXString s = Utf8ToVX(utf8);
    return U32(s.Length()) + std::string(s.c_str(), s.Length());
}

std::string Variant(const char* name, const char* templ, uint32_t offset, uint32_t length) {
    return S(name) + S(templ) + U32(offset) + U32(length);
}

// The first text takes bytes 0 to 9 and the second 10 to 18. The offsets in SystemLayer depend on
// these lengths, so a changed text needs changed offsets there.
const std::string kTexts = "{\\rtf1 Dl}{\\rtf1 K}";

// The system layer: two templates, three variants (one with an empty text), two profiles.
std::string SystemLayer(bool old) {
    std::string b;
    b += U32(2) + U32(3) + U32(2);
    b += S("Posudek") + S("Titul");
    // The empty text's offset 19 is the very end of the 19-byte file, which a range check has to
    // accept for length 0.
    b += Variant("Dlouhá", "Posudek", 0, 10) + Variant("Krátká", "Posudek", 10, 9) +
         Variant("Prázdná", "Titul", 19, 0);
    // A profile holds one template and variant pair for each template, with an empty variant name
    // where none is chosen. Only the current layout stores identifiers; 7 and 3 differ from the
    // reading positions 1 and 2, so a test can tell a stored identifier from a given one.
    b += (old ? "" : U32(7)) + S("Banka") + S("Posudek") + S("Dlouhá") + S("Titul") + S("");
    b += (old ? "" : U32(3)) + S("Standard") + S("Posudek") + S("Krátká") + S("Titul") + S("Prázdná");
    return b;
}

// The user layer over it: one variant and one profile naming the system templates.
std::string UserLayer(bool old) {
    // Two counts only, variants and profiles, because this layer adds no templates.
    std::string b = U32(1) + U32(1);
    b += Variant("Moje", "Titul", 0, 9);
    b += (old ? "" : U32(1000005)) + S("Můj") + S("Posudek") + S("Krátká") + S("Titul") + S("Moje");
    return b;
}

const std::string kUserTexts = "{\\rtf1 M}";

TVXString VX(const std::string& path) {
    return TVXString(path.c_str());
}

std::string Utf8(const TVXString& s) {
    return VXToUtf8(s);
}

// Keeps a missing variant or a null text apart from a text that is present but empty.
std::string TextOf(const TVariantaSablony* v) {
    return v && v->Text ? Bytes(*v->Text) : "<none>";
}

// Each profile's choices as "template=variant" names, in template order.
std::string Choices(const TSouborProfilu& set, const char* profile) {
    const TProfil* p = set.Profily.getProfilByName(Utf8ToVX(profile));
    if (!p) return "<no profile>";
    std::string out;
    for (const auto& [t, v] : p->Choices) {
        const TSablona* tt = set.Sablony.Find(t);
        const TVariantaSablony* vv = set.Varianty.Find(v);
        // A choice of -1 prints as "-", while an identifier that no list knows prints as "?", so a
        // dangling choice shows up in the compared string.
        out += (out.empty() ? "" : " ") + (tt ? Utf8(tt->Name) : "?") + "=" +
               (v == -1 ? "-"
                : vv    ? Utf8(vv->Name)
                        : "?");
    }
    return out;
}

// The set's invariant and its counters against the lists.
void ExpectConsistent(const TSouborProfilu& set) {
    uint32_t sv = 0, uv = 0, sp = 0, up = 0;
    for (int i = 0; i < set.Varianty.Count(); ++i)
        ++(set.Varianty.Items(i)->User ? uv : sv);
    for (int i = 0; i < set.Profily.Count(); ++i) {
        const TProfil* p = set.Profily.Items(i);
        ++(p->User ? up : sp);
        EXPECT_EQ(p->Choices.size(), static_cast<size_t>(set.Sablony.Count())) << Utf8(p->Name);
        for (const auto& [t, v] : p->Choices) {
            EXPECT_NE(set.Sablony.Find(t), nullptr);
            if (v != -1) {
                // A failed ASSERT leaves only this helper: the counter checks below are skipped,
                // but the calling test goes on.
                ASSERT_NE(set.Varianty.Find(v), nullptr);
                EXPECT_EQ(set.Varianty.Find(v)->TemplateId, t);
            }
        }
    }
    EXPECT_EQ(set.TemplateCount, static_cast<uint32_t>(set.Sablony.Count()));
    EXPECT_EQ(set.SystemVariantCount, sv);
    EXPECT_EQ(set.UserVariantCount, uv);
    EXPECT_EQ(set.SystemProfileCount, sp);
    EXPECT_EQ(set.UserProfileCount, up);
}

struct Files {
    // The folder must stay declared first, since members are initialised in declaration order and
    // the four paths are built from it.
    std::string dir, sysprof, sysvar, userprof, uservar;
    explicit Files(const std::string& name)
        : dir(testutils::MakeTempDir(name)), sysprof(dir + "/sysprof.dat"), sysvar(dir + "/sysvar.rtf"),
          userprof(dir + "/userprof.dat"), uservar(dir + "/uservar.rtf") {}
    // Files in the current layout start with 0x01000000, stored as 00 00 00 01; older ones start
    // straight with their first count, here 2 or 1. The marker belongs to the file, so tests that
    // read a layer from memory leave it out.
    void Plant(bool old = false) {
        WriteBytes(sysprof, (old ? "" : U32(0x01000000)) + SystemLayer(old));
        WriteBytes(sysvar, kTexts);
        WriteBytes(userprof, (old ? "" : U32(0x01000000)) + UserLayer(old));
        WriteBytes(uservar, kUserTexts);
    }
    void Aim(TVXReporter& r) const {
        r.ProfileFileName = VX(sysprof);
        r.VariantFileName = VX(sysvar);
        r.UserProfileFileName = VX(userprof);
        r.UserVariantFileName = VX(uservar);
    }
};

void ReadSystem(TSouborProfilu& set, const std::string& layer, const std::string& textFile, bool old = false,
                bool withoutTexts = false) {
    TMemoryStream m = testutils::StreamOf(layer);
    if (old)
        set.readDefaultFromStreamOld(m, VX(textFile), withoutTexts);
    else
        set.readDefaultFromStream(m, VX(textFile), withoutTexts);
}

} // namespace

TEST(ProfileStreams, BothLayersInBothLayoutsReadAsWritten) {
    const Files f("layouts");
    WriteBytes(f.sysvar, kTexts);
    WriteBytes(f.uservar, kUserTexts);
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "older layout" : "current layout");
        TSouborProfilu set;
        // The system layer has to come first, because the user layer refers to it by name: the
        // profile "Můj" picks the system variant "Krátká".
        ReadSystem(set, SystemLayer(old), f.sysvar, old);
        TMemoryStream user = testutils::StreamOf(UserLayer(old));
        if (old)
            set.readUserFromStreamOld(user, VX(f.uservar), false);
        else
            set.readUserFromStream(user, VX(f.uservar), false);
        ExpectConsistent(set);

        ASSERT_EQ(set.Sablony.Count(), 2);
        EXPECT_EQ(set.Sablony.getIdForName("Posudek"), 1);
        EXPECT_EQ(set.Sablony.getIdForName("Titul"), 2);
        // Identifiers in reading order; the list in name order.
        ASSERT_EQ(set.Varianty.Count(), 4);
        EXPECT_EQ(Utf8(set.Varianty.Items(0)->Name), "Dlouhá");
        EXPECT_EQ(set.Varianty.Items(0)->Id, 1);
        EXPECT_EQ(TextOf(set.Varianty.Find(1)), "{\\rtf1 Dl}");
        EXPECT_EQ(TextOf(set.Varianty.Find(2)), "{\\rtf1 K}");
        EXPECT_EQ(TextOf(set.Varianty.Find(3)), "");
        EXPECT_EQ(set.Varianty.Find(3)->TemplateId, 2);
        // Neither layout stores variant identifiers. They come from the reading order, from 1 in
        // the system layer and from 1000001 in the user layer.
        EXPECT_EQ(TextOf(set.Varianty.Find(1000001)), "{\\rtf1 M}");
        EXPECT_TRUE(set.Varianty.Find(1000001)->User);

        EXPECT_EQ(Choices(set, "Banka"), "Posudek=Dlouhá Titul=-");
        EXPECT_EQ(Choices(set, "Standard"), "Posudek=Krátká Titul=Prázdná");
        EXPECT_EQ(Choices(set, "Můj"), "Posudek=Krátká Titul=Moje");
        const TVXString banka("Banka"), standard("Standard");
        // With no stored identifiers, the older layout's profiles are numbered in reading order, 1
        // and 2, and 1000001 in the user layer. The current layout gives back its stored 7, 3 and
        // 1000005.
        EXPECT_EQ(set.Profily.getProfilByName(banka)->Id, old ? 1 : 7);
        EXPECT_EQ(set.Profily.getProfilByName(standard)->Id, old ? 2 : 3);
        EXPECT_EQ(set.Profily.getProfilByName("Můj"_vx)->Id, old ? 1000001 : 1000005);
        EXPECT_TRUE(set.Profily.getProfilByName("Můj"_vx)->User);

        // Written back in the current layout, the layers are the bytes read (current) or gain the
        // identifiers given at reading (older).
        TMemoryStream sys, sysTexts, usr, usrTexts;
        set.writeDefaultToStream(sys, sysTexts);
        set.writeUserToStream(usr, usrTexts);
        // In the older round the output differs from the input by the added identifiers, so it is
        // checked only by reading it again below.
        if (!old) {
            EXPECT_EQ(Hex(Bytes(sys)), Hex(SystemLayer(false)));
            EXPECT_EQ(Hex(Bytes(usr)), Hex(UserLayer(false)));
        }
        TSouborProfilu again;
        const std::string sysvar2 = f.dir + "/again.rtf", uservar2 = f.dir + "/again-user.rtf";
        WriteBytes(sysvar2, Bytes(sysTexts));
        WriteBytes(uservar2, Bytes(usrTexts));
        ReadSystem(again, Bytes(sys), sysvar2);
        TMemoryStream u2 = testutils::StreamOf(Bytes(usr));
        again.readUserFromStream(u2, VX(uservar2), false);
        EXPECT_EQ(again.Profily.getProfilByName(banka)->Id, old ? 1 : 7);
        EXPECT_EQ(again.Profily.getProfilByName("Můj"_vx)->Id, old ? 1000001 : 1000005);
        EXPECT_EQ(Choices(again, "Můj"), "Posudek=Krátká Titul=Moje");
        EXPECT_EQ(TextOf(again.Varianty.Find(2)), "{\\rtf1 K}");
    }
}

TEST(ProfileStreams, WrittenBytesAndTextOffsets) {
    const Files f("written");
    const std::string empty = f.dir + "/emptyvar.rtf";
    WriteBytes(empty, "{\\rtf1 }");
    TSouborProfilu set;
    set.EmptyVariantFileName = VX(empty);
    ASSERT_EQ(set.pridejSablonu("A"), 1);
    ASSERT_EQ(set.pridejVariantu("v", 1, false), 1);
    ASSERT_TRUE(set.pridejProfil("P", false));
    ASSERT_EQ(set.pridejVariantu("u", 1, true), 1000001);
    ASSERT_TRUE(set.pridejProfil("Q", true));

    TMemoryStream sys, sysTexts, usr, usrTexts;
    set.writeDefaultToStream(sys, sysTexts);
    set.writeUserToStream(usr, usrTexts);
    // In order: one template, one variant, one profile; the name "A"; variant "v" of "A" at offset
    // 0 with the start text's length 8; profile 1 named "P" with the pair A and v. The stream
    // writer adds no file marker.
    EXPECT_EQ(Hex(Bytes(sys)), "01 00 00 00 01 00 00 00 01 00 00 00 "
                               "01 00 00 00 41 "
                               "01 00 00 00 76 01 00 00 00 41 00 00 00 00 08 00 00 00 "
                               "01 00 00 00 01 00 00 00 50 01 00 00 00 41 01 00 00 00 76");
    // The user profile takes the first system profile's choices.
    EXPECT_EQ(Hex(Bytes(usr)), "01 00 00 00 01 00 00 00 "
                               "01 00 00 00 75 01 00 00 00 41 00 00 00 00 08 00 00 00 "
                               "41 42 0F 00 01 00 00 00 51 01 00 00 00 41 01 00 00 00 76");
    EXPECT_EQ(Bytes(sysTexts), "{\\rtf1 }");

    // Offsets follow one another from 0; an empty text shares its offset with the next.
    TSouborProfilu read;
    WriteBytes(f.sysvar, kTexts);
    ReadSystem(read, SystemLayer(false), f.sysvar);
    TMemoryStream out, texts;
    read.writeDefaultToStream(out, texts);
    EXPECT_EQ(Bytes(texts), "{\\rtf1 Dl}{\\rtf1 K}");
    TSouborProfilu back;
    WriteBytes(f.sysvar, Bytes(texts));
    ReadSystem(back, Bytes(out), f.sysvar);
    uint32_t next = 0;
    // With lengths 10, 9 and 0 the offsets must run 0, 10, 19 and the sum end at 19. Adding up in
    // list order works because name order and reading order agree for these three.
    for (int i = 0; i < back.Varianty.Count(); ++i) {
        EXPECT_EQ(back.Varianty.Items(i)->TextOffset, next);
        next += back.Varianty.Items(i)->TextLength;
    }
    EXPECT_EQ(next, Bytes(texts).size());
}

TEST(ProfileStreams, DamagedStreamsGiveWhatWasRead) {
    const Files f("damaged");
    WriteBytes(f.sysvar, kTexts);
    const std::string whole = SystemLayer(false);
    // Every cut of the stream: no crash, the invariant holds, and a longer stream keeps no fewer
    // templates and variants.
    int templates = 0, variants = 0, profiles = 0;
    // The bound includes the full length, so the last round reads the undamaged stream and leaves
    // 2 in profiles for the check after the loop.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        TSouborProfilu set;
        try {
            ReadSystem(set, whole.substr(0, cut), f.sysvar);
        } catch (const std::exception&) {
        }
        ExpectConsistent(set);
        EXPECT_GE(set.Sablony.Count(), templates);
        EXPECT_GE(set.Varianty.Count(), variants);
        templates = set.Sablony.Count();
        variants = set.Varianty.Count();
        profiles = set.Profily.Count();
    }
    EXPECT_EQ(profiles, 2);

    struct Case {
        const char* what;
        std::string layer;
        int templates, variants, profiles;
    };
    // The third case has two bad ranges. Offset 15 with length 100 ends at 115, past the 19-byte
    // file; 0xFFFFFFF0 plus 0x20 wraps in 32 bits to 16, which would look valid, so the check must
    // not rely on that sum. Both variants stay, with empty texts. In the last case the second
    // template is dropped, yet each profile still carries two pairs, so pairs have to be read by
    // the stored count and not by the number of templates kept.
    const std::vector<Case> cases = {
        {"counts far beyond the stream", U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + S("A"), 1, 0,
         0},
        {"a string longer than the stream", U32(2) + U32(0) + U32(0) + S("A") + U32(0x7FFFFFFF) + "xy", 1, 0,
         0},
        {"a variant outside its text file",
         U32(1) + U32(2) + U32(1) + S("A") + Variant("out", "A", 15, 100) +
             Variant("far", "A", 0xFFFFFFF0, 0x20) + U32(1) + S("P") + S("A") + S("out"),
         1, 2, 1},
        {"a pair naming an unknown template or variant",
         U32(1) + U32(0) + U32(1) + S("A") + U32(4) + S("P") + S("Jiná") + S("x"), 1, 0, 1},
        {"a second template and profile of one name, in other case",
         U32(2) + U32(0) + U32(2) + S("Šablona") + S("ŠABLONA") + U32(1) + S("P") + S("Šablona") + S("") +
             S("ŠABLONA") + S("") + U32(2) + S("p") + S("Šablona") + S("") + S("ŠABLONA") + S(""),
         1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSouborProfilu set;
        try {
            ReadSystem(set, c.layer, f.sysvar);
        } catch (const std::exception&) {
        }
        ExpectConsistent(set);
        EXPECT_EQ(set.Sablony.Count(), c.templates);
        EXPECT_EQ(set.Varianty.Count(), c.variants);
        EXPECT_EQ(set.Profily.Count(), c.profiles);
        for (int i = 0; i < set.Varianty.Count(); ++i)
            EXPECT_EQ(TextOf(set.Varianty.Items(i)), "");
    }
    // Stored counts and lengths such as 0x7FFFFFFF must not become allocation sizes before they
    // are held against the stream; a single block of 1 MiB or more fails the test.
    EXPECT_LT(testutils::LargestAllocation().load(), size_t(1) << 20);

    // A text file that cannot be opened: the templates stay, the layer's variants and profiles go.
    TSouborProfilu set;
    ReadSystem(set, whole, f.dir + "/missing.rtf");
    EXPECT_EQ(set.Sablony.Count(), 2);
    EXPECT_EQ(set.Varianty.Count(), 0);
    EXPECT_EQ(set.Profily.Count(), 0);
    ExpectConsistent(set);
}

TEST(ProfileEditing, OperationsKeepCountersAndChoices) {
    const Files f("editing");
    const std::string empty = f.dir + "/emptyvar.rtf";
    WriteBytes(empty, "{\\rtf1 new}");
    WriteBytes(f.sysvar, kTexts);
    TSouborProfilu set;
    set.EmptyVariantFileName = VX(empty);
    ReadSystem(set, SystemLayer(false), f.sysvar);

    struct Step {
        const char* what;
        // Runs when the loop reaches the row, not when the table is built. One return type serves
        // identifiers and flags alike; a bool arrives as 0 or 1.
        std::function<int64_t()> run;
        int64_t result;
        const char* banka; // choices of "Banka" afterwards
        uint32_t templates, sysVariants, sysProfiles, userProfiles;
    };
    // Filled by the second row and read by the fourth through the reference capture. The rows
    // depend on their order, as each works on the set the ones before it left behind.
    int32_t novaId = 0;
    // Names are compared without letter case, but a profile may take its own name in another case:
    // 7 becomes "BANKA", while "kopie" is refused. Removing template 1 takes variants 1 and 2 with
    // it, so the system variants fall from 3 to 1, and the profiles lose that entry. Refused rows
    // repeat the counters of the row before, so a refusal that changed something would show.
    const std::vector<Step> steps = {
        {"a held name, in other case", [&] { return set.pridejSablonu("POSUDEK"); }, -1,
         "Posudek=Dlouhá Titul=-", 2, 3, 2, 0},
        {"a new template", [&] { return novaId = set.pridejSablonu("Nová"_vx); }, 3,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 2, 0},
        {"a variant of no template", [&] { return set.pridejVariantu("x", 99, false); }, -1,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 2, 0},
        {"a variant of it", [&] { return set.pridejVariantu("", novaId, false); }, 4,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 4, 2, 0},
        {"a chosen variant is used", [&] { return set.jeVariantaPouzita(1); }, 1,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 4, 2, 0},
        {"a chosen variant stays", [&] { return set.odeberVariantu(1); }, 0, "Posudek=Dlouhá Titul=- Nová=-",
         3, 4, 2, 0},
        {"an unused variant goes", [&] { return set.odeberVariantu(4); }, 1, "Posudek=Dlouhá Titul=- Nová=-",
         3, 3, 2, 0},
        {"a profile takes the first system profile's choices",
         [&] { return set.pridejProfil("Nový"_vx, true); }, 1, "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 2, 1},
        {"a held profile name, in other case", [&] { return set.pridejProfil("banka", false); }, 0,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 2, 1},
        {"a copy under a held name", [&] { return set.kopirujProfil(7, "STANDARD", false); }, 0,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 2, 1},
        {"a copy of no profile", [&] { return set.kopirujProfil(99, "Kopie", false); }, 0,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 2, 1},
        {"a copy", [&] { return set.kopirujProfil(7, "Kopie", false); }, 1, "Posudek=Dlouhá Titul=- Nová=-",
         3, 3, 3, 1},
        {"a rename onto another's name", [&] { return set.prejmenujProfil(7, "kopie"); }, 0,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 3, 1},
        {"a rename in letter case only", [&] { return set.prejmenujProfil(7, "BANKA"); }, 1,
         "Posudek=Dlouhá Titul=- Nová=-", 3, 3, 3, 1},
        {"a rename", [&] { return set.prejmenujProfil(7, "Banka"); }, 1, "Posudek=Dlouhá Titul=- Nová=-", 3,
         3, 3, 1},
        {"a template goes with its variants and choices", [&] { return set.odeberSablonu(1); }, 1,
         "Titul=- Nová=-", 2, 1, 3, 1},
        {"a deletion of no profile", [&] { return set.smazProfil(99); }, 0, "Titul=- Nová=-", 2, 1, 3, 1},
        {"a deletion", [&] { return set.smazProfil(7); }, 1, "<no profile>", 2, 1, 2, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.run(), s.result);
        EXPECT_EQ(Choices(set, "Banka"), s.banka);
        EXPECT_EQ(set.TemplateCount, s.templates);
        EXPECT_EQ(set.SystemVariantCount, s.sysVariants);
        EXPECT_EQ(set.SystemProfileCount, s.sysProfiles);
        EXPECT_EQ(set.UserProfileCount, s.userProfiles);
        ExpectConsistent(set);
    }
    EXPECT_EQ(TextOf(set.Varianty.Find(3)), "");
    // The renamed profile moved to its place in name order.
    std::string order;
    // System and user profiles share one list sorted by name. Profile 7 is deleted by now, which
    // leaves the copy, the user's "Nový" and "Standard".
    for (int i = 0; i < set.Profily.Count(); ++i)
        order += Utf8(set.Profily.Items(i)->Name) + ";";
    EXPECT_EQ(order, "Kopie;Nový;Standard;");

    // Without a system profile each template takes its first variant by name, equal names by
    // identifier.
    TSouborProfilu bare;
    bare.EmptyVariantFileName = VX(empty);
    const int32_t a = bare.pridejSablonu("A"), b = bare.pridejSablonu("B");
    // The variants of A get identifier 1 for "z", then 2 and 3 for the two empty names. The empty
    // name sorts before "z" and 2 comes before 3, so the profile takes 2; B has no variant and
    // gets -1.
    bare.pridejVariantu("z", a, false);
    const int32_t first = bare.pridejVariantu("", a, false);
    bare.pridejVariantu("", a, false);
    ASSERT_TRUE(bare.pridejProfil("P", true));
    EXPECT_EQ(bare.Profily.Items(0)->Choices.at(a), first);
    EXPECT_EQ(bare.Profily.Items(0)->Choices.at(b), -1);
    // A missing start text adds nothing.
    bare.EmptyVariantFileName = VX(f.dir + "/none.rtf");
    EXPECT_THROW(bare.pridejVariantu("w", a, false), std::exception);
    // The failed call must not have raised the counter: it still stands at the three variants
    // added before.
    EXPECT_EQ(bare.SystemVariantCount, 3u);
    ExpectConsistent(bare);
}

TEST(ReporterProfiles, ChoosingAProfileAndItsTexts) {
    Files f("choosing");
    f.Plant();
    TVXReporter r;
    f.Aim(r);
    testutils::MessageBoxRecorder boxes;

    // No set yet: the message, no profile, no text.
    r.SetIdProfilu(7);
    EXPECT_EQ(r.IdAktualnihoProfilu, 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Zvolen chybný profil výstupních šablon!");
    EXPECT_EQ(boxes.Shown()[0].title, "Upozornění!");

    // Both rounds expect the same texts, so a set read without its texts must look no different to
    // a caller of dejRtfVarianty.
    for (const bool withoutTexts : {false, true}) {
        SCOPED_TRACE(withoutTexts ? "without texts" : "with texts");
        r.InitProfiles(false, withoutTexts);
        ASSERT_NE(r.GetSouborProfilu(), nullptr);
        r.SetIdProfilu(1000005);
        EXPECT_EQ(r.IdAktualnihoProfilu, 1000005);
        auto text = r.dejRtfVarianty("Titul");
        ASSERT_TRUE(text);
        EXPECT_EQ(Bytes(*text), "{\\rtf1 M}");
        r.SetIdProfilu(7);
        EXPECT_EQ(Bytes(*r.dejRtfVarianty("Posudek")), "{\\rtf1 Dl}");
        EXPECT_FALSE(r.dejRtfVarianty("Titul"));   // no variant chosen
        EXPECT_FALSE(r.dejRtfVarianty("posudek")); // names are exact here
        EXPECT_FALSE(r.dejRtfVarianty("Jiný"));
        EXPECT_TRUE(r.GetSouborProfilu()->SablonaExistuje("Posudek"));
        EXPECT_FALSE(r.GetSouborProfilu()->SablonaExistuje("POSUDEK"));
    }
    EXPECT_EQ(boxes.Shown().size(), 1u);

    // The copy is the caller's own.
    r.InitProfiles(true, false);
    auto copy = r.dejRtfVarianty("Posudek");
    copy->Clear();
    EXPECT_EQ(Bytes(*r.dejRtfVarianty("Posudek")), "{\\rtf1 Dl}");
    // The user layer was skipped; the current profile stays as it was.
    EXPECT_EQ(r.GetSouborProfilu()->Profily.Find(1000005), nullptr);
    EXPECT_EQ(r.IdAktualnihoProfilu, 7);

    // The rows follow name order, so 7 for "Banka" comes before 3 for "Standard", and the caption
    // gets a space in front. The end row closes the table with a null caption, and the caller
    // hands the table back to DestroyProfilesSelItem.
    SelItem* table = r.CreateProfilesSelItem();
    ASSERT_EQ(table[0].value, 7);
    EXPECT_STREQ(table[0].caption, " Banka");
    EXPECT_EQ(table[0].image, 0);
    EXPECT_EQ(table[1].value, 3);
    EXPECT_EQ(table[2].value, SEL_END);
    EXPECT_EQ(table[2].caption, nullptr);
    TVXReporter::DestroyProfilesSelItem(table);
    // Counters out of step with the list never size the table.
    r.GetSouborProfilu()->SystemProfileCount = 0;
    table = r.CreateProfilesSelItem();
    EXPECT_EQ(table[2].value, SEL_END);
    TVXReporter::DestroyProfilesSelItem(table);

    // No profile has identifier 0, so the message comes a second time and the current choice is
    // dropped: "Posudek" gave a text before and now gives none.
    r.SetIdProfilu(0);
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_FALSE(r.dejRtfVarianty("Posudek"));
    r.DeleteProfiles();
    EXPECT_EQ(r.GetSouborProfilu(), nullptr);
    EXPECT_FALSE(r.dejRtfVarianty("Posudek"));

    // A missing stream gives an empty set, silently, with only the end row.
    fs::remove(f.sysprof);
    r.InitProfiles(true, false);
    ASSERT_NE(r.GetSouborProfilu(), nullptr);
    EXPECT_EQ(r.GetSouborProfilu()->Sablony.Count(), 0);
    table = r.CreateProfilesSelItem();
    EXPECT_EQ(table[0].value, SEL_END);
    TVXReporter::DestroyProfilesSelItem(table);
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

TEST(ReporterProfiles, SavingReplacesBothFilesOrNeither) {
    Files f("saving");
    f.Plant(true);
    TVXReporter r;
    f.Aim(r);
    TVXString reason;
    EXPECT_FALSE(r.SaveProfiles(true, &reason));
    EXPECT_FALSE(reason.IsEmpty());

    // An older stream is written back in the current layout with the identifiers given at reading.
    r.InitProfiles(false, false);
    ASSERT_TRUE(r.SaveProfiles(true, &reason)) << Utf8(reason);
    ASSERT_TRUE(r.SaveProfiles(false, &reason)) << Utf8(reason);
    const std::string sysprof = ReadBytes(f.sysprof);
    EXPECT_EQ(sysprof.substr(0, 4), U32(0x01000000));
    r.InitProfiles(false, false);
    EXPECT_EQ(r.GetSouborProfilu()->Profily.getProfilByName("Banka")->Id, 1);
    EXPECT_EQ(r.GetSouborProfilu()->Profily.getProfilByName("Můj"_vx)->Id, 1000001);
    EXPECT_EQ(ReadBytes(f.sysvar), "{\\rtf1 Dl}{\\rtf1 K}");
    // Only the four planted names may be there, so saving must clear away its temporary and backup
    // files.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.dir), fs::directory_iterator()), 4);

    // Read without texts: never saved.
    r.InitProfiles(false, true);
    // Such a set has no texts to put into the text file, so the save is refused and the stream
    // file stays byte for byte.
    EXPECT_FALSE(r.SaveProfiles(true, &reason));
    EXPECT_EQ(ReadBytes(f.sysprof), sysprof);

    // The stream's rename fails after the texts were put in place: the old texts come back.
    r.InitProfiles(false, false);
    r.GetSouborProfilu()->odeberSablonu(1);
    const std::string blocked = f.dir + "/blocked";
    // The stream's target name is taken by a folder that is not empty, and a file cannot be
    // renamed over a folder. The text file has no such obstacle, which brings the save to its
    // half-done state.
    fs::create_directories(blocked + "/sysprof.dat/inside");
    WriteBytes(blocked + "/sysvar.rtf", "old texts");
    r.ProfileFileName = VX(blocked + "/sysprof.dat");
    r.VariantFileName = VX(blocked + "/sysvar.rtf");
    EXPECT_FALSE(r.SaveProfiles(true, &reason));
    EXPECT_NE(Utf8(reason).find("sysprof.dat"), std::string::npos) << Utf8(reason);
    EXPECT_EQ(ReadBytes(blocked + "/sysvar.rtf"), "old texts");
    EXPECT_EQ(std::distance(fs::directory_iterator(blocked), fs::directory_iterator()), 2);

    // A read-only program folder: false with the folder in the reason, the old files whole. Root
    // writes anywhere, so the save then runs as nobody in a child.
    f.Aim(r);
    const std::string before = ReadBytes(f.sysprof);
    // The pipe carries the reason back, since after the fork the child changes only its own copy
    // of memory.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::chmod(f.dir.c_str(), 0555), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group goes first, as setuid gives up the right to change it. Exit code 3 means the
        // change of user failed, 1 that the save went through and 0 that it was refused. Leaving
        // by _exit keeps the child from running the rest of the test program.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        TVXString why;
        const bool saved = r.SaveProfiles(true, &why);
        const std::string text = Utf8(why);
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(saved ? 1 : 0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[512];
    // The read returns 0 only once every write end is closed, which is why the parent closed its
    // own above. Reading before waitpid keeps a long message from filling the pipe and blocking
    // the child.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(f.dir.c_str(), 0755);
    // Checked only after the folder has its rights back, so a failure here does not leave it
    // read-only.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("nelze zapisovat"), std::string::npos) << text;
    EXPECT_NE(text.find(f.dir), std::string::npos) << text;
    EXPECT_EQ(ReadBytes(f.sysprof), before);
    EXPECT_EQ(ReadBytes(f.sysvar), "{\\rtf1 Dl}{\\rtf1 K}");
}
