// Text and picture documents in the real main window: names, captions, filters and stream forms,
// the text editor window with its close question and status-bar panels, the picture window and
// the shell's saving, auto-save and recovery of both kinds.

#include "FotoEditorFrame.h"
#include "FotoEditorMDI.h"
#include "Grab.h"
#include "MainWindow.h"
#include "MarketMethodologies.h"
#include "Options.h"
#include "Posudek.h"
#include "ProgramFolders.h"
#include "ProgramTestSetup.h"
#include "RichDocument.h"
#include "RichText.h"
#include "TestUtils.h"
#include "TextDocument.h"
#include "TextEditorFrame.h"
#include "TextRuler.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDocument.h"
#include "VXFiles.h"
#include "VXImageScrollBox.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "VXStreamIO.h"
#include "WPRichText.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTextDocument>

#include <filesystem>
#include <memory>
#include <string>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// The text goes through c_str(), so it would end early at a zero byte; the paths and names used
// here hold none.
TVXString Vx(const std::string& s) {
    return Utf8ToVX(s.c_str());
}

std::string Utf8(const TVXString& s) {
    return VXToUtf8(s);
}

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void Choose(QFileDialog* dialog, const std::string& path) {
    testutils::ChooseFile(dialog, QString::fromStdString(path));
}

// Returns the path so that a call can both create the file and name it. QImage takes the format
// from the extension, so the path must end in .png. The red corner keeps the picture from being a
// single colour. The check is an EXPECT because an ASSERT needs a function returning void.
std::string SavePng(const std::string& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.setPixelColor(0, 0, Qt::red);
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

// Each test gets a real main window with its own temporary document and recovery folders, and
// drives it through the same calls and clicks as a user. Text typed in a test goes into the editor
// window, not into the document object, so the tests see whether saving, closing and recovery read
// the window.
class TextDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Libraries, catalogue and report windows come first, then the folder options, and only
        // then the main window, so that the window is built on a prepared program.
        StartProgramLibraries();
        BuildMethodologyCatalogue();
        InstallReportWindows();
        dir = MakeTempDir("documents");
        GetOptions(OPT_ADRESAR)->SetString("Adresar", Vx(dir));
        GetOptions(OPT_ADRESAR)->SetString("Adresar open", Vx(dir));
        // Starts from a known setting; the tests that need auto-save switch it on themselves.
        GetOptions(OPT_PROGRAM)->SetBool("Auto save", false);
        main = std::make_unique<TFMainWindow>();
        // The closing slash is part of the value: the tests build names by plain joining, as in
        // recovery + "foto.png".
        recovery = MakeTempDir("recovery") + "/";
        main->TamApplication->SetRecoveryDir(Vx(recovery));
        main->resize(1000, 700);
        main->show();
        // The counter is global and outlives the window, so without this the expected
        // "Nepojmenovaný 1" would depend on the tests run before.
        UnnamedTextDocumentCounter() = 1;
    }
    void TearDown() override {
        // The window goes before the program state that SetUp built, so that its documents and
        // editors are not torn down after that state is gone.
        main.reset();
        ForgetProgramState();
    }
    // Looks the application object up through main at each call. The recovery test replaces main
    // halfway, so a reference kept from before that point would dangle.
    TVXAppStatus& App() { return *main->TamApplication; }
    // Gives null both when no document is active and when the active one is a picture; tests use
    // the second case to tell the kinds apart.
    TVXTextDocument* ActiveText() { return dynamic_cast<TVXTextDocument*>(App().ActiveDocument); }
    // Null for a missing document, for one without a window and for one whose window is of another
    // type, so callers can test the result alone.
    TFTextEditor* EditorOf(TVXDocument* doc) {
        return doc ? dynamic_cast<TFTextEditor*>(doc->Window) : nullptr;
    }
    // A new text document with the text typed into its window.
    TVXTextDocument* NewText(const char* typed) {
        main->BNewDocClick();
        TVXTextDocument* text = ActiveText();
        EXPECT_NE(EditorOf(text), nullptr);
        // Typing goes through the inner Qt editor, at its caret. The guard is needed because the
        // EXPECT above reports a missing editor but does not stop the function.
        if (EditorOf(text)) EditorOf(text)->VXRichText1->Internal()->insertPlainText(Q(typed));
        return text;
    }
    // An empty result means the status bar has no panels at all, which differs from panels with
    // empty texts: {"ButtonPanel", "", ""} against {}.
    std::vector<QString> Panels() {
        std::vector<QString> texts;
        for (int i = 0; i < main->VXStatusBar1->PanelCount(); ++i)
            texts.push_back(main->VXStatusBar1->PanelText(i));
        return texts;
    }
    // Held by pointer so that a test can destroy the window and build a second one, as the
    // recovery test does.
    std::unique_ptr<TFMainWindow> main;
    std::string dir, recovery;
};

// ---- the documents themselves ------------------------------------------------------------------

TEST(TextDocumentNames, ProposalFromTheFirstLine) {
    // At most two words are kept, and characters not allowed in file names become one dash each:
    // "a/b c:d e" gives "a-b c-d", and the three signs after z in the last row give three dashes.
    // A line that starts with a space or a tab proposes nothing, although words follow.
    const struct {
        const char* line;
        const char* proposed;
    } cases[] = {
        {"Znalecký posudek č. 12", "Znalecký posudek"},
        {"Nabídka", "Nabídka"},
        {" Nabídka bytu", ""},
        {"\tx", ""},
        {"", ""},
        {"a/b c:d e", "a-b c-d"},
        {"x*y?<z>|\"", "x-y--z---"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ProposedTextFileName(Q(c.line))), c.proposed) << c.line;
}

// Reading a caption has a side effect here: GetWindowCaption of an unnamed text document advances
// the shared counter, so the order of the calls below decides the expected numbers.
TEST_F(TextDocumentTest, CaptionsTitlesFiltersAndTheCounter) {
    // Every caption of an unnamed text document takes the next number, of one document or many.
    TVXTextDocument one, two;
    EXPECT_EQ(Utf8(one.GetWindowCaption()), "Textový dokument - Nepojmenovaný 1");
    EXPECT_EQ(Utf8(one.GetWindowCaption()), "Textový dokument - Nepojmenovaný 2");
    EXPECT_EQ(Utf8(two.GetWindowCaption()), "Textový dokument - Nepojmenovaný 3");
    TVXString reports = GetDefaultReportsDir();
    // The separator must be there before the relative name is joined on; the caption then shows
    // just the part below the reports folder.
    AddBackslash(reports);
    one.FileName = reports + "2010/zprava.rtf";
    EXPECT_EQ(Utf8(one.GetWindowCaption()), "Textový dokument - 2010/zprava.rtf");
    // Three unnamed captions moved the counter from 1 to 4; the fourth caption had a file name and
    // took no number.
    EXPECT_EQ(UnnamedTextDocumentCounter(), 4);

    TVXFotoDocument photo;
    EXPECT_EQ(Utf8(photo.GetWindowCaption()), "Obrázek, fotografie");
    EXPECT_EQ(Utf8(photo.GetExtension()), "");
    photo.FileName = reports + "fotky/dum.JPG";
    EXPECT_EQ(Utf8(photo.GetWindowCaption()), "Obrázek, fotografie - fotky/dum.JPG");
    // A picture takes its extension from its file name, without the dot and with the case kept;
    // with no name it was empty above.
    EXPECT_EQ(Utf8(photo.GetExtension()), "JPG");

    EXPECT_EQ(Utf8(one.GetTitle()), "textový dokument");
    EXPECT_EQ(Utf8(one.GetExtension()), "*.rtf");
    EXPECT_EQ(Utf8(one.GetFilter()), "Textový dokument (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*");
    EXPECT_EQ(Utf8(photo.GetTitle()), "obrázek, fotografie");
    // The list holds 22 patterns, with jpg and jpeg twice, because it joins the patterns of the
    // single entries as they stand, repeats included.
    const std::string all = "*.eps;*.pbm;*.pgm;*.ppm;*.png;*.jpeg;*.jpg;*.afi;*.vst;*.tga;*.dcx;*.pcc;*.pcx;"
                            "*.tiff;*.tif;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf";
    const std::string filter = Utf8(photo.GetFilter());
    // Searching backwards from position 0 can match at the very start only, so this is a test for
    // a prefix.
    EXPECT_EQ(filter.rfind("All (" + all + ")|" + all + "|Encapsulated postscript (*.eps)|*.eps|", 0), 0u);
    EXPECT_NE(filter.find("|GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|"), std::string::npos);
    const std::string last = "|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";
    EXPECT_EQ(filter.substr(filter.size() - last.size()), last);
    // One "All" entry and 22 formats make 23 entries of a name and a pattern each, thus 46 fields
    // with 45 bars between them.
    EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 45);
    // The dialog gets every pattern apart.
    const QStringList names = NameFilters(photo.GetFilter());
    // The same 23 entries again, now one string each. The ASSERT protects the indexing below;
    // index 5 is PNG, after All, eps, pbm, pgm and ppm.
    ASSERT_EQ(names.size(), 23);
    EXPECT_TRUE(names[0].startsWith("All (*.eps *.pbm")) << names[0].toStdString();
    EXPECT_EQ(names[5], "Portable Network Graphic (*.png)");
}

TEST_F(TextDocumentTest, PageFontStreamFormsAndCopies) {
    // The margins are set before the document is constructed, since its page is expected to carry
    // them from the start. The four values differ, so swapped sides would show.
    TVXDataObject* page = GetOptions(OPT_PAGE);
    page->SetDouble("Stranka LO", 2.5);
    page->SetDouble("Stranka PO", 1.5);
    page->SetDouble("Stranka HO", 2);
    page->SetDouble("Stranka DO", 1);
    // Held by pointer so that the original can be destroyed before its copy is examined.
    auto text = std::make_unique<TVXTextDocument>();
    ASSERT_NE(text->RichText(), nullptr);
    // The document has a rich text even without an editor window: a hidden child of the main
    // window.
    EXPECT_FALSE(text->RichText()->isVisible());
    EXPECT_EQ(text->RichText()->parentWidget(), main.get());
    const TRichDocument& doc = text->RichText()->Editor().Document();
    EXPECT_EQ(doc.Page.PageSize, wp_DinA4);
    EXPECT_EQ(doc.Page.PaperWidth, 11906);
    EXPECT_EQ(doc.Page.PaperHeight, 16838);
    // Centimetres become twips, 1440 to the inch, rounded to the nearest: 2.5 / 2.54 * 1440 =
    // 1417.3 gives 1417, and 2 cm = 1133.9 gives 1134.
    EXPECT_EQ(doc.Page.MarginLeft, 1417);
    EXPECT_EQ(doc.Page.MarginRight, 850);
    EXPECT_EQ(doc.Page.MarginTop, 1134);
    EXPECT_EQ(doc.Page.MarginBottom, 567);
    EXPECT_EQ(doc.DefaultFontName, "Times New Roman");
    EXPECT_EQ(doc.DefaultFontSize, 12);
    EXPECT_FALSE(text->KeepBackup);

    // The stream form is the RTF alone, read back word for word.
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250 \\pard Ocen\\'ecn\\'ed pozemku\\par}";
    TMemoryStream in = StreamOf("header" + rtf);
    // Skips the six bytes of "header". Read has to begin at the stream's current position, as it
    // would when the document follows other data in a larger stream.
    in.SetPosition(6);
    text->Read(&in);
    TMemoryStream out;
    text->Write(&out);
    const std::string written = Bytes(out);
    // The RTF must fill the output from its first byte to its closing brace, with no length or
    // class name around it.
    EXPECT_EQ(written.rfind("{\\rtf1", 0), 0u) << written;
    EXPECT_EQ(written.back(), '}');
    TRichDocument read;
    // Parsing the written bytes again checks the meaning, not the exact RTF. The escapes \'ec and
    // \'ed are ě and í in code page 1250, so a lost code page would spoil the compared word.
    ASSERT_TRUE(LoadRichText(read, written, "RTF"));
    EXPECT_EQ(VisibleText(read.Body()).trimmed(), Q("Ocenění pozemku"));

    // A copy through the registry owns a rich text of its own with the same text.
    text->FileName = "x.rtf";
    // Copies by class name, as code does that knows just the base type. The caller owns the
    // result, hence the unique_ptr.
    std::unique_ptr<TVXBasic> copied(TVXClass("TVXTextDocument").Desc()->copy(text.get()));
    auto* copy = dynamic_cast<TVXTextDocument*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->RichText(), text->RichText());
    EXPECT_EQ(copy->FileName, text->FileName);
    // The original goes first, so a copy that merely pointed to its rich text could not write the
    // text afterwards.
    text.reset();
    TMemoryStream again;
    copy->Write(&again);
    EXPECT_NE(Bytes(again).find("pozemku"), std::string::npos);

    // A picture document has no stream form: nothing written, nothing read.
    TVXFotoDocument photo;
    photo.Picture = QImage(4, 3, QImage::Format_RGB32);
    TMemoryStream empty;
    photo.Write(&empty);
    EXPECT_EQ(empty.GetSize(), 0);
    TMemoryStream bytes = StreamOf("abc");
    photo.Read(&bytes);
    // The position stays at 0, so Read did not consume bytes that would belong to whatever follows
    // in the stream.
    EXPECT_EQ(bytes.GetPosition(), 0);
    std::unique_ptr<TVXBasic> photoCopy(TVXClass("TVXFotoDocument").Desc()->copy(&photo));
    auto* pc = dynamic_cast<TVXFotoDocument*>(photoCopy.get());
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->Picture.size(), QSize(4, 3));
    // QImage shares its pixels between plain copies, so different addresses show that the copy has
    // pixels of its own.
    EXPECT_NE(pc->Picture.constBits(), photo.Picture.constBits());
}

// ---- the text editor window -------------------------------------------------------------------

TEST_F(TextDocumentTest, NewDocumentWindowPanelsAndInEditor) {
    // The command makes the document, opens its window and makes it active; the first caption
    // therefore takes number 1 from the counter set in SetUp.
    main->BNewDocClick();
    TVXTextDocument* text = ActiveText();
    TFTextEditor* editor = EditorOf(text);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), Q("Textový dokument - Nepojmenovaný 1"));
    ASSERT_NE(editor->FTextEditorFrame1, nullptr);
    EXPECT_EQ(editor->VXRichText1, editor->FTextEditorFrame1->VXRichText1);
    EXPECT_TRUE(editor->FTextEditorFrame1->WPRuler1->isVisible());
    EXPECT_EQ(GetTextEditorRichText(text), editor->VXRichText1);
    // Activating the editor window adds three panels to the main window's status bar, and the
    // editor keeps a pointer to the second one.
    EXPECT_EQ(Panels(), (std::vector<QString>{"ButtonPanel", "", ""}));
    EXPECT_EQ(main->VXStatusBar1->Panel(0)->Width, 70);
    EXPECT_EQ(main->VXStatusBar1->Panel(1)->Width, 140);
    EXPECT_EQ(editor->StatusPanel, main->VXStatusBar1->Panel(1));

    // The text of a control replaces the document's and the window's.
    TVXRichText source;
    source.SetRtfText("{\\rtf1\\ansi \\pard Protokol o prohlidce\\par}");
    OpenTextDocumentInEditor(text, &source);
    EXPECT_EQ(editor->VXRichText1->Internal()->toPlainText().trimmed(), "Protokol o prohlidce");
    EXPECT_NE(text->RichText()->RtfText().find("Protokol o prohlidce"), std::string::npos);
    // Typed into the window after opening, so the document's own rich text does not hold it. The
    // search below uses "Dopln", because the ě after it may be written as an escape in RTF.
    editor->VXRichText1->Internal()->insertPlainText("Doplněno: ");
    // Printing and saving take the window's text, not the text it was opened with.
    EXPECT_NE(text->CurrentRtf().find("Dopln"), std::string::npos);
    editor->FormWidget()->window()->grab().save(GrabPath("texteditor.png"));

    // The panels exist only while a text editor window is active.
    const std::string png = SavePng(dir + "/foto.png", {30, 20});
    main->OpenFileAs(Vx(png), kDocPicture, false);
    ASSERT_NE(dynamic_cast<TVXFotoDocument*>(App().ActiveDocument), nullptr);
    EXPECT_EQ(Panels(), std::vector<QString>{});
    // The panels are gone once the picture window is active, so the editor must drop its pointer
    // along with them.
    EXPECT_EQ(editor->StatusPanel, nullptr);
    main->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
    EXPECT_EQ(Panels(), (std::vector<QString>{"ButtonPanel", "", ""}));
    // With two windows open, each step to the next one changes to the other: first the picture,
    // then the text again.
    main->MdiArea->activateNextSubWindow();
    EXPECT_EQ(Panels(), std::vector<QString>{});
    main->MdiArea->activateNextSubWindow();
    EXPECT_EQ(Panels(), (std::vector<QString>{"ButtonPanel", "", ""}));
    // The typed text would otherwise bring up the close question, which nothing here would answer.
    text->Saved = true;
    editor->Close();
    // Delivers the postponed deletions by hand, because the test does not return to an event loop
    // that would do it. The editor pointer must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ActiveText(), nullptr);
    EXPECT_EQ(Panels(), std::vector<QString>{});
}

// Every way the close question goes, for a preview, a named and an unnamed document, with and
// without "Auto save".
TEST_F(TextDocumentTest, CloseQuestion) {
    const std::string original = "{\\rtf1\\ansi \\pard Puvodni text\\par}";
    const std::string path = dir + "/poznamka.rtf";
    // The answer is what the recorder gives if a question appears. Rows that expect no question
    // carry an answer that would lead to another result or be noticed by the count of boxes, so a
    // wrongly shown question fails the row.
    const struct {
        const char* name;
        bool named, preview, autoSave;
        int answer;
        // In order: whether the question appears, whether the save dialog follows, whether the
        // window closes, and whether the typed text reaches the file.
        bool asks, saveDialog, closes, written;
    } cases[] = {
        {"preview", false, true, false, IDYES, false, false, true, false},
        {"named auto save", true, false, true, IDCANCEL, false, false, true, true},
        {"named yes", true, false, false, IDYES, true, false, true, true},
        {"named no", true, false, false, IDNO, true, false, true, false},
        {"named cancel", true, false, false, IDCANCEL, true, false, false, false},
        {"unnamed auto save yes, dialog cancelled", false, false, true, IDYES, true, true, false, false},
        {"unnamed yes, dialog cancelled", false, false, false, IDYES, true, true, false, false},
        {"unnamed no", false, false, false, IDNO, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetOptions(OPT_PROGRAM)->SetBool("Auto save", c.autoSave);
        // Rows that save change this file, so it is written anew for each. Unnamed rows use it
        // too, as a file that must stay untouched.
        WriteBytes(path, original);
        if (c.named)
            main->OpenFileAs(Vx(path), kDocText, false);
        else
            main->BNewDocClick();
        TVXTextDocument* text = ActiveText();
        TFTextEditor* editor = EditorOf(text);
        ASSERT_NE(editor, nullptr);
        if (c.preview) editor->SetMode(true);
        editor->VXRichText1->Internal()->insertPlainText("Doplneno ");
        // The title is kept as text, since asking an unnamed document for its caption again would
        // take the next number.
        const QString caption = editor->windowTitle();
        const int documents = App().GetDocumentCount();
        bool dialogShown = false;
        if (c.saveDialog)
            OnNextModal([&](QWidget* w) {
                // Notes that it is the main window's own save dialog, then cancels it. The hook is
                // set before Close because the dialog blocks inside that call.
                dialogShown = w == main->SaveDialog1;
                qobject_cast<QFileDialog*>(w)->reject();
            });
        {
            // The block limits the recorder to this one closing; the clean-up further down runs
            // without it.
            MessageBoxRecorder boxes(c.answer);
            editor->Close();
            // Lets the event loop finish the closing and the deletions that Close leaves for
            // later, before documents are counted.
            QTest::qWait(30);
            ASSERT_EQ(boxes.Shown().size(), c.asks ? 1u : 0u);
            if (c.asks) {
                EXPECT_EQ(boxes.Shown()[0].title, "Upozornění");
                EXPECT_EQ(boxes.Shown()[0].flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
                // A named document is given by its title and bare file name, an unnamed one by its
                // whole window caption, number included.
                const std::string head = c.named ? "Textový dokument poznamka.rtf" : caption.toStdString();
                EXPECT_EQ(boxes.Shown()[0].text,
                          head + "\r\nnení uložen, chcete jej před zavřením okna uložit?\r\n");
            }
        }
        EXPECT_EQ(dialogShown, c.saveDialog);
        EXPECT_EQ(App().GetDocumentCount(), c.closes ? documents - 1 : documents);
        EXPECT_EQ(ReadBytes(path).find("Doplneno") != std::string::npos, c.written);
        // Together with the line above this covers both results: a saved file contains the typed
        // word, and an unsaved one is byte for byte as before.
        EXPECT_EQ(ReadBytes(path) == original, !c.written);
        if (!c.closes) {
            // Nothing of the text was lost.
            ASSERT_EQ(ActiveText(), text);
            EXPECT_NE(editor->VXRichText1->Internal()->toPlainText().indexOf("Doplneno"), -1);
            // Marked as saved so that the window closes without a question and the next row starts
            // with no document left over.
            text->Saved = true;
            editor->Close();
            QTest::qWait(30);
            EXPECT_EQ(App().GetDocumentCount(), documents - 1);
        }
    }
}

// Save-as proposes the first two words; the file is the RTF alone, which LibreOffice reads.
TEST_F(TextDocumentTest, SaveAsProposesTheFirstWordsAndWritesPlainRtf) {
    TVXTextDocument* text = NewText("Znalecký posudek č. 12\nRodinný dům v Lhotě");
    ASSERT_NE(text, nullptr);
    QString proposed, title;
    const std::string path = dir + "/posudek12.rtf";
    OnNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        // An ASSERT in a lambda leaves the lambda alone, so the outer test goes on and its own
        // checks have to catch the failure.
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
        Choose(dialog, path);
    });
    main->SaveAs();
    EXPECT_EQ(title, Q("Uložit textový dokument"));
    // Two words of the first line; the second line plays no part.
    EXPECT_EQ(proposed, Q("Znalecký posudek"));
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(text->Saved);
    EXPECT_EQ(EditorOf(text)->windowTitle(),
              VXToQString("Textový dokument - "_vx + TrimDir(Vx(path), GetDefaultReportsDir())));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.rfind("{\\rtf1", 0), 0u);
    // The last character that is not a line end is also the last closing brace, so nothing but
    // line ends may follow the RTF.
    EXPECT_EQ(bytes.find_last_not_of("\r\n"), bytes.find_last_of('}'));
    EXPECT_FALSE(fs::exists(dir + "/posudek12.bak"));
    if (fs::exists("/usr/bin/soffice")) {
        const std::string out = MakeTempDir("office");
        // This part runs only where LibreOffice is installed. HOME points to a fresh folder, so
        // the conversion works with a profile of its own and does not depend on the user's.
        RunCommand("HOME='" + out + "' soffice --headless --convert-to 'txt:Text (encoded):UTF8' --outdir '" +
                   out + "' '" + path + "' 2>&1");
        const std::string txt = ReadBytes(out + "/posudek12.txt");
        EXPECT_NE(txt.find("Znalecký posudek č. 12"), std::string::npos) << txt;
        EXPECT_NE(txt.find("Rodinný dům v Lhotě"), std::string::npos) << txt;
    }
}

// ---- the picture window -----------------------------------------------------------------------

TEST_F(TextDocumentTest, PictureWindowWritesInTheFilesOwnFormat) {
    const std::string png = SavePng(dir + "/foto.png", {40, 30});
    main->OpenFileAs(Vx(png), kDocPicture, false);
    auto* photo = dynamic_cast<TVXFotoDocument*>(App().ActiveDocument);
    ASSERT_NE(photo, nullptr);
    auto* window = dynamic_cast<TFFotoEditorMDI*>(photo->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(),
              VXToQString("Obrázek, fotografie - "_vx + TrimDir(Vx(png), GetDefaultReportsDir())));
    EXPECT_EQ(window->FotoEditor->VXImageScrollBox1->Picture().size(), QSize(40, 30));
    // The picture lives in the window's scroll box and the document's own field stays empty, so
    // saving has to fetch it from the window.
    EXPECT_TRUE(photo->Picture.isNull());

    // Save of the active picture writes the window's picture as PNG and keeps the window.
    QTest::mouseClick(window->FotoEditor->RotationRightButton, Qt::LeftButton);
    // The turn made 40 x 30 into 30 x 40, and the size read from the file shows that the turned
    // picture was written.
    main->Save();
    EXPECT_EQ(QImageReader(QString::fromStdString(png)).format(), "png");
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(30, 40));
    EXPECT_EQ(App().ActiveDocument, photo);

    // Save-as writes the picture in the chosen file's format and names the document after it.
    const std::string bmp = dir + "/foto-kopie.bmp";
    OnNextModal([&](QWidget* w) { Choose(qobject_cast<QFileDialog*>(w), bmp); });
    main->SaveAs();
    EXPECT_EQ(QImageReader(QString::fromStdString(bmp)).format(), "bmp");
    EXPECT_EQ(QImage(QString::fromStdString(bmp)).size(), QSize(30, 40));
    EXPECT_EQ(Utf8(photo->FileName), bmp);
    // Puts the PNG name back, so that the following steps work on the first file again.
    photo->FileName = Vx(png);

    // Auto-save never puts the empty stream form over the picture: a recovery copy names the file.
    QTest::mouseClick(window->FotoEditor->RotationRightButton, Qt::LeftButton);
    const std::string before = ReadBytes(png);
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    main->AutoSave();
    // The file may be compared only when the auto-save has finished.
    main->WaitForAutoSave();
    EXPECT_EQ(ReadBytes(png), before);
    VXAutoSave(App(), true);
    EXPECT_EQ(ReadBytes(png), before);
    photo->WriteToFile(TVXString());
    EXPECT_EQ(ReadBytes(png), before);
    const std::string copy = recovery + "foto.png";
    ASSERT_TRUE(fs::exists(copy));
    TMemoryStream expected;
    // A recovery copy of a picture is just the class name followed by the file name. It holds no
    // pixels, so the picture file itself is needed for recovery.
    Write(&expected, TVXString("TVXFotoDocument"));
    Write(&expected, photo->FileName);
    EXPECT_EQ(ReadBytes(copy), Bytes(expected));

    // "Zrušit" closes without writing; "Ok" writes and closes.
    QPointer<QWidget> shown(window);
    QTest::mouseClick(window->FotoEditor->CancelButton, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(ReadBytes(png), before);
    main->OpenFileAs(Vx(png), kDocPicture, false);
    window = dynamic_cast<TFFotoEditorMDI*>(App().ActiveWindow);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->FotoEditor->RotationRightButton, Qt::LeftButton);
    window->FormWidget()->window()->grab().save(GrabPath("fotoeditor_window.png"));
    shown = window;
    QTest::mouseClick(window->FotoEditor->SaveButton, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    // The file stood at 30 x 40 because the cancelled turn was not written; one turn in the new
    // window makes it 40 x 30.
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(40, 30));
    EXPECT_EQ(QImageReader(QString::fromStdString(png)).format(), "png");

    // A format without a writer shows its Czech error; the file and the window stay.
    const std::string eps = dir + "/foto.eps";
    // PNG bytes under an .eps name: the picture can be opened, while saving has to follow the name
    // and finds no writer.
    fs::copy_file(png, eps);
    main->OpenFileAs(Vx(eps), kDocPicture, false);
    window = dynamic_cast<TFFotoEditorMDI*>(App().ActiveWindow);
    ASSERT_NE(window, nullptr);
    {
        MessageBoxRecorder boxes;
        QTest::mouseClick(window->FotoEditor->SaveButton, Qt::LeftButton);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        EXPECT_NE(boxes.Shown()[0].text.find("nelze obrázek"), std::string::npos) << boxes.Shown()[0].text;
    }
    EXPECT_EQ(App().ActiveWindow, window);
    EXPECT_EQ(ReadBytes(eps), ReadBytes(png));
}

TEST_F(TextDocumentTest, UnnamedPictureAsksForItsFile) {
    // Cancelled: an empty view captioned "Obrázek, fotografie"; Ok then writes nothing and closes.
    fs::create_directories(Utf8(GetDefaultReportsDir()));
    QString title, folder;
    OnNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    // The dialog opens inside this call and blocks it, so the answer had to be prepared
    // beforehand.
    main->FotoEditor1Click();
    auto* photo = dynamic_cast<TVXFotoDocument*>(App().ActiveDocument);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(title, Q("Vložit obrázek"));
    EXPECT_EQ(folder, QDir(VXToQString(GetDefaultReportsDir())).absolutePath());
    auto* window = dynamic_cast<TFFotoEditorMDI*>(photo->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->FotoEditor->VXImageScrollBox1->Picture().isNull());
    EXPECT_EQ(window->windowTitle(), Q("Obrázek, fotografie"));
    EXPECT_FALSE(main->SaveReview(photo));
    const int documents = App().GetDocumentCount();
    OnNextModal([](QWidget* w) { qobject_cast<QFileDialog*>(w)->reject(); });
    QTest::mouseClick(window->FotoEditor->SaveButton, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(App().GetDocumentCount(), documents - 1);

    // Chosen: the picture opens and names the document.
    SavePng(dir + "/plan.png", {16, 12});
    const std::string bmp = dir + "/plan.bmp";
    // The same picture as a BMP; the size of 16 x 12 checked at the end tells it from the empty
    // view of the first half.
    ASSERT_TRUE(QImage(QString::fromStdString(dir + "/plan.png")).save(QString::fromStdString(bmp)));
    OnNextModal([&](QWidget* w) { Choose(qobject_cast<QFileDialog*>(w), bmp); });
    main->FotoEditor1Click();
    // The window of the first half has been closed, so photo is fetched again instead of using the
    // old pointer.
    photo = dynamic_cast<TVXFotoDocument*>(App().ActiveDocument);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(Utf8(photo->FileName), bmp);
    EXPECT_EQ(dynamic_cast<TFFotoEditorMDI*>(photo->Window)->FotoEditor->VXImageScrollBox1->Picture().size(),
              QSize(16, 12));
}

// After a crash the recovery folder brings back a text document with its text and a picture
// document as its window on the file.
TEST_F(TextDocumentTest, RecoveryRestoresBothKinds) {
    TVXTextDocument* text = NewText("Rozepsaná zpráva o ocenění");
    ASSERT_NE(text, nullptr);
    const std::string png = SavePng(dir + "/dvur.png", {24, 18});
    main->OpenFileAs(Vx(png), kDocPicture, false);
    ASSERT_EQ(App().GetDocumentCount(), 2);
    VXAutoSave(App(), false);
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(recovery))
        copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 2u);
    // The copies are kept while the program "crashes": its documents go without their files.
    const std::vector<TVXString> kept = {Vx(copies[0]), Vx(copies[1])};
    // Closing the window takes the recovery files with it, so each gets a second copy under a name
    // that will survive.
    for (const std::string& c : copies)
        fs::copy_file(c, c + ".keep");
    // The first window is gone before the second is built, so two never exist at once.
    main.reset();
    main = std::make_unique<TFMainWindow>();
    main->show();
    for (const std::string& c : copies) {
        // Moved back under the original name just before loading, since the name tells what is
        // being recovered.
        fs::rename(c + ".keep", c);
        ASSERT_NE(LoadRecoveryDocument(Vx(c)), nullptr) << c;
    }
    TVXTextDocument* back = nullptr;
    TVXFotoDocument* picture = nullptr;
    // Found by type, because the order in which a folder lists its files is not fixed.
    for (TVXDocument* d : App().Documents) {
        if (auto* t = dynamic_cast<TVXTextDocument*>(d)) back = t;
        if (auto* p = dynamic_cast<TVXFotoDocument*>(d)) picture = p;
    }
    ASSERT_NE(back, nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(GetTextEditorRichText(back), nullptr);
    EXPECT_NE(GetTextEditorRichText(back)->Internal()->toPlainText().indexOf(Q("Rozepsaná zpráva o ocenění")),
              -1);
    // The text was never saved, so it comes back without a name and still has to be given one.
    EXPECT_TRUE(back->FileName.IsEmpty());
    EXPECT_EQ(Utf8(picture->FileName), png);
    auto* window = dynamic_cast<TFFotoEditorMDI*>(picture->Window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FotoEditor->VXImageScrollBox1->Picture().size(), QSize(24, 18));
}

} // namespace
