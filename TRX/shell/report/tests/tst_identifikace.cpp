// The page "Identifikace nemovitosti" of a savings-bank appraisal in the program's report window,
// over the build's lexicon: the sections by mode, the location and its official codes, the sheet
// numbers, and the verification of the sheet against the cadastre's server on loopback.

#include "ReportTestKit.h"

#include "KatastrServerTest.h"

#include "FKatastr.h"
#include "FKatastrEval.h"
#include "ILexikon.h"
#include "KatastrServer.h"
#include "LVFrame.h"
#include "LVMultiFrame.h"
#include "LVViewer.h"
#include "Method.h"
#include "Object.h"
#include "OwnershipRecords.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <vector>

namespace {

std::string Utf(const TVXString& s) {
    return VXToUtf8(s);
}

// Reads a lexicon list in two calls: fill(nullptr) gives the number of entries, then fill(data)
// writes them and answers 0 on success. The count includes one closing entry, which pop_back
// drops, so a count of 15 yields 14 codes. The lower bound of 1 keeps the buffer and pop_back
// valid when the count is 0 or negative; a failed second call gives an empty list.
std::vector<TStrCode> List(const std::function<int32_t(TStrCode*)>& fill) {
    std::vector<TStrCode> out(static_cast<size_t>(std::max(fill(nullptr), 1)));
    if (fill(out.data()) != 0) return {};
    out.pop_back();
    return out;
}

class Identifikace : public ReportWindowTest {
protected:
    // Whatever the page must find on opening has to be put in by prepare, which is handed to Open;
    // without it the page meets an appraisal with no sheet of its own. Null comes back when the
    // appraisal does not open, so the tests assert on the result first.
    TFLVFrame* OpenPage(const std::function<void(TVXReview&)>& prepare = {}) {
        if (!Open(GetMethodologyMarvelna(), prepare)) return nullptr;
        return Show<TFLVFrame>("Identifikace nemovitosti");
    }
    // Finds a sheet by its position in the list, not by its "Id": Sheet(1) is the second sheet.
    // The list is asked again at each call, and the position has to exist.
    TVXDataObject* Sheet(int i = 0) {
        return static_cast<TVXDataClassObject*>(
            review->ReviewData.GetList("Listy vlastnictvi")->GetItem(static_cast<uint16_t>(i)));
    }
    ILexikon* Lex() { return review->GetLexicon(); }
    // The names of the visible sections from the top.
    static std::vector<std::string> Shown(TFLVFrame* f) {
        // isHidden() tells whether the panel itself was hidden, while isVisible() would also
        // depend on its parents. Sorting by y() then turns the fixed order of the array into the
        // order on the screen, so a test compares the layout as well as the choice of panels.
        std::vector<QWidget*> shown;
        for (QWidget* p : {f->VXPanel1, f->VXPanel2, f->VXPanel3, f->VXPanel4, f->VXPanel5, f->VXPanel6,
                           f->VXPanel7, f->VXPanel8, f->VXPanel9, f->VXPanel10})
            if (!p->isHidden()) shown.push_back(p);
        std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        std::vector<std::string> out;
        for (QWidget* p : shown)
            out.push_back(p->objectName().toStdString());
        return out;
    }
    // Chooses a code as an ordinary change, so the handlers behind the selection run, and lets the
    // pending events finish before the test looks at the result. The pointer handed over is to
    // this call's own parameter and is valid only until Set returns.
    static void Set(TVXSelection* s, uint32_t code) {
        s->SetData(&code, soNormalSet);
        QApplication::processEvents();
    }
};

// The region code is "CZ" and the region as three digits, so 10 gives CZ010. The district adds one
// character: 1 to 9 as a digit, then letters from A for 10 and B for 11 up to Z for 35. From 36 on
// there is no character left, and the region's code is expected alone, as for 255.
TEST(OfficialCodes, RegionAndDistrictCodes) {
    struct Case {
        uint8_t region, district;
        const char *regionCode, *districtCode;
    };
    const Case cases[] = {
        {10, 1, "CZ010", "CZ0101"},  {21, 10, "CZ020", "CZ020A"}, {81, 11, "CZ080", "CZ080B"},
        {64, 35, "CZ064", "CZ064Z"}, {64, 36, "CZ064", "CZ064"},  {64, 255, "CZ064", "CZ064"},
    };
    for (const Case& c : cases) {
        // The cast makes the failure message print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Utf(OfficialRegionCode(c.region)), c.regionCode) << int(c.region);
        EXPECT_EQ(Utf(OfficialDistrictCode(c.region, c.district)), c.districtCode) << int(c.district);
    }
}

// Opening the page on an appraisal without sheets creates the first one, numbered 1 together with
// the counter "Last LV Index", and binds the frame to it. The sections are then checked for pairs
// of the two parameters of InitFrameParams.
TEST_F(Identifikace, ANewAppraisalGetsItsFirstSheetAndTheSectionsFollowTheMode) {
    TFLVFrame* f = OpenPage();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(review->ReviewData.GetList("Listy vlastnictvi")->Count(), 1u);
    EXPECT_EQ(Sheet()->GetDword("Id"), 1u);
    EXPECT_EQ(review->ReviewData.GetDword("Last LV Index"), 1u);
    EXPECT_EQ(f->DataObject, Sheet());
    EXPECT_EQ(f->mode, 0) << "no title page sets the parameters";

    struct Case {
        int32_t multi, mode;
        std::vector<std::string> sections;
        bool titles;
        // Name handed to Grab; null skips the picture for that case.
        const char* grab;
    };
    // The cases run in turn on one frame, so each has to undo what the one before it showed.
    // Against mode 0, mode 1 adds VXPanel5 and mode 3 drops VXPanel4; modes 2 and 7 share the same
    // nine panels and hide the titles. A multi of 1 takes away VXPanel1, and the last case, with
    // mode -1, must bring it back with the sections of mode 0.
    const Case cases[] = {
        {0, 0, {"VXPanel9", "VXPanel1", "VXPanel2", "VXPanel3", "VXPanel4", "VXPanel6"}, true, "lv_mode0"},
        {0,
         1,
         {"VXPanel9", "VXPanel1", "VXPanel2", "VXPanel3", "VXPanel5", "VXPanel4", "VXPanel6"},
         true,
         "lv_mode1"},
        {0,
         2,
         {"VXPanel1", "VXPanel2", "VXPanel7", "VXPanel3", "VXPanel10", "VXPanel5", "VXPanel8", "VXPanel4",
          "VXPanel6"},
         false,
         "lv_mode2"},
        {0, 3, {"VXPanel9", "VXPanel1", "VXPanel2", "VXPanel3", "VXPanel6"}, true, "lv_mode3"},
        {0,
         7,
         {"VXPanel1", "VXPanel2", "VXPanel7", "VXPanel3", "VXPanel10", "VXPanel5", "VXPanel8", "VXPanel4",
          "VXPanel6"},
         false,
         nullptr},
        {1, 0, {"VXPanel9", "VXPanel2", "VXPanel3", "VXPanel4", "VXPanel6"}, true, nullptr},
        {0, -1, {"VXPanel9", "VXPanel1", "VXPanel2", "VXPanel3", "VXPanel4", "VXPanel6"}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multi << "/" << c.mode);
        f->InitFrameParams(c.multi, c.mode);
        // Shown sorts by position, so layout work still waiting in the event queue has to be done
        // first.
        QApplication::processEvents();
        EXPECT_EQ(Shown(f), c.sections);
        EXPECT_EQ(!f->VXLabel3->isHidden(), c.titles);
        EXPECT_EQ(f->VXButton2->text(), QString::fromUtf8("Ověřit v katastru nemovitostí"));
        if (c.grab) {
            EXPECT_TRUE(Grab(window, c.grab));
        }
    }
}

// The sheet starts with everything a change of location must clear: a building tied to
// municipality part 5, a unit tied to building 3, and the verified flag on both, on the sheet and
// on the appraisal. The value 0xFFFFFFFF stands for "none" in the cleared codes and links.
TEST_F(Identifikace, TheLocationCascadesFromTheRegionAndClearsTheSheetsLinks) {
    TFLVFrame* f = OpenPage([](TVXReview& r) {
        auto* sheet = new TVXDataClassObject(DC_LV());
        auto* b = new TVXDataClassObject(DC_LV_STAVBA());
        b->SetDword("CastObceCode", 5);
        b->SetString("CastObce", "Střed"_vx);
        b->SetBool("IsValidated", true);
        sheet->GetList("Stavby")->Insert(b);
        auto* u = new TVXDataClassObject(DC_LV_JEDNOTKA());
        u->SetDword("StavbaIdx", 3);
        u->SetBool("IsValidated", true);
        sheet->GetList("Jednotky")->Insert(u);
        sheet->SetBool("IsValidated", true);
        r.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet);
        r.ReviewData.SetBool("IsValidated", true);
    });
    ASSERT_NE(f, nullptr);
    ILexikon* lex = Lex();
    const std::vector<TStrCode> regions = List([lex](TStrCode* l) { return lex->GetKraje(l); });
    // Two regions are needed: the second one is chosen for the cascade, and the first serves later
    // as the other region of the typed area code.
    ASSERT_GE(regions.size(), 2u);
    const uint8_t region = static_cast<uint8_t>(regions[1].Kod);
    Set(f->VXSelection4, region);

    TVXDataObject* sheet = Sheet();
    // The expected values are read from the lexicon rather than written as fixed codes. Each level
    // takes the first entry of the list belonging to the level above: first district of the
    // region, first municipality of that district, first area of that municipality.
    const std::vector<TStrCode> districts =
        List([lex, region](TStrCode* l) { return lex->GetOkresy(region, l); });
    ASSERT_FALSE(districts.empty());
    const uint8_t district = static_cast<uint8_t>(districts[0].Kod);
    EXPECT_EQ(sheet->GetByte("Okres"), district) << "the first district follows";
    const std::vector<TStrCode> towns =
        List([lex, region, district](TStrCode* l) { return lex->GetObce(region, district, l); });
    ASSERT_FALSE(towns.empty());
    EXPECT_EQ(sheet->GetDword("Obec"), towns[0].Kod);
    const std::vector<TStrCode> areas =
        List([lex, &towns](TStrCode* l) { return lex->GetKUForObec(towns[0].Kod, l); });
    ASSERT_FALSE(areas.empty());
    EXPECT_EQ(sheet->GetDword("KU"), areas[0].Kod);
    // The official codes of the area and the municipality equal the lexicon's own codes, while
    // those of the region and the district go through the conversion functions tested above.
    EXPECT_EQ(sheet->GetDword("Kód KU"_vx.c_str()), areas[0].Kod);
    EXPECT_EQ(Utf(sheet->GetString("Kód region"_vx.c_str())), Utf(OfficialRegionCode(region)));
    EXPECT_EQ(Utf(sheet->GetString("Kód okres"_vx.c_str())), Utf(OfficialDistrictCode(region, district)));
    EXPECT_EQ(sheet->GetDword("Kód obce"_vx.c_str()), towns[0].Kod);
    EXPECT_EQ(Utf(sheet->GetString("Obec TXT")), Utf(TVXString(towns[0].Text)));
    EXPECT_FALSE(Utf(sheet->GetString("KU TXT")).empty());
    EXPECT_EQ(f->VXStringEdit3->text().toStdString(), Utf(OfficialRegionCode(region))) << "shown read-only";
    EXPECT_FALSE(f->VXStringEdit3->isEnabled());

    auto* b = static_cast<TVXDataClassObject*>(sheet->GetList("Stavby")->GetItem(0));
    auto* u = static_cast<TVXDataClassObject*>(sheet->GetList("Jednotky")->GetItem(0));
    EXPECT_EQ(b->GetDword("CastObceCode"), 0xFFFFFFFFu);
    EXPECT_TRUE(Utf(b->GetString("CastObce")).empty());
    EXPECT_FALSE(b->GetBool("IsValidated"));
    EXPECT_EQ(u->GetDword("StavbaIdx"), 0xFFFFFFFFu);
    EXPECT_FALSE(u->GetBool("IsValidated"));
    EXPECT_FALSE(sheet->GetBool("IsValidated"));
    EXPECT_FALSE(review->ReviewData.GetBool("IsValidated"));

    // A typed area code of another region fills the whole location and the K5 coefficient.
    const uint8_t otherRegion = static_cast<uint8_t>(regions[0].Kod);
    const std::vector<TStrCode> otherDistricts =
        List([lex, otherRegion](TStrCode* l) { return lex->GetOkresy(otherRegion, l); });
    ASSERT_FALSE(otherDistricts.empty());
    // This time the last entry of each list is taken. Where a list has more than one entry, a
    // location filled with first entries, as the cascade does, would differ from the typed area's
    // and fail the checks.
    const uint8_t d2 = static_cast<uint8_t>(otherDistricts.back().Kod);
    const std::vector<TStrCode> otherTowns =
        List([lex, otherRegion, d2](TStrCode* l) { return lex->GetObce(otherRegion, d2, l); });
    ASSERT_FALSE(otherTowns.empty());
    const std::vector<TStrCode> otherAreas =
        List([lex, &otherTowns](TStrCode* l) { return lex->GetKUForObec(otherTowns.back().Kod, l); });
    ASSERT_FALSE(otherAreas.empty());
    const uint32_t typed = otherAreas.back().Kod;
    // A value outside the accepted ones is put in first, so the check below passes only if typing
    // the area code has written a coefficient.
    sheet->SetDouble("Koeficient K5", -1.0);
    // Typing works from the bottom up: the area alone has to determine its municipality, district
    // and region. The cast is there because SetData takes a pointer to non-const data.
    f->VXIntEdit3->SetData(const_cast<uint32_t*>(&typed), soNormalSet);
    QApplication::processEvents();
    EXPECT_EQ(sheet->GetByte("Region"), otherRegion);
    EXPECT_EQ(sheet->GetByte("Okres"), d2);
    EXPECT_EQ(sheet->GetDword("Obec"), otherTowns.back().Kod);
    EXPECT_EQ(sheet->GetDword("KU"), typed);
    EXPECT_EQ(Utf(sheet->GetString("Kód okres"_vx.c_str())), Utf(OfficialDistrictCode(otherRegion, d2)));
    // The area comes from the lexicon at run time, so the test accepts any of the five
    // coefficients instead of expecting a particular one.
    const double k5 = sheet->GetDouble("Koeficient K5");
    EXPECT_TRUE(k5 == 1.2 || k5 == 1.1 || k5 == 1.05 || k5 == 1.0 || k5 == 0.85) << k5;

    // A code the lexicon does not know is refused with its text and changes nothing.
    TVXString message;
    bool valid = true;
    // The code is refused in two places. The validation clears valid and supplies the text; the
    // change handler, called directly as a user's change with onLoad false, shows the same text in
    // a message and leaves the area as it was.
    f->VXIntEdit3Validate(99999999u, message, valid);
    EXPECT_FALSE(valid);
    EXPECT_FALSE(Utf(message).empty());
    // Messages from the earlier steps would spoil the count of exactly one below.
    shown.clear();
    const uint32_t unknown = 99999999u;
    f->VXIntEdit3ChangeData(unknown, false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Upozornění: " + Utf(message));
    EXPECT_EQ(sheet->GetDword("KU"), typed);
}

// While "DttoLV" is set, the land's sheet number is a copy of the building's: it takes 1024 at the
// moment of marking and follows to 2048 when the building's number is edited. Its own edit is
// disabled for that time, and unmarking enables it again.
TEST_F(Identifikace, TheLandsSheetNumberFollowsTheBuildingsWhenMarkedSo) {
    TFLVFrame* f = OpenPage();
    ASSERT_NE(f, nullptr);
    f->InitFrameParams(0, 2);
    TVXDataObject* sheet = Sheet();
    sheet->SetString("LVStavba", "1024");
    f->VXCheckBox1->SetChecked(true);
    // SetChecked and setText change just the control; the call of SetData with a null pointer then
    // carries the control's state into the sheet and sets off the handlers.
    f->VXCheckBox1->SetData(nullptr, soNormalSet);
    QApplication::processEvents();
    EXPECT_TRUE(sheet->GetBool("DttoLV"));
    EXPECT_EQ(Utf(sheet->GetString("LVPozemek")), "1024");
    EXPECT_FALSE(f->VXStringEdit5->isEnabled());
    f->VXStringEdit4->setText("2048");
    f->VXStringEdit4->SetData(nullptr, soNormalSet);
    EXPECT_EQ(Utf(sheet->GetString("LVStavba")), "2048");
    EXPECT_EQ(Utf(sheet->GetString("LVPozemek")), "2048");
    f->VXCheckBox1->SetChecked(false);
    f->VXCheckBox1->SetData(nullptr, soNormalSet);
    QApplication::processEvents();
    EXPECT_TRUE(f->VXStringEdit5->isEnabled());
    EXPECT_EQ(Utf(sheet->GetString("LVPozemek")), "2048") << "the copied number stays";
}

// Trailing slashes of the base address are reduced to one, and the scheme is compared without
// regard to case but kept as written. A base that is empty or has another scheme gives an empty
// address.
TEST(LVViewer, TheAddressIsHttpsOnlyAndTheIdStaysInTheQuery) {
    struct Case {
        const char *base, *kind, *id, *url;
    };
    // The third case shows why the id is percent-encoded: its "&typ=x" would otherwise add a
    // second parameter and its "#" would end the query. The letter č becomes the two UTF-8 bytes
    // %C4%8D.
    const Case cases[] = {
        {"https://nahlizeni.example/", "budova", "1024",
         "https://nahlizeni.example/ZobrazObjekt.aspx?typ=budova&id=1024"},
        {"HTTPS://kn.example//", "parcela", "5", "HTTPS://kn.example/ZobrazObjekt.aspx?typ=parcela&id=5"},
        {"https://kn.example", "jednotka", "7&typ=x #č/",
         "https://kn.example/ZobrazObjekt.aspx?typ=jednotka&id=7%26typ%3Dx%20%23%C4%8D%2F"},
        {"http://kn.example", "budova", "1", ""},
        {"javascript:alert(1)", "budova", "1", ""},
        {"", "budova", "1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LVViewerUrl(Utf8ToVX(c.base), c.kind, Utf8ToVX(c.id)).toStdString(), c.url)
            << c.base << " " << c.id;
}

// An address with plain http counts as not set, so the viewer answers with one message instead of
// opening. An entry of shown is the message's title, a colon and its text.
TEST_F(Identifikace, TheViewerWithoutAnAddressSaysWhereToSetIt) {
    GetOptions(OPT_KOMUNIKACE)->SetString("KN nahlizeni", TVXString("http://kn.example"));
    shown.clear();
    OpenLVViewer("budova", "12"_vx);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0],
        "Ověření v KN: Adresa pro nahlížení do katastru nemovitostí není nastavena (Volby, Komunikace).");
}

// With "Multi LV" set to 1 or 2, the same section opens the list of sheets, TFLVMultiFrame, in
// place of the single sheet's TFLVFrame.
class IdentifikaceSheets : public Identifikace {
protected:
    // An appraisal on several sheets: the first sheet "Id" 1 though the counter was never moved.
    TFLVMultiFrame* OpenList(uint8_t multi) {
        if (!Open(GetMethodologyMarvelna(), [multi](TVXReview& r) {
                r.ReviewData.SetByte("Multi LV", multi);
                auto* sheet = new TVXDataClassObject(DC_LV());
                sheet->SetDword("Id", 1);
                sheet->SetString("Název"_vx.c_str(), "1024"_vx);
                sheet->SetString("KU TXT", "Kamenice"_vx);
                sheet->SetString("Okres TXT", "Jihlava"_vx);
                sheet->SetBool("IsValidated", true);
                r.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet);
            }))
            return nullptr;
        return Show<TFLVMultiFrame>("Identifikace nemovitosti");
    }
    // Texts of one row across the columns; a negative row reads the header. Any other row has to
    // exist in the list.
    static std::vector<std::string> Row(TVXDataSeq* list, int row) {
        std::vector<std::string> out;
        QTreeWidgetItem* item = row < 0 ? list->headerItem() : list->topLevelItem(row);
        for (int c = 0; c < list->columnCount(); ++c)
            out.push_back(item->text(c).toStdString());
        return out;
    }
    // Runs f on the sheet dialog once it is shown modally, then closes it.
    static void WhenDialogShown(std::function<void(TFLV*)> f) {
        // The function is captured by value because the dialog appears after this helper has
        // returned. Variables a test captures by reference must therefore live until the dialog
        // has closed. The reject ends the modal run, so the call that opened the dialog can
        // return.
        WhenModalShown<TFLV>([f](TFLV* dialog) {
            f(dialog);
            dialog->reject();
        });
    }
};

// With a multi of 1 the sheets share one location, shown in VXPanel2 below the list; with 2 each
// row carries its own, so the area and the district become columns and the panel is hidden.
TEST_F(IdentifikaceSheets, TheListShowsItsColumnsByMultiAndNumbersNewSheetsPastEveryId) {
    struct Case {
        uint8_t multi;
        std::vector<std::string> header, first;
        bool location;
        const char* grab;
    };
    const Case cases[] = {
        {1, {"Poř. č.", "Číslo LV", "Ověřeno v KN"}, {"1.", "1024", "ano"}, true, "lv_multi1"},
        {2,
         {"Poř. č.", "Číslo LV", "Katastrální území", "Okres", "Ověřeno v KN"},
         {"1.", "1024", "Kamenice", "Jihlava", "ano"},
         false,
         "lv_multi2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.multi));
        TFLVMultiFrame* f = OpenList(c.multi);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(Row(f->VXDataSeq2, -1), c.header);
        EXPECT_EQ(Row(f->VXDataSeq2, 0), c.first);
        EXPECT_EQ(!f->VXPanel2->isHidden(), c.location);
        EXPECT_EQ(f->VXButton2->text(), QString::fromUtf8("Ověřit v katastru nemovitostí."));
        f->InitFrameParams(-1, -1);
        EXPECT_EQ(f->multi, c.multi) << "parameters not given keep the appraisal's";

        // The counter stood at 0 with sheet 1 on the list: the new sheets are 2 and 3.
        for (uint32_t expected : {2u, 3u}) {
            // A null second argument asks for a blank sheet; the copying test below passes an
            // existing row there instead.
            ASSERT_NE(f->VXDataSeq2->InsertOneItem(-1, nullptr, false), nullptr);
            // Ids run from 1 and positions from 0, so the sheet with "Id" 2 is looked up at
            // position 1. The counter has to move along with each insertion.
            TVXDataObject* added = Sheet(static_cast<int>(expected - 1));
            EXPECT_EQ(added->GetDword("Id"), expected);
            EXPECT_EQ(review->ReviewData.GetDword("Last LV Index"), expected);
        }
        EXPECT_EQ(Row(f->VXDataSeq2, 2)[0], "3.");
        EXPECT_EQ(Row(f->VXDataSeq2, 2).back(), "ne");
        QApplication::processEvents();
        EXPECT_GE(f->VXPanel1->y(), f->VXDataSeq2->geometry().bottom()) << "the list pushes the rest down";
        // The last row is the line for adding a sheet, not a sheet itself, so the count of rows is
        // one above the count of sheets.
        QTreeWidgetItem* adding = f->VXDataSeq2->topLevelItem(f->VXDataSeq2->topLevelItemCount() - 1);
        EXPECT_GE(f->VXDataSeq2->columnWidth(1),
                  f->VXDataSeq2->fontMetrics().horizontalAdvance(adding->text(1)))
            << "the insertion line is not cut";
        EXPECT_TRUE(Grab(window, c.grab));
    }
}

// Copying a sheet has to give its items new numbers, because the source keeps the old ones in the
// same appraisal, and to turn links between units or parcels and buildings towards the copied
// buildings. The copy starts unverified, as do its items.
TEST_F(IdentifikaceSheets, ACopiedSheetNumbersItsItemsAnewAndKeepsItsOwnBuildings) {
    TFLVMultiFrame* f = OpenList(2);
    ASSERT_NE(f, nullptr);
    TVXDataObject* source = Sheet();
    auto add = [source](TVXDataClass* cls, const char* list, uint32_t index, uint32_t building) {
        auto* item = new TVXDataClassObject(cls);
        item->SetDword("Index", index);
        item->SetBool("IsValidated", true);
        // A building of 0 means no link: the field is left alone here and is not checked in the
        // loop below.
        if (building) item->SetDword("StavbaIdx", building);
        source->GetList(list)->Insert(item);
    };
    add(DC_LV_VLASTNIK(), "Vlastnici", 1, 0);
    add(DC_LV_STAVBA(), "Stavby", 2, 0);
    add(DC_LV_STAVBA(), "Stavby", 9, 0);
    add(DC_LV_POZEMEK(), "Pozemky", 4, 9);
    add(DC_LV_JEDNOTKA(), "Jednotky", 5, 2);
    add(DC_LV_JEDNOTKA(), "Jednotky", 6, 77);
    // The counter is deliberately below the highest number in use, 9, so numbering from the
    // counter alone would start at 7 and run into building 9.
    review->ReviewData.SetDword("Last LV ID", 6);
    const size_t links = review->ReviewData.GetList("Vazby")->Count();

    ASSERT_NE(f->VXDataSeq2->InsertOneItem(-1, f->VXDataSeq2->topLevelItem(0), false), nullptr);
    TVXDataObject* copy = Sheet(1);
    EXPECT_EQ(copy->GetDword("Id"), 2u);
    EXPECT_EQ(Utf(copy->GetString("Název"_vx.c_str())), "1024");
    EXPECT_FALSE(copy->GetBool("IsValidated"));
    auto item = [copy](const char* list, int i) {
        return static_cast<TVXDataObject*>(copy->GetList(list)->GetItem(static_cast<uint16_t>(i)));
    };
    // Numbered past the highest in use (9), in the order owners, buildings, parcels, units.
    struct Expect {
        const char* list;
        int i;
        uint32_t index, building;
    };
    // Old building 2 becomes 11 and old building 9 becomes 12, so the parcel's link 9 turns into
    // 12 and the first unit's link 2 into 11. The second unit points to 77, which no building of
    // the source has, and that link stays unchanged.
    const Expect expected[] = {{"Vlastnici", 0, 10, 0}, {"Stavby", 0, 11, 0},    {"Stavby", 1, 12, 0},
                               {"Pozemky", 0, 13, 12},  {"Jednotky", 0, 14, 11}, {"Jednotky", 1, 15, 77}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::string(e.list) + std::to_string(e.i));
        EXPECT_EQ(item(e.list, e.i)->GetDword("Index"), e.index);
        EXPECT_FALSE(item(e.list, e.i)->GetBool("IsValidated"));
        if (e.building) {
            EXPECT_EQ(item(e.list, e.i)->GetDword("StavbaIdx"), e.building);
        }
    }
    EXPECT_EQ(review->ReviewData.GetDword("Last LV ID"), 15u);
    EXPECT_EQ(review->ReviewData.GetList("Vazby")->Count(), links) << "no links are copied";
    // The source must not be renumbered along with its copy.
    EXPECT_EQ(static_cast<TVXDataObject*>(source->GetList("Stavby")->GetItem(1))->GetDword("Index"), 9u);
}

// The mode in which a sheet's dialog opens depends on the category of the appraisal's property
// type. SheetMode has to look at the type at each call, since nothing initialises the frame again
// between the cases.
TEST_F(IdentifikaceSheets, ASheetsDialogTakesTheModeOfThePropertyKind) {
    TFLVMultiFrame* f = OpenList(1);
    ASSERT_NE(f, nullptr);
    // A property type of each kind under the savings-bank methodology.
    struct Case {
        uint8_t kind;
        int32_t mode;
    };
    const Case cases[] = {{8, 3}, {4, 1}, {5, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        uint16_t code = 0;
        // Finds the lowest type code of the wanted category, so the test does not rely on
        // particular codes. The limit of 1000 ends the search, and the assertion after it tells
        // that no code was found.
        while (code < 1000 && GetPropertyCategory(review.get(), code) != c.kind)
            ++code;
        ASSERT_LT(code, 1000);
        review->ReviewData.SetWord("Typ nemovitosti", code);
        EXPECT_EQ(f->SheetMode(), c.mode);
    }
}

// With a multi of 1 the location is edited on the appraisal's own record, and a sheet receives it
// when its dialog is opened from the list. Changing the location withdraws the verification from
// the sheets already there.
TEST_F(IdentifikaceSheets, ASheetOpensInItsDialogWithTheSharedLocationAndANewAreaUnverifiesAll) {
    TFLVMultiFrame* f = OpenList(1);
    ASSERT_NE(f, nullptr);
    ILexikon* lex = Lex();
    const std::vector<TStrCode> regions = List([lex](TStrCode* l) { return lex->GetKraje(l); });
    ASSERT_FALSE(regions.empty());
    Set(f->VXSelection4, static_cast<uint8_t>(regions[0].Kod));
    TVXDataObject& data = review->ReviewData;
    const uint32_t area = data.GetDword("KU");
    ASSERT_NE(area, 0xFFFFFFFFu);
    EXPECT_EQ(data.GetDword("Kód KU"_vx.c_str()), area);
    EXPECT_FALSE(Utf(data.GetString("Obec TXT")).empty());
    EXPECT_EQ(Row(f->VXDataSeq2, 0).back(), "ne") << "a new area unverifies every sheet";
    EXPECT_FALSE(Sheet()->GetBool("IsValidated"));
    EXPECT_EQ(Utf(data.GetString("Kód region"_vx.c_str())), Utf(OfficialRegionCode(regions[0].Kod)));

    bool seen = false;
    // The hook is set before the dialog is opened, because VXDataSeq2CreateInterface does not
    // return until the modal dialog has closed. The seen flag proves that the checks inside really
    // ran.
    WhenDialogShown([&](TFLV* dialog) {
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("List vlastnictví - LV"));
        EXPECT_EQ(dialog->FLVFrame1->DataObject, Sheet());
        EXPECT_EQ(dialog->FLVFrame1->mode, f->SheetMode());
        EXPECT_TRUE(dialog->FLVFrame1->VXPanel1->isHidden()) << "the list holds the location";
        EXPECT_TRUE(dialog->FLVFrame1->VXButton1->isHidden());
        EXPECT_TRUE(Grab(dialog, "lv_sheet_dialog"));
        // The change is written straight to the record while the dialog is open, to see whether
        // the list's row is refreshed afterwards.
        Sheet()->SetString("Název"_vx.c_str(), "2048"_vx);
    });
    // Set again so that the check after the dialog shows the flag being cleared by this step and
    // not by the change of region above.
    data.SetBool("IsValidated", true);
    f->VXDataSeq2CreateInterface(Sheet());
    EXPECT_TRUE(seen);
    TVXDataObject* sheet = Sheet();
    EXPECT_EQ(sheet->GetDword("KU"), area);
    EXPECT_EQ(sheet->GetDword("Kód KU"_vx.c_str()), area);
    EXPECT_EQ(Utf(sheet->GetString("Kód region"_vx.c_str())), Utf(data.GetString("Kód region"_vx.c_str())));
    EXPECT_EQ(Utf(sheet->GetString("Obec TXT")), Utf(data.GetString("Obec TXT")));
    // The lexicon works with a current area: it has to be selected by its code before its name can
    // be read. The sheet came with the name "Kamenice", so this also proves that the old text was
    // replaced.
    lex->put_KodKU(area);
    const char* name = nullptr;
    lex->get_NazevKU(&name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Utf(sheet->GetString("KU TXT")), Utf(TVXString(name))) << "the area's name from the lexicon";
    EXPECT_EQ(Row(f->VXDataSeq2, 0)[1], "2048") << "the row follows the dialog";
    EXPECT_FALSE(data.GetBool("IsValidated"));
    EXPECT_EQ(f->ButtonImage, 2);
}

class IdentifikaceVerification : public WithKatastrServer<Identifikace> {
protected:
    // Wraps the given persons in the SOAP response of the person search. An empty string makes a
    // well-formed answer that names nobody, which the verification reports as a problem.
    static std::string Answer(const std::string& persons) {
        return "<?xml version=\"1.0\"?><S:Envelope "
               "xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
               "<v:NajdiOSResponse xmlns:v=\"urn:v\"><v:vysledek/><v:OSList>" +
               persons + "</v:OSList></v:NajdiOSResponse></S:Body></S:Envelope>";
    }
};

// Three clicks on one button: an answer without persons leaves the sheet unverified, an answer
// with one person verifies it, and a third click sends no request. The parcel follows into the
// land method's plot list.
TEST_F(IdentifikaceVerification, VerifyAllShowsTheProblemsAndTheOutcomeOnItsButton) {
    TFLVFrame* f = OpenPage([](TVXReview& r) {
        auto* sheet = new TVXDataClassObject(DC_LV());
        sheet->SetString("Název"_vx.c_str(), "LV 12"_vx);
        auto* owner = new TVXDataClassObject(DC_LV_VLASTNIK());
        owner->SetString("Vlastnik.ICO", "515101/1234");
        sheet->GetList("Vlastnici")->Insert(owner);
        auto* parcel = new TVXDataClassObject(DC_LV_POZEMEK());
        parcel->SetString("PCKmen", "1024");
        parcel->SetBool("IsManual", true);
        parcel->SetDword("Index", 7);
        parcel->SetDword("Vymera", 640);
        sheet->GetList("Pozemky")->Insert(parcel);
        r.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet);
    });
    ASSERT_NE(f, nullptr);

    server->Queue(200, Answer(""));
    std::vector<std::string> lines;
    // The click below does not return while the verification window waits for a choice, so a timer
    // has to answer it from within. It polls every 5 ms until the window is waiting, and stops
    // itself before acting so that the answer is given once.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [this, timer, &lines] {
        if (!eval->Waiting()) return;
        timer->stop();
        timer->deleteLater();
        lines.push_back(eval->Memo1->toPlainText().toStdString());
        EXPECT_TRUE(Grab(eval.get(), "lv_problems"));
        QTest::mouseClick(eval->BitBtn3, Qt::LeftButton);
    });
    timer->start(5);
    f->VXButton2->click();
    QApplication::processEvents();
    // An empty list would mean that the window never came to wait and the timer did nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "LV 12: Oprávněnou osobu s rodným číslem 515101/1234 se nepodařilo v katastru nemovitostí "
              "ověřit. ");
    EXPECT_FALSE(eval->isVisible());
    EXPECT_EQ(f->ButtonImage, 2);
    EXPECT_EQ(f->VXButton2->text(), QString::fromUtf8("Ověřit v katastru nemovitostí"));
    EXPECT_FALSE(Sheet()->GetBool("IsValidated"));

    // No timer is set for this click: the person is found, so the window has no problem to put to
    // the user and the call returns by itself.
    server->Queue(200, Answer("<v:OS><v:idOS>OS1</v:idOS><v:jmeno>Jan</v:jmeno><v:prijmeni>Novák</v:prijmeni>"
                              "<v:vlastnikTyp>OFO</v:vlastnikTyp></v:OS>"));
    f->VXButton2->click();
    QApplication::processEvents();
    EXPECT_EQ(f->ButtonImage, 0);
    EXPECT_EQ(f->VXButton2->text(), QString::fromUtf8("Úspěšně ověřeno v katastru nemovitostí"));
    EXPECT_TRUE(Sheet()->GetBool("IsValidated"));
    EXPECT_TRUE(review->ReviewData.GetBool("IsValidated"));
    EXPECT_TRUE(Grab(window, "lv_verified"));

    // The land plot list follows the verification.
    TVXMethod* land = nullptr;
    TVXList* objects = review->GetObjects();
    for (uint32_t i = 0; objects && i < objects->Count() && !land; ++i) {
        auto* o = static_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        for (uint32_t m = 0; m < o->MethodCount(); ++m)
            if (o->GetMethod(m)->Variant && o->GetMethod(m)->Variant->Kind == 202) land = o->GetMethod(m);
    }
    ASSERT_NE(land, nullptr);
    // The sheet's one parcel, with its area of 640, makes up the whole plot list and its total.
    EXPECT_EQ(land->Input.GetList("Pozemky")->Count(), 1u);
    EXPECT_EQ(land->Input.GetDouble("Plocha celkem"), 640.0);

    // The server has already counted the earlier requests, so the count is compared with its value
    // just before the click.
    const int requests = server->RequestCount();
    f->VXButton2->click();
    QApplication::processEvents();
    EXPECT_EQ(server->RequestCount(), requests) << "a verified sheet is not verified again";

    // Leaving the page with a new used parcel: the plot list follows at closing.
    auto* more = new TVXDataClassObject(DC_LV_POZEMEK());
    more->SetString("PCKmen", "1025");
    more->SetDword("Index", 8);
    more->SetDword("Vymera", 100);
    Sheet()->GetList("Pozemky")->Insert(more);
    const std::vector<std::string> pages = Sections();
    // Any other section will do; showing it is what closes this page.
    const auto other = std::find_if(pages.begin(), pages.end(),
                                    [](const std::string& p) { return p != "Identifikace nemovitosti"; });
    ASSERT_NE(other, pages.end());
    Show<QWidget>(other->c_str());
    EXPECT_EQ(land->Input.GetList("Pozemky")->Count(), 2u);
}

// The location is given on the appraisal alone and the sheet is left without it, so finding
// "Kamenice" and "CZ063" on the sheet afterwards proves that verifying from the list copied them
// there.
TEST_F(IdentifikaceVerification, VerifyAllOfTheListGivesEverySheetTheSharedLocation) {
    if (!Open(GetMethodologyMarvelna(), [](TVXReview& r) {
            r.ReviewData.SetByte("Multi LV", 1);
            r.ReviewData.SetString("Obec TXT", "Kamenice"_vx);
            r.ReviewData.SetString("Kód region"_vx.c_str(), "CZ063"_vx);
            auto* sheet = new TVXDataClassObject(DC_LV());
            sheet->SetDword("Id", 1);
            sheet->SetString("Název"_vx.c_str(), "LV 12"_vx);
            auto* owner = new TVXDataClassObject(DC_LV_VLASTNIK());
            owner->SetString("Vlastnik.ICO", "515101/1234");
            sheet->GetList("Vlastnici")->Insert(owner);
            r.ReviewData.GetList("Listy vlastnictvi")->Insert(sheet);
        }))
        FAIL();
    auto* f = Show<TFLVMultiFrame>("Identifikace nemovitosti");
    ASSERT_NE(f, nullptr);
    server->Queue(200, Answer("<v:OS><v:idOS>OS1</v:idOS><v:jmeno>Jan</v:jmeno><v:prijmeni>Novák</v:prijmeni>"
                              "<v:vlastnikTyp>OFO</v:vlastnikTyp></v:OS>"));
    f->VXButton2->click();
    QApplication::processEvents();
    EXPECT_EQ(f->ButtonImage, 0);
    EXPECT_EQ(f->VXButton2->text(), QString::fromUtf8("Úspěšně ověřeno v katastru nemovitostí"));
    EXPECT_TRUE(review->ReviewData.GetBool("IsValidated"));
    EXPECT_EQ(Utf(Sheet()->GetString("Obec TXT")), "Kamenice");
    EXPECT_EQ(Utf(Sheet()->GetString("Kód region"_vx.c_str())), "CZ063");
    // With a multi of 1 the list has three columns, and the one at index 2 tells whether the sheet
    // is verified.
    EXPECT_EQ(f->VXDataSeq2->topLevelItem(0)->text(2).toStdString(), "ano");
}

} // namespace
