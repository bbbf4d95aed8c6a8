// The savings bank's package for its valuation system, built from small appraisals made here: the
// members and their order read back by unzip, every signature checked by openssl, the ownership XML
// judged by xmllint against the sample schema, the normalised lists of ownership as the XML shows
// them, and the failures that leave no member behind.

#include "BankPackage.h"
#include "REVExport.h"
#include "SPZContent.h"
#include "SPZExport.h"

#include "BankEditions.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "MarketMethodologies.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "OwnershipRecords.h"
#include "RecordTables.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestSigner.h"
#include "TestUtils.h"
#include "UnitsOverviewRecords.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXXSDExporter.h"
#include "XsdElement.h"
#include "XsdRestriction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Creates the list on first use, so callers can insert into it or clear it without a check. Entry
// below only reads and answers null instead.
TVXList* ListOf(TVXDataObject& record, const char* item) {
    if (!record.GetList(item)) record.SetList(item, new TVXList);
    return record.GetList(item);
}

// The first entry of the record's list.
TVXDataObject* Entry(TVXDataObject& record, const char* list) {
    // Null stands for a missing list, an empty one and an entry that is not a data object alike.
    // The tests dereference the result without a check, so they count on Make and Sheet having put
    // one entry into each list.
    TVXList* l = record.GetList(list);
    return l && l->Count() ? dynamic_cast<TVXDataObject*>(l->GetItem(0)) : nullptr;
}

// The entry goes into the list while still empty and the caller fills it through the returned
// pointer. Nothing here deletes it, so the pointer is for setting items and not for keeping beyond
// the record.
TVXDataObject* Add(TVXDataObject& record, const char* list, TVXDataClass* dataClass) {
    auto* e = new TVXDataClassObject(dataClass);
    ListOf(record, list)->Insert(e);
    return e;
}

// How many times the text occurs.
size_t Occurrences(const std::string& text, const std::string& what) {
    // Matches do not overlap, because each search resumes behind the last match: "aa" is counted
    // once in "aaa". The text sought must not be empty, or the position would stay where it is and
    // the loop would not end.
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Ends each name with a line feed, the last one too, as unzip -Z1 prints its listing. One
// comparison with the output of Members thus checks the names, their order and that there is no
// further member.
std::string Lines(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names)
        all += n + "\n";
    return all;
}

// The farm objects of the test: a section of the farm-land grid whose method's input holds
// parcels as the lists of ownership do.
TVXDataClass* FarmInputClass() {
    // Table, rows and class are static and made on the first call, so all callers get the same
    // class object and the rows taken from the table stay usable after the function returns.
    static DataItem* rows = [] {
        static TVXRowTable t;
        t.Add("Pozemky", dtList, DC_LV_POZEMEK());
        return t.Rows();
    }();
    static TVXDataClass dc("DC_TST_ORNA_PUDA", 0, rows);
    return &dc;
}

// Fills the variant's place for a calculation. The farm test reads the parcels from the method's
// input, so no result is needed.
double NoCompute(TVXMethod*, CalcInfo*, TVXDataClassObject*) {
    return 0;
}

// Built once for the process and not freed, so a section held by an object outlives the test that
// made it.
TVXMSection* FarmSection() {
    static TVXMSection* section = [] {
        auto* s = new TVXMSection("Orná půda", "SG_ORNA_PUDA", "Orná půda", VXKeptText("Orná půda"));
        auto* d = new TVXMethodDesc("Orná", "Orná", nullptr);
        d->Method = new TVXMMethod("TstRev", 901, "T");
        // The farm test does not choose a method itself; it sets the section and then asserts that
        // the object has at least one method before it takes the first.
        d->AlwaysUsed = 1;
        // The same class is given twice, so the input, where the test puts its parcels, has the
        // list Pozemky.
        d->Variants.push_back(new TVXMVariant("Orná", 901, 0, "Orná", "Orná", VXKeptText("Orná"), 0,
                                              FarmInputClass(), FarmInputClass(), nullptr, nullptr,
                                              &NoCompute, 0, nullptr));
        s->MethodDescs.push_back(d);
        return s;
    }();
    return section;
}

class REVExport : public ::testing::Test {
protected:
    // Runs before each test and sets up process-wide state again, since TearDown frees the options
    // and forgets the catalogue. Make needs the methodology that it asks for by
    // GetMethodologyMarvelna, so the catalogue has to be built by then.
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        // Registered for every test anew: MissingLexiconServerEndsTheExport unregisters the server
        // and does not put it back.
        CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        BuildMethodologyCatalogue();
        InstallBankEditions();
        RegisterSPZDataClasses();
        ResetSPZNames();
        dir = MakeTempDir("rev");
        if (TVXDataObject* user = GetOptions(OPT_USER)) {
            user->SetString("Os cislo", "0815");
            // The byte e1 is the letter á in Windows-1250, the encoding of the program's strings.
            // Text written as UTF-8 in this source goes through _vx or Utf8ToVX instead.
            user->SetString("Znalec.Prijmeni", "Nov\xe1k");
        }
        // The main window's handlers: records of unset occurrence stay out, values go as they are.
        TVXXSDExporter& x = ProgramXSDExporter();
        // These handlers sit on the program's one exporter and TearDown leaves them there. They
        // capture nothing, so they stay valid after the fixture is gone; one that captured the
        // fixture would have to be removed like the signing hook.
        x.OnEditOccurance = [](TVXXSDExporter*, XSD::Element*, TVXDataObject*) { return int(XSD::Excluded); };
        x.OnEditValue = [](TVXXSDExporter*, XSD::Element*, TVXString&, double&, TVXDataObject*) {
            return true;
        };
        x.OnProcessBookCode = [](TVXXSDExporter*, XSD::Element*, const BookCodeItem*, uint32_t, TVXString&,
                                 TVXString&) { return true; };
        x.OnProcessChoices = [](TVXXSDExporter*, char, XSD::Element*, TVXDataObject*) { return -1; };
        x.OnProcessSpecialType = [](TVXXSDExporter*, XSD::Element*, TVXDataObject*) { return 0; };
        // The signer gets a folder of its own, which keeps its files out of dir, where Refusal
        // looks for leftovers.
        signer = std::make_unique<TestSigner>(MakeTempDir("signer"));
        // Counts each request before deciding on it, so a refused request is counted too. As the
        // count is at least 1 when compared, a refuseAt of 0 refuses nothing. A refusal is a null
        // result.
        SignDataHook() = [this](TMemoryStream& data) {
            ++signatures;
            return signatures == refuseAt ? nullptr : signer->Sign(data);
        };
    }
    // The signing hook holds a pointer to this fixture, so it has to be taken off before the
    // fixture is destroyed. The other calls drop process-wide state that the next SetUp builds
    // again.
    void TearDown() override {
        SignDataHook() = nullptr;
        FreeOptions();
        MethodologyHooks().UpdateBankPages = nullptr;
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
        XSD::Restriction::EmptyGarbage();
    }

    // A saved savings-bank appraisal of the type with one list of ownership.
    std::unique_ptr<TVXReview> Make(uint16_t type) {
        auto r = std::make_unique<TVXReview>(GetMethodologyMarvelna());
        TVXDataObject& d = r->ReviewData;
        d.SetWord("Typ nemovitosti", type);
        d.SetDword("Typ stavby", 0);
        d.SetString("Číslo odhadu"_vx.c_str(), "12/2026");
        d.SetString("Datum vyhotovení"_vx.c_str(), "15.3.2026");
        d.SetDouble("Obvykla cena SS", 3100000);
        // Removes whatever entries the list starts with, so that the sheet added below is the
        // first one, which Entry returns and which the export takes while Multi LV is 0.
        ListOf(d, "Listy vlastnictvi")->Clear(true);
        d.SetByte("Multi LV", 0);
        Sheet(*r, "123");
        // Gives the appraisal a path but writes no file. The path puts the exports into dir, where
        // MainFile expects them; a test that needs the appraisal's file writes it itself.
        r->FileName = Utf8ToVX((dir + "/odhad.tam").c_str());
        return r;
    }
    // A list of ownership of the number, with one owner, one building, one unit and one parcel.
    static TVXDataObject& Sheet(TVXReview& r, const char* number) {
        // Can be called again for further sheets, which follow in the order of the calls. The
        // sheets then differ in their number alone, so a test tells them apart by CisloLV.
        TVXDataObject* lv = Add(r.ReviewData, "Listy vlastnictvi", DC_LV());
        // The sheet's number lies in this item and comes out as CisloLV. It has to be a number:
        // the value 12a makes the whole export fail in
        // FailuresLeaveNothingOfTheExportInThePackage.
        lv->SetString("Název"_vx.c_str(), number);
        lv->SetString("Kód region"_vx.c_str(), "62");
        lv->SetString("Kód okres"_vx.c_str(), "2");
        // All four names end in "z listu", so a single search for these words shows whether a name
        // from the sheet got into the XML in place of the lexicon's.
        lv->SetString("Kraj TXT", "kraj z listu");
        lv->SetString("Okres TXT", "okres z listu");
        lv->SetString("Obec TXT", "obec z listu");
        lv->SetString("KU TXT", "ku z listu");
        // The lexicon has no area 1, so by default the sheet's own names are exported. The case of
        // the valid area replaces it by 610771.
        lv->SetDword("Kód KU"_vx.c_str(), 1);
        TVXDataObject* owner = Add(*lv, "Vlastnici", DC_LV_VLASTNIK());
        owner->SetString("Id", "V1");
        owner->SetString("Nazev", "Stavby a.s.");
        owner->SetString("Adresa", "Brno");
        owner->SetString("Vlastnik.ICO", "25596641");
        TVXDataObject* building = Add(*lv, "Stavby", DC_LV_STAVBA());
        building->SetString("Id", "S1");
        building->SetString("IdLV", "L1");
        building->SetString("CP", "12");
        // A value with letters outside ASCII shows that the XML part is UTF-8 although the SPZ
        // part before it is not.
        building->SetString("CastObce", "Černá Pole"_vx);
        TVXDataObject* unit = Add(*lv, "Jednotky", DC_LV_JEDNOTKA());
        unit->SetString("CisloStavby", "12");
        unit->SetString("CisloJednotky", "3");
        TVXDataObject* parcel = Add(*lv, "Pozemky", DC_LV_POZEMEK());
        parcel->SetString("PCKmen", "101");
        parcel->SetDword("Vymera", 450);
        return *lv;
    }
    // The part 12_2026 is the estimate number 12/2026 with its slash turned into an underscore,
    // and 0815 is the personal number from the options. Both have to follow the values set in
    // SetUp and Make.
    std::string MainFile() const { return dir + "/ZP_0815@2026_12_2026.spz"; }
    // The XML that the export appended to the main SPZ file (written without an archive).
    std::string Xml(TVXReview& r) {
        // Exports silently, so repeated calls replace the same file without a question. When the
        // file has no XML part the result is empty, and the caller's searches then fail with a
        // readable message.
        TVXString name;
        EXPECT_TRUE(ExportREV(r, name, nullptr, true));
        EXPECT_EQ(VXToUtf8(name), MainFile());
        const std::string spz = ReadBytes(MainFile());
        const size_t at = spz.find("\r\n<?xml");
        // Skips the line break that separates the two parts, so that the result begins with the
        // XML declaration itself.
        return at == std::string::npos ? std::string() : spz.substr(at + 2);
    }
    std::string Lint(const std::string& xml) {
        WriteBytes(dir + "/lv.xml", xml);
        // xmllint reports its verdict on the error stream, hence the redirection. The tests look
        // for "validates": a bad file gives "fails to validate", which does not contain that word
        // with its final s.
        return RunCommand("xmllint --noout --schema '" TRX_IDENTKN_XSD "' '" + dir + "/lv.xml' 2>&1");
    }
    // The one message of an export that returns false into a package, which then is not kept: an
    // earlier package of that name stays as it was.
    ShownMessage Refusal(TVXReview& r) {
        const std::string target = dir + "/odmitnuto.zip";
        WriteBytes(target, "dřívější balík");
        MessageBoxRecorder boxes;
        {
            // The inner block destroys the package without a Commit, and the target is read only
            // after that. Reading it earlier would not show what the destructor leaves behind.
            TBankPackage package;
            EXPECT_TRUE(package.Create(TVXString(target.c_str())));
            TVXString name;
            EXPECT_FALSE(ExportREV(r, name, &package, true));
        }
        EXPECT_EQ(ReadBytes(target), "dřívější balík");
        // Looks for names that begin with the target's name and a further dot, as a partial file
        // beside it would have. The target itself has no such dot and is not matched.
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().rfind("odmitnuto.zip.", 0), std::string::npos)
                << "nothing left beside it: " << e.path();
        EXPECT_EQ(boxes.Shown().size(), 1u);
        // An empty message is returned when none was shown, so the failed expectation is reported
        // instead of an access past the end.
        return boxes.Shown().empty() ? ShownMessage{} : boxes.Shown()[0];
    }
    // The archive's members, in order; the package committed to target.
    std::string Members(const std::string& target) { return RunCommand("unzip -Z1 '" + target + "'"); }
    // unzip -t finds no error, and every signature verifies against its member.
    void ExpectSound(const std::string& target, const std::vector<std::string>& members) {
        // The names passed in are the expected ones, so the archive's own list has to be compared
        // by Members as well; a surplus member would go unnoticed here.
        EXPECT_NE(RunCommand("unzip -t '" + target + "'").find("No errors detected"), std::string::npos);
        const std::string out = MakeTempDir("unpacked");
        RunCommand("cd '" + out + "' && unzip -q '" + target + "'");
        for (const std::string& m : members)
            if (m.size() > 4 && m.compare(m.size() - 4, 4, ".p7s") == 0) {
                SCOPED_TRACE(m);
                // A signature is named after its member with .p7s added, so cutting four
                // characters gives the signed file: x.spz.p7s belongs to x.spz. The length test
                // before it keeps the subtraction from wrapping around on short names.
                EXPECT_TRUE(signer->Verifies(out + "/" + m, out + "/" + m.substr(0, m.size() - 4)));
            }
    }

    // The folder of the appraisal and of its exported files, new for each test.
    std::string dir;
    std::unique_ptr<TestSigner> signer;
    // Requests to the signing hook so far, refused ones included. A test that makes several
    // exports sets it back to 0 in between.
    int signatures = 0;
    // The request to refuse, counted from 1; 0 refuses none.
    int refuseAt = 0;
};

TEST_F(REVExport, FamilyHouseGoesAsItsSignedDocumentWithTheOwnershipXml) {
    auto r = Make(0);
    // The plain export's document of the same appraisal.
    TVXString files;
    ASSERT_TRUE(ExportSPZ(*r, files, true));
    // Read before the package is made, because ExportREV writes its longer document under the same
    // name.
    const std::string plain = ReadBytes(MainFile());

    const std::string target = dir + "/balik.zip";
    TBankPackage package;
    ASSERT_TRUE(package.Create(TVXString(target.c_str())));
    TVXString name;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(ExportREV(*r, name, &package, true));
    EXPECT_TRUE(boxes.Shown().empty()) << "silent: the earlier file is replaced without a question";
    // The archive appears under its target name by Commit, so members can be listed and unpacked
    // only from here on.
    ASSERT_TRUE(package.Commit());
    const std::string main = "ZP_0815@2026_12_2026.spz";
    const std::vector<std::string> members = {main, main + ".p7s"};
    EXPECT_EQ(Members(target), Lines(members));
    ExpectSound(target, members);

    const std::string out = MakeTempDir("member");
    RunCommand("cd '" + out + "' && unzip -q '" + target + "'");
    const std::string member = ReadBytes(out + "/" + main);
    EXPECT_EQ(member, ReadBytes(MainFile())) << "the same bytes beside the appraisal";
    ASSERT_EQ(member.compare(0, plain.size(), plain), 0) << "the plain SPZ document first";
    // What follows the plain document has to be the XML alone, beginning with one line break.
    const std::string xml = member.substr(plain.size());
    ASSERT_EQ(xml.rfind("\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<IdentifikaceNemovitosti", 0), 0u)
        << xml;
    // An XML declaration is allowed only at the very start of a document, so the two characters of
    // the line break are cut off before xmllint sees it.
    const std::string lint = Lint(xml.substr(2));
    EXPECT_NE(lint.find("validates"), std::string::npos) << lint;
    EXPECT_NE(xml.find("<CastObce>Černá Pole</CastObce>"), std::string::npos) << "UTF-8 after cp1250";
}

TEST_F(REVExport, ApartmentHouseAddsEveryUnitWithItsSignature) {
    auto r = Make(6);
    TVXDataObject& overview = *r->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str());
    // Each entry is the overview's list, then the unit's building and number. Hyphen, slash, lower
    // case and an accented letter are there to be changed in the file names.
    const std::vector<std::pair<const char*, std::pair<const char*, const char*>>> units = {
        {"Byty", {"a-1", "1/2"}}, {"Byty", {"Č", "3"}}, {"Nebyty", {"b", "n1"}}, {"Garaze", {"g", "7"}}};
    for (const auto& [list, id] : units) {
        TVXDataObject* u = Add(overview, list, DC_PREHLED_JEDNOTEK_ITEM());
        u->SetString("Objekt", Utf8ToVX(id.first));
        u->SetString("Cislo", Utf8ToVX(id.second));
        u->SetDouble("Plocha", 50);
        u->SetDouble("OCS", 1000000);
    }
    const std::string target = dir + "/dum.zip";
    TBankPackage package;
    ASSERT_TRUE(package.Create(TVXString(target.c_str())));
    TVXString name;
    ASSERT_TRUE(ExportREV(*r, name, &package, true));
    ASSERT_TRUE(package.Commit());
    std::vector<std::string> members;
    // The names join building and number in capitals, with accents dropped and other signs turned
    // into underscores: a-1 and 1/2 give A_1_1_2, Č and 3 give C_3. The prefix BJ, NBJ or GAR
    // follows the list the unit came from.
    for (const char* m : {"ZP_0815@2026_12_2026.spz", "ZP_0815@2026_12_2026_BJ&A_1_1_2.spz",
                          "ZP_0815@2026_12_2026_BJ&C_3.spz", "ZP_0815@2026_12_2026_NBJ&B_N1.spz",
                          "ZP_0815@2026_12_2026_GAR&G_7.spz"}) {
        members.push_back(m);
        members.push_back(std::string(m) + ".p7s");
    }
    EXPECT_EQ(Members(target), Lines(members));
    ExpectSound(target, members);
    // One for the main document and one for each of the four units.
    EXPECT_EQ(signatures, 5);

    // Without an archive the unit documents are files beside the appraisal, nothing is signed.
    signatures = 0;
    ASSERT_TRUE(ExportREV(*r, name, nullptr, true));
    EXPECT_EQ(signatures, 0);
    // Documents stand at even places and their signatures at odd ones, with the main document at
    // 0, so 2, 4, 6 and 8 are the unit documents.
    for (size_t i = 2; i < members.size(); i += 2) {
        const std::string unit = ReadBytes(dir + "/" + members[i]);
        // Cuts the leading ZP_ and the trailing .spz, seven characters in all, which leaves for
        // instance 0815@2026_12_2026_GAR&G_7.
        EXPECT_NE(unit.find(members[i].substr(3, members[i].size() - 7)), std::string::npos)
            << "the estimate identifier of the unit in " << members[i];
    }
}

// Each case changes the appraisal's single list of ownership and judges the XML.
TEST_F(REVExport, ListsOfOwnershipAreNormalisedInTheXml) {
    // The texts in present have to occur in the XML and those in absent must not. Where a text
    // spans several lines it also fixes the order of the elements and their indentation.
    struct Case {
        const char* what;
        std::function<void(TVXReview&, TVXDataObject& lv)> arrange;
        std::vector<std::string> present, absent;
    };
    const auto owner = [](TVXDataObject& lv) { return Entry(lv, "Vlastnici"); };
    const Case cases[] = {
        {"the number's blanks and first slash go, its leading zeros stay",
         [&](TVXReview&, TVXDataObject& lv) { owner(lv)->SetString("Vlastnik.ICO", " 012345/7890 "); },
         {"<RCICO>0123457890</RCICO>"},
         {}},
        {"empty identifier, address, number and name",
         [&](TVXReview&, TVXDataObject& lv) {
             for (const char* item : {"Id", "Adresa", "Vlastnik.ICO", "Nazev"})
                 owner(lv)->SetString(item, "");
         },
         {"<IdKN>0</IdKN>", "<RCICO>0</RCICO>", "<Nazev>null</Nazev>", "<Adresa>null</Adresa>"},
         {}},
        {"joint property of spouses gives two persons",
         [&](TVXReview&, TVXDataObject& lv) {
             // Name and address are emptied so that both persons are put together from their
             // separate items. The first has just a town and gets "Brno"; the second has street,
             // number and town and gets "Lidická 5, Tábor".
             TVXDataObject* o = owner(lv);
             o->SetDword("TypVlastnictviCode", 2);
             o->SetString("Nazev", "");
             o->SetString("Adresa", "");
             o->SetString("Vlastnik.Jmeno", "Jan");
             o->SetString("Vlastnik.Prijmeni", "Dvořák"_vx);
             o->SetString("Vlastnik.Mesto", "Brno");
             o->SetString("Vlastnik.ICO", "7001011234");
             o->SetString("Vlastnik 2.Jmeno", "Eva");
             o->SetString("Vlastnik 2.Prijmeni", "Dvořáková"_vx);
             o->SetString("Vlastnik 2.Ulice", "Lidická"_vx);
             o->SetString("Vlastnik 2.CP", "5");
             o->SetString("Vlastnik 2.Mesto", "Tábor"_vx);
             o->SetString("Vlastnik 2.ICO", "755101/1234");
         },
         {"<Nazev>Jan Dvořák</Nazev>\r\n          <Adresa>Brno</Adresa>",
          "<TypVlastnictviCode>2</TypVlastnictviCode>\r\n          <RCICO>7551011234</RCICO>\r\n          "
          "<Nazev>Eva Dvořáková</Nazev>\r\n          <Adresa>Lidická 5, Tábor</Adresa>"},
         {}},
        {"buildings, units and parcels of a helper identification stay out",
         [&](TVXReview&, TVXDataObject& lv) {
             // The value 0 is what drops an entry. An item left unset does not, so the building
             // added below with the number 77 stays.
             for (const char* list : {"Stavby", "Jednotky"})
                 Entry(lv, list)->SetByte("IsPomocnaIdent", 0);
             TVXDataObject* kept = Add(lv, "Stavby", DC_LV_STAVBA());
             kept->SetString("CP", "77");
             // The sheet's one parcel is dropped too, and the XML then still has one Pozemek
             // filled with zeros, whereas no Jednotka remains at all.
             Entry(lv, "Pozemky")->SetByte("IsPomocnaIdent", 0);
         },
         {"<Stavba>\r\n          <IdKN>0</IdKN>\r\n          <IdLV>0</IdLV>",
          "<CP>77</CP>\r\n          <CastObce>0</CastObce>\r\n          <CastObceCode>0</CastObceCode>",
          "<Pozemek>\r\n          <IdKN>0</IdKN>\r\n          <IdLV>0</IdLV>",
          "<PCKmen>0</PCKmen>\r\n          <Vymera>0</Vymera>"},
         {"<CP>12</CP>", "<Jednotka>", "<PCKmen>101</PCKmen>"}},
        {"a valid cadastral area takes the lexicon's names",
         [&](TVXReview&, TVXDataObject& lv) { lv.SetDword("Kód KU"_vx.c_str(), 610771); },
         {"<NazevObce>Brno</NazevObce>", "<NazevKU>Černá Pole</NazevKU>"},
         {"z listu"}},
        {"an unknown area keeps the list's names",
         [&](TVXReview&, TVXDataObject&) {},
         {"<NazevKraje>kraj z listu</NazevKraje>", "<NazevKU>ku z listu</NazevKU>"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = Make(0);
        TVXDataObject& lv = *Entry(r->ReviewData, "Listy vlastnictvi");
        c.arrange(*r, lv);
        TMemoryStream before, after;
        TVXList* sheets = r->ReviewData.GetList("Listy vlastnictvi");
        // The list is serialised before and after the export. The rules above change numbers,
        // names and entries, so this shows that they work on something other than the appraisal's
        // own records.
        sheets->Write(&before);
        const std::string xml = Xml(*r);
        sheets->Write(&after);
        EXPECT_TRUE(Bytes(before) == Bytes(after)) << "the appraisal's own lists stay as they were";
        for (const std::string& p : c.present)
            EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;
        for (const std::string& a : c.absent)
            EXPECT_EQ(xml.find(a), std::string::npos) << a << "\n" << xml;
        // Each case has to satisfy the schema as well, including those whose items were emptied or
        // dropped.
        const std::string lint = Lint(xml);
        EXPECT_NE(lint.find("validates"), std::string::npos) << lint;
    }
}

TEST_F(REVExport, OnlyTheFirstListUnlessTheAppraisalHasSeveral) {
    auto r = Make(0);
    // With Multi LV at 0 these two sheets are present in the appraisal but must not reach the XML.
    Sheet(*r, "456");
    Sheet(*r, "789");
    EXPECT_EQ(Occurrences(Xml(*r), "<CisloLV>"), 1u);
    EXPECT_NE(Xml(*r).find("<CisloLV>123</CisloLV>"), std::string::npos);
    r->ReviewData.SetByte("Multi LV", 1);
    const std::string all = Xml(*r);
    const size_t a = all.find("<CisloLV>123<"), b = all.find("<CisloLV>456<"), c = all.find("<CisloLV>789<");
    // Checking the last position is enough: if one of the other two were missing, it would be the
    // largest possible value and fail its comparison below.
    ASSERT_NE(c, std::string::npos) << all;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(Occurrences(all, "<ListVlastnictvi>"), 3u);
}

// Farm land names the parcels of its farm objects, whole ones and parts but not the other kind, in
// every list of ownership, and leaves the built-up plots, buildings and floors out.
TEST_F(REVExport, FarmLandTakesTheParcelsOfItsFarmObjects) {
    auto r = Make(99);
    Sheet(*r, "456");
    r->ReviewData.SetByte("Multi LV", 1);
    // The object is tied to its appraisal, given the section and marked as used before it is
    // inserted; its methods come with the section.
    auto* object = new TVXObject;
    object->Review = r.get();
    object->SetSection(FarmSection());
    object->Data.SetBool("Is used", true);
    r->GetObjects("Objects")->Insert(object);
    ASSERT_GT(object->MethodCount(), 0u);
    struct Parcel {
        const char *kmen, *poddeleni;
        uint8_t kind;
    };
    // The third parcel is of the kind that the XML leaves out. It still appears in PARCELY below,
    // so the two outputs follow different rules.
    for (const Parcel& p : {Parcel{"210", "3", 0}, Parcel{"211", "", 1}, Parcel{"212", "1", 2}}) {
        TVXDataObject* e = Add(object->GetMethod(0)->Input, "Pozemky", DC_LV_POZEMEK());
        e->SetString("PCKmen", p.kmen);
        e->SetString("PCPoddeleni", p.poddeleni);
        e->SetByte("KindOfPart", p.kind);
        e->SetDword("Vymera", 1000);
    }
    const std::string xml = Xml(*r);
    // Two, because each of the two sheets gets the same farm parcels.
    EXPECT_EQ(Occurrences(xml, "<PCKmen>210</PCKmen>"), 2u) << xml;
    EXPECT_EQ(Occurrences(xml, "<PCKmen>211</PCKmen>"), 2u);
    EXPECT_EQ(Occurrences(xml, "<PCKmen>212</PCKmen>"), 0u);
    EXPECT_EQ(Occurrences(xml, "<PCKmen>101</PCKmen>"), 0u) << "the lists' own parcels are replaced";
    // The subdivision follows a slash, and an empty one leaves the bare number, as 211 shows.
    EXPECT_EQ(SPZExtraRecord().GetString("PARCELY"), "210/3, 211, 212/1");
    EXPECT_EQ(SPZExtraRecord().GetString("ZASTAVENO"), "");
    EXPECT_EQ(SPZExtraRecord().GetString("STAVBY"), "");
    // The counts have to be unset and not 0, which would be a number of floors or flats.
    EXPECT_TRUE(is_NaN(SPZExtraRecord().GetWord("POCET_NP"))) << "floors are not counted";
    EXPECT_TRUE(is_NaN(SPZExtraRecord().GetWord("POCET_BJ")));
}

TEST_F(REVExport, FailuresLeaveNothingOfTheExportInThePackage) {
    // A faulty required element of the document: the exporter's errors are shown, nothing is written.
    {
        auto r = Make(0);
        Entry(r->ReviewData, "Listy vlastnictvi")->SetString("Název"_vx.c_str(), "12a");
        const ShownMessage shown = Refusal(*r);
        EXPECT_EQ(shown.title, "Chyba");
        // The exporter keeps its errors after the export has returned, so the message can be
        // compared with them.
        EXPECT_EQ(shown.text, VXToUtf8(ProgramXSDExporter().GetErrors()));
        EXPECT_NE(shown.text.find("Číslo LV"), std::string::npos) << shown.text;
        EXPECT_EQ(signatures, 0);
        EXPECT_FALSE(fs::exists(MainFile()));
    }
    // A number that is not digits fails its required item by the pattern: the owner is named to the
    // valuer, and the package goes without it only when he agrees; without a question it does not go.
    {
        auto r = Make(0);
        Entry(*Entry(r->ReviewData, "Listy vlastnictvi"), "Vlastnici")
            ->SetString("Vlastnik.ICO", "CZ25596641");
        TVXString name;
        // One pass answers the question with No, the other exports silently, where the same text
        // comes as an error. The recorder is made inside the loop so that it counts the messages
        // of one pass.
        for (bool silent : {false, true}) {
            SCOPED_TRACE(silent);
            MessageBoxRecorder no(IDNO);
            EXPECT_FALSE(ExportREV(*r, name, nullptr, silent));
            ASSERT_EQ(no.Shown().size(), 1u);
            EXPECT_EQ(no.Shown()[0].title, silent ? "Chyba" : "Upozornění");
            EXPECT_NE(no.Shown()[0].text.find("Vlastník"), std::string::npos) << no.Shown()[0].text;
            EXPECT_NE(no.Shown()[0].text.find("CZ25596641"), std::string::npos) << no.Shown()[0].text;
            EXPECT_FALSE(fs::exists(MainFile()));
        }
        MessageBoxRecorder yes(IDYES);
        ASSERT_TRUE(ExportREV(*r, name, nullptr, false));
        ASSERT_EQ(yes.Shown().size(), 1u);
        const std::string spz = ReadBytes(MainFile());
        const std::string xml = spz.substr(spz.find("\r\n<?xml") + 2);
        // After Yes the owner is missing from the XML while the rest of the sheet is exported.
        EXPECT_EQ(xml.find("<Osoba>"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<Stavba>"), std::string::npos);
    }
    // A signer that refuses at the second unit: the signature message, false.
    {
        auto r = Make(6);
        TVXDataObject& overview = *r->ReviewData.GetDataObject("Přehled jednotek"_vx.c_str());
        for (const char* n : {"1", "2"})
            Add(overview, "Byty", DC_PREHLED_JEDNOTEK_ITEM())->SetString("Cislo", n);
        // The first request is for the main document and the second for the first unit, so the
        // third falls on the second unit, when earlier members are already in the package.
        refuseAt = 3;
        const ShownMessage shown = Refusal(*r);
        EXPECT_EQ(shown.text, VXToUtf8(SignatureFailureText()));
        EXPECT_NE(shown.text.find("podpisem.\r\nZkontrolujte"), std::string::npos);
        EXPECT_EQ(shown.title, "Chyba");
        EXPECT_EQ(signatures, 3);
    }
}

// The exports read the appraisal and write their own files only: saved again after them, the
// appraisal's file is the same to the byte.
TEST_F(REVExport, ExportsLeaveTheAppraisalAsTheyFoundIt) {
    auto r = Make(6);
    TVXDataObject& d = r->ReviewData;
    // Figures the summary would put otherwise: the sheets' numbers, the address of the first sheet.
    d.SetString("LVAll", "999");
    d.SetString("Ulice", "Stará");
    TVXDataObject& overview = *d.GetDataObject("Přehled jednotek"_vx.c_str());
    Add(overview, "Byty", DC_PREHLED_JEDNOTEK_ITEM())->SetString("Cislo", "1");
    // Writes the appraisal over its own file and reads the bytes back, so any change to its
    // records that is saved shows up in the comparison.
    const auto saved = [&] {
        r->WriteToFile(r->FileName);
        return ReadBytes(VXToUtf8(r->FileName));
    };
    const std::string before = saved();
    TVXString files;
    ASSERT_TRUE(ExportSPZ(*r, files, true));
    EXPECT_TRUE(saved() == before) << "after the SPZ export";
    TBankPackage package;
    ASSERT_TRUE(package.Create(TVXString((dir + "/balik.zip").c_str())));
    TVXString name;
    ASSERT_TRUE(ExportREV(*r, name, &package, true));
    ASSERT_TRUE(package.Commit());
    EXPECT_TRUE(saved() == before) << "after the package";
    // The sheet's number is 123, so a summary written back into the appraisal would have replaced
    // this value.
    EXPECT_EQ(VXToUtf8(d.GetString("LVAll")), "999");
}

// Without the lexicon server the export ends by the server's error before anything is written or
// signed, and nothing is shown.
TEST_F(REVExport, MissingLexiconServerEndsTheExport) {
    auto r = Make(0);
    // The unregistering itself has to succeed, or the export would find the server and the test
    // would prove nothing.
    ASSERT_EQ(CallServerEntry(TRX_LEXIKON_SERVER, "DllUnregisterServer"), 0);
    const std::string target = dir + "/bez-lexikonu.zip";
    MessageBoxRecorder boxes;
    TBankPackage package;
    ASSERT_TRUE(package.Create(TVXString(target.c_str())));
    TVXString name;
    // The error passes through ExportREV to the caller instead of becoming a message and a false
    // result, so a normal return is the failure here.
    try {
        ExportREV(*r, name, &package, true);
        ADD_FAILURE() << "the export went on without the lexicon";
    } catch (const EVXException& e) {
        EXPECT_EQ(VXToUtf8(e.Message()), "Třída není registrována. (0x80040154)");
    }
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(signatures, 0);
    EXPECT_FALSE(fs::exists(MainFile()));
}

// A valuer who declines to replace the main SPZ file and cancels the dialog gets nothing written.
TEST_F(REVExport, DeclinedReplacementAndCancelledDialogWriteNothing) {
    auto r = Make(0);
    WriteBytes(MainFile(), "stary");
    // False stands for a cancelled dialog. The dialog comes after the question about replacing was
    // answered No.
    SPZSaveDialogHook() = [](const TVXString&, const TVXString&, const TVXString&, bool, const TVXString&,
                             TVXString&) { return false; };
    MessageBoxRecorder boxes(IDNO);
    TVXString name;
    EXPECT_FALSE(ExportREV(*r, name, nullptr, false));
    // This fixture's TearDown does not reset the dialog hook, so the test has to.
    SPZSaveDialogHook() = nullptr;
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Soubor " + MainFile() + " již existuje, chcete jej opravdu přepsat?");
    EXPECT_EQ(ReadBytes(MainFile()), "stary");
}

} // namespace
