// The text-editor frame on a form: merge fields, the default text of the text sections, completion
// from the snippet store, the context menu and its commands, page settings and rulers, and the
// Czech spelling as the valuer types (Debian's dictionary with word lists in the sandbox).

#include "ControlTestKit.h"
#include "DecreeMethodologies.h"
#include "ILexikon.h"
#include "LgSpel.h"
#include "MethodologyCallbacks.h"
#include "ModelRegistration.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "RecordTables.h"
#include "Review.h"
#include "RichFormat.h"
#include "RichPagePainter.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "ServerLibrary.h"
#include "SharedRecords.h"
#include "SpellCheck.h"
#include "TextEditorFrame.h"
#include "TextRuler.h"
#include "TextSections.h"
#include "VXFiles.h"
#include "VXPath.h"
#include "VXPopupMenu.h"
#include "VXRichText.h"
#include "WindowHelpers.h"
#include "ZasobnikTextu.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <map>

using namespace kit;

namespace {

// Item names are looked up in the program's own 8-bit encoding, while the literals here are UTF-8,
// so a name with diacritics has to pass through this first. The result is a temporary: its c_str()
// is good only within the expression that calls Cp.
std::string Cp(const char* utf8) {
    return VXFromQString(QString::fromUtf8(utf8)).c_str();
}

// The record class the tests bind to, built once and kept for the whole run. It has an item of
// each type the merge fields are tried with, among them a double and a bool, whose fields give
// back their own name. The callback creates the two nested address records, so the tests can fill
// them without creating them.
TVXDataClass* SectionClass() {
    static TVXOwnedDataClass dc("DC_TEXTFRAME_TEST",
                                TVXRowTable()
                                    .Run(dtRichText, {"Nález", "Titulní strana", "Poznámka"})
                                    .Run(dtString, {"Datum vyhotovení", "Datum započtení", "Název"})
                                    .Add("Počet", dtWord)
                                    .Add("Podlaží", dtByte)
                                    .Add("Kód", dtDword)
                                    .Add("Posun", dtInt16)
                                    .Add("Plocha", dtDouble)
                                    .Add("Hotovo", dtBool)
                                    .Add("Objednatel", dtDataObject, DC_ADRESA())
                                    .Add("Vlastník", dtDataObject, DC_ADRESA()),
                                [](TVXDataObject* r) {
                                    r->CreateDataObject("Objednatel");
                                    r->CreateDataObject("Vlastník"_vx.c_str());
                                });
    return dc.Get();
}

// RTF as the editor's own engine writes it, so that stored snippets and items have the form the
// program itself produces.
std::string RtfOf(const QString& text) {
    TWPRichText e;
    e.InsertTextAtCP(text);
    return e.RtfText();
}

// Reads RTF back into its visible text, so comparisons do not depend on the header, fonts or other
// markup around the words.
QString TextOf(const std::string& rtf) {
    TWPRichText e;
    e.SetRtfText(rtf);
    return VisibleText(e.Body());
}

QString Shown(TVXRichText* editor) {
    return VisibleText(editor->Internal()->document());
}

// The program's store with maker's items, each with its name as its shortcut.
class TTestStore : public TZasobnikTextu {
public:
    // The name doubles as the shortcut, so typing "uvod+" finds the item added as "uvod". The
    // context goes into Category, which limits the item to editors answering the same number. The
    // item holds its bytes in a stream it owns, hence the move into the store.
    void Add(const char* name, uint16_t context, bool isDefault, const std::string& bytes) {
        ZTItem item;
        item.Name = Cp(name).c_str();
        item.Shortcut = item.Name;
        item.Category = context;
        item.Default = isDefault;
        item.Kind = false;
        item.Text = std::make_unique<TMemoryStream>();
        item.Text->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        AddItem(std::move(item));
    }
};

// A report window for the frames: it answers its appraisal to GetControlReview.
class TReportForm : public TTestForm, public IReportWindow {
public:
    // Borrowed: the test that sets it owns the appraisal. While it is null the window has none to
    // offer, and the appraisal's merge fields come out empty.
    TVXReview* review = nullptr;
    TVXReview* GetReview() const override { return review; }
};

// Flattens a menu into one list that a single comparison can check, order included: "-" for a
// separator and "(x)" after the caption of a disabled entry.
QStringList Captions(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : "(x)"));
    return out;
}

// Separators are passed over because their missing data would read as tag 0. When several entries
// share a tag, as the spelling suggestions do, the first one is returned.
QAction* ItemTagged(const QMenu* menu, int tag) {
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toInt() == tag) return a;
    return nullptr;
}

class TextEditorFrameTest : public ControlTest {
protected:
    // Runs once before the tests of the suite. The page finder has to be in place before
    // GetDecreeMethodology is first called, because interface items receive their Creator while
    // the catalogue is being built and would not be looked up again afterwards.
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterOptionsClasses();
        // Before the first methodology is built, as start-up does.
        InstallTextSectionFrames();
    }

    // Gives each test its own word lists, snippet store, record and form. The main dictionary is
    // the system's; VEXOR.DIC adds "BPEJ" and "Kp", and USER.DIC starts with "Vexorov" alone,
    // which later tests compare byte for byte.
    void SetUp() override {
        ControlTest::SetUp();
        dir = testutils::MakeTempDir("dict");
        userDir = testutils::MakeTempDir("user");
        testutils::WriteBytes(dir + "/VEXOR.DIC", Cp("BPEJ\r\nKp\r\n"));
        testutils::WriteBytes(userDir + "/USER.DIC", Cp("Vexorov\r\n"));
        SpellDictionaryDir() = FromNativePath(dir + "/");
        SpellSetSystemDictionaryDir("/usr/share/hunspell/");
        GetOptions(OPT_ADRESAR)->SetString("Adresar splch", FromNativePath(userDir + "/"));
        // Drops whatever speller an earlier test has loaded, so that the next check loads again
        // from the folders set above.
        ResetSpeller();
        // The global store points at a member of the fixture, so TearDown has to clear it before
        // the fixture goes away.
        ZasobnikTextu() = &store;
        // Context 111 gets an ordinary snippet and a default one, context 150 a default alone.
        // Completion is tried with the first, the loading and restoring of default texts with the
        // others.
        store.Add("uvod", 111, false, RtfOf(QStringLiteral("Úvodní odstavec nálezu")));
        store.Add("Vychozi", 111, true, RtfOf(QStringLiteral("Výchozí text nálezu")));
        store.Add("Titul", 150, true, RtfOf(QStringLiteral("Výchozí titul")));
        data = std::make_unique<TVXDataClassObject>(SectionClass());
        form = std::make_unique<TReportForm>();
        form->resize(640, 480);
    }

    // The form goes first because its frames are bound to data. The globals are reset after that,
    // since the store and a template hook set by a test both refer to objects that end with the
    // test.
    void TearDown() override {
        form.reset();
        data.reset();
        ZasobnikTextu() = nullptr;
        TFTextEditorFrame::TemplateFragmentHook() = nullptr;
        ResetSpeller();
        ControlTest::TearDown();
    }

    // The flag byte of a rich-text item. Bit 0 is set while the item still holds its default and
    // is cleared once a text has been stored, which is what the tests on default texts look at.
    uint8_t* Flags(const char* item) {
        uint8_t type = dtRichText;
        return data->GetFlagData(Cp(item).c_str(), type);
    }

    // A text section of the given item on the form, bound to data.
    TFTextEditorFrame* Section(const char* item) {
        // The form must offer its record before the factory runs, because the factory binds the
        // frame and reads the item before it returns. It leaves the frame hidden, so it is shown
        // here.
        form->SetFrameData(form.get(), data.get(), nullptr);
        auto create = TextSectionCreator(Cp(item).c_str());
        EXPECT_NE(create, nullptr) << item;
        auto* frame = static_cast<TFTextEditorFrame*>(create(form.get(), form.get()));
        frame->show();
        return frame;
    }

    // A frame as an embedding form makes it: bound to a rich item of the form's data object.
    TFTextEditorFrame* Embedded(const char* item = "Poznámka", uint16_t context = 111) {
        // Takes the same order as a section factory: record, then Reference and context, then
        // FinishLoading. Unlike a factory it neither loads a default text nor connects
        // OnMailMergeGetText, so a test that merges through the editor has to connect it.
        form->SetDataObject(data.get(), nullptr);
        auto* frame = new TFTextEditorFrame(form.get(), form.get());
        frame->VXRichText1->Reference = QString::fromUtf8(item);
        frame->VXRichText1->OnGetContext = [context](TVXRichText*, uint16_t& c) { c = context; };
        frame->FinishLoading();
        frame->show();
        return frame;
    }

    // Keystrokes go to the widget with the focus. The form is therefore activated and the pending
    // events handled before the first key is sent.
    void TypeInto(TFTextEditorFrame* frame, const char* text) {
        Activate(form.get());
        frame->VXRichText1->SetFocus();
        QApplication::processEvents();
        Type(text);
    }

    // An index into the visible text, or -1 when the word is missing. It serves as a caret
    // position as long as the text before it holds no field.
    int PositionOf(TVXRichText* editor, const QString& word, int from = 0) {
        return static_cast<int>(Shown(editor).indexOf(word, from));
    }

    // Caret into a word of the (field-free) text.
    void CaretAt(TVXRichText* editor, int position) {
        QTextCursor c = editor->Internal()->textCursor();
        c.setPosition(position);
        editor->Internal()->setTextCursor(c);
    }

    std::string dir, userDir;
    TTestStore store;
    std::unique_ptr<TVXDataClassObject> data;
    std::unique_ptr<TReportForm> form;
};

// ---------------------------------------------------------------------------------------------
// Merge fields

TEST_F(TextEditorFrameTest, MergeFieldsGiveTheirTexts) {
    // Fills the user's options and the record so that each kind of merge field has a source: the
    // options, the expert's record inside them, nested address records, and plain items of several
    // types.
    TVXDataObject* user = GetOptions(OPT_USER);
    user->SetString("Město v 6 pádě"_vx.c_str(), "v Brně"_vx);
    user->SetString("Telefon", "545 111 222");
    user->SetString("e-mail", "znalec@example.cz");
    user->SetString("Os cislo", "1234");
    // The strings below need a real record to go into, so a missing or empty one is replaced
    // first.
    if (!user->GetDataObject("Znalec") || user->GetDataObject("Znalec")->IsDataEmptyObject())
        user->CreateDataObject("Znalec");
    TVXDataObject* znalec = user->GetDataObject("Znalec");
    znalec->SetString("Jmeno", "Jan");
    znalec->SetString("Prijmeni", "Novák"_vx);
    znalec->SetString("Mesto", "Brno");
    data->SetString("Datum vyhotovení"_vx.c_str(), "1.5.2008");
    data->SetString("Název"_vx.c_str(), "Rodinný dům"_vx);
    data->SetWord("Počet"_vx.c_str(), 12);
    // NaN_Byte marks a value that was not given; the field then merges as an empty text instead of
    // showing the marker as a number.
    data->SetByte("Podlaží"_vx.c_str(), NaN_Byte);
    // The value is above the signed 32-bit maximum of 2147483647. Formatted as signed it would
    // come out as -294967296.
    data->SetDword("Kód"_vx.c_str(), 4000000000u);
    data->SetInt16("Posun", -3);
    data->SetDouble("Plocha", 120.5);
    TVXDataObject* client = data->GetDataObject("Objednatel");
    // The client has just a company and the owner just a person's name, so both ways of naming an
    // addressee are covered.
    client->SetString("Spolecnost", "Stavby s.r.o.");
    client->SetString("Ulice", "Na Poli");
    client->SetString("CP", "12");
    client->SetString("Mesto", "Lhota");
    TVXDataObject* owner = data->GetDataObject("Vlastník"_vx.c_str());
    owner->SetString("Jmeno", "Eva");
    owner->SetString("Prijmeni", "Malá"_vx);

    TFTextEditorFrame* frame = Embedded();
    // Names and addresses of the expert and the client's address are expected as the shared
    // formatters give them, so those rows check which record a field reads and leave the layout of
    // an address to its own tests. An unknown name comes back unchanged, and so do the double and
    // the bool item.
    const std::map<std::string, std::string> rows = {
        {"Město a Datum", "v Brně, 1.5.2008"},
        {"Znalec.Jméno", VXToUtf8(FormatAddresseeName(znalec))},
        {"Znalec.Adresa", VXToUtf8(FormatAddress(znalec))},
        {"Znalec.Telefon", "545 111 222"},
        {"Znalec.e-mail", "znalec@example.cz"},
        {"osobní číslo znalce", "1234"},
        {"Objednatel.Jméno", "Stavby s.r.o."},
        {"Objednatel.Adresa", VXToUtf8(FormatAddress(client))},
        {"Vlastník", "Eva Malá"},
        {"Název", "Rodinný dům"},
        {"Počet", "12"},
        {"Podlaží", ""},
        {"Kód", "4000000000"},
        {"Posun", "-3"},
        {"Plocha", "Plocha"},
        {"Hotovo", "Hotovo"},
        {"Nic takového", "Nic takového"},
        // Outside a report window nothing supplies an appraisal.
        {"kraj", ""},
        {"obec", ""},
        {"Zákon", ""},
    };
    for (const auto& [field, expected] : rows) {
        // Starts from "?" so that a field whose handler leaves the text untouched fails its row,
        // including the rows that expect an empty text.
        QString text = QStringLiteral("?");
        QTextCharFormat attr;
        frame->MailMergeGetText(frame->VXRichText1, QString::fromUtf8(field), text, attr);
        EXPECT_EQ(text.toStdString(), expected) << field;
        EXPECT_FALSE(attr.hasProperty(RichFormat::MergeKeep)) << field;
    }
    // A not-given Word merges as an empty text.
    data->SetWord("Počet"_vx.c_str(), NaN_Word);
    QString text;
    QTextCharFormat attr;
    frame->MailMergeGetText(frame->VXRichText1, QStringLiteral("Počet"), text, attr);
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(TextEditorFrameTest, AppraisalFieldsComeFromTheReportWindowsAppraisal) {
    // The fields "kraj", "obec" and "Zákon" need an appraisal, which the frame obtains through the
    // report window it sits on. The window's record is the appraisal's own ReviewData, where the
    // valuation date for the law sentence is set.
    TVXReview review(GetDecreeMethodology(13));
    review.Lexicon->put_KodKU(727181);
    form->review = &review;
    review.ReviewData.SetString("Datum započtení"_vx.c_str(), "15.3.2011");
    form->SetFrameData(form.get(), &review.ReviewData, nullptr);
    auto* frame =
        static_cast<TFTextEditorFrame*>(TextSectionCreator(Cp("Nález").c_str())(form.get(), form.get()));
    const auto merged = [&](const char* field) {
        QString text;
        QTextCharFormat attr;
        frame->MailMergeGetText(frame->VXRichText1, QString::fromUtf8(field), text, attr);
        return text.toStdString();
    };
    EXPECT_EQ(merged("kraj"), "Hlavní město Praha");
    EXPECT_EQ(merged("obec"), "Praha");
    const std::string law = std::string(LawText(GetDecreeMethodology(13) ? 13 : 0));
    // The option decides the last word of the sentence: 0 gives the masculine "vypracoval", 1 the
    // feminine "vypracovala".
    GetOptions(OPT_USER)->SetByte("Pohlaví"_vx.c_str(), 0);
    EXPECT_EQ(merged("Zákon"), law + ", podle stavu ke dni 15.3.2011 Znalecký posudek vypracoval:");
    GetOptions(OPT_USER)->SetByte("Pohlaví"_vx.c_str(), 1);
    EXPECT_EQ(merged("Zákon"), law + ", podle stavu ke dni 15.3.2011 Znalecký posudek vypracovala:");
    EXPECT_EQ(LawText(1), std::string("Dle vyhlášky Ministerstva financí České republiky č. 178/1994 Sb."));
    EXPECT_EQ(LawText(19), nullptr);
    EXPECT_EQ(LawText(0), nullptr);
    // Without a lexicon object the municipality fields are empty.
    ILexikon* lexicon = review.Lexicon;
    review.Lexicon = nullptr;
    EXPECT_EQ(merged("kraj"), "");
    review.Lexicon = lexicon;
}

TEST_F(TextEditorFrameTest, FragmentFieldsTakeTheGeneratedRichTextOnce) {
    // The hook is global but captures this local counter by reference. It must not outlive the
    // test, which is why TearDown clears it.
    int generated = 0;
    TFTextEditorFrame::TemplateFragmentHook() = [&generated](const QString& name) {
        ++generated;
        auto fragment = std::make_unique<TWPRichText>();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // The current attribute has to be set before the insertion to apply to it. Bold serves as
        // the proof later on that the fragment arrived as rich text and not as its plain words.
        fragment->CurrAttr = bold;
        fragment->InsertTextAtCP(name == QStringLiteral("Obsah") ? QStringLiteral("1. Úvod\n2. Nález")
                                                                 : QStringLiteral("Rodinný dům"));
        return fragment;
    };
    TFTextEditorFrame* frame = Embedded();
    TVXRichText* e = frame->VXRichText1;
    e->OnMailMergeGetText = [frame](const QString& name, QString& text, QTextCharFormat& attr) {
        frame->MailMergeGetText(frame->VXRichText1, name, text, attr);
    };
    e->SetFieldViewMode(vmValues);
    e->InsertFieldAtCP(QStringLiteral("Obsah"));
    // Merging twice is the point here: the second pass has to replace the fragment of the first.
    // If it added to it, each line would be counted twice below.
    e->MergeAndScroll();
    e->MergeAndScroll();
    const QString shown = Shown(e);
    EXPECT_EQ(shown.count(QStringLiteral("2. Nález")), 1) << shown.toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("1. Úvod")), 1) << shown.toStdString();
    const int at = PositionOf(e, QStringLiteral("Nález"));
    QTextCursor c(e->Internal()->document());
    // A cursor reports the format of the character before it, so one position further on describes
    // the first letter of the word.
    c.setPosition(at + 1);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_GE(generated, 2);
    // No rich value stays in the stored text as a property of its own.
    EXPECT_EQ(e->RtfText().find("MergeValue"), std::string::npos);
}

TEST_F(TextEditorFrameTest, ItemFieldsOfAFrameWithoutDataStayAsTheyAre) {
    // The form offers no record, so the item behind "Název" cannot be read. The field must then
    // keep the content it was entered with, and neither go empty nor show its own name.
    form->SetDataObject(nullptr, nullptr);
    auto* frame = new TFTextEditorFrame(form.get(), form.get());
    frame->show();
    TVXRichText* e = frame->VXRichText1;
    e->OnMailMergeGetText = [frame](const QString& name, QString& text, QTextCharFormat& attr) {
        frame->MailMergeGetText(frame->VXRichText1, name, text, attr);
    };
    e->SetFieldViewMode(vmValues);
    // Enters a field whose visible content differs from its name, so that the check can tell which
    // of the two remains.
    e->InputField(QLatin1Char('['), QStringLiteral("původní"), QStringLiteral("Název"));
    e->MergeAndScroll();
    EXPECT_TRUE(Shown(e).contains(QStringLiteral("původní"))) << Shown(e).toStdString();
}

// ---------------------------------------------------------------------------------------------
// Text sections and default texts

TEST_F(TextEditorFrameTest, ASectionOfADefaultItemShowsAndStoresTheDefaultTextOnce) {
    // Creating the section is enough to store the default text in the record; no typing or loss of
    // focus is needed. Bit 0 is cleared along with it, which keeps the next creation from loading
    // the default again.
    TFTextEditorFrame* frame = Section("Nález");
    EXPECT_EQ(Shown(frame->VXRichText1), QStringLiteral("Výchozí text nálezu"));
    EXPECT_EQ(TextOf(data->GetRichText(Cp("Nález").c_str())->RtfText()),
              QStringLiteral("Výchozí text nálezu"));
    EXPECT_FALSE(*Flags("Nález") & 1);
    uint16_t context = 0;
    frame->VXRichText1->OnGetContext(frame->VXRichText1, context);
    EXPECT_EQ(context, 111);
    delete frame;

    // Edited since: the item keeps its text at the next creation.
    TWPRtfStorage own;
    // Stands for the user's own edit. The second frame has to show it, although the store still
    // holds a default text for context 111.
    own.SetRtfText(RtfOf(QStringLiteral("Vlastní nález")));
    data->SetRichText(Cp("Nález").c_str(), &own);
    frame = Section("Nález");
    EXPECT_EQ(Shown(frame->VXRichText1), QStringLiteral("Vlastní nález"));
}

// The default text is offered: the valuer's first click below it and the typing go into a
// paragraph of their own, not glued to its last word; later clicks place the caret as usual.
TEST_F(TextEditorFrameTest, TheFirstClickBelowAnOfferedDefaultTextStartsAParagraph) {
    TFTextEditorFrame* frame = Section("Nález");
    form->show();
    // The size leaves empty room under the single line of text, which the click needs.
    frame->resize(600, 400);
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    QTextEdit* inner = frame->VXRichText1->Internal();
    QWidget* area = inner->viewport();
    const QPoint below(area->width() / 2, area->height() - 10);
    // The point has to lie more than 20 pixels under the first line, or the click would land in
    // the text and test something else.
    ASSERT_GT(below.y(), inner->cursorRect(QTextCursor(inner->document())).bottom() + 20);
    QTest::mouseClick(area, Qt::LeftButton, {}, below);
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "Cena");
    QApplication::processEvents();
    EXPECT_EQ(inner->toPlainText(), QStringLiteral("Výchozí text nálezu\nCena"));
    // The offer ends with the first click. The same click now puts the caret at the end of "Cena",
    // and the typing goes on there without a third paragraph.
    QTest::mouseClick(area, Qt::LeftButton, {}, below);
    QTest::keyClicks(QApplication::focusWidget(), " je");
    EXPECT_EQ(inner->toPlainText(), QStringLiteral("Výchozí text nálezu\nCena je"));
    // Writes the editor's text into the bound item, since the following check reads the record and
    // not the editor.
    frame->VXRichText1->SetData(nullptr, soNormalSet);
    EXPECT_EQ(TextOf(data->GetRichText(Cp("Nález").c_str())->RtfText()),
              QStringLiteral("Výchozí text nálezu\nCena je"));
}

TEST_F(TextEditorFrameTest, TheTitlePageNeverLoadsADefaultTextAndKeepsItsFont) {
    // The store does hold a default text for context 150, yet the section's row has loadsDefault
    // off. The item therefore stays empty and bit 0 stays set.
    TFTextEditorFrame* frame = Section("Titulní strana");
    EXPECT_EQ(Shown(frame->VXRichText1), QString());
    EXPECT_TRUE(*Flags("Titulní strana") & 1);
    EXPECT_EQ(frame->VXRichText1->ResetFontInRTFMode(), rfNever);
    // Its menu still offers the context's default text.
    frame->VXPopupMenu1Popup(frame->VXPopupMenu1);
    EXPECT_EQ(frame->VXPopupMenu1->actions().value(0)->text(), QStringLiteral("Obnovit defaultní text"));
}

TEST_F(TextEditorFrameTest, RestoringTheDefaultTextAsksFirst) {
    // The item has a text of its own, so creating the section does not replace it. Only the menu
    // command, which ignores that state after a confirmation, may bring the default text back.
    TWPRtfStorage own;
    own.SetRtfText(RtfOf(QStringLiteral("Vlastní nález")));
    data->SetRichText(Cp("Nález").c_str(), &own);
    TFTextEditorFrame* frame = Section("Nález");
    ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    QAction* restore = ItemTagged(frame->VXPopupMenu1, 30);
    ASSERT_NE(restore, nullptr);
    {
        // The recorder answers message boxes for as long as it exists. The inner block ends this
        // one before the recorder that answers yes takes over.
        testutils::MessageBoxRecorder no(IDNO);
        restore->trigger();
        ASSERT_EQ(no.Shown().size(), 1u);
        EXPECT_EQ(no.Shown()[0].text, "Chcete stávající text nahradit přednastaveným textem?");
        EXPECT_EQ(no.Shown()[0].title, "Dotaz");
        EXPECT_EQ(Shown(frame->VXRichText1), QStringLiteral("Vlastní nález"));
    }
    // The same action is triggered again without rebuilding the menu. This time the text changes
    // both in the editor and in the record.
    testutils::MessageBoxRecorder yes(IDYES);
    restore->trigger();
    EXPECT_EQ(Shown(frame->VXRichText1), QStringLiteral("Výchozí text nálezu"));
    EXPECT_EQ(TextOf(data->GetRichText(Cp("Nález").c_str())->RtfText()),
              QStringLiteral("Výchozí text nálezu"));
}

TEST_F(TextEditorFrameTest, TwelveSectionsRegisterBesideTheOtherPageCreators) {
    // Repeats the table of sections on purpose: a changed context or flag in the program shows up
    // here as a failure.
    const struct {
        const char* item;
        uint16_t context;
        bool loads;
        bool fontNever;
    } rows[] = {{"Metodiky", 152, true, false},       {"Analýza", 153, true, false},
                {"Titulní strana", 150, false, true}, {"Závěrečný text", 151, true, true},
                {"Seznam příloh", 107, true, false},  {"Nález", 111, true, false},
                {"Znalecký úkol", 108, true, false},  {"Účel posudku", 101, true, false},
                {"O ceně", 100, true, false},         {"Vlastnické údaje", 103, true, false},
                {"Dokumentace", 104, true, false},    {"Celkový popis", 100, true, false}};
    // Twelve different pointers in the set mean that no two items share a factory. An item the
    // finder did not know would put a null into it, which is counted separately.
    std::set<TVXReviewInterfaceItem::PageCreator> creators;
    for (const auto& r : rows) {
        const TTextSection* s = FindTextSection(Cp(r.item).c_str());
        ASSERT_NE(s, nullptr) << r.item;
        EXPECT_EQ(s->context, r.context) << r.item;
        EXPECT_EQ(s->loadsDefault, r.loads) << r.item;
        EXPECT_EQ(s->fontNever, r.fontNever) << r.item;
        creators.insert(MethodologyHooks().FindPageCreator("CreateTextPageFrame", Cp(r.item).c_str()));
    }
    EXPECT_EQ(creators.size(), 12u);
    EXPECT_EQ(creators.count(nullptr), 0u);
    // A decree methodology's "Nález" page gets its factory while the catalogue is built.
    TVXMReview* decree = GetDecreeMethodology(13);
    ASSERT_NE(decree, nullptr);
    bool found = false;
    for (TVXReviewInterfaceItem* item : decree->InterfaceItems)
        found = found || (item->Creator == TextSectionCreator(Cp("Nález").c_str()));
    EXPECT_TRUE(found);

    // The finder installed before answers the names that are not text sections.
    static TVXFrame* (*const other)(TVXForm*, QWidget*) = [](TVXForm*, QWidget*) -> TVXFrame* {
        return nullptr;
    };
    TMethodologyHooks& hooks = MethodologyHooks();
    // The hook is shared by the whole run, so the finder is kept and put back at the end.
    auto mine = hooks.FindPageCreator;
    hooks.FindPageCreator = [](const char* creator, const char*) -> TVXReviewInterfaceItem::PageCreator {
        return std::string(creator) == "CreateTitlePageFrame" ? other : nullptr;
    };
    // Another finder is registered at this moment, so installing does not return early: it takes
    // that finder as its predecessor and puts itself in front.
    InstallTextSectionFrames();
    EXPECT_EQ(hooks.FindPageCreator("CreateTitlePageFrame", nullptr), other);
    // "Úvod" is no text section, so the question goes on to the earlier finder, which answers null
    // for this creator name.
    EXPECT_EQ(hooks.FindPageCreator("CreateTextPageFrame", Cp("Úvod").c_str()), nullptr);
    EXPECT_EQ(hooks.FindPageCreator("CreateTextPageFrame", Cp("Nález").c_str()),
              TextSectionCreator(Cp("Nález").c_str()));
    hooks.FindPageCreator = mine;
}

// ---------------------------------------------------------------------------------------------
// Completion, menu and commands

TEST_F(TextEditorFrameTest, APlusAfterASnippetsNameInsertsTheSnippet) {
    // At the first "+" the word "uvod" is a shortcut of context 111, so the snippet replaces both
    // the word and the sign. "jiny" is no shortcut, and its "+" stays as typed.
    TFTextEditorFrame* frame = Embedded();
    TypeInto(frame, "Text: uvod+ a jiny+");
    EXPECT_EQ(Shown(frame->VXRichText1), QStringLiteral("Text: Úvodní odstavec nálezu a jiny+"));
    // Another context has no such snippet.
    TFTextEditorFrame* other = Embedded("Titulní strana", 150);
    // The snippet belongs to context 111. This editor answers 150, so the same keys remain plain
    // text.
    other->VXRichText1->SetFocus();
    QApplication::processEvents();
    Type("uvod+");
    EXPECT_EQ(Shown(other->VXRichText1), QStringLiteral("uvod+"));
}

TEST_F(TextEditorFrameTest, TheMenuIsRebuiltForEachSituation) {
    // Context 0 has no default text, so the menu starts with the editing commands and not with the
    // one that restores a default.
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    TVXRichText* e = frame->VXRichText1;
    e->SetRtfText(RtfOf(QStringLiteral("nemovitost nemovytost")));
    // The five entries that appear in each case below. Cut and copy are disabled while nothing is
    // selected.
    const QStringList editing = {"Vyjmout(x)", "Kopírovat(x)", "Vložit", "-", "Vložit jako pole"};
    struct Row {
        const char* name;
        int caret;
        int selectTo;
        QStringList expected;
    };
    const QStringList spelling = {"-", "Přeskakovat", "Přidat do slovníku", "-", "Kontrola pravopisu"};
    // A selectTo of -1 leaves just a caret. Both rows stay on the correctly spelled word, so no
    // spelling entries are expected.
    const Row rows[] = {
        {"known word", 3, -1, editing},
        {"selection", 0, 5, {"Vyjmout", "Kopírovat", "Vložit", "-", "Vložit jako pole"}},
    };
    for (const Row& r : rows) {
        CaretAt(e, r.caret);
        if (r.selectTo >= 0) {
            QTextCursor c = e->Internal()->textCursor();
            c.setPosition(r.selectTo, QTextCursor::KeepAnchor);
            e->Internal()->setTextCursor(c);
        }
        ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
        EXPECT_EQ(Captions(frame->VXPopupMenu1), r.expected) << r.name;
    }
    // On an unknown word: its suggestions with accelerators, then the spelling commands.
    CaretAt(e, 14);
    ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    const QStringList items = Captions(frame->VXPopupMenu1);
    // The editing block, a separator and the spelling block make 5 + 1 + 5 = 11 entries, so more
    // than 11 means at least one suggestion between them.
    ASSERT_GT(items.size(), editing.size() + spelling.size() + 1);
    EXPECT_EQ(items.mid(0, editing.size()), editing);
    EXPECT_EQ(items[editing.size()], "-");
    EXPECT_TRUE(items.contains(QStringLiteral("&nemovitost"))) << items.join('|').toStdString();
    EXPECT_EQ(items.mid(items.size() - spelling.size()), spelling);
    // The second opening does not grow the menu.
    ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    EXPECT_EQ(Captions(frame->VXPopupMenu1), items);
    // No word at the caret: the empty word is unknown to the dictionary, and has no suggestions.
    e->SetRtfText(RtfOf(QStringLiteral("dům  dům")));
    // Position 4 lies between the two spaces and touches neither word.
    CaretAt(e, 4);
    ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    EXPECT_EQ(Captions(frame->VXPopupMenu1), editing + QStringList({"-", "(Žádné návrhy)(x)"}) + spelling);
    // A context with a default text starts with restoring it.
    TFTextEditorFrame* withDefault = Embedded("Nález", 111);
    ASSERT_TRUE(withDefault->VXPopupMenu1Popup(withDefault->VXPopupMenu1));
    EXPECT_EQ(Captions(withDefault->VXPopupMenu1).mid(0, 2), QStringList({"Obnovit defaultní text", "-"}));
}

TEST_F(TextEditorFrameTest, EditingCommandsByTag) {
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    TVXRichText* e = frame->VXRichText1;
    // The menu is rebuilt before each command because its entries depend on the selection of the
    // moment. The assertions leave just this lambda, so a missing entry is reported and the test
    // goes on.
    const auto run = [&](int tag) {
        ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
        QAction* a = ItemTagged(frame->VXPopupMenu1, tag);
        ASSERT_NE(a, nullptr) << tag;
        frame->MenuItemClick(a);
    };
    // The first position becomes the anchor and the second the caret, so the range holds the
    // characters from "from" up to but without "to".
    const auto select = [&](int from, int to) {
        QTextCursor c = e->Internal()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        e->Internal()->setTextCursor(c);
    };
    e->SetRtfText(RtfOf(QStringLiteral("Dům [Název] a [] konec")));
    // Copy, then paste at the end; cut takes the selection.
    select(0, 3);
    // The tags used here are 10 for cut, 11 for copy, 12 for paste and 20 for inserting the
    // selection as a field.
    run(11);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Dům"));
    CaretAt(e, Shown(e).size());
    run(12);
    EXPECT_TRUE(Shown(e).endsWith(QStringLiteral("konecDům")));
    // Four characters are cut, the space after "Dům" included, so the text then starts with the
    // bracket.
    select(0, 4);
    run(10);
    EXPECT_TRUE(Shown(e).startsWith(QStringLiteral("[Název]")));

    // A selection in brackets becomes a field of that name; brackets alone stay.
    e->SetRtfText(RtfOf(QStringLiteral("Dům [Název] a [] konec")));
    e->SetSaveFormat(QStringLiteral("RTF"));
    const struct {
        int from, to;
        const char* selected;
    } bracketsOnly[] = {{14, 16, "[]"}, {14, 15, "["}, {15, 16, "]"}};
    // Neither "[]" nor a single bracket leaves a name once the brackets are removed. The text must
    // stay, and so must the selection, so that the user can correct it.
    for (const auto& b : bracketsOnly) {
        select(b.from, b.to);
        run(20);
        EXPECT_EQ(Shown(e), QStringLiteral("Dům [Název] a [] konec")) << b.selected;
        EXPECT_EQ(e->Internal()->textCursor().selectedText(), QString::fromUtf8(b.selected));
    }
    // Positions 4 to 11 hold "[Název]". The brackets disappear and the name ends up in the
    // MergeField property, while the save format set above must survive the insertion.
    select(4, 11);
    run(20);
    EXPECT_EQ(e->TextSaveFormat(), QStringLiteral("RTF"));
    QTextCursor field(e->Internal()->document());
    field.setPosition(6);
    EXPECT_EQ(field.charFormat().stringProperty(RichFormat::MergeField), QStringLiteral("Název"));
    EXPECT_FALSE(Shown(e).contains(QStringLiteral("[Název]")));
    // Nothing selected: nothing is inserted.
    CaretAt(e, 0);
    const QString before = Shown(e);
    run(20);
    EXPECT_EQ(Shown(e), before);
    EXPECT_EQ(e->TextSaveFormat(), QStringLiteral("RTF"));
    // A sender that is no menu item, and a tag without a command, do nothing.
    frame->MenuItemClick(frame);
    QAction stray;
    stray.setData(99);
    frame->MenuItemClick(&stray);
    EXPECT_EQ(Shown(e), before);
    // One marker is removed, the first; a later "&" belongs to the text.
    EXPECT_EQ(TFTextEditorFrame::RemoveHotkeyMarker(QStringLiteral("ne&mo&vitost")),
              QStringLiteral("nemo&vitost"));
    EXPECT_EQ(TFTextEditorFrame::RemoveHotkeyMarker(QStringLiteral("dům")), QStringLiteral("dům"));
}

// ---------------------------------------------------------------------------------------------
// Page settings, layout and rulers

TEST_F(TextEditorFrameTest, PageSettingsFollowTheOptions) {
    // Four different values, so that a mixed-up side shows. A centimetre is about 566.929 twips:
    // 2.0 gives 1133.86 and so 1134, 1.5 gives 850.39 and so 850, 2.5 gives 1417 and 3.0 gives
    // 1701.
    TVXDataObject* page = GetOptions(OPT_PAGE);
    page->SetDouble("Stranka LO", 2.0);
    page->SetDouble("Stranka PO", 1.5);
    page->SetDouble("Stranka HO", 2.5);
    page->SetDouble("Stranka DO", 3.0);
    TFTextEditorFrame* frame = Embedded();
    TVXRichText* e = frame->VXRichText1;
    // A reference to the live page layout, so the check after the loop sees what ApplyPageSetup
    // has changed.
    const TRichPageLayout& p = e->Editor().Document().Page;
    EXPECT_EQ(p.PageSize, wp_DinA4);
    EXPECT_EQ(p.MarginLeft, 1134);
    EXPECT_EQ(p.MarginRight, 850);
    EXPECT_EQ(p.MarginTop, 1417);
    EXPECT_EQ(p.MarginBottom, 1701);
    EXPECT_EQ(e->LayoutMode(), wplayFullLayout);
    EXPECT_FALSE(frame->WPVertRuler1->isHidden());

    // 0, 1 and 2 each have their own mode; 7 shows that a value without one falls back to the page
    // gap layout. In the full layout alone the vertical ruler is visible and linked to the editor.
    const struct {
        uint8_t option;
        TWPLayoutMode mode;
    } modes[] = {{0, wplayNormal}, {1, wplayPageGap}, {2, wplayFullLayout}, {7, wplayPageGap}};
    // Changed after the frame was created, so the margin checked after the loop proves that
    // ApplyPageSetup reads the margins again and not just the layout.
    page->SetDouble("Stranka LO", 3.0);
    for (const auto& m : modes) {
        GetOptions(OPT_PROGRAM)->SetByte("Format stranky", m.option);
        frame->ApplyPageSetup();
        EXPECT_EQ(e->LayoutMode(), m.mode) << int(m.option);
        EXPECT_EQ(frame->WPVertRuler1->isHidden(), m.mode != wplayFullLayout) << int(m.option);
        EXPECT_EQ(e->WPVertRuler == frame->WPVertRuler1, m.mode == wplayFullLayout) << int(m.option);
    }
    EXPECT_EQ(p.MarginLeft, 1701);

    // The preview turns the grid lines and the hidden text off together with editing, and going
    // back must turn both on again. The marks for paragraph ends, spaces and breaks stay off.
    frame->SetEditorFieldView(true);
    EXPECT_TRUE(e->Internal()->isReadOnly());
    EXPECT_EQ(e->ViewOptions() & (wpShowGridlines | wpShowInvisibleText), 0u);
    frame->SetEditorFieldView(false);
    EXPECT_FALSE(e->Internal()->isReadOnly());
    EXPECT_EQ(e->ViewOptions() & (wpShowGridlines | wpShowInvisibleText),
              wpShowGridlines | wpShowInvisibleText);
    EXPECT_EQ(e->ViewOptions() & (wpShowCR | wpShowSPC | wpShowNL | wpShowFF), 0u);
}

TEST_F(TextEditorFrameTest, TheVerticalRulersMarginsCanBeDragged) {
    TFTextEditorFrame* frame = Embedded();
    Activate(form.get());
    TWPRuler* ruler = frame->WPVertRuler1;
    TRichPageLayout& page = frame->VXRichText1->Editor().Document().Page;
    const int32_t before = page.MarginTop;
    // Uses the ruler's own geometry, so the press falls on the margin line where it is painted,
    // within the 3 pixels in which it can be grabbed.
    const auto at = [&](int32_t twips) {
        return QPoint(ruler->width() / 2,
                      static_cast<int>(std::lround(ruler->PaperStart() + twips * ruler->PixelsPerTwip())));
    };
    const QPoint grab = at(page.MarginTop);
    // A line scrolled out of the ruler could not be grabbed, and the drag would then fail for the
    // wrong reason.
    ASSERT_GT(grab.y(), 0);
    QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(ruler, grab + QPoint(0, 19));
    QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, grab + QPoint(0, 19));
    // Dividing by the scale turns the 19 pixels into twips, which is 285 at 15 twips a pixel. The
    // tolerance of 30 allows for the rounding to whole pixels at both ends.
    EXPECT_NEAR(page.MarginTop, before + 19 / ruler->PixelsPerTwip(), 30);
    // The horizontal ruler shows margins only.
    const int32_t left = page.MarginLeft;
    // The mouse is pressed exactly on the left margin, at half the ruler's height of 22. The
    // margin must stay, because this ruler does not have MarginsDraggable set.
    const QPoint edge(static_cast<int>(std::lround(frame->WPRuler1->PaperStart() +
                                                   left * frame->WPRuler1->PixelsPerTwip())),
                      11);
    QTest::mousePress(frame->WPRuler1, Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(frame->WPRuler1, edge + QPoint(20, 0));
    QTest::mouseRelease(frame->WPRuler1, Qt::LeftButton, Qt::NoModifier, edge + QPoint(20, 0));
    EXPECT_EQ(page.MarginLeft, left);
}

// ---------------------------------------------------------------------------------------------
// Spelling

TEST_F(TextEditorFrameTest, SuggestionBufferTakesWholeWordsOnly) {
    // The buffer holds words that each end with a zero byte, and an empty word closes the list.
    // The lengths are given explicitly, since a string built from the literal alone would stop at
    // its first zero.
    struct Row {
        std::string bytes;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {std::string("dom\0dum\0\0", 9), {"dom", "dum"}},
        {std::string("\0dum\0", 5), {}},
        {std::string("dom\0du", 6), {"dom"}},           // the last word does not end inside
        {std::string("dom\0dum\0", 8), {"dom", "dum"}}, // full, no closing empty word
        {std::string(), {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ReadSuggestionBuffer(r.bytes.data(), r.bytes.size()), r.words) << testutils::Hex(r.bytes);
    // A full 256-byte buffer: 32 words of seven letters end inside it, the 33rd would not.
    std::string full;
    // Each round adds seven letters and a zero, and 32 times 8 is exactly 256. No room is left for
    // a closing empty word, so the reader has to stop at the length.
    while (full.size() + 8 <= 256)
        full += std::string("slovoxx") + '\0';
    full += std::string(256 - full.size(), 'z');
    EXPECT_EQ(ReadSuggestionBuffer(full.data(), 256).size(), 32u);
}

TEST_F(TextEditorFrameTest, WordsAreMarkedAsTypedAndTheListsAreHeard) {
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    TVXRichText* e = frame->VXRichText1;
    // One word for each source: "nemovitost" from the main dictionary, "Vexorov" from the user's
    // list, "BPEJ" from VEXOR.DIC. The space at the end finishes the last word, so that it is
    // checked as well.
    TypeInto(frame, "nemovytost nemovitost Vexorov BPEJ nemovytost ");
    const QString text = Shown(e);
    EXPECT_TRUE(e->IsMisspelledAt(PositionOf(e, "nemovytost")));
    // Searching from position 5 skips the first occurrence at 0 and finds the one at the end.
    EXPECT_TRUE(e->IsMisspelledAt(PositionOf(e, "nemovytost", 5)));
    EXPECT_FALSE(e->IsMisspelledAt(PositionOf(e, "nemovitost")));
    EXPECT_FALSE(e->IsMisspelledAt(PositionOf(e, "Vexorov")));
    EXPECT_FALSE(e->IsMisspelledAt(PositionOf(e, "BPEJ")));
    EXPECT_TRUE(SpellerLoaded());
    // The user's word is known while typing, yet the menu asks the main dictionary alone.
    CaretAt(e, PositionOf(e, "Vexorov") + 2);
    ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    EXPECT_NE(ItemTagged(frame->VXPopupMenu1, kSpellTagSkip), nullptr);
    // Nothing of the marks reaches the stored text.
    CaretAt(e, 0);
    // Losing the focus writes the text into the record. "ulwave" is the RTF control word for a
    // wavy underline, so finding it there would mean that the marks had become part of the text.
    ASSERT_TRUE(e->KillFocus(form.get()));
    EXPECT_EQ(data->GetRichText(Cp("Poznámka").c_str())->RtfText().find("ulwave"), std::string::npos);
}

TEST_F(TextEditorFrameTest, MarksAndHiddenTextShareTheLayout) {
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    TVXRichText* e = frame->VXRichText1;
    e->OnMailMergeGetText = [](const QString&, QString& text, QTextCharFormat&) {
        text = QStringLiteral("Lhota");
    };
    e->SetRtfText(RtfOf(QStringLiteral("nemovytost v obci ")));
    CaretAt(e, Shown(e).size());
    e->InsertFieldAtCP(QStringLiteral("obec"));
    e->SetFieldViewMode(vmValues);
    e->MergeAndScroll();
    QApplication::processEvents();
    // Finds the first hidden piece of text and tells whether its block's layout paints it with a
    // fully transparent colour. A fragment's position counts from the start of the document and a
    // format range from the start of its block, hence the subtraction.
    const auto hiddenInvisible = [&] {
        for (QTextBlock b = e->Internal()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (RichFormat::IsHidden(it.fragment().charFormat())) {
                    const int at = it.fragment().position() - b.position();
                    for (const QTextLayout::FormatRange& r : b.layout()->formats())
                        if (at >= r.start && at < r.start + r.length &&
                            r.format.foreground().color().alpha() == 0)
                            return true;
                    return false;
                }
        return false;
    };
    EXPECT_TRUE(e->IsMisspelledAt(0));
    EXPECT_TRUE(hiddenInvisible());
    // The word checks and the hidden look each keep the other's formats.
    e->RecheckSpelling();
    EXPECT_TRUE(hiddenInvisible());
    e->MergeAndScroll();
    e->SetViewOptions(e->ViewOptions());
    EXPECT_TRUE(e->IsMisspelledAt(0));
    EXPECT_FALSE(e->IsMisspelledAt(static_cast<int>(Shown(e).indexOf("obce"))));
}

TEST_F(TextEditorFrameTest, SkippingAndAddingUnmarkEveryOccurrence) {
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    TVXRichText* e = frame->VXRichText1;
    // Each unknown word occurs twice, and two of the occurrences are followed by punctuation,
    // which must not count as part of the word.
    e->SetRtfText(RtfOf(QStringLiteral("nemovytost a Kvadrixov, nemovytost a Kvadrixov.")));
    QApplication::processEvents();
    const int first = PositionOf(e, "nemovytost"), second = PositionOf(e, "nemovytost", first + 1);
    ASSERT_TRUE(e->IsMisspelledAt(first) && e->IsMisspelledAt(second));
    const auto command = [&](int caret, int tag) {
        CaretAt(e, caret);
        ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
        QAction* a = ItemTagged(frame->VXPopupMenu1, tag);
        ASSERT_NE(a, nullptr) << tag;
        a->trigger();
    };
    // Issued on the second occurrence, yet the first loses its mark too. The caret stays where it
    // was, and the user's file is unchanged, because skipping is not stored.
    command(second + 3, kSpellTagSkip);
    EXPECT_FALSE(e->IsMisspelledAt(first));
    EXPECT_FALSE(e->IsMisspelledAt(second));
    EXPECT_EQ(e->Internal()->textCursor().position(), second + 3);
    EXPECT_EQ(testutils::ReadBytes(userDir + "/USER.DIC"), Cp("Vexorov\r\n"));

    const int k1 = PositionOf(e, "Kvadrixov"), k2 = PositionOf(e, "Kvadrixov", k1 + 1);
    ASSERT_TRUE(e->IsMisspelledAt(k2));
    // The caret stands right before the first letter, which still counts as being in the word.
    // Adding appends the word to USER.DIC as a line of its own.
    command(k1, kSpellTagAdd);
    EXPECT_FALSE(e->IsMisspelledAt(k1));
    EXPECT_FALSE(e->IsMisspelledAt(k2));
    EXPECT_EQ(testutils::ReadBytes(userDir + "/USER.DIC"), Cp("Vexorov\r\nKvadrixov\r\n"));

    // After a restart the added word is known, the skipped one is not.
    ResetSpeller();
    e->RecheckSpelling();
    EXPECT_FALSE(e->IsMisspelledAt(k1));
    EXPECT_TRUE(e->IsMisspelledAt(first));
}

TEST_F(TextEditorFrameTest, ASuggestionReplacesTheWordAtTheCaret) {
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    TVXRichText* e = frame->VXRichText1;
    e->SetRtfText(RtfOf(QStringLiteral("Oceňovaná nemovytost stojí")));
    // The caret is four letters into the word, so the replacement has to cover the part before it
    // as well as the part after.
    CaretAt(e, PositionOf(e, "nemovytost") + 4);
    ASSERT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    QAction* suggestion = nullptr;
    // Suggestions share one tag, so the wanted one is found by its caption, compared without the
    // accelerator sign the menu has put into it.
    for (QAction* a : frame->VXPopupMenu1->actions())
        if (a->data().toInt() == kSpellTagSuggestion &&
            TFTextEditorFrame::RemoveHotkeyMarker(a->text()) == QStringLiteral("nemovitost"))
            suggestion = a;
    ASSERT_NE(suggestion, nullptr);
    suggestion->trigger();
    EXPECT_EQ(Shown(e), QStringLiteral("Oceňovaná nemovitost stojí"));
    EXPECT_FALSE(e->IsMisspelledAt(PositionOf(e, "nemovitost")));
}

TEST_F(TextEditorFrameTest, AMissingMainDictionaryIsReportedOnce) {
    // An empty folder takes the place of the main dictionary. Nothing has loaded a speller since
    // SetUp reset it, so the next attempt looks here and fails.
    SpellSetSystemDictionaryDir(testutils::MakeTempDir("nohunspell").c_str());
    EXPECT_FALSE(SpellCheckAvailable());
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    TVXRichText* e = frame->VXRichText1;
    // The first menu does not open, since the error message was shown in its place.
    EXPECT_FALSE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text, "nelze otevřít hlavní slovník");
    EXPECT_EQ(boxes->Shown()[0].title, "Chyba");
    // Later menus and checks go on without the speller, silently.
    EXPECT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    // Just the five editing entries remain; context 0 adds no default text, and the spelling
    // entries are left out.
    EXPECT_EQ(Captions(frame->VXPopupMenu1).size(), 5);
    e->SetRtfText(RtfOf(QStringLiteral("nemovytost")));
    // The word check runs from the event loop, so a second message would appear here and not
    // during SetRtfText.
    QApplication::processEvents();
    EXPECT_FALSE(e->IsMisspelledAt(2));
    EXPECT_EQ(boxes->Shown().size(), 1u);
    EXPECT_FALSE(SpellCheckAvailable());
}

TEST_F(TextEditorFrameTest, AFailingWordCheckShowsItsMessageAfterTheCheck) {
    SpellSetSystemDictionaryDir(testutils::MakeTempDir("nohunspell2").c_str());
    TFTextEditorFrame* frame = Embedded("Poznámka", 0);
    // Setting the text must not bring up the message at once. It is shown when the events are
    // processed, and the failure then counts as reported, so the menu afterwards opens without
    // another message.
    frame->VXRichText1->SetRtfText(RtfOf(QStringLiteral("slovo")));
    EXPECT_TRUE(boxes->Shown().empty());
    QApplication::processEvents();
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text, "nelze otevřít hlavní slovník");
    EXPECT_TRUE(frame->VXPopupMenu1Popup(frame->VXPopupMenu1));
    EXPECT_EQ(boxes->Shown().size(), 1u);
}

TEST_F(TextEditorFrameTest, TheUsersListLivesInTheUserDataFolderWhenNoFolderIsSet) {
    GetOptions(OPT_ADRESAR)->SetString("Adresar splch", TVXString());
    TVXString expected = GetUserDataDir();
    AddBackslash(expected);
    EXPECT_EQ(UserDictionaryPath(), expected + "USER.DIC");
    // Here the folder comes without the closing separator, unlike in SetUp; the path must still
    // have one before the file name.
    GetOptions(OPT_ADRESAR)->SetString("Adresar splch", FromNativePath(userDir));
    EXPECT_EQ(UserDictionaryPath(), FromNativePath(userDir + "/USER.DIC"));
}

// ---------------------------------------------------------------------------------------------
// A decree appraisal's text section: typed, marked, saved and read again; and its picture.

TEST_F(TextEditorFrameTest, ADecreeSectionKeepsTypedTextOverSaveAndReopen) {
    // The page's factory is found through the appraisal's own interface items, so the test takes
    // the way from the catalogue to a stored file. The record shown by the form is the
    // appraisal's, which is what gets written.
    auto review = std::make_unique<TVXReview>(GetDecreeMethodology(13));
    form->review = review.get();
    form->SetFrameData(form.get(), &review->ReviewData, nullptr);
    TVXReviewInterfaceItem* page = nullptr;
    for (TVXReviewInterfaceItem* item : review->InterfaceItems)
        if (item->Creator == TextSectionCreator(Cp("Nález").c_str())) page = item;
    ASSERT_NE(page, nullptr);
    auto* frame = static_cast<TFTextEditorFrame*>(page->Creator(form.get(), form.get()));
    frame->show();
    TypeInto(frame, "Stavba je nemovytost ");
    EXPECT_TRUE(frame->VXRichText1->IsMisspelledAt(PositionOf(frame->VXRichText1, "nemovytost")));
    // The typed text reaches the record when the editor loses the focus. Without this step the
    // file would lack it.
    ASSERT_TRUE(frame->VXRichText1->KillFocus(form.get()));

    TMemoryStream file;
    review->Write(&file);
    // The same stream is read back, so it has to be rewound first.
    file.SetPosition(0);
    TVXReview reopened;
    reopened.Read(&file);
    // The section started from its default text; the typed words follow it.
    const QString stored = TextOf(reopened.ReviewData.GetRichText(Cp("Nález").c_str())->RtfText());
    EXPECT_TRUE(stored.contains(QStringLiteral("Stavba je nemovytost"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Výchozí text nálezu"))) << stored.toStdString();
    delete frame;
}

TEST_F(TextEditorFrameTest, PictureOfAMarkedWordWithItsMenu) {
    // The pages as the program shows them.
    InstallRichPagePainter();
    auto review = std::make_unique<TVXReview>(GetDecreeMethodology(13));
    form->review = review.get();
    form->resize(760, 460);
    TFTextEditorFrame* frame = nullptr;
    for (TVXReviewInterfaceItem* item : review->InterfaceItems)
        if (item->Creator == TextSectionCreator(Cp("Nález").c_str())) {
            form->SetFrameData(form.get(), &review->ReviewData, nullptr);
            frame = static_cast<TFTextEditorFrame*>(item->Creator(form.get(), form.get()));
        }
    ASSERT_NE(frame, nullptr);
    frame->show();
    TVXRichText* e = frame->VXRichText1;
    e->SetRtfText(RtfOf(QStringLiteral("Oceňovaná nemovitost se nachází v obci Lhota, okres Brno-venkov. ")));
    // The closing space ends the word, so that it is checked and carries its mark before the
    // picture is taken.
    TypeInto(frame, "Stavba je nemovytost ");
    const int at = PositionOf(e, "nemovytost");
    ASSERT_TRUE(e->IsMisspelledAt(at));
    // A right click on the word puts the caret into it and opens the menu for it.
    CaretAt(e, 0);
    QTextCursor inWord(e->Internal()->document());
    inWord.setPosition(at + 3);
    const QPoint click = e->Internal()->cursorRect(inWord).center();
    // The event carries the point twice: in viewport coordinates to find the word, and in screen
    // coordinates for the place of the menu.
    QContextMenuEvent right(QContextMenuEvent::Mouse, click, e->Internal()->viewport()->mapToGlobal(click));
    QApplication::sendEvent(e->Internal()->viewport(), &right);
    QApplication::processEvents();
    ASSERT_TRUE(frame->VXPopupMenu1->isVisible());
    EXPECT_EQ(e->GetCPWord(), QStringLiteral("nemovytost"));
    EXPECT_NE(ItemTagged(frame->VXPopupMenu1, kSpellTagSkip), nullptr);
    // Shown a little below the word, so that the picture shows both.
    frame->VXPopupMenu1->move(frame->VXPopupMenu1->pos() + QPoint(40, 24));
    QApplication::processEvents();

    QImage picture = form->grab().toImage();
    {
        // The menu is a window of its own and is missing from the picture of the form, so it is
        // painted in at its offset from the form. The block ends the painter before the picture is
        // saved.
        QPainter p(&picture);
        const QPoint where = frame->VXPopupMenu1->geometry().topLeft() - form->geometry().topLeft();
        p.drawPixmap(where, frame->VXPopupMenu1->grab());
    }
    const std::string path = testutils::SandboxDir() + "/text_section_spelling.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    ASSERT_FALSE(picture.isNull());
    // Every third pixel in both directions is compared with the corner. A picture of one single
    // colour means that nothing was painted.
    const QRgb first = picture.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < picture.height() && !varied; y += 3)
        for (int x = 0; x < picture.width() && !varied; x += 3)
            varied = picture.pixel(x, y) != first;
    EXPECT_TRUE(varied);
    // The marked word is underlined in red.
    QTextCursor from(e->Internal()->document()), to(e->Internal()->document());
    from.setPosition(at);
    to.setPosition(at + 10);
    // Caret rectangles are in viewport coordinates and the picture in those of the form, so the
    // word's area is shifted by the viewport's place in the form.
    const QPoint origin = e->Internal()->viewport()->mapTo(form.get(), QPoint(0, 0));
    const QRect word =
        e->Internal()->cursorRect(from).united(e->Internal()->cursorRect(to)).translated(origin);
    int red = 0;
    // Goes three rows below the caret rectangle, as the underline may reach under it. A pixel
    // counts as red when red is above 150 and both other colours are below 110, which lets blended
    // edges count but not black text.
    for (int y = word.top(); y <= word.bottom() + 3; ++y)
        for (int x = word.left(); x <= word.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 110 && c.blue() < 110;
        }
    EXPECT_GT(red, 5);
    frame->VXPopupMenu1->hide();
}

} // namespace
