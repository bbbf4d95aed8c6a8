// A negative area or price typed into a frame that prices it is refused at its edit with a message
// naming the field, and what was stored stays; a positive figure is taken as before.

#include "ReportTestKit.h"

#include "Bremena.h"
#include "BremenaFrame.h"
#include "Budova.h"
#include "CatalogueVariants.h"
#include "LandFrames.h"
#include "MarketFrames.h"
#include "Method.h"
#include "Object.h"
#include "Objekt.h"
#include "OceneniFrame.h"
#include "Porosty.h"
#include "PorovAdmin.h"
#include "PorovAdminFrame.h"
#include "PorovTrh.h"
#include "PorovTrhFrame.h"
#include "Pozemky.h"
#include "PozemkyFrames.h"
#include "Rybnik.h"
#include "RybnikFrame.h"
#include "StructureFrames.h"
#include "Structures.h"
#include "StudnaFrame.h"
#include "UpravaFrame.h"
#include "VXCheckBox.h"
#include "VXDataSeq.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXGrid.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXSheet.h"
#include "VynosAdmin.h"
#include "VynosFrame.h"
#include "VynosTrh.h"
#include "VynosTrhFrame.h"

#include <cmath>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Where the figure goes, and what is stored there.
struct TField {
    // Types the text into the field and commits it. The test calls it twice on the same open
    // frame, first with "160" and then with "-160", so it has to replace what the field holds
    // instead of adding to it.
    std::function<void(const QString&)> type;
    // Reads the figure from the model at the moment of the call, not from the widget, so it shows
    // what a commit really wrote. A default-built TField leaves both functions empty, which is how
    // an opener reports that its frame did not come up.
    std::function<double()> stored;
};

// Fixture that brings up a pricing frame and drives it with key events. Land and comparison frames
// open inside the main window and are found again through ObjectWindow(); OpenObject() puts a
// separate window around an object the fixture owns. The typing helpers put the text in and commit
// it, and Stored(), Input() and Plot() read the result back from the model.
class NegativeFigures : public ReportWindowTest {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterPozemky();
        RegisterPorosty();
        RegisterRybnik();
        RegisterBremena();
        RegisterDecreeValuationKinds();
        RegisterStructureKinds();
        RegisterVynosAdminClasses();
        RegisterPorovAdminClasses();
        RegisterVynosTrhClasses();
        InstallLandFrames();
        InstallMarketFrames();
        InstallStructureFrames();
        InstallPorovAdminFrame();
        ReportWindowTest::SetUp();
        RegisterPorovTrhClasses();
    }
    void TearDown() override {
        // The window works on an object held in owned, so it goes first, then the deletions Qt has
        // postponed are carried out, and the objects are released last. In another order a widget
        // still waiting to be deleted could reach a freed object.
        delete standalone.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        owned.clear();
        ReportWindowTest::TearDown();
    }

public:
    // Gives the first object window in the MDI area, or null when there is none. Callers that have
    // just opened a window count on no older one being left, which the table test ensures by
    // closing them before each row.
    TFObjekt* ObjectWindow() const {
        for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
            if (auto* w = dynamic_cast<TFObjekt*>(sub->widget())) return w;
        return nullptr;
    }

    // The plot grid of a decree appraisal's land, opened from the valuation page's insert line.
    TVXGrid* PlotGrid() {
        if (!Open(GetDecreeMethodology(13))) return nullptr;
        auto* page = Show<TFOceneniFrame>("Ocenění");
        if (!page) return nullptr;
        TVXDataSeq* list = page->VXDataSeq2;
        // Return is handled by the list's current item, so the list gets the focus and its top
        // line is made current before the key is sent.
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0));
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        TFObjekt* w = ObjectWindow();
        auto* frame = w ? dynamic_cast<TFPozemky8Frame*>(w->VariantFrame()) : nullptr;
        if (!frame) return nullptr;
        // Pages count from 0, so this brings up the second page. The grid is typed into through
        // its on-screen editor, so its page is shown before the grid is handed out.
        frame->VXPageControl1->ChangePage(1);
        QApplication::processEvents();
        return frame->VXGrid2;
    }

    // The comparison frame of a chamber appraisal's comparison object.
    TFPorovTrhFrame* ComparisonFrame() {
        TVXMReview* chamber = TVXRegReviewHierarchy::FindReview(2816);
        if (!chamber || !Open(chamber, [](TVXReview& r) { r.ReviewData.SetWord("Typ nemovitosti", 0); }))
            return nullptr;
        TVXMSection* comparison = review->Methodology->FindSection("SG_POROVNANI");
        // This object goes into the review's own object list and not into owned, so TearDown does
        // not release it through that vector.
        auto* object = new TVXObject();
        object->Review = review.get();
        object->SetSection(comparison);
        object->Data.SetString("Name", "Porovnání"_vx);
        review->GetObjects()->Insert(object);
        // Kept so that the readers in the table can reach the object's input after this method has
        // returned.
        comparisonObject = object;
        TFObjekt* w = OpenObjektWindow(object, window, TVXDataSeqLine());
        QApplication::processEvents();
        auto* frame = w ? dynamic_cast<TFPorovTrhFrame*>(w->VariantFrame()) : nullptr;
        if (!frame) return nullptr;
        // The areas typed, not taken from the appraisal.
        frame->VXCheckBox2->SetData(nullptr, soNormalSet);
        frame->VXCheckBox2->SetChecked(false);
        frame->VXCheckBox2->ChangeData(false);
        QApplication::processEvents();
        return frame;
    }

    // Typed as the valuer does it and committed as leaving the edit does.
    static void TypeAndLeave(TVXDoubleEdit* edit, const QString& text) {
        // Qt gives the keyboard focus only within the active window, so the window is activated
        // before the edit asks for it.
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        QApplication::processEvents();
        // Selects the old text so that the new one replaces it. Without this, "-160" typed after
        // "160" could end up joined to it in one text.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        // The commit is called directly and the focus does not move, so the check on the figure
        // runs here whatever widget would come next.
        edit->SetData(nullptr, soNormalSet);
        QApplication::processEvents();
    }

    // In the grid's new or current row, committed as Enter does.
    static void TypeIntoGrid(TVXGrid* grid, int32_t col, const QString& text) {
        // Row 0 is used on every call, which matches the readers that take the first item of the
        // list. A failed ASSERT leaves just this helper: the failure is recorded, but the caller
        // goes on.
        ASSERT_TRUE(grid->NewSelection(col, 0));
        auto* line = qobject_cast<QLineEdit*>(grid->CurrentEditor());
        // The current editor can be a line edit itself or a widget with one inside; both are
        // accepted.
        if (!line && grid->CurrentEditor()) line = grid->CurrentEditor()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        // The first character goes alone because it can make the grid swap in the cell's own
        // editor. For "-160" the "-" is sent here and "160" follows once the editor has been
        // looked up again.
        QTest::keyClicks(line, text.left(1));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // Looked up anew, since the line edit used for the first key may have been replaced while
        // the events ran.
        QWidget* editor = grid->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        if (!qobject_cast<QLineEdit*>(editor) && editor->findChild<QLineEdit*>())
            editor = editor->findChild<QLineEdit*>();
        // Moves the caret behind the first character and drops a selection. If that character were
        // still selected, the rest would overwrite it, and "-160" would be entered as the valid
        // 160.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, text.mid(1));
        QCoreApplication::processEvents();
        SendVXMessage(grid, WM_GRID_COMMAND, 7, 0);
        QCoreApplication::processEvents();
    }

    // An object of a decree appraisal in its own object window: of the section's first kind, or of
    // the named kind; its frame.
    template <class F>
    F* OpenObject(const char* section, const char* kind = nullptr, uint16_t variantKind = 0,
                  TVXMReview* methodology = nullptr) {
        // The window of an earlier call is closed before the next appraisal is opened. Its object
        // stays in owned until TearDown; Input() and Stored() look at the last one added.
        delete standalone.data();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!Open(methodology ? methodology : GetDecreeMethodology(13))) return nullptr;
        auto object = std::make_unique<TVXObject>();
        object->Review = review.get();
        object->Data.SetString("Name", "Objekt"_vx);
        // With a kind given, the section and variantKind arguments are not used: a method with a
        // single variant is built by hand and inserted so that GetMethod(0) finds it. The name has
        // to be one KnownVariantFacts() knows, because its result is dereferenced directly.
        if (kind) {
            auto* desc = new TVXMethodDesc(VYHLASKA_3_2008, "TstNegativeFigures", "T", nullptr);
            desc->Variants.push_back(CatalogueVariant(*KnownVariantFacts(kind)));
            auto* m = new TVXMethod(object.get());
            m->Review = review.get();
            m->MethodDesc = desc;
            m->SetVariant(CatalogueVariant(*KnownVariantFacts(kind)));
            object->Methods()->Insert(m);
        } else {
            object->SetSection(review->Methodology->FindSection(section));
            // Zero keeps the variant that SetSection() chose. Another number, such as 103 for the
            // income frame, selects the variant of that Kind among those the method offers.
            if (variantKind)
                for (TVXMVariant* v : object->GetMethod(0)->MethodDesc->Variants)
                    if (v->Kind == variantKind) object->GetMethod(0)->SetVariant(v);
        }
        // Stored before the window is opened, so the object has an owner even when the opening
        // fails. The vector holds pointers, so the object's address stays the same when the vector
        // grows.
        owned.push_back(std::move(object));
        standalone = OpenObjektWindow(owned.back().get(), nullptr, TVXDataSeqLine());
        if (!standalone) return nullptr;
        standalone->resize(1000, 900);
        standalone->show();
        // Active for the window system too, so that no late activation takes the focus away.
        standalone->activateWindow();
        // The offscreen platform skips the wait for a window system to activate the window.
        // Elsewhere the result of the wait is dropped, because the next call makes the window
        // active for the application either way.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            (void)QTest::qWaitForWindowActive(standalone);
        QApplication::setActiveWindow(standalone);
        QApplication::processEvents();
        // Null when the object came up with a frame of another type, so a wrong section or kind
        // shows at the caller as a missing frame.
        return dynamic_cast<F*>(standalone->VariantFrame());
    }
    // Input of the object opened last. OpenObject() must have added one before this is called.
    TVXDataObject& Input() { return owned.back()->GetMethod(0)->Input; }
    // The first line of a list of the object's input.
    double Stored(const char* list, const char* item, bool expression = false) {
        // A missing or empty list gives -1, which cannot pass for the 160 the table test expects.
        // A figure not yet entered in an existing line can come back as NaN, as the sheet test
        // checks. With expression set, the item is evaluated as a formula and not read as a plain
        // number.
        TVXList* l = Input().GetList(list);
        auto* row = l && l->Count() ? dynamic_cast<TVXDataObject*>(l->GetItem(0)) : nullptr;
        if (!row) return -1;
        return expression ? row->GetExpression(item).Evaluate() : row->GetDouble(item);
    }

    // The pages of the frame show the one holding the widget.
    static void ShowPageOf(QWidget* w) {
        // Climbs from the widget to the top and switches each page control on the way, so nested
        // pages are opened too.
        for (QWidget* a = w; a; a = a->parentWidget())
            if (auto* pages = dynamic_cast<TVXPageControl*>(a))
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->widget(i)->isAncestorOf(w)) pages->ChangePage(i);
        QApplication::processEvents();
    }

    // An expression edit typed and committed as leaving it does.
    static void TypeAndLeave(TVXExpEdit* edit, const QString& text) {
        QApplication::setActiveWindow(edit->window());
        // The keys go to the inner line edit, while the commit further down is called on the
        // expression edit around it.
        edit->Edit()->setFocus();
        QApplication::processEvents();
        QTest::keyClick(edit->Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit->Edit(), text);
        edit->SetData(nullptr, soNormalSet);
        QApplication::processEvents();
    }

    // Into a cell of the sheet's line as the valuer types it: clicked, typed over, left with Tab.
    static void TypeIntoSheet(TVXSheet* sheet, int32_t line, int32_t col, const QString& text) {
        QApplication::setActiveWindow(sheet->window());
        const int32_t x = sheet->Columns.GetItem(col)->Left + sheet->Columns.GetItem(col)->Width / 2;
        const int32_t y =
            sheet->FirstLineTop() + line * TVXSheet::FieldHeight() + TVXSheet::FieldHeight() / 2;
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(x, y));
        QApplication::processEvents();
        // The click is expected to put the focus into the cell, so the focused widget is taken as
        // its editor.
        QWidget* cell = QApplication::focusWidget();
        ASSERT_NE(cell, nullptr);
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        // The focused widget is asked for again before each character, because a key may replace
        // the editor. The character travels as the event's text with an unknown key code, so
        // letters, "-" and "," are sent the same way.
        for (const QChar ch : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Tab out of the focused cell with the program's own message boxes shown, each answered as the
    // valuer answers it (every one, so that a second is counted, not left to hang the test); the
    // window system then gives the activation back to the object window. The boxes' texts; the
    // first box grabbed under grab when named.
    QStringList TabPastRealBoxes(const char* grab = nullptr) {
        // Puts back the hook that was in place before the test kit's recorder, so real boxes
        // appear. The recorder is kept and reinstalled below, so later messages are recorded
        // again.
        const TVXMessageBoxHook recorder = SetMessageBoxHook(previousHook);
        QStringList messages;
        // A modal box runs its own event loop inside the key click, which does not return until
        // the box is closed. The timer, started beforehand, keeps firing in that loop and answers
        // from within.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&messages, grab] {
            // Ticks that find no message box in front do nothing, so the timer may run before,
            // between and after the boxes.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The list is still empty at the first box, so a second one does not overwrite the
                // picture.
                if (grab && messages.isEmpty()) {
                    EXPECT_TRUE(Grab(box, grab));
                }
                messages << box->text();
                box->accept();
            }
        });
        answer.start(5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        answer.stop();
        SetMessageBoxHook(recorder);
        // Activating a window that is already active changes nothing in Qt. Clearing the active
        // window first makes the next call a real activation, with the focus handling that goes
        // with it.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(standalone);
        QApplication::processEvents();
        return messages;
    }

    // Set by ComparisonFrame(); the fixture does not own it.
    TVXObject* comparisonObject = nullptr;
    // Grows by one with each OpenObject() call and is emptied in TearDown, after the window is
    // gone.
    std::vector<std::unique_ptr<TVXObject>> owned;
    // Turns null by itself when the window is destroyed, so deleting through it is harmless even
    // if the window has already closed.
    QPointer<TFObjekt> standalone;
};

// First plot of the window's object, or null when the window, the method, the list or its first
// line is missing.
TVXDataObject* Plot(TFObjekt* w) {
    TVXMethod* method = w ? w->Object()->GetMethod(0) : nullptr;
    TVXList* plots = method ? method->Input.GetList("Stav1") : nullptr;
    return plots && plots->Count() ? dynamic_cast<TVXDataObject*>(plots->GetItem(0)) : nullptr;
}

// Runs one sequence over a table of fields: open the frame, store 160, type -160, then expect one
// message and 160 still stored. A further field needs just a new row whose opener returns how to
// type it and how to read it back.
TEST_F(NegativeFigures, RefusedInEveryFrameThatPricesThem) {
    struct Row {
        const char* frame;
        // Has to match the name in the refusal message exactly, since the expected text is built
        // from it; frame serves the failure trace alone.
        const char* field;
        const char* reference; // the data item the figure is stored in
        std::function<TField(NegativeFigures&)> open;
    };
    const std::vector<Row> rows = {
        {"pozemky", "Výměra", "Rozloha",
         [](NegativeFigures& t) {
             TVXGrid* grid = t.PlotGrid();
             if (!grid) return TField{};
             // A text column is filled first so that row 0 exists; the figure then goes into
             // another column of the same row.
             TypeIntoGrid(grid, 3, QString::fromUtf8("Zahrada"));
             // The grid pointer is copied into the function and holds while this window is open,
             // that is until the next row closes it. The plot is looked up again at each reading,
             // so no pointer to a line is kept across commits.
             return TField{
                 [grid](const QString& s) { TypeIntoGrid(grid, 7, s); },
                 [&t] { return Plot(t.ObjectWindow()) ? Plot(t.ObjectWindow())->GetDouble("Rozloha") : -1; }};
         }},
        {"pozemky", "Jednotková cena", "Jedn cena",
         [](NegativeFigures& t) {
             TVXGrid* grid = t.PlotGrid();
             if (!grid) return TField{};
             TypeIntoGrid(grid, 3, QString::fromUtf8("Zahrada"));
             return TField{[grid](const QString& s) { TypeIntoGrid(grid, 10, s); },
                           [&t] {
                               return Plot(t.ObjectWindow()) ? Plot(t.ObjectWindow())->GetDouble("Jedn cena")
                                                             : -1;
                           }};
         }},
        {"porovnání", "Užitná plocha stavby", "Plocha",
         [](NegativeFigures& t) {
             TFPorovTrhFrame* f = t.ComparisonFrame();
             if (!f) return TField{};
             TVXDoubleEdit* edit = f->VXDoubleEdit1;
             // This figure sits directly in the method's input, so no list line has to be made
             // first.
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.comparisonObject->GetMethod(0)->Input.GetDouble("Plocha"); }};
         }},
        {"porovnání", "Jednotková porovnávací cena", "JCena",
         [](NegativeFigures& t) {
             TFPorovTrhFrame* f = t.ComparisonFrame();
             if (!f) return TField{};
             // The unit price typed by the valuer, not derived from the comparables.
             f->VXCheckBox1->click();
             QApplication::processEvents();
             TVXDoubleEdit* edit = f->VXDoubleEdit6;
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.comparisonObject->GetMethod(0)->Input.GetDouble("JCena"); }};
         }},
        {"výnosy", "Výměra", "Vymera",
         [](NegativeFigures& t) {
             // The section's first variant is not the one wanted here; 103 picks the variant whose
             // frame is the income frame.
             auto* f = t.OpenObject<TFVynosFrame>("SG_OBJEKTY", nullptr, 103);
             if (!f) return TField{};
             TVXGrid* grid = f->VXGrid1;
             ShowPageOf(grid);
             TypeIntoGrid(grid, 1, QStringLiteral("Kancelar"));
             return TField{[grid](const QString& s) { TypeIntoGrid(grid, 3, s); },
                           [&t] { return t.Stored("Vynosy", "Vymera"); }};
         }},
        {"výnosy", "Daň z nemovitosti", "Dane",
         [](NegativeFigures& t) {
             auto* f = t.OpenObject<TFVynosFrame>("SG_OBJEKTY", nullptr, 103);
             if (!f) return TField{};
             TVXDoubleEdit* edit = f->EditDane;
             ShowPageOf(edit);
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.Input().GetDouble("Dane"); }};
         }},
        {"výnosy tržní", "Plocha", "Vymera",
         [](NegativeFigures& t) {
             // Opened under another methodology than the decree rows, and with no variant number,
             // so the section's own choice stays.
             auto* f = t.OpenObject<TFVynosTrhFrame>("SG_VYNOSY", nullptr, 0, GetMethodologyZmor());
             if (!f) return TField{};
             TVXSheet* sheet = f->VXSheet1;
             ShowPageOf(sheet);
             TypeIntoSheet(sheet, 0, 1, QStringLiteral("Byt"));
             return TField{[sheet](const QString& s) { TypeIntoSheet(sheet, 0, 2, s); },
                           [&t] { return t.Stored("Vynosy", "Vymera"); }};
         }},
        {"porosty", "Počet", "Mnozstvi",
         [](NegativeFigures& t) {
             // Asked for as the base frame type, with the grid then found by its object name, so
             // the concrete frame class is not needed.
             auto* f = t.OpenObject<TVXFrame>("SG_POROSTY");
             auto* grid = f ? f->findChild<TVXGrid*>("VXGrid1") : nullptr;
             if (!grid) return TField{};
             ShowPageOf(grid);
             TypeIntoGrid(grid, 1, QStringLiteral("Jablon"));
             return TField{[grid](const QString& s) { TypeIntoGrid(grid, 3, s); },
                           [&t] { return t.Stored("Ovocne", "Mnozstvi"); }};
         }},
        {"porovnání administrativní", "Obestavěný prostor", "OP",
         [](NegativeFigures& t) {
             auto* f = t.OpenObject<TFPorovAdminFrame>(nullptr, "PorovAdminByt");
             if (!f) return TField{};
             TVXGrid* grid = f->VXGrid3;
             ShowPageOf(grid);
             TypeIntoGrid(grid, 1, QString::fromUtf8("Byt"));
             // This amount is kept as an expression, hence the true that makes Stored() evaluate
             // it.
             return TField{[grid](const QString& s) { TypeIntoGrid(grid, 3, s); },
                           [&t] { return t.Stored("OP", "OP", true); }};
         }},
        {"studna", "Hloubka studny", "Hloubka",
         [](NegativeFigures& t) {
             auto* f = t.OpenObject<TFStudnaFrame>(nullptr, "Studna");
             if (!f) return TField{};
             TVXDoubleEdit* edit = f->VXDoubleEdit1;
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.Input().GetDouble("Hloubka"); }};
         }},
        {"venkovní úpravy", "Jednotková cena", "Jed cena",
         [](NegativeFigures& t) {
             auto* f = t.OpenObject<TFUpravaFrame>(nullptr, "Uprava");
             if (!f) return TField{};
             TVXDoubleEdit* edit = f->VXDoubleEdit1;
             ShowPageOf(edit);
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.Input().GetDouble("Jed cena"); }};
         }},
        {"rybník", "Rozloha", "Rozloha",
         [](NegativeFigures& t) {
             auto* f = t.OpenObject<TFRybnikFrame>(nullptr, "Rybnik");
             if (!f) return TField{};
             TVXExpEdit* edit = f->VXExpEdit1;
             // Resolves to the overload for expression edits; the stored value is an expression as
             // well and is evaluated for the comparison.
             return TField{[edit](const QString& s) { TypeAndLeave(edit, s); },
                           [&t] { return t.Input().GetExpression("Rozloha").Evaluate(); }};
         }},
        {"věcná břemena", "Výměra", "Vymera",
         [](NegativeFigures& t) {
             auto* f = t.OpenObject<TFBremenaFrame>(nullptr, "Věcná břemena");
             if (!f) return TField{};
             TVXGrid* grid = f->VXGrid1;
             ShowPageOf(grid);
             TypeIntoGrid(grid, 1, QString::fromUtf8("Cesta"));
             return TField{[grid](const QString& s) { TypeIntoGrid(grid, 3, s); },
                           [&t] { return t.Stored("O Najem", "Vymera"); }};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.frame) + ": " + row.field);
        // Repeated until no object window is found, because ObjectWindow() reports one at a time.
        // Postponed deletions are carried out inside the loop, so a window that is already closed
        // is not found again.
        for (TFObjekt* w = ObjectWindow(); w; w = ObjectWindow()) {
            w->CloseNow();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        const TField field = row.open(*this);
        // An empty TField means the frame or grid did not open. The ASSERT ends the whole test, so
        // the rows after it are not run.
        ASSERT_TRUE(field.type && field.stored);
        field.type("160");
        // Shows that a positive figure is accepted and gives the refusal something to preserve:
        // without a known 160 in place, an unchanged value would prove little.
        ASSERT_DOUBLE_EQ(field.stored(), 160.0);
        // Messages from opening the frame or typing 160 are dropped, so the count below covers the
        // negative entry alone.
        shown.clear();
        field.type("-160");
        // Exactly one, so a refusal reported twice by the same commit fails too. It also has to
        // hold before shown[0] is read.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], std::string("Upozornění: Údaj „") + row.field + "“ nesmí být záporný.");
        EXPECT_DOUBLE_EQ(field.stored(), 160.0) << "nothing stored is changed";
        shown.clear();
    }
}

// A negative area typed into a grid's number cell, refused by a real message box: the cell keeps
// the focus, and every key typed after the box lands in it.
TEST_F(NegativeFigures, AfterTheRefusalEveryKeyLandsInTheRefusedCell) {
    auto* f = OpenObject<TFVynosFrame>("SG_OBJEKTY", nullptr, 103);
    ASSERT_TRUE(f);
    TVXGrid* grid = f->VXGrid1;
    ShowPageOf(grid);
    TypeIntoGrid(grid, 1, QStringLiteral("Kancelar"));
    // The steps of TypeIntoGrid() are done by hand here, because that helper commits through a
    // grid command, while this test has to leave the cell with a real Tab.
    ASSERT_TRUE(grid->NewSelection(3, 0));
    ASSERT_NE(grid->CurrentEditor(), nullptr);
    grid->CurrentEditor()->setFocus();
    QApplication::processEvents();
    TypeKeys(QStringLiteral("-"));
    // The first key puts the cell's own editor in place.
    QWidget* editor = grid->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    // Typed after the editor has been noted, so the cell now reads -25 and the pointer can be
    // compared once the box is gone.
    TypeKeys(QStringLiteral("25"));

    // The text of the box itself has no "Upozornění: " in front, unlike the recorded message in
    // the table test.
    EXPECT_EQ(TabPastRealBoxes("negative_refusal_box"),
              QStringList{QString::fromUtf8("Údaj „Výměra“ nesmí být záporný.")});
    EXPECT_EQ(grid->CurrentEditor(), editor) << "the refused cell is still edited";
    ASSERT_TRUE(QApplication::focusWidget());
    // The editor may pass the focus to a widget inside it, so both cases count as staying in the
    // cell.
    EXPECT_TRUE(QApplication::focusWidget() == editor || editor->isAncestorOf(QApplication::focusWidget()))
        << "the focus stays in the refused cell";
    // No area was stored before, so there is no earlier figure to compare with. The check rules
    // out the refused -25 and also passes for NaN.
    EXPECT_NE(Stored("Vynosy", "Vymera"), -25.0);
    EXPECT_TRUE(Grab(standalone, "negative_refused_income_grid"));
    EXPECT_EQ(grid->Cell(0, 0), QString::fromUtf8("Název:")) << "the line typed has its captions";

    // Typed over and committed: every key is there, in that cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    // The decimal comma is part of the check: "125,5" has to be stored as 125.5. A key lost after
    // the box would give another number.
    TypeKeys(QStringLiteral("125,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Stored("Vynosy", "Vymera"), 125.5);
    // Keys that strayed to the name column would have changed "Kancelar". With an empty list the
    // comparison gets an empty string and fails in the ordinary way.
    EXPECT_EQ(
        VXToUtf8(Input().GetList("Vynosy")->Count()
                     ? dynamic_cast<TVXDataObject*>(Input().GetList("Vynosy")->GetItem(0))->GetString("Nazev")
                     : TVXString()),
        "Kancelar")
        << "nothing went into the name cell";
}

// The same in a sheet's number cell: after the real message box the keys go on in the refused
// cell, and the value typed over it is stored.
TEST_F(NegativeFigures, AfterTheRefusalTheSheetCellKeepsTheKeys) {
    auto* f = OpenObject<TFVynosTrhFrame>("SG_VYNOSY", nullptr, 0, GetMethodologyZmor());
    ASSERT_TRUE(f);
    TVXSheet* sheet = f->VXSheet1;
    ShowPageOf(sheet);
    TypeIntoSheet(sheet, 0, 1, QStringLiteral("Byt"));
    // NaN is what a line without an area gives. It also shows that the line exists, since Stored()
    // would otherwise return -1.
    ASSERT_TRUE(std::isnan(Stored("Vynosy", "Vymera"))) << "no area yet";
    QApplication::setActiveWindow(sheet->window());
    const int32_t x = sheet->Columns.GetItem(2)->Left + sheet->Columns.GetItem(2)->Width / 2;
    const int32_t y = sheet->FirstLineTop() + TVXSheet::FieldHeight() / 2;
    // Clicked by hand and not through TypeIntoSheet(), which would press Tab itself while the
    // recorder still stands in for the real box.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(x, y));
    QApplication::processEvents();
    QWidget* cell = QApplication::focusWidget();
    ASSERT_NE(cell, nullptr);
    TypeKeys(QStringLiteral("-40"));
    EXPECT_EQ(TabPastRealBoxes(), QStringList{QString::fromUtf8("Údaj „Plocha“ nesmí být záporný.")});
    // Compared by pointer with the widget that had the focus before typing, so a newly created
    // editor in the same place would fail as well.
    EXPECT_EQ(QApplication::focusWidget(), cell) << "the focus stays in the refused cell";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TypeKeys(QStringLiteral("40,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // Shows that the refusal does not block the cell: a valid figure typed over the refused one
    // goes in, with "40,5" read as 40.5.
    EXPECT_DOUBLE_EQ(Stored("Vynosy", "Vymera"), 40.5);
    // The name typed into the neighbouring column is intact, so no key after the box ended up
    // there.
    EXPECT_EQ(
        VXToUtf8(dynamic_cast<TVXDataObject*>(Input().GetList("Vynosy")->GetItem(0))->GetString("Nazev")),
        "Byt");
}

} // namespace
