// The main window's status bar and the hooks through which the library's controls and forms
// report to it: command states, the editing tools of the rich-text control and the figures.

#include "MainWindow.h"

#include "CalcInfo.h"
#include "Method.h"
#include "MethodologyCallbacks.h"
#include "Object.h"
#include "ObjektWindow.h"
#include "Options.h"
#include "Posudek.h"
#include "Review.h"
#include "RichFormat.h"
#include "StatusLine.h"
#include "TextEditorFrame.h"
#include "VXAppStatus.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXDocument.h"
#include "VXForm.h"
#include "VXList.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "VXStyleCollection.h"
#include "VXToolBar.h"
#include "ZasobnikTextu.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The editing tools' tool buttons and menu items: enabled while a rich-text control is attached.
// Their commands come with the editing commands; here only their state is kept.
const char* const kEditorButtons[] = {"ToolButton10", "ToolButton11", "ToolButton12",
                                      "ToolButton13", "BUndo",        "BRedo"};
const char* const kEditorMenuItems[] = {
    "MNajit",    "MOpakovat", "MZpet",      "MNahradit",   "MNajitDalsi", "MObrazek", "MSymbol", "MPismo",
    "MOdstavec", "MStranka",  "MCislovani", "MOhraniceni", "MTabulatory", "MTabulka", "MStyl"};

QAction* AddNamed(QWidget* holder, const char* name, const char* caption) {
    auto* action = new QAction(QString::fromUtf8(caption), holder);
    action->setObjectName(name);
    holder->addAction(action);
    return action;
}

// Only the window's own menus and tool bars are searched, never the document windows within it.
QAction* FindAction(TFMainWindow* main, const char* name) {
    std::vector<QWidget*> holders = {main->menuBar(), main->VXToolBar1, main->VXToolBar2};
    for (QMenu* menu : main->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        holders.push_back(menu);
    for (QWidget* holder : holders)
        if (QAction* a = holder->findChild<QAction*>(name)) return a;
    return nullptr;
}

void SetEnabled(TFMainWindow* main, const char* name, bool enabled) {
    if (QAction* a = FindAction(main, name)) a->setEnabled(enabled);
}

void SetEnabled(TFMainWindow* main, std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names)
        SetEnabled(main, name, enabled);
}

// The library form a widget is the window of, or null when it is a control.
bool IsFormWidget(QWidget* w) {
    TVXForm* form = ParentFormOf(w);
    return form && form->FormWidget() == w;
}

// The document whose window (or child window) holds the control; the active one otherwise.
TVXDocument* DocumentOf(TVXAppStatus& app, QWidget* control) {
    for (TVXForm* form = ParentFormOf(control); form;) {
        for (const TVXDocWindow& w : app.DocWindows)
            if (w.Window == form) return w.Document;
        TVXForm* parent = nullptr;
        for (const TVXChildWindow& w : app.ChildWindows)
            if (w.Window == form) {
                if (w.Document) return w.Document;
                parent = w.Parent;
            }
        form = parent;
    }
    return app.ActiveDocument;
}

// The appraisal's bytes as its last pricing for the figures left them, by document serial.
std::unordered_map<uint32_t, std::string>& PricedAppraisals() {
    static std::unordered_map<uint32_t, std::string> priced;
    return priced;
}

// Empty when the appraisal cannot be written: it is then priced every time. The program's options
// that enter the prices are part of it, so that changing one of them prices the appraisal again:
// "Use Horni zakon" and the calculation options (the fixed inflation coefficient among them).
std::string Snapshot(const TVXReview& review) {
    TMemoryStream bytes;
    try {
        review.Write(&bytes);
        TVXDataObject* print = GetOptions(OPT_PRINT);
        const uint8_t miningLaw = print && print->GetBool("Use Horni zakon") ? 1 : 0;
        bytes.WriteBuffer(&miningLaw, 1);
        if (TVXDataObject* count = GetOptions(OPT_COUNT)) count->Write(&bytes);
    } catch (const std::exception&) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes.Memory()), static_cast<size_t>(bytes.GetSize()));
}

// The report window's figures from its appraisal's own record, by its kind of building.
void FillReportFigures(TVXReview& review, CalcInfo& info) {
    // The total price brings the appraisal's sums up to date; its record is not needed here. An
    // appraisal that is byte for byte as its last pricing left it would price the same again: a
    // window switch or a stored value that changed nothing only reads the record.
    std::string& priced = PricedAppraisals()[review.Serial];
    const std::string before = Snapshot(review);
    if (before.empty() || before != priced) {
        priced.clear();
        delete review.GetSummaryData();
        priced = Snapshot(review);
    }
    TVXDataObject& data = review.ReviewData;
    // Where the total is the sum of the objects' prices, no other figure holds it.
    const bool objectSum = review.Methodology && review.Methodology->TotalPrice == &SumObjectPrices;
    const uint8_t kind = data.GetByte("Typ stavby");
    info.Shown = 0;
    info.Flags = CI_VH_CELK | CI_PH | CI_VYNOS | CI_OC | CI_LAND_VALUE | CI_LAND_AREA;
    info.OC = data.GetDouble("Obvykla cena SS");
    info.PH = data.GetDouble("Porovnavaci SS");
    info.Vynos = data.GetDouble("Vynosova SS");
    info.LandValue = data.GetDouble("Cena pozemku");
    info.LandArea = data.GetDouble("Plocha pozemku");
    info.VHCelk = data.GetDouble("Vecna celkem SS");
    if (kind == 1) {
        info.Flags |= CI_COMPLETION;
        info.Completion = data.GetDouble("Rozestavenost");
    }
    if (kind != 0) info.VHCelkBS = data.GetDouble("Vecna celkem BS");
    if (objectSum) {
        info.Flags |= CI_FINAL_PRICE;
        info.FinalPrice = data.GetDouble("Cena odhadu");
    }
}

// The style box names the style of the paragraph at the editor's caret, or nothing.
void ShowCaretStyle(TVXSimpleComboBox* box, TVXRichText* editor) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1);
    const QTextBlockFormat format = editor->Internal()->textCursor().blockFormat();
    if (!format.hasProperty(RichFormat::StyleNumber)) return;
    const QString name = editor->GetStyleNameForNr(format.intProperty(RichFormat::StyleNumber));
    TVXStyleCollection* styles = TVXRichText::GlobalStyleCollection();
    const TWPParStyle* style = name.isEmpty() || !styles ? nullptr : styles->Find(VXFromQString(name));
    if (style) box->setCurrentIndex(box->findText(VXToQString(style->Name)));
}

} // namespace

void TFMainWindow::CreateStatusTools() {
    VXStatusBar1 = new TVXStatusBar(this, this);
    VXStatusBar1->setObjectName("VXStatusBar1");
    setStatusBar(VXStatusBar1);
    VXStatusBar1->OnMouseDown = [this](TVXStatusBar*, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                                       int y) { VXStatusBar1MouseDown(button, x, y); };
    VXStatusBar1->OnDrawPanel = [this](TVXStatusBar*, TStatusPanel* panel, QPainter& painter) {
        VXStatusBar1DrawPanel(panel, painter);
    };

    AddNamed(VXToolBar1, "BUndo", "Zpět");
    AddNamed(VXToolBar1, "BRedo", "Opakovat");
    // The zoom box follows the style box; the picker buttons come after it.
    auto* zoom = new QComboBox(VXToolBar2);
    zoom->setObjectName("ComboBox1");
    VXToolBar2->addWidget(zoom);
    AddNamed(VXToolBar2, "ToolButton10", "Ohraničení");
    AddNamed(VXToolBar2, "ToolButton11", "Barva zvýraznění");
    AddNamed(VXToolBar2, "ToolButton12", "Barva písma");
    AddNamed(VXToolBar2, "ToolButton13", "Barva odstavce");

    QAction* first = BUpravy->actions().value(0);
    auto* undo = new QAction(QString::fromUtf8("Zpět"), BUpravy);
    undo->setObjectName("MZpet");
    auto* redo = new QAction(QString::fromUtf8("Opakovat"), BUpravy);
    redo->setObjectName("MOpakovat");
    BUpravy->insertActions(first, {undo, redo});
    BUpravy->insertSeparator(first);
    BUpravy->addSeparator();
    AddNamed(BUpravy, "MNajit", "Najít");
    AddNamed(BUpravy, "MNajitDalsi", "Najít další ...");
    AddNamed(BUpravy, "MNahradit", "Nahradit ...");
    QMenu* insert = menuBar()->addMenu(QString::fromUtf8("&Vložit"));
    insert->setObjectName("BVlozit");
    AddNamed(insert, "MObrazek", "Obrázek ze souboru ...");
    AddNamed(insert, "MSymbol", "Symbol ...");
    QMenu* format = menuBar()->addMenu(QString::fromUtf8("&Formát"));
    format->setObjectName("BFormat");
    AddNamed(format, "MPismo", "Písmo ...");
    AddNamed(format, "MOdstavec", "Odstavec ...");
    AddNamed(format, "MStranka", "Stránka ...");
    AddNamed(format, "MCislovani", "Odrážky a číslování ...");
    AddNamed(format, "MOhraniceni", "Ohraničení a stínování ...");
    AddNamed(format, "MTabulatory", "Tabelátory ...");
    QMenu* table = format->addMenu(QString::fromUtf8("Tabulka"));
    table->menuAction()->setObjectName("MTabulka");
    AddNamed(format, "MStyl", "Styl ...");

    // The hidden item of the output menu, which does nothing.
    QMenu* output = findChild<QMenu*>("BVystup", Qt::FindDirectChildrenOnly);
    if (!output) output = menuBar()->findChild<QMenu*>("BVystup");
    if (!output) {
        output = menuBar()->addMenu(QString::fromUtf8("&Výstup"));
        output->setObjectName("BVystup");
    }
    AddNamed(output, "MIPrijemna", "Odeslat na iPrijemnu")->setVisible(false);

    // Until a rich-text control is edited the tools have nothing to work on.
    for (const char* name : kEditorButtons)
        SetEnabled(this, name, false);
    for (const char* name : kEditorMenuItems)
        SetEnabled(this, name, false);
    zoom->setEnabled(false);
    VXSimpleComboBox1->setEnabled(false);
    SetEnabled(this, "MIPrijemna", false);
}

void TFMainWindow::InstallStatusHandlers() {
    if (!Globals) return;
    Globals->OnControlActive = &TFMainWindow::ControlActivated;
    Globals->OnControlEdited = &TFMainWindow::ControlEdited;
    Globals->OnControlLeave = &TFMainWindow::ControlDeactivated;
    Globals->OnSelectionOn = &TFMainWindow::SelectionStarted;
    Globals->OnSelectionOff = &TFMainWindow::SelectionCleared;
    Globals->OnDataChanged = &TFMainWindow::DataChanged;
    Globals->OnFormActive = &TFMainWindow::FormActivated;
    // A text-editor frame that goes takes the editing tools with it.
    TFTextEditorFrame::DetachEditorHook() = [](TVXRichText* editor) {
        TFMainWindow* main = Instance();
        if (main && editor && main->CurrentEditor == editor) main->DetachEditor(editor);
    };
}

void TFMainWindow::RemoveStatusHandlers() {
    if (Globals) {
        auto clear = [](auto& slot, auto ours) {
            if (slot == ours) slot = nullptr;
        };
        clear(Globals->OnControlActive, &TFMainWindow::ControlActivated);
        clear(Globals->OnControlEdited, &TFMainWindow::ControlEdited);
        clear(Globals->OnControlLeave, &TFMainWindow::ControlDeactivated);
        clear(Globals->OnSelectionOn, &TFMainWindow::SelectionStarted);
        clear(Globals->OnSelectionOff, &TFMainWindow::SelectionCleared);
        clear(Globals->OnDataChanged, &TFMainWindow::DataChanged);
        clear(Globals->OnFormActive, &TFMainWindow::FormActivated);
    }
    TFTextEditorFrame::DetachEditorHook() = nullptr;
}

void TFMainWindow::DisableDocumentCommands() {
    DisableClipboardCommands();
}

void TFMainWindow::UpdateStatusBar(CalcInfo& info) {
    StatusLineBuildPanels(VXStatusBar1, info);
    figuresOf_ = TamApplication ? TamApplication->ActiveDocument : nullptr;
    figuresPanels_ = VXStatusBar1->PanelGeneration();
}

void TFMainWindow::AttachEditor(TVXRichText* editor) {
    if (!editor) return;
    // No format tool bar of the editor pack exists to bind to the inner editor; the caret moves
    // the style box.
    for (const char* name : kEditorButtons)
        SetEnabled(this, name, true);
    for (const char* name : kEditorMenuItems)
        SetEnabled(this, name, true);
    if (auto* zoom = VXToolBar2->findChild<QComboBox*>("ComboBox1")) zoom->setEnabled(true);
    VXSimpleComboBox1->setEnabled(true);
    QObject::disconnect(editor->Internal(), &QTextEdit::cursorPositionChanged, this, nullptr);
    QObject::connect(editor->Internal(), &QTextEdit::cursorPositionChanged, this,
                     [this, editor] { ShowCaretStyle(VXSimpleComboBox1, editor); });
    CurrentEditor = editor;
    StatusLineInfo().Flags |= CI_EDITOR_PANELS;
    UpdateStatusBar(StatusLineInfo());
}

void TFMainWindow::DetachEditor(TVXRichText* editor) {
    if (editor) QObject::disconnect(editor->Internal(), &QTextEdit::cursorPositionChanged, this, nullptr);
    for (const char* name : kEditorButtons)
        SetEnabled(this, name, false);
    for (const char* name : kEditorMenuItems)
        SetEnabled(this, name, false);
    if (auto* zoom = VXToolBar2->findChild<QComboBox*>("ComboBox1")) zoom->setEnabled(false);
    VXSimpleComboBox1->setEnabled(false);
    CurrentEditor = nullptr;
    StatusLineInfo().Flags &= ~CI_EDITOR_PANELS;
    UpdateStatusBar(StatusLineInfo());
}

void TFMainWindow::ControlActivated(QWidget* control) {
    TFMainWindow* main = Instance();
    if (!main) return;
    main->CurrentControl = control;
    main->EnableCutCopyCommands(true);
    main->EnablePasteCommand(true);
    if (main->CurrentEditor) main->DetachEditor(main->CurrentEditor);
}

void TFMainWindow::ControlEdited(QWidget* control) {
    TFMainWindow* main = Instance();
    if (!main) return;
    main->CurrentControl = control;
    main->EnableCutCopyCommands(false);
    main->EnablePasteCommand(true);
    if (auto* editor = dynamic_cast<TVXRichText*>(control)) {
        main->AttachEditor(editor);
        main->UpdateStatusBar(StatusLineInfo());
        main->EnableStackCutCopyCommands(true);
        TZasobnikTextu* store = ZasobnikTextu();
        if (store && (store->GetCount(editor->GetContext()) > 0 || store->GetCount(0) > 0))
            main->EnableStackPasteCommand(true);
    } else if (main->CurrentEditor) {
        main->DetachEditor(main->CurrentEditor);
    }
}

void TFMainWindow::ControlDeactivated(QWidget*) {
    TFMainWindow* main = Instance();
    if (!main) return;
    main->CurrentControl = nullptr;
    main->EnableCutCopyCommands(false);
}

void TFMainWindow::SelectionStarted(QWidget*) {
    if (TFMainWindow* main = Instance()) main->EnableCutCopyCommands(true);
}

void TFMainWindow::SelectionCleared(QWidget*) {
    if (TFMainWindow* main = Instance()) main->EnableCutCopyCommands(false);
}

void TFMainWindow::DataChanged(QWidget* control) {
    TFMainWindow* main = Instance();
    if (!main || !main->TamApplication) return;
    TVXAppStatus& app = *main->TamApplication;
    CalcInfo& info = StatusLineInfo();
    // Only a control stores values; a form that became active or an opened file changes nothing.
    const bool stored = control && !IsFormWidget(control);
    if (TVXDocument* doc = stored ? DocumentOf(app, control) : app.ActiveDocument) {
        if (stored) doc->MarkChanged();
        main->UpdateStatusBar(info);
    }
    TVXForm* active = app.ActiveWindow;
    if (auto* objekt = dynamic_cast<IObjektWindow*>(active)) {
        TVXMethod* method = objekt->Method();
        if (!method) return;
        try {
            method->Calculate(&info);
        } catch (const std::exception&) {
            // Inputs that cannot be computed yet: the figures stay as they were.
        }
        main->UpdateStatusBar(info);
        TVXObject* object = method->Object;
        if (!object || !object->ObjectFlag) return;
        for (uint32_t i = 0; i < object->MethodCount(); ++i)
            if (TVXMethod* other = object->GetMethod(i); other && other != method)
                other->Input.Assign(&method->Input);
    } else if (auto* report = dynamic_cast<TFPosudek*>(active)) {
        if (!report->Review) return;
        // The figures of appraisals no longer open are not kept.
        std::erase_if(PricedAppraisals(), [&app](const auto& entry) {
            return std::none_of(app.DocWindows.begin(), app.DocWindows.end(), [&](const TVXDocWindow& w) {
                return w.Document && w.Document->Serial == entry.first;
            });
        });
        // A page that is an object window shows the figures of its method.
        IObjektWindow* page = nullptr;
        for (QWidget* w = stored ? control : nullptr; w && !page && w != report->FormWidget();
             w = w->parentWidget())
            page = dynamic_cast<IObjektWindow*>(w);
        try {
            if (TVXMethod* method = page ? page->Method() : nullptr) {
                info.Shown = 0;
                info.Flags &= CI_EDITOR_PANELS;
                method->Calculate(&info);
            } else {
                FillReportFigures(*report->Review, info);
            }
        } catch (const std::exception&) {
            return;
        }
        main->UpdateStatusBar(info);
    }
}

void TFMainWindow::FormActivated(QWidget*) {
    TFMainWindow* main = Instance();
    if (!main || !main->TamApplication) return;
    TVXForm* active = main->TamApplication->ActiveWindow;
    if (dynamic_cast<TFPosudek*>(active)) {
        SetEnabled(
            main,
            {"BProhlednout", "MProhlednout", "BUpravit", "MUpravit", "BExterne", "MExterne", "MRTF", "MPDF"},
            true);
        SetEnabled(main, "MIPrijemna", false);
        for (const char* name : {"BOcenitObjekt", "MOcenitObjekt"})
            if (QAction* a = FindAction(main, name)) {
                a->setVisible(true);
                a->setEnabled(false);
            }
        return;
    }
    SetEnabled(main,
               {"BProhlednout", "MProhlednout", "BUpravit", "MUpravit", "BExterne", "MExterne", "MRTF",
                "MIPrijemna"},
               false);
    // Without any window there is nothing to put out.
    SetEnabled(main, "MPDF", active != nullptr);
    SetEnabled(main, {"BOcenitObjekt", "MOcenitObjekt"}, dynamic_cast<IObjektWindow*>(active) != nullptr);
}

void TFMainWindow::VXStatusBar1MouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) StatusLineMouseDown(VXStatusBar1, CurrentEditor, x, y);
}

void TFMainWindow::VXStatusBar1DrawPanel(TStatusPanel* panel, QPainter& painter) {
    StatusLineDrawPanel(VXStatusBar1, panel, CurrentEditor, painter);
}
