// The options dialog over the program's options tree in the test's sandbox: the pages' bound
// items, choices and limits, the copy that reaches the program only when confirmed, the resets
// and the behaviours the pages add.

#include "BankTechnicians.h"
#include "Directories.h"
#include "FOptions.h"
#include "MainWindow.h"
#include "ModelRegistration.h"
#include "OptionPages.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "RtfStorage.h"
#include "SouborProfilu.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXColorPick.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Comparisons go through a plain std::string, so the expected texts are matched byte for byte as
// UTF-8 and a failing check can print both sides.
std::string Utf8(const TVXString& s) {
    return VXToUtf8(s);
}

// The literals carry Czech letters and signs such as ÷, so they are decoded explicitly as UTF-8
// and this source has to stay saved in that encoding.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What a row expects of its control. Text and Folder are the same edit class; the difference is
// that a Folder row must also have a button beside it, which EveryCaptionEditsItsItem looks up by
// name.
enum Kind { Text, Folder, Check, Int, Number, Choice, Rich, Color };

// One expected binding between a caption and an option. Captions alone don't identify a row:
// "Heslo:" and "Uživatelské jméno:" stand twice on page 9, so the item is the key and the caption
// is checked against it.
struct Bound {
    // Index into TFOptions::Pages, which is also the tab index. It is not the OPT_ section number;
    // the two numberings differ.
    int page;
    const char* caption;
    // Path of the value inside the page's section. The control carries it twice, as its object
    // name for findChild and as its Reference for the data binding, so renaming an option means
    // changing both.
    const char* item;
    Kind kind;
};

// Every page's captions with their items and kinds, as the valuer sees them.
const Bound kBound[] = {
    {0, "Adresář pro načítání odhadů:", "Adresar open", Folder},
    {0, "Adresář pro data ÚRS:", "Adresar URS", Folder},
    {0, "Adresář pro data RTS:", "Adresar RTS", Folder},
    {0, "Adresář pro uživatelská data:", "Adresar userdata", Folder},
    {0, "Posudky všech metodik ukládat do jednoho adresáře", "Is multi save", Check},
    {0, "Adresář pro ukládání odhadů:", "Adresar", Folder},
    {0, "Vyhláška 178", "Adresar multi save.#0", Folder},
    {0, "Vyhláška 76", "Adresar multi save.#11", Folder},
    {0, "Marvela", "Adresar multi save.#13", Folder},
    {0, "Pelmorská banka", "Adresar multi save.#14", Folder},
    {0, "Výchozí název souboru při zadávání jména nového posudku či odhadu:", "Default name", Text},
    {1, "Používat oddělovač tisíců v editorech čísel", "Edit tis space", Check},
    {1, "Smazat obsah jednořádkových editorů před začátkem editace", "Begin overwrite", Check},
    {1, "Automaticky zaměňovat uvozovky za oblé", "Auto corr RQ", Check},
    {1, "Automatický horní index za metry", "Auto corr m23", Check},
    {1, "Při spuštění programu obnovovat poslední stav programu", "Restore program status", Check},
    {1, "Při startu programu automaticky zjišťovat, je-li k dispozici aktualizace", "Check update", Check},
    {1, "Počet konstrukcí automaticky pamatovaných Editorem vybavení (0 až 20):", "EV count", Int},
    {1, "Automatické ukládání posudku", "Auto save", Check},
    {1, "Interval vytváření záložní bezpečnostní kopie:", "Interval AS", Number},
    {1, "Rozlišení ukládaných fotografií (v dpi):", "DPI", Int},
    {1, "Kvalita ukládaných fotografií s JPEG kompresí (0 až 100 %):", "Kvalita JPEG", Int},
    {1, "Vzhled:", "Vzhled", Choice},
    {1, "Kvalita exportovaných fotografií do PDF:", "Kvalita PDF", Choice},
    {1, "Ukládat nastavení programu do souboru", "OptionsInFile", Check},
    {1, "Vyžadovat zadání jména souboru ihned při vytvoření", "Required name", Check},
    {1, "Generovat seznam podkladů automaticky ze seznamu podkladů a příloh", "Auto podklady", Check},
    {1, "Aktivovat variantu pro interní techniky banky", "Activate internal", Check},
    {1, "E-mail pro zasílání ocenění:", "Email internal", Text},
    {2, "Záhlaví první stránky:", "HeaderFirst", Rich},
    {2, "Záhlaví ostatních stránek:", "HeaderAll", Rich},
    {2, "Pata první stránky:", "FooterFirst", Rich},
    {2, "Pata ostatních stránek:", "FooterAll", Rich},
    {2, "Levý okraj:", "Stranka LO", Number},
    {2, "Pravý okraj:", "Stranka PO", Number},
    {2, "Horní okraj:", "Stranka HO", Number},
    {2, "Dolní okraj:", "Stranka DO", Number},
    {5, "Dělení:", "Symbol div", Choice},
    {5, "Násobení:", "Symbol mul", Choice},
    {5, "Desetinný symbol:", "Symbol dec", Choice},
    {5, "Oddělovač tisíců:", "Symbol tis", Choice},
    {5, "Formát měny:", "Symbol cur", Choice},
    {5, "Profil vzhledu posudku:", "Profil", Choice},
    {6, "Barva aktivní položky:", "ColorItem.#0", Color},
    {6, "Barva textu aktivní položky:", "ColorItem.#1", Color},
    {6, "Barva neaktivní položky:", "ColorItem.#2", Color},
    {6, "Barva textu neaktivní položky:", "ColorItem.#3", Color},
    {6, "Barva editované položky:", "ColorItem.#4", Color},
    {6, "Barva textu editované položky:", "ColorItem.#5", Color},
    {6, "Barva zakázané položky:", "ColorItem.#6", Color},
    {6, "Barva textu zakázané položky:", "ColorItem.#7", Color},
    {6, "Barva stisknutého tlačítka:", "ColorItem.#8", Color},
    {6, "Barva textu stisknutého tlačítka:", "ColorItem.#9", Color},
    {6, "Barva vybrané karty:", "ColorItem.#10", Color},
    {6, "Barva textu vybrané karty:", "ColorItem.#11", Color},
    {6, "Přebírat nastavení barev z MS Windows", "Take widows colors", Check},
    {7, "Zaokrouhlování během výpočtu na:", "Zaokr V", Number},
    {7, "Zaokrouhlování cen jednotlivých objektů na:", "Zaokr O", Number},
    {7, "Zaokrouhlování výsledné ceny v rekapitulaci na:", "Zaokr R", Number},
    {7, "Zaokrouhlování výsledné ceny obecné na:", "Zaokr C", Number},
    {7, "Koeficient inflace pro výpočet ceny dle vyhlášky:", "Koeficient inflace", Number},
    {8, "WWW adresa iPrijemny:", "Host", Text},
    {8, "Název certifikátu:", "Certificate", Text},
    {8, "Webová služba:", "Service", Text},
    {8, "Verze programu pro:", "Interní odhad", Choice},
    {8, "Jméno a příjmení technika:", "Technik", Text},
    {8, "Technik banky:", "Technik ičo", Choice},
    {9, "Použít vnitřního klienta elektronické pošty", "Pouzit interni e-mail", Check},
    {9, "Zobrazované jméno odesílatele:", "Odesilatel jmeno", Text},
    {9, "Vaše adresa elektronické pošty:", "Odesilatel email", Text},
    {9, "Adresa:", "SMTP server", Text},
    {9, "Port:", "SMTP port", Int},
    {9, "Server vyžaduje ověření přístupu", "SMTP pouzit auth", Check},
    {9, "Uživatelské jméno:", "SMTP uzivatelske jmeno", Text},
    {9, "Heslo:", "SMTP heslo", Text},
    {9, "Adresa služby (https://):", "KN sluzba", Text},
    {9, "Uživatelské jméno:", "KN uzivatel", Text},
    {9, "Heslo:", "KN heslo", Text},
    {9, "Certifikáty autorit služby (PEM):", "KN CA", Text},
    {9, "Adresa nahlížení do katastru:", "KN nahlizeni", Text},
    {9, "Certifikát pro elektronický podpis:", "KN certifikat", Text},
    {10, "Při uvedení neznámého objednatele:", "Akce_novy_objednatel", Choice},
    {10, "Při uvedení pozměněného známého objednatele:", "Akce_zmeneny_objednatel", Choice},
    {10, "Při ukládání nových odhadů:", "Akce_novy_odhad", Choice},
    {10, "Při ukládání známých odhadů:", "Akce_znamy_odhad", Choice},
    {10, "Při přidávání záznamu do deníku automaticky zobrazit detail", "Denik_detail_automaticky", Check},
};

// The expert's fields, on "Uživatel" (3) and "Uživatel 2" (4) alike.
const Bound kExpert[] = {
    {0, "Titul:", "Znalec.Titul pred", Text},
    {0, "Jméno:", "Znalec.Jmeno", Text},
    {0, "Příjmení:", "Znalec.Prijmeni", Text},
    {0, "Společnost:", "Znalec.Spolecnost", Text},
    {0, "Ulice:", "Znalec.Ulice", Text},
    {0, "č. p.:", "Znalec.CP", Text},
    {0, "č. o.:", "Znalec.CO", Text},
    {0, "Město:", "Znalec.Mesto", Text},
    {0, "PSČ:", "Znalec.PSC", Text},
    {0, "Město v 6. pádě:", "Město v 6 pádě", Text},
    {0, "Pohlaví:", "Pohlaví", Choice},
    {0, "Telefonní číslo (pokud se má uvádět v posudku):", "Telefon", Text},
    {0, "E-mail:", "e-mail", Text},
    {0, "Osobní číslo odhadce:", "Os cislo", Text},
    {0, "IČ:", "IC", Text},
    {0, "DIČ:", "DIC", Text},
    {0, "Fax:", "Fax", Text},
    {0, "Koncesní listina:", "Zivnostensky list", Rich},
    {0, "Znalecká doložka:", "Znalecká doložka", Rich},
};

// Tells whether the control is of the class its kind asks for. The cast pointer turns into the
// result, so a null widget or a foreign class gives false and a derived class passes. A new Kind
// needs its own case, or it falls through to the final false.
bool IsKind(QWidget* w, Kind kind) {
    switch (kind) {
    case Text:
    case Folder:
        return dynamic_cast<TVXStringEdit*>(w);
    case Check:
        return dynamic_cast<TVXCheckBox*>(w);
    case Int:
        return dynamic_cast<TVXIntEdit*>(w);
    case Number:
        return dynamic_cast<TVXDoubleEdit*>(w);
    case Choice:
        return dynamic_cast<TVXSelection*>(w);
    case Rich:
        return dynamic_cast<TVXRichText*>(w);
    case Color:
        return dynamic_cast<TVXColorPick*>(w);
    }
    return false;
}

// Gives each test a fresh options tree and keeps track of the dialogs it opens. Tests write the
// program's options through GetOptions before Open when the dialog should start from them; later
// writes go to the dialog's copy, because the copy is separate from the program's tree.
class OptionsDialog : public ::testing::Test {
protected:
    // The library, the globals, the controls and the model are set up before the options are
    // touched. Running mode 2 is the start state of the tests here; only
    // RunningModeDecidesTheBankTechnicianControls goes through the others.
    void SetUp() override {
        VXLibraryInit();
        InitGlobals();
        InitVXControls();
        RegisterAppraisalModel();
        GetOptions(OPT_PROGRAM)->SetByte("Running mode", 2);
    }
    // Dialogs go first and the options last, so no dialog is still alive when the tree is freed.
    void TearDown() override {
        // The loop variable is a reference to the QPointer, so it turns null by itself when a
        // dialog has already been freed, and those are skipped.
        for (QPointer<TFOptions>& d : opened)
            if (d) {
                // Cancelling first closes the dialog without the question about unsaved changes.
                // The delete that follows does not wait for the event loop, and it is harmless if
                // the pointer has become null meanwhile.
                d->ZrusitClick();
                delete d.data();
            }
        FreeOptions();
    }
    // Opens the dialog the way the program does and remembers it for TearDown. The caller gets a
    // plain pointer and must not delete it; a test that closes the dialog must not use the pointer
    // once deferred deletes have run.
    TFOptions* Open() {
        TFOptions* d = ShowOptionsDialog();
        opened.push_back(d);
        return d;
    }
    // Finds a control by its item name within one page. The search must stay on the page, because
    // pages 3 and 4 repeat the expert's item names. The result is null when the name is missing or
    // the control is not a T; with the default T any widget of that name is found.
    template <typename T = QWidget> T* Control(TFOptions* d, int page, const char* item) {
        return d->Pages[page]->findChild<T*>(Q(item));
    }
    // Guarded pointers, since a dialog frees itself after closing and a plain pointer would then
    // dangle in TearDown.
    std::vector<QPointer<TFOptions>> opened;
};

// Fixes the order that the other tests rely on when they use bare page indexes: tab, page and
// section have to agree at each index.
TEST_F(OptionsDialog, TabsAndPagesStandInTheirOrder) {
    TFOptions* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), Q("Nastavení"));
    EXPECT_FALSE(d->isModal());
    const char* tabs[] = {"Adresáře", "Program", "Stránka",         "Uživatel",   "Uživatel 2",    "Tisk",
                          "Barvy",    "Výpočet", "Dorvanská banka", "Komunikace", "Znalecký deník"};
    // Names of the sections in the options tree, in tab order. They are keys and not captions, so
    // they are compared with the object a page holds and not with text on screen.
    const char* sections[] = {"Adresar",         "Program",    "Page",          "User",
                              "User2",           "Print",      "Color",         "Count",
                              "Dorvanska banka", "Komunikace", "Znalecky denik"};
    // Asserted and not just expected, so the loop below does not index past the end when a tab is
    // missing.
    ASSERT_EQ(d->PageControl1->count(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(d->PageControl1->tabText(i), Q(tabs[i]));
        // Page 8 exists and is bound like the rest, but its tab is hidden. Hiding it instead of
        // leaving it out keeps the indexes of pages 9 and 10 in place.
        EXPECT_EQ(d->PageControl1->isTabVisible(i), i != 8) << i;
        // Compares addresses: the page has to edit the very object inside this dialog's copy. An
        // equal object elsewhere would lose the edits on Ok.
        EXPECT_EQ(d->Pages[i]->DataObject, d->Copy()->GetDataObject(sections[i])) << sections[i];
    }
    for (auto [name, caption] : {std::pair{"BOk", "Ok"}, std::pair{"BZrusit", "Zrušit"},
                                 std::pair{"BResetPage", "Nastavit původní hodnoty aktuální karty"},
                                 std::pair{"BResetAll", "Nastavit vše na původní hodnoty (VEXOR-KYV)"}})
        EXPECT_EQ(d->findChild<TVXButton*>(name)->text(), Q(caption));
}

// Checks the binding tables row by row: the control exists, has the right class, refers to its
// item and carries its caption. At the end one value is written to show where an edit lands.
TEST_F(OptionsDialog, EveryCaptionEditsItsItem) {
    TFOptions* d = Open();
    std::vector<Bound> rows(std::begin(kBound), std::end(kBound));
    // Each expert row is used twice. The row is taken by value, its placeholder page 0 is replaced
    // by 3 or 4, and the copy is appended, so kExpert itself stays unchanged.
    for (int page : {3, 4})
        for (Bound b : kExpert) {
            b.page = page;
            rows.push_back(b);
        }
    // This switch belongs to the second expert only, so it can't stand in the shared table.
    rows.push_back({4, "Umožnit používání druhého uživatele", "Enable", Check});
    for (const Bound& b : rows) {
        SCOPED_TRACE(std::string(b.caption) + " / " + b.item);
        // Looked up as a plain QWidget on purpose. A control of the wrong class is then still
        // found and fails at IsKind, which tells it apart from one that is missing.
        QWidget* control = Control(d, b.page, b.item);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(IsKind(control, b.kind));
        EXPECT_EQ(TVXWinControl::Of(control)->Reference, Q(b.item));
        // A check box shows its caption itself; the other kinds need a label next to them.
        if (b.kind == Check) {
            EXPECT_EQ(static_cast<TVXCheckBox*>(control)->text(), Q(b.caption));
        } else {
            bool captioned = false;
            // The label must have the caption and also point to this control as its buddy. Text
            // alone would let the SMTP "Heslo:" label satisfy the check for the "KN heslo" edit.
            // One matching label on the page is enough.
            for (auto* label : d->Pages[b.page]->findChildren<TVXLabel*>())
                captioned |= label->text() == Q(b.caption) && label->buddy() == control;
            EXPECT_TRUE(captioned);
        }
        // The button's name is derived from the item: "Adresar URS" needs a "Button Adresar URS".
        // ChosenFolderChangesOnlyItsItem clicks the buttons by the same names.
        if (b.kind == Folder) {
            EXPECT_NE(d->Pages[b.page]->findChild<TVXButton*>(QStringLiteral("Button ") + Q(b.item)),
                      nullptr);
        }
    }
    // "Vypracoval" is kept but not shown; the second expert's postcode edit is the only other one.
    EXPECT_EQ(Control(d, 3, "Vypracoval"), nullptr);

    // A control writes into the dialog's copy, never into the program's options.
    auto* name = Control<TVXStringEdit>(d, 0, "Default name");
    // setText changes only what the edit shows. SetData with a null pointer then takes the value
    // from the edit itself, validates it and writes it to the bound object; it returns false when
    // the value is refused.
    name->setText("Znalecky posudek");
    ASSERT_TRUE(name->SetData(nullptr, soNormalSet));
    EXPECT_EQ(Utf8(d->Copy()->GetDataObject("Adresar")->GetString("Default name")), "Znalecky posudek");
    EXPECT_EQ(Utf8(GetOptions(OPT_ADRESAR)->GetString("Default name")), "Posudek");
}

// Checks the values stored for each choice and the ranges of the number edits. The stored values
// matter as much as the captions, because they are what saved options contain.
TEST_F(OptionsDialog, ChoicesAndLimits) {
    // The technicians are supplied before the dialog opens, because the "Technik ičo" choice is
    // expected to list them. The code given as the text "1001" appears there as the number 1001.
    SetBankTechnicians({{"1001", "Petr Novák"_vx, {}}, {"1002", "Jana Malá"_vx, {}}});
    TFOptions* d = Open();
    struct Choices {
        int page;
        const char* item;
        // Value and caption pairs in the order shown to the user. The order is not always
        // ascending: "Interní odhad" lists 1 before 0. Spaces inside the captions count too, as in
        // " 75 %".
        std::vector<std::pair<int32_t, const char*>> rows;
    };
    const Choices choices[] = {
        {1, "Vzhled", {{0, "Tamvaronix"}, {1, "TAM3000"}}},
        {1, "Kvalita PDF", {{0, "100 %"}, {1, " 75 %"}, {2, " 50 %"}, {3, " 25 %"}, {4, " 10 %"}}},
        {3, "Pohlaví", {{0, "Muž"}, {1, "Žena"}}},
        {5, "Symbol div", {{0, " / "}, {1, " : "}, {2, " ÷ "}}},
        {5, "Symbol mul", {{0, " * "}, {1, " • "}, {2, " × "}, {3, " · "}}},
        {5, "Symbol dec", {{0, " , "}, {1, " . "}}},
        {5, "Symbol tis", {{0, " mezera "}, {1, "žádný"}, {2, " . "}, {3, " , "}}},
        {5,
         "Symbol cur",
         {{0, "krátká pomlčka"},
          {1, "dlouhá pomlčka"},
          {2, "2x dlouhá pomlčka"},
          {3, "dlouhá pomlčka + 2x mezera"},
          {4, "00"}}},
        {8, "Interní odhad", {{1, "externí odhadce"}, {0, "interní techniky banky"}}},
        {8, "Technik ičo", {{1001, "Petr Novák"}, {1002, "Jana Malá"}}},
        {10,
         "Akce_novy_objednatel",
         {{0, "nedělat nic"},
          {1, "dotázat se na přidání do databáze"},
          {2, "automaticky přidat do databáze"}}},
        {10,
         "Akce_zmeneny_objednatel",
         {{0, "nedělat nic"},
          {1, "dotázat se na aktualizaci záznamu v databázi"},
          {2, "automaticky aktualizovat v databázi"}}},
        {10,
         "Akce_novy_odhad",
         {{0, "nepřidávat do ZD"}, {1, "dotázat se na přidání do ZD"}, {2, "automaticky přidat do ZD"}}},
        {10,
         "Akce_znamy_odhad",
         {{0, "neaktualizovat v ZD"},
          {1, "dotázat se na aktualizaci v ZD"},
          {2, "automaticky aktualizovat v ZD"}}},
    };
    for (const Choices& c : choices) {
        SCOPED_TRACE(c.item);
        auto* choice = Control<TVXSelection>(d, c.page, c.item);
        ASSERT_NE(choice, nullptr);
        // The table is a plain array closed by an entry whose value is SEL_END; there is no
        // separate length.
        const SelItem* table = choice->ChoiceTable();
        ASSERT_NE(table, nullptr);
        size_t n = 0;
        // Stops at whichever list ends first, so neither is read past its end. With five rows
        // expected, a table of six stops at n = 5 and fails the SEL_END check, while a table of
        // four stops at n = 4 and fails the count check.
        for (; table[n].value != SEL_END && n < c.rows.size(); ++n) {
            EXPECT_EQ(table[n].value, c.rows[n].first);
            EXPECT_EQ(Utf8(TVXString(table[n].caption)), c.rows[n].second);
        }
        EXPECT_EQ(table[n].value, SEL_END);
        EXPECT_EQ(n, c.rows.size());
    }

    // Expected storage type and bounds of a whole-number edit. Where both bounds are 0 they don't
    // describe the values the edit can show: the port has 0 and 0 and displays 2525 in Pictures.
    struct IntLimit {
        int page;
        const char* item;
        eIntType type;
        int32_t min, max;
    };
    for (const IntLimit& l :
         {IntLimit{1, "EV count", itByte, 0, 20}, IntLimit{1, "DPI", itWord, 0, 0},
          IntLimit{1, "Kvalita JPEG", itByte, 0, 0}, IntLimit{9, "SMTP port", itWord, 0, 0}}) {
        auto* edit = Control<TVXIntEdit>(d, l.page, l.item);
        EXPECT_EQ(edit->IntType, l.type) << l.item;
        EXPECT_EQ(edit->MinValue, l.min) << l.item;
        EXPECT_EQ(edit->MaxValue, l.max) << l.item;
    }
    // Bounds of the decimal edits. They are compared exactly, so 0.005 has to be the same double
    // in the control as in this table.
    struct NumberLimit {
        int page;
        const char* item;
        double min, max;
    };
    for (const NumberLimit& l :
         {NumberLimit{1, "Interval AS", 1, 60}, NumberLimit{7, "Zaokr V", 0.005, 1000000},
          NumberLimit{7, "Zaokr C", 0.005, 1000000}}) {
        auto* edit = Control<TVXDoubleEdit>(d, l.page, l.item);
        EXPECT_EQ(edit->MinValue, l.min) << l.item;
        EXPECT_EQ(edit->MaxValue, l.max) << l.item;
    }
    // Out of range is refused with the library's warning and nothing is written.
    MessageBoxRecorder boxes;
    auto* ev = Control<TVXIntEdit>(d, 1, "EV count");
    // One above the maximum of 20, yet still within a byte, so it is the edit's range that refuses
    // it and not the size of the stored type.
    ev->setText("21");
    EXPECT_FALSE(ev->SetData(nullptr, soNormalSet));
    // The copy keeps the 10 it had before, which shows that the check comes before the write.
    EXPECT_EQ(d->Copy()->GetDataObject("Program")->GetByte("EV count"), 10);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // The test empties the list itself, as TearDown makes no such call and the next test should
    // not start with these technicians.
    SetBankTechnicians({});
}

// Follows one telephone number through the ways of leaving the dialog: cancel, the close box
// answered No and Yes, and Ok with a second dialog open. The parts run in this order because each
// expects what the one before left in the program's options.
TEST_F(OptionsDialog, OnlyOkAndYesAtTheCloseBoxReachTheProgram) {
    // Types a number and commits it to the dialog's copy. The ASSERT inside ends only this lambda,
    // so a failure is recorded but the test carries on.
    auto change = [&](TFOptions* d, const char* text) {
        auto* phone = Control<TVXStringEdit>(d, 3, "Telefon");
        phone->setText(text);
        ASSERT_TRUE(phone->SetData(nullptr, soNormalSet));
    };
    // The program's own section, fetched once and read after each way of closing. Confirming
    // therefore has to write into this object; replacing it would leave the pointer dangling.
    TVXDataObject* user = GetOptions(OPT_USER);
    {
        // A guarded pointer, so that the test can see the dialog go without touching freed memory.
        QPointer<TFOptions> d = Open();
        change(d, "111");
        MessageBoxRecorder boxes;
        d->BZrusit->click();
        EXPECT_TRUE(boxes.Shown().empty()) << "Zrušit asks nothing";
        // The dialog is freed by a deferred delete, which normally waits for the event loop. No
        // loop runs here, so the pending deletes are carried out by hand before the pointer is
        // checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull()) << "the dialog is freed when it closes";
        EXPECT_TRUE(user->GetString("Telefon").IsEmpty());
    }
    // No has to come before Yes. After Yes the program holds "222", and the No round could no
    // longer expect an empty number.
    for (int answer : {IDNO, IDYES}) {
        TFOptions* d = Open();
        change(d, "222");
        // Stands in for the message box: it gives this answer and keeps the text, title and flags
        // of each box for the checks.
        MessageBoxRecorder boxes(answer);
        // Closing the window asks about the changes, whereas the Zrušit button above discards them
        // without a question.
        d->close();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text,
                  "Provedené změny ve volbách nejsou uloženy!\nChcete tyto změny uložit?");
        EXPECT_EQ(boxes.Shown()[0].title, "Upozornění:");
        EXPECT_EQ(boxes.Shown()[0].flags, static_cast<uint32_t>(MB_YESNO | MB_ICONINFORMATION));
        EXPECT_FALSE(d->isVisible());
        // Both answers close the dialog; they differ only in whether the copy is taken over.
        EXPECT_EQ(Utf8(user->GetString("Telefon")), answer == IDYES ? "222" : "");
    }
    {
        // Two dialogs at once, each on its own copy; the confirmed one is taken.
        TFOptions* first = Open();
        // Opened while the first is still there, so both copies start from the "222" confirmed
        // above.
        TFOptions* second = Open();
        ASSERT_NE(first->Copy(), second->Copy());
        change(first, "333");
        change(second, "444");
        MessageBoxRecorder boxes;
        // Only the second copy is taken over: the program goes from "222" to "444", and the "333"
        // typed in the first dialog does not leave that dialog's copy.
        second->BOk->click();
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(Utf8(user->GetString("Telefon")), "444");
        // Cancelling discards the first copy and nothing more. It must not bring back the values
        // the program had when that dialog was opened.
        first->BZrusit->click();
        EXPECT_EQ(Utf8(user->GetString("Telefon")), "444");
    }
}

// Shows how far the two reset buttons reach: one section or the whole copy, with the program's
// options untouched until the dialog is confirmed.
TEST_F(OptionsDialog, ResetsActOnTheCopyBySection) {
    // Three values away from their defaults, which are 0, empty and 0.01. They are set before the
    // dialog opens so that the copy starts with them and a reset becomes visible.
    GetOptions(OPT_PRINT)->SetByte("Symbol div", 2);
    GetOptions(OPT_USER)->SetString("Telefon", "603 111 222");
    GetOptions(OPT_COUNT)->SetDouble("Zaokr V", 1.0);
    TFOptions* d = Open();
    TVXDataObject* print = d->Copy()->GetDataObject("Print");
    TVXDataObject* user = d->Copy()->GetDataObject("User");
    {
        // No keeps everything.
        MessageBoxRecorder boxes(IDNO);
        // The page reset works on the current tab, so the tab is chosen first. It stays chosen for
        // the confirmed reset further down.
        d->PageControl1->setCurrentIndex(5);
        d->BResetPage->click();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Chcete nastavit původní hodnoty?");
        EXPECT_EQ(boxes.Shown()[0].title, "Dotaz");
        EXPECT_EQ(boxes.Shown()[0].flags, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(print->GetByte("Symbol div"), 2);
    }
    // Answers Yes to both resets that follow. It is created after the block above has ended, so
    // the recorder answering No is already gone.
    MessageBoxRecorder boxes(IDYES);
    // The "Tisk" page is index 5 and section 4: its reset leaves "User" (section 5) alone.
    d->BResetPage->click();
    EXPECT_EQ(print->GetByte("Symbol div"), 0);
    EXPECT_EQ(Utf8(user->GetString("Telefon")), "603 111 222");
    EXPECT_EQ(Control<TVXSelection>(d, 5, "Symbol div")->text(), Q(" / ")) << "the controls are reloaded";
    // The program still has 2 while the copy has 0, so a reset is an edit like any other and waits
    // for Ok.
    EXPECT_EQ(GetOptions(OPT_PRINT)->GetByte("Symbol div"), 2);

    // The index → section table, page by page (the hidden page 8 included).
    const int8_t sections[] = {OPT_ADRESAR, OPT_PROGRAM, OPT_PAGE, OPT_USER,       OPT_USER2, OPT_PRINT,
                               OPT_COLOR,   OPT_COUNT,   OPT_COJ,  OPT_KOMUNIKACE, OPT_ZD};
    // Pages and sections are numbered differently, so a page index must not be used as a section:
    // page 5 has to give OPT_PRINT, which is 4, and page 3 OPT_USER, which is 5.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(TFOptions::SectionOfPage(i), sections[i]) << i;

    d->BResetAll->click();
    // The recorder still holds the question of the page reset, so the newest entry is the one to
    // look at.
    EXPECT_EQ(boxes.Shown().back().text, "Chcete nastavit všechny původní hodnoty?");
    EXPECT_TRUE(user->GetString("Telefon").IsEmpty());
    EXPECT_DOUBLE_EQ(d->Copy()->GetDataObject("Count")->GetDouble("Zaokr V"), 0.01);
    EXPECT_TRUE(Control<TVXStringEdit>(d, 3, "Telefon")->text().isEmpty());
    // The Program section is reset as well, but this item has to keep the 2 given in SetUp: it
    // describes the installation and is no preference of the user.
    EXPECT_EQ(d->Copy()->GetDataObject("Program")->GetByte("Running mode"), 2)
        << "the installation's running mode outlives a reset";
    // Leaving by cancel after both resets gives up the reset copy, so the three values set at the
    // start are still in the program.
    d->BZrusit->click();
    EXPECT_EQ(GetOptions(OPT_PRINT)->GetByte("Symbol div"), 2);
    EXPECT_EQ(Utf8(GetOptions(OPT_USER)->GetString("Telefon")), "603 111 222");
    EXPECT_DOUBLE_EQ(GetOptions(OPT_COUNT)->GetDouble("Zaokr V"), 1.0);
}

// The page shows either one folder line or a table of folders, depending on "Is multi save" in the
// copy. Visibility is asked relative to the page, so the answer doesn't depend on which tab is in
// front.
TEST_F(OptionsDialog, FoldersPageSwitchesBetweenTheLineAndTheTable) {
    TFOptions* d = Open();
    d->show();
    auto* page = static_cast<TFAdresareOptionsFrame*>(d->Pages[0]);
    EXPECT_FALSE(page->IsMultiSave->isEnabled()) << "not editable in the dialog";
    EXPECT_TRUE(page->SingleFolder->isVisibleTo(page));
    EXPECT_FALSE(page->FolderTable->isVisibleTo(page));
    // Written straight into the copy because the check box is disabled here. The controls don't
    // notice such a write, so Reload has to follow.
    d->Copy()->GetDataObject("Adresar")->SetBool("Is multi save", false);
    page->Reload();
    EXPECT_FALSE(page->SingleFolder->isVisibleTo(page));
    EXPECT_TRUE(page->FolderTable->isVisibleTo(page));
    // The test stored no folder for this row, so the edit is expected to show the default reports
    // folder.
    EXPECT_EQ(page->TableFolders[14]->text(), VXToQString(GetDefaultReportsDir()));
}

// Picks a folder through the chooser and checks that the item behind the clicked button changes
// while the neighbouring ones keep their values.
TEST_F(OptionsDialog, ChosenFolderChangesOnlyItsItem) {
    const std::string chosen = MakeTempDir("userdata");
    TFOptions* d = Open();
    TVXDataObject* folders = d->Copy()->GetDataObject("Adresar");
    // Keeps the section's values from before the click; the loops below compare against it.
    TVXDataClassObject before(static_cast<TVXDataClassObject*>(folders));
    // Has to be set up before the click. The chooser is modal, so click() returns only after it
    // closes, and this handler is what operates it in the meantime.
    OnNextModal([&](QWidget* w) {
        auto* chooser = dynamic_cast<TFDirectories*>(w);
        ASSERT_NE(chooser, nullptr);
        chooser->StartIn(QString::fromStdString(chosen));
        chooser->BPrenes->click();
    });
    d->Pages[0]->findChild<TVXButton*>("Button Adresar userdata")->click();
    EXPECT_EQ(Utf8(folders->GetString("Adresar userdata")), chosen);
    EXPECT_EQ(Control<TVXStringEdit>(d, 0, "Adresar userdata")->text().toStdString(), chosen);
    for (const char* item :
         {"Adresar open", "Adresar URS", "Adresar RTS", "Adresar", "Default name", "Adresar splch"})
        EXPECT_EQ(folders->GetString(item), before.GetString(item)) << item;
    // The index argument fills the % in the path, so the loop visits elements 0 to 14, among them
    // the ones the page shows as "#0", "#11", "#13" and "#14".
    for (uint16_t i = 0; i < 15; ++i)
        EXPECT_EQ(folders->GetString("Adresar multi save.%", i), before.GetString("Adresar multi save.%", i));

    // A cancelled choice keeps the folder.
    OnNextModal([](QWidget* w) { dynamic_cast<TFDirectories*>(w)->BZrusit->click(); });
    // The handler above is used for one modal window only, so this second click needed its own,
    // which cancels.
    d->Pages[0]->findChild<TVXButton*>("Button Adresar open")->click();
    EXPECT_EQ(folders->GetString("Adresar open"), before.GetString("Adresar open"));
}

// The running mode decides whether the switch for bank technicians is shown, whether it can be
// changed and what value the copy gets, in some modes overriding the stored one.
TEST_F(OptionsDialog, RunningModeDecidesTheBankTechnicianControls) {
    struct Case {
        uint8_t mode;
        // The value put into the program's options before opening. The last field, active, is the
        // value expected in the dialog's copy afterwards.
        bool storedActive;
        bool boxShown, boxEditable, mailShown, active;
    };
    // Mode 0 turns a stored true into false and hides both controls. Mode 1 turns a stored false
    // into true and shows the switch locked. Mode 2 keeps the stored value and leaves the switch
    // to the user; its mail field is visible at first even though the switch is off.
    for (const Case& c : {Case{0, true, false, false, false, false}, Case{1, false, true, false, true, true},
                          Case{2, false, true, true, true, false}}) {
        SCOPED_TRACE(c.mode);
        // Both items are written before the dialog opens, since the expected state is already
        // there right after opening.
        GetOptions(OPT_PROGRAM)->SetByte("Running mode", c.mode);
        GetOptions(OPT_PROGRAM)->SetBool("Activate internal", c.storedActive);
        TFOptions* d = Open();
        auto* page = static_cast<TFProgramOptionsFrame*>(d->Pages[1]);
        EXPECT_EQ(page->ActivateInternal->isVisibleTo(page), c.boxShown);
        EXPECT_EQ(page->ActivateInternal->isEnabled(), c.boxEditable);
        EXPECT_EQ(page->EmailInternal->isVisibleTo(page), c.mailShown);
        EXPECT_EQ(page->EmailInternalLabel->isVisibleTo(page), c.mailShown);
        EXPECT_EQ(d->Copy()->GetDataObject("Program")->GetBool("Activate internal"), c.active);
        // Only in this mode can the user change the switch. From the first change on, the mail
        // field and its label follow it: on shows them, off hides them.
        if (c.mode == 2) {
            page->ActivateInternal->SetChecked(true);
            EXPECT_TRUE(page->EmailInternal->isVisibleTo(page));
            page->ActivateInternal->SetChecked(false);
            EXPECT_FALSE(page->EmailInternal->isVisibleTo(page));
            EXPECT_FALSE(page->EmailInternalLabel->isVisibleTo(page));
        }
        // Cancelled in each round, so that a value adjusted in the copy doesn't reach the
        // program's options before the next mode is tried.
        d->BZrusit->click();
    }
}

// Here an edit acts outside the copy: committing the interval sets the main window's timer at
// once, before Ok. The main window has to exist first, as it owns that timer.
TEST_F(OptionsDialog, AutoSaveIntervalTakesEffectAtOnce) {
    TFMainWindow main;
    TFOptions* d = Open();
    auto* interval = Control<TVXDoubleEdit>(d, 1, "Interval AS");
    interval->setText("10");
    ASSERT_TRUE(interval->SetData(nullptr, soNormalSet));
    // The option is in minutes and the timer in milliseconds: 10 × 60 000 = 600 000.
    EXPECT_EQ(main.Timer->interval(), 600000);
    // The decimal comma is read as 2.5 minutes, which gives 2.5 × 60 000 = 150 000.
    interval->setText("2,5");
    ASSERT_TRUE(interval->SetData(nullptr, soNormalSet));
    EXPECT_EQ(main.Timer->interval(), 150000);
    d->BZrusit->click();
    // Cancel leaves the stored option at 5 minutes, but the running timer keeps the last committed
    // interval.
    EXPECT_DOUBLE_EQ(GetOptions(OPT_PROGRAM)->GetDouble("Interval AS"), 5.0);
    EXPECT_EQ(main.Timer->interval(), 150000);
}

// The list of profiles comes from the main window's reporter, so it is tried first without that
// window and then with two profiles. The stored value is a profile's Id and not its position in
// the list.
TEST_F(OptionsDialog, ProfileChoiceListsTheGeneratorsProfiles) {
    {
        // Without the generator's profiles the stored profile is kept, not wiped.
        GetOptions(OPT_PRINT)->SetInt32("Profil", 7);
        TFOptions* d = Open();
        EXPECT_EQ(d->Copy()->GetDataObject("Print")->GetInt32("Profil"), 7);
        d->BZrusit->click();
    }
    TFMainWindow main;
    auto set = std::make_unique<TSouborProfilu>();
    ASSERT_TRUE(set->pridejProfil("Standardní"_vx, false));
    ASSERT_TRUE(set->pridejProfil("Banka"_vx, true));
    // The Ids are read while the set is still owned here; after the std::move below, the
    // unique_ptr is empty.
    const int32_t standard = set->Profily.getProfilByName("Standardní"_vx)->Id;
    const int32_t bank = set->Profily.getProfilByName("Banka"_vx)->Id;
    main.VXReporter1->SetSouborProfilu(std::move(set));
    // Stored before the dialog opens, so that the choice starts on this profile and the later pick
    // of the other one is a real change.
    GetOptions(OPT_PRINT)->SetInt32("Profil", bank);
    TFOptions* d = Open();
    auto* profile = Control<TVXSelection>(d, 5, "Profil");
    // The caption in the list begins with a space, though the profile was added without one.
    EXPECT_EQ(profile->text(), Q(" Banka"));
    const SelItem* table = profile->ChoiceTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0].value, bank);
    EXPECT_EQ(table[1].value, standard);
    EXPECT_EQ(table[2].value, SEL_END);
    // SetData takes the address of the new value, so the Id is put into a variable first. For a
    // choice, the value passed is the Id from the table, not a row number.
    uint32_t chosen = static_cast<uint32_t>(standard);
    ASSERT_TRUE(profile->SetData(&chosen, soNormalSet));
    d->BOk->click();
    EXPECT_EQ(GetOptions(OPT_PRINT)->GetInt32("Profil"), standard);
}

// The postcode edit on page 3 checks its characters and the one on page 4 does not, although both
// are bound to the same item name in their own sections.
TEST_F(OptionsDialog, PostcodeOfTheFirstExpertOnly) {
    TFOptions* d = Open();
    struct Case {
        int page;
        const char* text;
        bool accepted;
    };
    // Digits pass with or without the space. The hyphen is refused, and so is "6O2 00", where the
    // second character is a capital letter O. The last case repeats the hyphen on page 4, where it
    // is accepted.
    for (const Case& c : {Case{3, "602 00", true}, Case{3, "60200", true}, Case{3, "602-00", false},
                          Case{3, "6O2 00", false}, Case{4, "602-00", true}}) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.text);
        auto* psc = Control<TVXStringEdit>(d, c.page, "Znalec.PSC");
        TVXDataObject* section = d->Pages[c.page]->DataObject;
        // Each round starts from a known postcode, loaded into the edit by GetData. A refused text
        // can then be recognised by "100 00" still standing in the section.
        section->SetString("Znalec.PSC", "100 00");
        psc->GetData();
        // Created anew in each round, so the number of boxes counts this case alone.
        MessageBoxRecorder boxes;
        psc->setText(c.text);
        EXPECT_EQ(psc->SetData(nullptr, soNormalSet), c.accepted);
        EXPECT_EQ(Utf8(section->GetString("Znalec.PSC")), c.accepted ? c.text : "100 00");
        if (c.accepted) {
            EXPECT_TRUE(boxes.Shown().empty());
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, "Zadané poštovní směrovací číslo obsahuje nesprávný znak.");
        }
    }
}

// Goes through the pages on which one control shows, hides or locks others. All of it happens in a
// single dialog, so the later parts run with the switches set by the earlier ones.
TEST_F(OptionsDialog, PagesFollowTheirSwitches) {
    SetBankTechnicians({{"1001", "Petr Novák"_vx, {}}, {"1002", "Jana Malá"_vx, {}}});
    TFOptions* d = Open();
    d->show();

    // "Uživatel 2": only the switch until it is set.
    auto* second = static_cast<TFUser2OptionsFrame*>(d->Pages[4]);
    EXPECT_TRUE(second->Enable->isVisibleTo(second));
    EXPECT_FALSE(second->Fields->isVisibleTo(second));
    // SetChecked is expected to have the same effect as a user's click: the fields appear without
    // a call to Reload.
    second->Enable->SetChecked(true);
    // The positions compared below are set by the layout. The page is brought to the front and the
    // event loop gets a moment to run, or the y values might not be settled yet.
    d->PageControl1->setCurrentIndex(4);
    QTest::qWait(20);
    for (QWidget* w : {second->Fields, second->Dolozka, second->Koncese})
        EXPECT_TRUE(w->isVisibleTo(second));
    EXPECT_LT(second->Fields->y(), second->Dolozka->y());
    EXPECT_LT(second->Dolozka->y(), second->Koncese->y()) << "the clause stands above the licence";

    // "Barvy": the system colours are taken and the pickers are read-only; clearing keeps them.
    auto* colors = static_cast<TFColorOptionsFrame*>(d->Pages[6]);
    TVXDataObject* color = d->Copy()->GetDataObject("Color");
    // Editable here is the picker's own property. It is off while the system colours are in use.
    EXPECT_FALSE(colors->Pickers[0]->Editable) << "the defaults take the system colours";
    colors->TakeSystem->SetChecked(false);
    EXPECT_TRUE(colors->Pickers[5]->Editable);
    // A colour that is put in only to be overwritten. When the system colours are taken again, the
    // loop below must find the system colour in item 0 too.
    colors->Pickers[0]->SetPickedColor(0x00123456);
    colors->TakeSystem->SetChecked(true);
    for (int i = 0; i < 12; ++i) {
        EXPECT_FALSE(colors->Pickers[i]->Editable);
        EXPECT_EQ(color->GetDword("ColorItem.%", static_cast<uint16_t>(i)),
                  GetSystemColor(ColorItemSystemColor(i)))
            << i;
    }
    // Clearing the switch unlocks the pickers but does not bring back 0x00123456: the system
    // colours stay as the starting point for the user's own.
    colors->TakeSystem->SetChecked(false);
    EXPECT_TRUE(colors->Pickers[0]->Editable);
    EXPECT_EQ(colors->Pickers[0]->PickedColor, GetSystemColor(ColorItemSystemColor(0)));

    // "Výpočet": the coefficient's edit without its label at first, then both follow "Is fixed KI".
    auto* count = static_cast<TFVypocetOptionsFrame*>(d->Pages[7]);
    // Right after opening, the edit and its label differ. They come into step only once Reload has
    // run, after which both follow "Is fixed KI".
    EXPECT_TRUE(count->Inflation->isVisibleTo(count));
    EXPECT_FALSE(count->InflationLabel->isVisibleTo(count));
    d->Copy()->GetDataObject("Count")->SetBool("Is fixed KI", true);
    count->Reload();
    EXPECT_TRUE(count->Inflation->isVisibleTo(count) && count->InflationLabel->isVisibleTo(count));
    d->Copy()->GetDataObject("Count")->SetBool("Is fixed KI", false);
    count->Reload();
    EXPECT_FALSE(count->Inflation->isVisibleTo(count) || count->InflationLabel->isVisibleTo(count));

    // The mortgage bank: an external valuer has no technician and keeps the expert's tab.
    auto* bank = static_cast<TFCOJOptionFrame*>(d->Pages[8]);
    // The values stored for the two versions, as listed in ChoicesAndLimits. They are variables
    // because SetData needs an address.
    uint32_t external = 1, internal = 0;
    ASSERT_TRUE(bank->Version->SetData(&internal, soNormalSet));
    // Choosing the internal version hides the expert's tab and shows the technician's controls;
    // the external one further down reverses both.
    EXPECT_FALSE(d->PageControl1->isTabVisible(TFOptions::kUserPage));
    for (QWidget* w : std::initializer_list<QWidget*>{bank->TechnikLabel, bank->Technik,
                                                      bank->TechnikBankyLabel, bank->TechnikBanky})
        EXPECT_TRUE(w->isVisibleTo(bank));
    uint32_t code = 1002;
    // Choosing a technician by code also fills in the name: 1002 is the second one supplied above,
    // and the name lands both in the copy and in the edit.
    ASSERT_TRUE(bank->TechnikBanky->SetData(&code, soNormalSet));
    EXPECT_EQ(Utf8(d->Copy()->GetDataObject("Dorvanska banka")->GetString("Technik")), "Jana Malá");
    EXPECT_EQ(bank->Technik->text(), Q("Jana Malá"));
    // A code that none of the supplied technicians has. Whether SetData accepts it is left
    // unchecked; what counts is that the previous technician's name doesn't stay behind.
    code = 1500;
    bank->TechnikBanky->SetData(&code, soNormalSet);
    EXPECT_TRUE(d->Copy()->GetDataObject("Dorvanska banka")->GetString("Technik").IsEmpty());
    ASSERT_TRUE(bank->Version->SetData(&external, soNormalSet));
    EXPECT_TRUE(d->PageControl1->isTabVisible(TFOptions::kUserPage));
    EXPECT_FALSE(bank->Technik->isVisibleTo(bank) || bank->TechnikBanky->isVisibleTo(bank));
    // The bank's own tab has stayed hidden all along. The page was driven directly through its
    // controls, which works without its tab being shown.
    EXPECT_FALSE(d->PageControl1->isTabVisible(TFOptions::kBankPage));

    // "Komunikace": the group follows the internal client, the login follows authentication.
    auto* mail = static_cast<TFKomunikaceOptionsFrame*>(d->Pages[9]);
    // Two switches, one inside the other: the first shows the whole group, and within the group
    // the login fields are present but disabled until authentication is required.
    EXPECT_FALSE(mail->Settings->isVisibleTo(mail));
    mail->UseInternal->SetChecked(true);
    EXPECT_TRUE(mail->Settings->isVisibleTo(mail));
    EXPECT_FALSE(mail->UserName->isEnabled() || mail->Password->isEnabled());
    mail->UseAuth->SetChecked(true);
    EXPECT_TRUE(mail->UserName->isEnabled() && mail->Password->isEnabled());
    EXPECT_EQ(mail->Password->echoMode(), QLineEdit::Password);
    SetBankTechnicians({});
}

// With "External" stored, the version is fixed to 1, the external one, so neither the choice nor
// the technician's name is shown.
TEST_F(OptionsDialog, ExternalValuerOfTheBankHasNoVersionChoice) {
    GetOptions(OPT_COJ)->SetBool("External", true);
    TFOptions* d = Open();
    auto* bank = static_cast<TFCOJOptionFrame*>(d->Pages[8]);
    // The item's name has a letter outside ASCII, so it is converted from UTF-8 explicitly before
    // it is used as a key.
    EXPECT_EQ(d->Copy()->GetDataObject("Dorvanska banka")->GetByte(Utf8ToVX("Interní odhad").c_str()), 1);
    EXPECT_FALSE(bank->Version->isVisibleTo(bank) || bank->VersionLabel->isVisibleTo(bank));
    EXPECT_FALSE(bank->Technik->isVisibleTo(bank));
}

// The field buttons share one target, the editor edited last, which the page remembers in
// LastEditor. Until something is edited there is no target, and the buttons are disabled.
TEST_F(OptionsDialog, HeaderAndFooterFieldsGoIntoTheEditorEditedLast) {
    TFOptions* d = Open();
    d->show();
    auto* page = static_cast<TFStrankaOptionsFrame*>(d->Pages[2]);
    for (TVXButton* b : page->FieldButtons)
        EXPECT_FALSE(b->isEnabled()) << "nothing edited yet";
    // Editor 3 is the footer of the other pages; its text is read back below as "FooterAll".
    TVXRichText* footer = page->Editors[3];
    // The text goes in through the inner editor, as typing would. That change is what makes this
    // editor the target and enables the buttons.
    footer->Internal()->moveCursor(QTextCursor::End);
    footer->Internal()->insertPlainText("Celkem ");
    EXPECT_EQ(page->LastEditor, footer);
    for (TVXButton* b : page->FieldButtons)
        EXPECT_TRUE(b->isEnabled());
    page->findChild<TVXButton*>("Field NUMPAGES")->click();
    page->findChild<TVXButton*>("Field VYHOTOVENI")->click();
    // No SetData is called here: the typed text and the inserted fields have to reach the copy by
    // themselves. They are looked for in the RTF, because a field is stored there as an
    // instruction and not as plain text.
    const std::string rtf = d->Copy()->GetDataObject("Page")->GetRichText("FooterAll")->RtfText();
    EXPECT_NE(rtf.find("Celkem"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("fldinst NUMPAGES"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("fldinst VYHOTOVENI"), std::string::npos) << rtf;
    // The program's own footer must not have the field yet, as nothing has been confirmed.
    EXPECT_EQ(GetOptions(OPT_PAGE)->GetRichText("FooterAll")->RtfText().find("VYHOTOVENI"),
              std::string::npos);
    // A header editor is checked as well, so that fields put into more than the last edited editor
    // would be noticed.
    EXPECT_EQ(Control<QWidget>(d, 2, "HeaderAll")->findChild<QTextEdit*>()->toPlainText(), QString());
}

// Compares a picture of each visible page with the expected one. The options are filled in before
// opening, so that the mail page shows its group with the login fields enabled.
TEST_F(OptionsDialog, Pictures) {
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", true);
    GetOptions(OPT_KOMUNIKACE)->SetBool("SMTP pouzit auth", true);
    GetOptions(OPT_KOMUNIKACE)->SetString("SMTP server", "smtp.example.cz");
    GetOptions(OPT_KOMUNIKACE)->SetString("SMTP heslo", "tajneheslo");
    GetOptions(OPT_KOMUNIKACE)->SetString("KN sluzba", "https://katastr.example:8443");
    // The spaces around this password are intended: the check at the end wants them kept.
    GetOptions(OPT_KOMUNIKACE)->SetString("KN heslo", " heslo KN ");
    GetOptions(OPT_USER)->SetString("Znalec.Jmeno", "Jan"_vx);
    GetOptions(OPT_USER)->SetString("Znalec.Prijmeni", "Dvořák"_vx);
    GetOptions(OPT_KOMUNIKACE)->SetWord("SMTP port", 2525);
    TFOptions* d = Open();
    // A fixed size, so that the pictures are comparable and the check of the tabs has a defined
    // width.
    d->resize(820, 700);
    QTest::qWait(30);
    // A port is no amount: no group separator.
    EXPECT_EQ(Control<TVXIntEdit>(d, 9, "SMTP port")->text(), Q("2525"));
    // Every shown card's tab is in sight at the dialog's width.
    QTabBar* tabs = d->PageControl1->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        // Hidden tabs are passed over here and in the picture loop, so "banka" in the names only
        // holds the place of page 8.
        if (!tabs->isTabVisible(i)) continue;
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
    }
    const char* names[] = {"adresare", "program", "stranka", "uzivatel",   "uzivatel2", "tisk",
                           "barvy",    "vypocet", "banka",   "komunikace", "zd"};
    for (int i = 0; i < 11; ++i) {
        if (!d->PageControl1->isTabVisible(i)) continue;
        d->PageControl1->setCurrentIndex(i);
        // Lets the newly chosen page be laid out and painted before its picture is taken.
        QTest::qWait(30);
        ExpectPicture(d, std::string("options_") + names[i]);
    }
    // text() returns the real password and displayText() what is on screen, so the two must
    // differ. Trim is off, as trimming would turn " heslo KN " into a different password.
    for (auto [item, text] : {std::pair{"SMTP heslo", "tajneheslo"}, std::pair{"KN heslo", " heslo KN "}}) {
        SCOPED_TRACE(item);
        auto* password = Control<TVXStringEdit>(d, 9, item);
        EXPECT_EQ(password->text(), Q(text));
        EXPECT_NE(password->displayText(), Q(text));
        EXPECT_EQ(password->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_FALSE(password->Trim);
    }
}

} // namespace
