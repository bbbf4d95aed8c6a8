// The main window's editing and tool commands on the real window: triggered through their named
// actions and shortcuts, on a string edit and a rich-text control, with help through a URL
// handler of the test, mail through a stand-in mail client, and the close sequence answered
// through the message-box hook.

#include "DecreeMethodologies.h"
#include "FCalc.h"
#include "Grab.h"
#include "MainWindow.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "Posudek.h"
#include "Profil.h"
#include "ProgramFolders.h"
#include "ProgramTestSetup.h"
#include "Review.h"
#include "RichFormat.h"
#include "RichPicture.h"
#include "TestUtils.h"
#include "ToolWindowHooks.h"
#include "VXAppStatus.h"
#include "VXComboBox.h"
#include "VXDataObject.h"
#include "VXDocument.h"
#include "VXEditTools.h"
#include "VXFiles.h"
#include "VXForm.h"
#include "VXIniFile.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXStringEdit.h"
#include "VXStyleCollection.h"
#include "VXToolBar.h"
#include "VXWindowHooks.h"
#include "WidgetTestUtils.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>

using namespace testutils;
namespace fs = std::filesystem;

namespace {

// Unlike a plain constructor from bytes, this converts from UTF-8, so it also takes paths and
// texts with diacritics.
TVXString Vx(const std::string& s) {
    return Utf8ToVX(s.c_str());
}

// Runs command; the first modal widget that opens meanwhile is handed to action. False when none
// opened.
bool WithModal(const std::function<void()>& command, const std::function<void(QWidget*)>& action) {
    QTimer timer;
    bool seen = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !seen) {
            // Set before action runs, and the timer stopped with it: action may spin the event
            // loop itself and must not be entered a second time.
            seen = true;
            timer.stop();
            action(modal);
        }
    });
    timer.start(10);
    command();
    // For a command that opened nothing; the timer must not go on to catch a dialog of a later
    // step.
    timer.stop();
    return seen;
}

// Receives what the commands open through the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// A small form: a string edit and a rich-text control, as an MDI child of the main window.
struct EditForm {
    explicit EditForm(TFMainWindow* main) {
        form = new TVXChildForm(nullptr, nullptr);
        form->setObjectName("EditForm");
        auto* layout = new QVBoxLayout(form);
        edit = new TVXStringEdit(form, form);
        edit->setObjectName("Edit");
        rich = new TVXRichText(form, form);
        rich->setObjectName("Rich");
        layout->addWidget(edit);
        layout->addWidget(rich);
        // Called once the controls exist and have their names, and before the form enters the main
        // window.
        form->Loaded();
        main->AddDocumentWindow(form);
    }
    // The form's parent is the MDI subwindow that AddDocumentWindow put around it. Deleting that
    // takes the form and its controls along; deleting the form alone would leave an empty frame.
    ~EditForm() { delete form->parentWidget(); }
    TVXChildForm* form;
    TVXStringEdit* edit;
    TVXRichText* rich;
};

QString Text(TVXRichText* rich) {
    return rich->Internal()->toPlainText();
}

// textCursor returns a copy: inserting through it changes the document, but the caret follows only
// when the cursor is set back. A selection is replaced by the text.
void Type(TVXRichText* rich, const QString& text) {
    QTextCursor c = rich->Internal()->textCursor();
    c.insertText(text);
    rich->Internal()->setTextCursor(c);
}

// The grab is of more than one colour; it goes to the build's grab folder for a person to see.
void ExpectPicture(QWidget* w, const QString& file) {
    const QImage image = w->grab().toImage();
    // An assertion ends only this helper, not the test that called it.
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    EXPECT_TRUE(NotOneColour(image)) << file.toStdString() << " is of one colour";
    EXPECT_TRUE(image.save(GrabPath(file)));
}

// Each test gets a main window of its own, shown and active, with the appraisal and recovery
// folders in temporary directories. Whatever the tests change in process-wide state is put back in
// TearDown.
class MainCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The libraries, report windows and methodology catalogue come before the main window, and
        // OpenReport relies on all of them.
        StartProgramLibraries();
        InstallReportWindows();
        BuildMethodologyCatalogue();
        dir = MakeTempDir("commands");
        GetOptions(OPT_ADRESAR)->SetString("Adresar", Vx(dir));
        main = std::make_unique<TFMainWindow>();
        // A recovery folder of the test's own keeps files of other runs out of this one.
        main->TamApplication->SetRecoveryDir(Vx(MakeTempDir("recovery") + "/"));
        main->InstallStatusHandlers();
        main->DisableDocumentCommands();
        main->resize(1100, 700);
        main->show();
        // Window shortcuts reach only the active window, so the key clicks in the tests depend on
        // this line.
        QApplication::setActiveWindow(main.get());
    }
    void TearDown() override {
        // Unsaved documents would ask their question while the window is being taken down, with
        // nobody there to answer.
        for (TVXDocument* d : main->TamApplication->Documents)
            d->Saved = true;
        // The hooks a test sets capture its local variables by reference, and those are gone by
        // now.
        ToolWindowHooks() = TToolWindowHooks();
        // The window is destroyed before the program state it works with is dropped.
        main.reset();
        MethodologyHooks().StartupAppearance = 0;
        ForgetProgramState();
    }
    // Finds the main window's own action. Open forms inside the MDI area may have actions of the
    // same name, and these are skipped by their parent. An action whose parent is no widget counts
    // as the main window's.
    QAction* Action(const char* name) {
        for (QAction* a : main->findChildren<QAction*>(name))
            if (auto* holder = qobject_cast<QWidget*>(a->parent()); !main->MdiArea->isAncestorOf(holder))
                return a;
        ADD_FAILURE() << "no action " << name;
        // After the failure has been noted callers still get an action, so a wrong name fails one
        // test and doesn't crash the run on a null pointer.
        static QAction none;
        return &none;
    }
    // Goes through QAction::trigger, which ignores an action that was explicitly disabled. The
    // tests therefore meet the same enabled state as a user does.
    void Trigger(const char* name) { Action(name)->trigger(); }
    // Opens an appraisal the way the program keeps its books: the document gets its window, both
    // are registered together, and the window is then made active and shown. With an empty name
    // nothing is written to disk first.
    TFPosudek* OpenReport(const std::string& file) {
        auto* review = new TVXReview(GetMethodologyVyhlaska003());
        if (!file.empty()) review->WriteToFile(Vx(dir + "/" + file));
        review->Window = CreateReportWindowOfMethodology(review);
        main->TamApplication->InsertDocWnd(review->Window, review);
        main->TamApplication->ChangeActiveWnd(review->Window);
        WindowHooks().ShowWindow(review->Window);
        // Null when the methodology's window is of another class, so the callers that use the
        // pointer check it.
        return dynamic_cast<TFPosudek*>(review->Window);
    }
    // Released by hand in TearDown, since the order against the other clean-up steps matters.
    std::unique_ptr<TFMainWindow> main;
    std::string dir;
};

TEST_F(MainCommandsTest, ClipboardAndUndoWorkOnTheirTargets) {
    EditForm f(main.get());
    f.edit->setText("alfa");
    // SetActive makes the edit the target of the clipboard commands; the assertion below makes
    // sure that the triggers don't go to some other control.
    f.edit->SetActive();
    ASSERT_EQ(main->CurrentControl, f.edit);
    f.edit->selectAll();
    Trigger("MCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), "alfa");
    Trigger("MCut");
    EXPECT_EQ(f.edit->text(), "");
    Trigger("MPaste");
    EXPECT_EQ(f.edit->text(), "alfa");
    // No rich text attached: undo has no target, by the menu item and by the window's keys.
    Trigger("MZpet");
    EXPECT_EQ(f.edit->text(), "alfa");
    QTest::keyClick(main.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.edit->text(), "alfa");

    // The rich text: the clipboard through the control, undo and redo through its editor.
    f.rich->SetActive();
    // Activating the control isn't enough for undo and formatting; SetEdited attaches it as the
    // current editor.
    f.rich->SetEdited();
    ASSERT_EQ(main->CurrentEditor, f.rich);
    Type(f.rich, "beta gama");
    f.rich->Internal()->selectAll();
    // The selection was made directly on the inner editor. The control looks at it here before the
    // copy command is used.
    f.rich->InspectSelection();
    Trigger("BCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), "beta gama");
    // The typed text went in as one insertion, so a single undo empties the editor and a single
    // redo brings it all back.
    Trigger("MZpet");
    EXPECT_EQ(Text(f.rich), "");
    Trigger("BRedo");
    EXPECT_EQ(Text(f.rich), "beta gama");
    // The shortcut reaches the same command.
    QTest::keyClick(main.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(f.rich), "");
}

TEST_F(MainCommandsTest, FormattingCommandsOpenTheirDialogsOnTheAttachedEditor) {
    const char* const items[] = {"MOdstavec",  "MStranka", "MOhraniceni",     "MTabulatory",
                                 "MCislovani", "MSymbol",  "MVytvoritTabulku"};
    // Without an editor every item is disabled and does nothing.
    for (const char* name : items)
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    // Created only after the check above, which needs a window without an editor.
    EditForm f(main.get());
    f.rich->SetEdited();
    ASSERT_EQ(main->CurrentEditor, f.rich);
    struct Case {
        const char* item;
        const char* title;
    } cases[] = {
        {"MOdstavec", "Vlastnosti odstavce"},
        {"MStranka", "Vlastnosti stránky"},
        {"MOhraniceni", "Ohraničení a stínování"},
        {"MTabulatory", "Tabulátory"},
        {"MCislovani", "Odrážky a číslování"},
        {"MSymbol", "Symbol"},
        {"MVytvoritTabulku", "Nová tabulka"},
        {"MStyl", "Styly"},
        {"MPismo", "Písmo"},
    };
    // The styles dialog works on the global collection, so it has to exist, with a style in it,
    // before the loop reaches MStyl.
    CreateGlobalStyleCollection();
    GlobalStyleCollection()->Add("Text"_vx, stSystem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The dialogs' own controls take the tools away from the editor.
        f.rich->SetEdited();
        ASSERT_EQ(main->CurrentEditor, f.rich);
        QString title;
        EXPECT_TRUE(WithModal([&] { Trigger(c.item); },
                              [&](QWidget* w) {
                                  title = w->windowTitle();
                                  // Queued, so the reject runs when the dialog's loop is in
                                  // control again and not inside the timer's call. The title is
                                  // read before that, while the dialog surely exists.
                                  QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                              }));
        EXPECT_EQ(title.toStdString(), c.title);
        // A rejected dialog must leave the document untouched; the table and symbol items would
        // otherwise have inserted something.
        EXPECT_EQ(Text(f.rich), "");
    }
    FreeGlobalStyleCollection();

    // The font dialog's choice goes to the selection.
    f.rich->SetEdited();
    Type(f.rich, "slovo");
    f.rich->Internal()->selectAll();
    EXPECT_TRUE(WithModal([&] { Trigger("MPismo"); },
                          [](QWidget* w) {
                              auto* dialog = qobject_cast<QFontDialog*>(w);
                              ASSERT_NE(dialog, nullptr);
                              QFont font("Liberation Serif", 14);
                              font.setBold(true);
                              // Sets family, size and weight at once; the three checks after the
                              // dialog show that each of them reached the selected text.
                              dialog->setCurrentFont(font);
                              QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                          }));
    QTextCursor at(f.rich->Internal()->document());
    // charFormat describes the character before the cursor, so position 2 reads the second letter,
    // well inside the formatted word.
    at.setPosition(2);
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), "Liberation Serif");
    EXPECT_EQ(at.charFormat().fontPointSize(), 14);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);

    // Numbering through its dialog: each paragraph of the selection gets its number.
    f.rich->SetRtfText("{\\rtf1 jedna\\par dva\\par}");
    // Attached again after the font dialog, whose controls may have taken the tools.
    f.rich->SetEdited();
    f.rich->Internal()->selectAll();
    EXPECT_TRUE(WithModal([&] { Trigger("MCislovani"); },
                          [](QWidget* w) {
                              auto* list = w->findChild<QListWidget*>("BulletList");
                              ASSERT_NE(list, nullptr);
                              // The rows of the list follow the bullet kinds, so the enum value
                              // serves as the row number.
                              list->setCurrentRow(VXEdit::bkNumber);
                              QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
                          }));
    // Number and tab are part of the plain text: two paragraphs come out as 1. and 2., each
    // followed by a tab.
    EXPECT_TRUE(Text(f.rich).startsWith("1.\tjedna\n2.\tdva")) << Text(f.rich).toStdString();
}

// Runs the picture command twice through the real file dialog, with the same image as .jpeg and as
// .png, and then counts what arrived in the document.
TEST_F(MainCommandsTest, PicturesInsertByTheirExtension) {
    EditForm f(main.get());
    f.rich->SetEdited();
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString jpeg = QString::fromStdString(dir + "/foto.jpeg");
    const QString png = QString::fromStdString(dir + "/foto.png");
    ASSERT_TRUE(image.save(jpeg, "JPEG"));
    ASSERT_TRUE(image.save(png, "PNG"));
    // Walks through every fragment of every block; a picture is a fragment whose character format
    // is an image format.
    const auto pictures = [&] {
        std::vector<TRichPicture> found;
        for (QTextBlock b = f.rich->Internal()->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    found.push_back(PictureOf(it.fragment().charFormat()));
        return found;
    };
    for (const QString& file : {jpeg, png}) {
        EXPECT_TRUE(WithModal([&] { Trigger("MObrazek"); },
                              [&](QWidget* w) {
                                  auto* dialog = qobject_cast<QFileDialog*>(w);
                                  EXPECT_NE(dialog, nullptr);
                                  // On a foreign dialog the test still has to close it, or the
                                  // command would never return.
                                  if (!dialog) {
                                      QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
                                      return;
                                  }
                                  EXPECT_EQ(dialog->objectName(), "OpenPictureDialog1");
                                  EXPECT_EQ(dialog->windowTitle().toStdString(), "Vložit obrázek");
                                  EXPECT_EQ(dialog->defaultSuffix(), "BMP");
                                  if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                                      name->setText(file);
                                  // Called directly and not queued, so that the next line can see
                                  // whether the dialog took the name.
                                  QMetaObject::invokeMethod(dialog, "accept");
                                  // A dialog that refused the file stays open and would block the
                                  // command, so it is rejected.
                                  if (dialog->isVisible()) dialog->reject();
                              }));
    }
    const std::vector<TRichPicture> found = pictures();
    // One picture for two commands: the .jpeg file is inserted, while the .png file adds nothing.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Kind, TRichPicture::Jpeg);
    // The goal size is kept in twips and comes from the pixel size, here 30 by 20.
    EXPECT_EQ(found[0].GoalWidth, RichFormat::PixelsToTwips(30));
    EXPECT_EQ(found[0].GoalHeight, RichFormat::PixelsToTwips(20));
}

// Tests both inputs of the zoom box: choosing one of its entries, and typing a number closed with
// Return.
TEST_F(MainCommandsTest, ZoomBoxEntriesAndTypedNumbers) {
    EditForm f(main.get());
    f.rich->SetEdited();
    auto* zoom = main->findChild<QComboBox*>("ComboBox1");
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->count(), 11);
    const int steps[] = {150, 140, 130, 120, 110, 100, 90, 80, 70, 60, 50};
    for (int i = 0; i < 11; ++i) {
        zoom->setCurrentIndex(i);
        // setCurrentIndex alone doesn't emit activated, which Qt keeps for choices made by the
        // user, so the signal is sent by hand.
        emit zoom->activated(i);
        EXPECT_EQ(f.rich->Zooming(), steps[i]) << i;
    }
    // The cases run on one editor and build on each other. 20 and 500 are taken as they are, 10
    // and 501 end at those same limits, abc keeps the 500 from before and brings an error box, and
    // 130 % is read as 130.
    struct Case {
        const char* typed;
        int zoom;
        bool error;
    } cases[] = {{"20", 20, false},   {"10", 20, false},  {"500", 500, false},
                 {"501", 500, false}, {"abc", 500, true}, {"130 %", 130, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new recorder for each case, so its count starts from nothing.
        MessageBoxRecorder boxes;
        zoom->lineEdit()->setText(c.typed);
        QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(f.rich->Zooming(), c.zoom);
        ASSERT_EQ(boxes.Shown().size(), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
            // The text can be fixed because only the abc case sets error.
            EXPECT_EQ(boxes.Shown()[0].text, "„abc“ není platné celé číslo.");
        }
    }
}

// The style box acts in two ways: without a selection the paragraph gets the style's number, with
// one only the characters take its attributes. The box also shows the style of the paragraph at
// the caret.
TEST_F(MainCommandsTest, StyleBoxAppliesToTheParagraphOrTheSelection) {
    CreateGlobalStyleCollection();
    TVXStyleCollection* styles = GlobalStyleCollection();
    TWPParStyle* heading = styles->Add("Nadpis"_vx, stSystem);
    heading->SetValue("Bold", "1");
    heading->SetValue("Size", "12");
    styles->Add("Text"_vx, stSystem);
    // Tells the main window about the new styles; the box is then searched for them by name.
    main->StyleCollectionChanged(styles);
    {
        EditForm f(main.get());
        f.rich->SetEdited();
        f.rich->SetRtfText("{\\rtf1 prvni\\par druhy\\par}");
        // A new cursor stands at the start of the document, in the first paragraph and with no
        // selection.
        QTextCursor c(f.rich->Internal()->document());
        f.rich->Internal()->setTextCursor(c);
        const int index = main->VXSimpleComboBox1->findText("Nadpis");
        ASSERT_GE(index, 0);
        main->VXSimpleComboBox1->setCurrentIndex(index);
        emit main->VXSimpleComboBox1->activated(index);
        const QTextBlock first = f.rich->Internal()->document()->begin();
        // The paragraph stores only a number, and the editor gives the name for it.
        EXPECT_EQ(f.rich->GetStyleNameForNr(first.blockFormat().intProperty(RichFormat::StyleNumber)),
                  "Nadpis");
        // The neighbouring paragraph has no style property at all, not even an empty one, so the
        // command didn't spread.
        EXPECT_FALSE(first.next().blockFormat().hasProperty(RichFormat::StyleNumber));
        // The box follows the caret.
        c.movePosition(QTextCursor::NextBlock);
        f.rich->Internal()->setTextCursor(c);
        // A paragraph without a style empties the box and doesn't leave the last name standing.
        EXPECT_EQ(main->VXSimpleComboBox1->currentText(), "");
        c.movePosition(QTextCursor::PreviousBlock);
        f.rich->Internal()->setTextCursor(c);
        EXPECT_EQ(main->VXSimpleComboBox1->currentText(), "Nadpis");

        // With a selection only its characters take the style's attributes.
        c.setPosition(first.next().position());
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        f.rich->Internal()->setTextCursor(c);
        main->VXSimpleComboBox1->setCurrentIndex(index);
        emit main->VXSimpleComboBox1->activated(index);
        EXPECT_FALSE(first.next().blockFormat().hasProperty(RichFormat::StyleNumber));
        QTextCursor inside(f.rich->Internal()->document());
        // Two characters into the selected word, so the format read belongs to a character that
        // was selected.
        inside.setPosition(first.next().position() + 2);
        EXPECT_EQ(inside.charFormat().fontWeight(), QFont::Bold);

        // The list the user opened hands the focus back to the editor when it closes.
        main->VXSimpleComboBox1->setFocus();
        ASSERT_EQ(main->CurrentEditor, f.rich);
        main->VXSimpleComboBox1->showPopup();
        main->VXSimpleComboBox1->hidePopup();
        EXPECT_TRUE(f.rich->Internal()->hasFocus());
    }
    // Freed after the block above has ended, so that the form with the editor is gone before the
    // styles.
    FreeGlobalStyleCollection();
}

TEST_F(MainCommandsTest, FindReplaceAndTableOperations) {
    EditForm f(main.get());
    f.rich->SetEdited();
    Type(f.rich, "alfa beta Alfa");
    // Typing left the caret at the end. From the start, the first hit is the one at position 0.
    f.rich->Internal()->moveCursor(QTextCursor::Start);
    Trigger("MNajit");
    auto* find = main->findChild<TFFindDlg*>("FFindDlg");
    ASSERT_NE(find, nullptr);
    find->FindEdit->setText("alfa");
    find->FindClick();
    EXPECT_EQ(f.rich->Internal()->textCursor().selectionStart(), 0);
    // Find next repeats the text, without regard to case, and wraps.
    Trigger("MNajitDalsi");
    // In alfa beta Alfa the second hit begins at 10, with a capital letter, which shows that case
    // is ignored. The next call finds nothing behind it and starts again from 0.
    EXPECT_EQ(f.rich->Internal()->textCursor().selectionStart(), 10);
    Trigger("MNajitDalsi");
    EXPECT_EQ(f.rich->Internal()->textCursor().selectionStart(), 0);
    // Switched on to be found again as the preset of the replace dialog, which opens further down.
    find->MatchCase->setChecked(true);
    find->FindEdit->setText("gama");
    find->FindClick();
    EXPECT_EQ(find->Result->text().toStdString(), "Hledaný text nebyl nalezen.");
    QTest::keyClick(main.get(), Qt::Key_H, Qt::ControlModifier);
    auto* replace = main->findChild<TFFindDlg*>("FReplaceDlg");
    ASSERT_NE(replace, nullptr);
    // The dialog starts with the last search's options.
    EXPECT_TRUE(replace->MatchCase->isChecked());
    // With the case matched, only the first alfa would be replaced and the expected text would
    // keep its Alfa.
    replace->MatchCase->setChecked(false);
    replace->FindEdit->setText("alfa");
    replace->ReplaceEdit->setText("omega");
    replace->ReplaceAllClick();
    EXPECT_EQ(Text(f.rich), "omega beta omega");
    // Replace all is one step of the editor's undo.
    Trigger("MZpet");
    EXPECT_EQ(Text(f.rich), "alfa beta Alfa");
    // The table part below needs the editor for itself and none of the dialog.
    replace->close();

    // The table operations on the table at the caret.
    f.rich->SetRtfText("{\\rtf1 \\par}");
    f.rich->Internal()->moveCursor(QTextCursor::Start);
    f.rich->NewTable("T", 2, 2, 4000);
    // The editor's table isn't returned by NewTable here, so it is looked up among the frames of
    // the document: the first one that is a table.
    QTextTable* table = nullptr;
    for (QTextFrame* frame : f.rich->Internal()->document()->rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame))) break;
    ASSERT_NE(table, nullptr);
    f.rich->Internal()->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    // Each operation works on the result of the one before: 2x2 becomes 3x2, 3x3, 2x3, 2x2, then
    // splitting a cell gives 2x3 and selecting a row changes nothing. The order of the entries
    // can't be changed without the numbers.
    struct Case {
        const char* item;
        int rows, columns;
    } cases[] = {{"MVlozitRadek", 3, 2},   {"MVlozitSloupec", 3, 3}, {"MSmazatRadek", 2, 3},
                 {"MSmazatSloupec", 2, 2}, {"MRozdelitBunky", 2, 3}, {"MOznacitRadek", 2, 3}};
    for (const Case& c : cases) {
        // Back to the first cell every time, since an operation may have removed the cell with the
        // caret or made a selection.
        f.rich->Internal()->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        Trigger(c.item);
        EXPECT_EQ(table->rows(), c.rows) << c.item;
        EXPECT_EQ(table->columns(), c.columns) << c.item;
    }
    // The row selected, its cells combine.
    Trigger("MSpojitBunky");
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 3);
    // Outside a table nothing happens.
    f.rich->Internal()->moveCursor(QTextCursor::End);
    Trigger("MSmazatRadek");
    EXPECT_EQ(table->rows(), 2);
}

TEST_F(MainCommandsTest, ToolWindowsOpenOnceAndTheWindowMenuListsEachOnce) {
    TFPosudek* first = OpenReport("");
    TFPosudek* second = OpenReport("");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Trigger("MKalkulacka");
    TFCalc* calc = WCalc();
    ASSERT_NE(calc, nullptr);
    // The menu item and the toolbar button share one window: the second command must bring up the
    // same object and not register it again.
    Trigger("BKalkulacka");
    EXPECT_EQ(WCalc(), calc);
    const auto& popups = main->TamApplication->PopupWindows;
    EXPECT_EQ(std::count(popups.begin(), popups.end(), calc), 1);
    // Opening the calculator may have changed the active window; this makes the second report the
    // one that carries the check mark.
    main->TamApplication->ChangeActiveWnd(second);

    QMenu* window = main->findChild<QMenu*>("BOkno");
    ASSERT_NE(window, nullptr);
    // Turns the variable part of the menu into texts, with - for a separator and * after a checked
    // entry. The first four actions are the fixed commands and are left out.
    const auto entries = [&] {
        QStringList shown;
        for (QAction* a : window->actions().mid(4))
            shown << (a->isSeparator() ? QString("-") : a->text() + (a->isChecked() ? "*" : ""));
        return shown;
    };
    emit window->aboutToShow();
    const QStringList once = entries();
    // The list is built again each time the menu is about to show. A second time must give the
    // same entries and not add to them.
    emit window->aboutToShow();
    EXPECT_EQ(entries(), once);
    // Two reports, a separator and the calculator; tool windows stand in a group of their own
    // after the documents.
    ASSERT_EQ(once.size(), 4);
    EXPECT_EQ(once[0], first->windowTitle());
    EXPECT_EQ(once[1], second->windowTitle() + "*");
    EXPECT_EQ(once[2], "-");
    EXPECT_EQ(once[3], QString::fromUtf8("Kalkulačka"));
    // Choosing an entry brings its window up.
    window->actions()[4]->trigger();
    EXPECT_EQ(static_cast<QWidget*>(main->MdiArea->activeSubWindow()), first->parentWidget());

    // The hidden profile editor keeps its shortcut.
    EXPECT_FALSE(Action("MEditorProfilu")->isVisible());
    QTest::keyClick(main.get(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(ProfilManager(), nullptr);
    EXPECT_FALSE(Action("MError")->isVisible());
    for (TVXDocument* d : main->TamApplication->Documents)
        d->Saved = true;
}

// Commands without a window class of their own go out through ToolWindowHooks. The test checks
// that an unset hook is harmless, that each command reaches its own hook, and what the stack
// commands pass on.
TEST_F(MainCommandsTest, CommandsOfMissingSubsystemsCallTheirHooks) {
    EditForm f(main.get());
    // Unset hooks: nothing happens.
    for (const char* name : {"MZnaleckyDenik", "MLexikon", "MEditorZasobniku", "MEditorKontextu"})
        Trigger(name);
    std::vector<std::string> calls;
    TToolWindowHooks& hooks = ToolWindowHooks();
    hooks.OpenZnaleckyDenik = [&] { calls.push_back("denik"); };
    hooks.OpenLexikon = [&] { calls.push_back("lexikon"); };
    hooks.OpenZasobnikEdit = [&] { calls.push_back("zasobnik"); };
    hooks.OpenEditorKontextu = [&] { calls.push_back("kontexty"); };
    // Records mode and modality in one text, so that cutting, copying and pasting can be told
    // apart in the list of calls.
    hooks.OpenZasobnik = [&](TVXRichText* editor, int mode, bool modal) {
        EXPECT_EQ(editor, f.rich);
        calls.push_back("stack " + std::to_string(mode) + (modal ? " modal" : ""));
    };
    // The text stack needs an attached editor.
    Trigger("MCopyz");
    EXPECT_TRUE(calls.empty());
    f.rich->SetEdited();
    // Mixes menu items and toolbar buttons, as both must lead to the same hooks. MCutz and BCopyz
    // both arrive with mode 0 and differ only in the modal flag.
    for (const char* name : {"BZnaleckyDenik", "MLexikon", "BZasobnik", "MEditorKontextu", "MCutz", "BCopyz"})
        Trigger(name);
    EXPECT_EQ(calls, (std::vector<std::string>{"denik", "lexikon", "zasobnik", "kontexty", "stack 0",
                                               "stack 0 modal"}));
    // Pasting from the stack has an enabled state of its own and is switched on here before its
    // key is tried.
    main->EnableStackPasteCommand(true);
    // Sent to the inner editor, where the focus is while typing: the window's command has to win
    // over the editor's own handling of the key. Pasting arrives as mode 1.
    QTest::keyClick(f.rich->Internal(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(calls.back(), "stack 1 modal");
}

TEST_F(MainCommandsTest, HelpOpensOnlyProgramFilesAndReportsWhatIsMissing) {
    UrlRecorder recorder;
    // From here on file URLs go to the recorder and no viewer is started. The registration is
    // global and holds a pointer to a local object, so it is removed at the end.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const fs::path program = VXToUtf8(GetExeDir());
    const fs::path manual = program / "Manuál Tamvaronix BUZ.pdf";
    const fs::path helpDir = program / "nápověda";
    // The help files are placed in the program's own folder, as that is where the commands look,
    // and taken away again below. Names with diacritics and blanks must survive the way into a
    // URL.
    fs::create_directories(helpDir);
    WriteBytes(manual.string(), "%PDF-1.4\n");
    WriteBytes((helpDir / "ZS.CHM").string(), "ITSF");
    {
        MessageBoxRecorder boxes;
        // The key opens the manual from the program folder, the menu command a help file from the
        // subfolder. The recorder keeps the order of the two.
        QTest::keyClick(main.get(), Qt::Key_F1);
        Trigger("MMetodikaPudy");
        ASSERT_EQ(recorder.opened.size(), 2);
        EXPECT_EQ(recorder.opened[0].toLocalFile().toStdString(), manual.string());
        EXPECT_EQ(recorder.opened[1].toLocalFile().toStdString(), (helpDir / "ZS.CHM").string());
        EXPECT_TRUE(boxes.Shown().empty());
    }
    fs::remove(manual);
    fs::remove(helpDir / "ZS.CHM");
    // fs::remove takes only an empty folder, so the file in it has to go first.
    fs::remove(helpDir);
    {
        MessageBoxRecorder boxes;
        Trigger("BNapoveda");
        Trigger("MMetodikaII");
        Trigger("BTextVyhlasky");
        Trigger("MVzdalenaPomoc");
        // Still the two from the first part: a missing file is reported and not handed to the
        // desktop.
        EXPECT_EQ(recorder.opened.size(), 2);
        ASSERT_EQ(boxes.Shown().size(), 4u);
        // The message depends on the kind of document: the first two commands look for PDF files,
        // the third for a CHM file. Remote help has a text of its own.
        const std::string pdf = "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Adobe Reader.";
        const std::string chm =
            "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Internet Explorer 4,0 (nebo vyšší).";
        EXPECT_EQ(boxes.Shown()[0].text, pdf);
        EXPECT_EQ(boxes.Shown()[1].text, pdf);
        EXPECT_EQ(boxes.Shown()[2].text, chm);
        EXPECT_EQ(boxes.Shown()[3].text,
                  "Vzdálenou pomoc nelze spustit. Pravděpodobně není \nprogram správně nainstalován.");
        for (const ShownMessage& m : boxes.Shown())
            EXPECT_EQ(m.title, "Chyba");
    }
    QDesktopServices::unsetUrlHandler("file");
}

TEST_F(MainCommandsTest, MailAttachesTheActiveAppraisalAndReopensItsFile) {
    GetOptions(OPT_KOMUNIKACE)->SetBool("Pouzit interni e-mail", false);
    const std::string bin = MakeTempDir("bin");
    const std::string record = bin + "/args";
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray(bin.c_str()) + ":/usr/bin:/bin");
    // Writes a client that records its arguments, each closed by |, and then ends with rc. The
    // script is written anew to change from success to failure.
    const auto client = [&](int rc) {
        WriteBytes(bin + "/xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '" +
                                           record + "'\nexit " + std::to_string(rc) + "\n");
        fs::permissions(bin + "/xdg-email", fs::perms::owner_all);
    };
    client(0);
    {
        MessageBoxRecorder boxes;
        // No appraisal is open yet, so the message goes out with subject and recipient but without
        // --attach.
        Trigger("MEmail");
        EXPECT_EQ(ReadBytes(record), "--utf8|--subject|Program Tamvaronix|info@vexor-kyv.cz|");
        EXPECT_TRUE(boxes.Shown().empty());
    }
    TFPosudek* report = OpenReport("Chata.pos");
    ASSERT_NE(report, nullptr);
    TVXDocument* doc = main->TamApplication->ActiveDocument;
    ASSERT_NE(doc, nullptr);
    // Holds the file open as the program does with an appraisal being worked on. The checks of
    // LockStream below ask that it is held again after the mail has gone.
    ASSERT_TRUE(doc->OpenStream());
    const std::string path = dir + "/Chata.pos";
    Trigger("BEmail");
    EXPECT_EQ(ReadBytes(record),
              "--utf8|--subject|Program Tamvaronix|--attach|" + path + "|info@vexor-kyv.cz|");
    EXPECT_NE(doc->LockStream, nullptr);
    client(1);
    {
        MessageBoxRecorder boxes;
        Trigger("MEmail");
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění "
                                         "standardního poštovního klienta.");
        EXPECT_EQ(boxes.Shown()[0].title, "Chyba");
        // The failed start of the client must not leave the document without its stream either.
        EXPECT_NE(doc->LockStream, nullptr);
    }
    qputenv("PATH", oldPath);
}

TEST_F(MainCommandsTest, ClosingAsksAsTheOptionSaysAndKeepsThePlacement) {
    const std::string ini = VXToUtf8(GetDialogsIniPath());
    fs::create_directories(fs::path(ini).parent_path());
    // An existing file with a foreign section, an outdated Top and an unknown key. Saving the
    // placement must change its own values and keep the rest.
    WriteBytes(ini, "[Jiny]\r\nA=1\r\n[MainForm]\r\nTop=5\r\nOld=x\r\n");
    // "Auto save" off: no question of the program, each changed appraisal asks its own.
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", false);
    OpenReport("Prvni.pos");
    OpenReport("Druhy.pos");
    for (TVXDocument* d : main->TamApplication->Documents)
        d->Saved = false;
    {
        // Cancel at the first question ends the whole closing: one box is shown, the second
        // appraisal isn't asked about, and both windows stay.
        MessageBoxRecorder boxes(IDCANCEL);
        main->Close();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // rfind with position 0 tests whether the text begins with the name. The appraisal opened
        // last is asked about first.
        EXPECT_EQ(boxes.Shown()[0].text.rfind("Odhad Druhy.pos", 0), 0u);
        EXPECT_EQ(main->TamApplication->DocWindows.size(), 2u);
    }
    {
        // No means closing without saving, so the sequence runs on through both appraisals and
        // empties the list.
        MessageBoxRecorder boxes(IDNO);
        main->Close();
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text.rfind("Odhad Druhy.pos", 0), 0u);
        EXPECT_EQ(boxes.Shown()[1].text.rfind("Odhad Prvni.pos", 0), 0u);
        EXPECT_TRUE(main->TamApplication->DocWindows.empty());
    }
    const TVXIniFile placement(Vx(ini));
    EXPECT_EQ(placement.ReadInteger("MainForm", "Width", 0), main->geometry().width());
    EXPECT_EQ(placement.ReadInteger("MainForm", "Height", 0), main->geometry().height());
    // Differs from the Top=5 written above unless the window really stands there; the default -1
    // would show a missing key.
    EXPECT_EQ(placement.ReadInteger("MainForm", "Top", -1), main->geometry().y());
    // The default is true, so the check passes only if the key was really written.
    EXPECT_FALSE(placement.ReadBool("MainForm", "Maximized", true));
    EXPECT_EQ(VXToUtf8(placement.ReadString("Jiny", "A", "")), "1");
    EXPECT_EQ(VXToUtf8(placement.ReadString("MainForm", "Old", "")), "x");
    // The file keeps its CRLF line ends after being written again.
    EXPECT_NE(ReadBytes(ini).find("\r\n"), std::string::npos);
}

TEST_F(MainCommandsTest, ClosingWithAutoSaveAsksOnceAndSavesEveryAppraisal) {
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", true);
    OpenReport("Prvni.pos");
    OpenReport("Druhy.pos");
    for (TVXDocument* d : main->TamApplication->Documents) {
        d->Saved = false;
        // The files from OpenReport are deleted, so that finding them at the end proves a save
        // during closing.
        fs::remove(VXToUtf8(d->FileName));
    }
    const std::string question = "Chcete opravdu zavřít aplikaci TAMVaronix a s ní všechny rozpracované "
                                 "odhady?\r\n\r\nData všech odhadů budou automaticky uložena.\r\n";
    {
        MessageBoxRecorder boxes(IDNO);
        main->Close();
        // With the option on there is one question for the whole program, and No leaves everything
        // open. The single documents don't ask.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, question);
        EXPECT_EQ(boxes.Shown()[0].flags, static_cast<uint32_t>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(main->TamApplication->DocWindows.size(), 2u);
    }
    MessageBoxRecorder boxes(IDYES);
    main->Close();
    // The recorder answers Yes just once: the saving itself asks nothing more, not even for a file
    // that has vanished from the disk.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(main->TamApplication->DocWindows.empty());
    EXPECT_TRUE(fs::exists(dir + "/Prvni.pos"));
    EXPECT_TRUE(fs::exists(dir + "/Druhy.pos"));
}

TEST_F(MainCommandsTest, AWindowThatStaysRegisteredCannotHangTheShutdown) {
    GetOptions(OPT_PROGRAM)->SetBool("Auto save", false);
    TFPosudek* report = OpenReport("Prvni.pos");
    ASSERT_NE(report, nullptr);
    // caNone refuses the close, so the window stays in DocWindows. A shutdown that repeats until
    // the list is empty would never end here.
    report->OnClose = [](TVXForm*, TCloseAction& action) { action = caNone; };
    MessageBoxRecorder boxes;
    main->Close();
    // Asked once and closed as far as it goes; the window is still there, nothing loops.
    EXPECT_EQ(main->TamApplication->DocWindows.size(), 1u);
    // Removed so that the refusal doesn't carry over into TearDown, which takes the window down.
    report->OnClose = nullptr;
}

TEST_F(MainCommandsTest, TheHiddenErrorCommandLetsItsExceptionOut) {
    EXPECT_FALSE(Action("MError")->isVisible());
    // The key has an action of its own, MErrorKey, beside the hidden menu item MError.
    EXPECT_EQ(Action("MErrorKey")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    // Unguarded, it leaves the key's handling (in the program: to the unexpected-exception report).
    MessageBoxRecorder boxes;
    std::string message;
    try {
        // keyClick delivers the key within the call, so the exception passes through the event
        // handling and arrives in this test's catch.
        QTest::keyClick(main.get(), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    } catch (const std::exception& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Testovací vyjímka pro testování funkce knihovny EurekaLog!");
    // The exception must come out as it is, with no message box of the program on the way.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(MainCommandsTest, PictureOfTheWindowWithAnAttachedEditor) {
    CreateGlobalStyleCollection();
    GlobalStyleCollection()->Add("Normální"_vx, stSystem);
    main->StyleCollectionChanged(GlobalStyleCollection());
    {
        // The inner block ends the form before the style collection is freed.
        EditForm f(main.get());
        f.form->setWindowTitle(QString::fromUtf8("Text"));
        f.form->parentWidget()->resize(700, 400);
        f.rich->SetRtfText("{\\rtf1 {\\b Posudek}\\par Text odhadu s tabulkou a obr\\'e1zkem.\\par}");
        f.rich->SetEdited();
        ASSERT_TRUE(Action("MPismo")->isEnabled());
        // Lets the event loop lay out and paint the window before it is grabbed.
        QTest::qWait(50);
        ExpectPicture(main.get(), "main_window_attached_editor.png");
        QMenu* format = main->findChild<QMenu*>("BFormat");
        ASSERT_NE(format, nullptr);
        // popup returns at once, where exec would block, so the open menu can be grabbed from
        // here.
        format->popup(main->mapToGlobal(QPoint(200, 30)));
        QTest::qWait(50);
        ExpectPicture(format, "main_window_format_menu.png");
        // Closed before the form goes, so that no open menu is left over the window.
        format->hide();
    }
    FreeGlobalStyleCollection();
}

} // namespace

#include "tst_maincommands.moc"
