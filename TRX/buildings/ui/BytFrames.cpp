/*
 * Builds the form for a unit inside a building, a hall or a family house, with one constructor
 * that branches on the host. The constructor creates the controls and wires their events;
 * InitFrameParams then fits tables, visibility and modes to the decree, so it relies on controls
 * the constructor has already made. Grid and list handlers read the unit's record when they are
 * called, so the frame keeps no copy of the rows. A new accessory entry receives its own object on
 * insertion, and opening the entry later shows that object in a separate window.
 */
#include "BytFrames.h"

#include "AdjustmentFrames.h"
#include "Budova.h"
#include "BuildingTables.h"
#include "BytPodlaziFrame.h"
#include "Catalogue.h"
#include "ConstructionShares.h"
#include "FrameRows.h"
#include "HouseTables.h"
#include "KPFrame.h"
#include "Method.h"
#include "Object.h"
#include "Objekt4Multi.h"
#include "ObjektWindow.h"
#include "PristavbyFrame.h"
#include "VXAppStatus.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "VynosAdminFrame.h"

#include <QHeaderView>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kLabelWidth = 175;

struct TAccessoryList {
    const char* caption;
    const char* list;
    const char* adding;
    TPrislusenstvi kind;
};
// The index in this table ties things together: it numbers the list views and panels, selects the
// insert handler and, through InsertAccessory, picks the kind of the new object. Reordering the
// entries therefore changes which accessories VXListView1 to VXListView4 stand for.
constexpr TAccessoryList kAccessories[4] = {
    {"Ocenění staveb:", "Prislusenstvi objekty", "Přidat objekt", TPrislusenstvi::Objekty},
    {"Ocenění pozemků:", "Prislusenstvi pozemky", "Přidat pozemek", TPrislusenstvi::Pozemky},
    {"Ocenění porostů:", "Prislusenstvi porosty", "Přidat porost", TPrislusenstvi::Porosty},
    {"Ocenění věcných břemen:", "Prislusenstvi bremena", "Přidat věcné břemeno", TPrislusenstvi::Bremena},
};

// The blue component sits in the highest of the three bytes, so 0xFF0000 is blue here and not red
// as in RGB notation.
constexpr uint32_t kBlue = 0xFF0000; // a colour reference

// For choices whose items do not depend on the decree. The lambda keeps just the pointer, so the
// table must outlive the control. The const_cast is there because SetParams takes a non-const
// pointer.
void FixedTable(TVXSelection* choice, const SelItem* table) {
    choice->OnSetParams = [table](TVXSelection* s) { s->SetParams(const_cast<SelItem*>(table)); };
}

} // namespace

// The order of construction matters: host_ and the image list must be set before
// AddAccessoriesTab, which reads both. The two host branches then fill different members, and the
// pointers belonging to the other branch stay null, so code outside them has to test host_ first.
TFBytFrame::TFBytFrame(TVXComponent* owner, QWidget* parent, THost host)
    : TFKVAKindFrame(owner, parent, host == THost::Budova ? 3 : 6), host_(host) {
    setObjectName(host == THost::Budova ? "FBytBudovaFrame"
                  : host == THost::Hala ? "FBytHalaFrame"
                                        : "FBytDomekFrame");
    // A unit in a hall gets no image list; AddAccessoriesTab checks the pointer and leaves its
    // lists without images.
    if (host != THost::Hala) {
        VXImageList1 = new TVXImageList(16, 16, this, this);
        VXImageList1->setObjectName("VXImageList1");
        VXImageList1->hide();
    }
    AddAccessoriesTab();

    VXPanel1 = AddSection("VXPanel1");
    if (host != THost::Domek) {
        VXSelection1 =
            AddChoice(AddRow(VXPanel1), "Účel užití:", "VXSelection1", "Typ", TVXSelection::itDWord);
        VXSelection2 =
            AddChoice(AddRow(VXPanel1), "Konstrukce:", "VXSelection2", "Konstrukce", TVXSelection::itByte);
        AddFrame(FBytPodlaziFrame1, "FBytPodlaziFrame1");
        AddShareSection();
        // The host also decides whether the FKPamatkaFrame1 section is added before or after
        // FKPFrame1.
        if (host == THost::Budova) {
            AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
            AddFrame(FKPFrame1, "FKPFrame1");
        } else {
            AddFrame(FKPFrame1, "FKPFrame1");
            AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
        }
        AddFrame(FOpotrebeniFrame1, "FOpotrebeniFrame1");
        // The table is looked up when the choice asks for its items, not at construction, so a
        // changed decree is picked up by the next UpdateParams or similar request.
        VXSelection1->OnSetParams = [this](TVXSelection* s) {
            const VyhlaskaCode d = Vyhlaska();
            if (host_ == THost::Hala) {
                s->SetParams(const_cast<SelItem*>(HalaUcelItems(d)));
                return;
            }
            // The non-residential unit's purposes, in an object window showing one.
            IObjektWindow* window = FindOwnerObjektWindow(this);
            // Without an object window, a method or a variant the flag stays false and the general
            // list of purposes is used.
            TVXMethod* m = window ? window->Method() : nullptr;
            const bool nonResidential = m && m->Variant && m->Variant->Kind == 10;
            s->SetParams(const_cast<SelItem*>(BudovaUcelItems(d, nonResidential)));
        };
        FixedTable(VXSelection2, HalaStenyItems());
        VXSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
            VXSelection1ChangeData(s, v, onLoad);
        };
    } else {
        VXSelection2 = AddChoice(AddRow(VXPanel1), "Svislá nosná konstrukce:", "VXSelection2", "D konstrukce",
                                 TVXSelection::itByte);
        // The caption is kept in VXLabel8 so that InitFrameParams can hide it together with the
        // choice.
        VXSelection3 = AddChoice(AddRow(VXPanel1), "Dům:", "VXSelection3", "Radovy", TVXSelection::itByte,
                                 &VXLabel8, "VXLabel8");
        VXPanel10 = AddSection("VXPanel10");
        VXSelection4 =
            AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection4", "Patrovy", TVXSelection::itByte);
        VXSelection5 =
            AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection5", "Podsklepena", TVXSelection::itByte);
        VXSelection1 =
            AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection1", "Strecha", TVXSelection::itByte);
        // The caption is kept in VXLabel11 because the roof handler below shows and hides it with
        // the choice.
        VXSelection6 = AddChoice(AddRow(VXPanel10), "Stavba:", "VXSelection6", "Podkrovi",
                                 TVXSelection::itByte, &VXLabel11, "VXLabel11");
        AddFrame(FBytPodlaziFrame1, "FBytPodlaziFrame1");

        // The older way of entering floor areas. InitFrameParams shows either this panel or
        // FBytPodlaziFrame1, depending on the decree code, so both are built here.
        VymeryPanel = AddSection("VymeryPanel");
        AddPodlaziFrame(VymeryPanel);
        TVXPanel* heading = AddRow(VymeryPanel);
        TVXLabel* title = AddRowLabel(heading, this, "Podlahové plochy bytu nebo nebytových prostor:");
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        FitLabel(title);
        EndRow(heading);
        VXGrid1 = new TVXGrid(VymeryPanel, this);
        VXGrid1->setObjectName("VXGrid1");
        VXGrid1->Reference = "P plocha";
        VXGrid1->ReferenceType = rtSeqEditor;
        VXGrid1->SetColCount(4);
        // Columns 0 and 2 hold captions and have no editor. The other two name their editors, and
        // these strings must equal the object names given to the pattern controls below.
        VXGrid1->ColControls = {"", "VXStringEdit1", "", "VXExpEdit1"};
        const int32_t widths[4] = {40, 200, 40, 314};
        for (int32_t c = 0; c < 4; ++c)
            VXGrid1->SetColWidth(c, widths[c]);
        VXGrid1->DefaultRowHeight = 20;
        VXGrid1->setFrameShape(QFrame::NoFrame);
        // The four columns add up to 594, and 4 more pixels make a width of 598.
        VXGrid1->setFixedWidth(40 + 200 + 40 + 314 + 4);
        // Room for three rows of 20 pixels plus 4, that is 64.
        VXGrid1->setMinimumHeight(3 * 20 + 4);
        VymeryPanel->layout()->addWidget(VXGrid1);
        VXStringEdit1 = new TVXStringEdit(VymeryPanel, this);
        VXStringEdit1->setObjectName("VXStringEdit1");
        VXStringEdit1->Reference = "Nazev";
        // The control is a pattern for the cells of column 1 and not a field of its own, hence it
        // is hidden. VXExpEdit1 plays the same part for column 3.
        VXStringEdit1->ControlFunction = cfGridPattern;
        VXStringEdit1->hide();
        VXExpEdit1 = new TVXExpEdit(VymeryPanel, this);
        VXExpEdit1->setObjectName("VXExpEdit1");
        VXExpEdit1->Reference = "Plocha";
        VXExpEdit1->SetDecimalPlaces(2);
        VXExpEdit1->SetEditWidth(200);
        VXExpEdit1->SetResultText("= % m2");
        VXRefuseNegative(VXExpEdit1, QString::fromUtf8("Plocha"));
        VXExpEdit1->ControlFunction = cfGridPattern;
        VXExpEdit1->hide();
        TVXPanel* total = AddRow(VymeryPanel);
        AddRowLabel(total, this, "Součet podlahových ploch všech bytů a nebytových prostor v domě:");
        VXDoubleEdit2 = new TVXDoubleEdit(total, this);
        VXDoubleEdit2->setObjectName("VXDoubleEdit2");
        VXDoubleEdit2->Reference = "Plocha celkem";
        VXRefuseNegative(VXDoubleEdit2, QString::fromUtf8("Součet podlahových ploch"));
        VXDoubleEdit2->DecimalPlaces = 2;
        AddToRow(total, VXDoubleEdit2, 90);
        AddRowLabel(total, this, "m2");
        EndRow(total);
        VXGrid1->OnGetData = [this](TVXGrid* g, bool& handled) { VXGrid1GetData(g, handled); };
        VXGrid1->OnEnableCell = [this](TVXGrid* g, int32_t c, int32_t r, uint8_t& s) {
            VXGrid1EnableCell(g, c, r, s);
        };

        AddFrame(FPristavbyFrame1, "FPristavbyFrame1");
        AddShareSection();
        AddFrame(FKPamatkaFrame1, "FKPamatkaFrame1");
        AddFrame(FOpotrebeniFrame1, "FOpotrebeniFrame1");
        AddFrame(FKPFrame1, "FKPFrame1");

        // The roof items are the one table in this branch that depends on the decree; the other
        // five choices use fixed tables.
        VXSelection1->OnSetParams = [this](TVXSelection* s) {
            s->SetParams(const_cast<SelItem*>(DomekStrechaItems(Vyhlaska())));
        };
        FixedTable(VXSelection2, DomekStenyItems());
        FixedTable(VXSelection3, DomekRadovyItems());
        FixedTable(VXSelection4, DomekPodlaziItems());
        FixedTable(VXSelection5, PodsklepeniItems());
        FixedTable(VXSelection6, PodkroviItems());
        VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool) {
            // A flat roof has no attic to choose.
            VXLabel11->setVisible(v == 0);
            // Value 0 shows the attic choice and its caption, any other value hides both. This
            // handler changes visibility and does not write the attic value.
            VXSelection6->setVisible(v == 0);
        };
        // These three choices feed the volume shares, so a change in one of them recalculates the
        // shares. The onLoad flag is passed on so that UpdatePodily can tell loading from an edit.
        for (TVXSelection* typeChoice : {VXSelection2, VXSelection4, VXSelection5})
            typeChoice->OnChangeData = [this](TVXSelection*, uint32_t, bool onLoad) { UpdatePodily(onLoad); };
    }
    AddFrame(FVynosAdminFrame1, "FVynosAdminFrame1");
    AddFrame(FRadonFrame1, "FRadonFrame1");
    AddFrame(FVPodilFrame1, "FVPodilFrame1");

    // The event passes the message before the flag, while the validating methods take the flag
    // first, so both lambdas swap the last two arguments.
    VXIntEdit2->OnValidate = [this](TVXIntEdit* s, int32_t v, TVXString& message, bool& valid) {
        VXIntEdit2Validate(s, v, valid, message);
    };
    VXIntEdit3->OnValidate = [this](TVXIntEdit* s, int32_t v, TVXString& message, bool& valid) {
        VXIntEdit3Validate(s, v, valid, message);
    };
    // Comes last, after both branches and the shared sections have created their controls.
    FinishKindFrame();
}

// Used by both host branches. It creates VXIntEdit2 and VXIntEdit3, to which the constructor
// attaches validation afterwards, so it has to run before that.
void TFBytFrame::AddShareSection() {
    BezZakladuPanel = AddSection("BezZakladuPanel");
    AddBezZakladu(BezZakladuPanel);
    TVXPanel* row = AddRow(BezZakladuPanel);
    AddRowLabel(row, this, "Spoluvlastnický podíl na společných částech stavby a příslušenství:");
    // Builds one half of the fraction; the two calls below place the numerator and the denominator
    // around the slash, so a quarter is entered as 1 / 4.
    auto share = [this, row](const char* name, const char* item) {
        auto* edit = new TVXIntEdit(row, this);
        edit->setObjectName(name);
        edit->Reference = item;
        edit->IntType = itDWord;
        AddToRow(row, edit, 80);
        return edit;
    };
    VXIntEdit2 = share("VXIntEdit2", "SPodil 1");
    AddRowLabel(row, this, "/");
    VXIntEdit3 = share("VXIntEdit3", "SPodil 2");
    EndRow(row);
}

// Builds the accessories page from kAccessories. It needs the page control and TabSheet3 of the
// base class to exist already.
void TFBytFrame::AddAccessoriesTab() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    auto* outer = new QVBoxLayout(TabSheet2);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new TVXScrollBox(this, TabSheet2);
    box->setObjectName("VXScrollBox2");
    box->setWidgetResizable(true);
    outer->addWidget(box);
    auto* lists = new QVBoxLayout(box->Content());
    lists->setContentsMargins(4, 4, 4, 4);
    for (int n = 0; n < 4; ++n) {
        const TAccessoryList& a = kAccessories[n];
        auto* panel = new TVXPanel(box->Content(), this);
        // The panels are named VXPanel20 to VXPanel23, clear of VXPanel1 and VXPanel10 used
        // elsewhere in this frame.
        panel->setObjectName("VXPanel" + QString::number(20 + n));
        panel->BevelOuter = bvNone;
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(0, 2, 0, 6);
        auto* caption = new TVXLabel(panel, this);
        caption->SetText(QString::fromUtf8(a.caption));
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        FitLabel(caption);
        l->addWidget(caption);
        auto* view = new TVXListView(panel, this);
        view->setObjectName("VXListView" + QString::number(n + 1));
        view->Reference = a.list;
        // The references name the fields shown in the two columns and must keep the order of the
        // header labels below.
        view->ColumnReferences = {"Name", "Cena"};
        view->setColumnCount(2);
        view->setHeaderLabels({QString::fromUtf8("Název"), QString::fromUtf8("Cena")});
        view->setColumnWidth(0, 500);
        view->setColumnWidth(1, 150);
        view->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        view->EnableAdding = true;
        view->LastLineText = QString::fromUtf8(a.adding);
        view->LastLineColor = kBlue;
        view->LastLineIcon1Index = 1;
        view->Icon1Reference = "Status";
        if (VXImageList1)
            for (int32_t i = 0; i < VXImageList1->Count(); ++i)
                view->SmallImages.push_back(VXImageList1->GetImage(i));
        // The list number is captured by value, because the loop variable is gone by the time an
        // entry is inserted.
        view->OnInsertItem = [this, n](TVXListView* s, TVXList*, TVXDataObject* entry) {
            switch (n) {
            case 0:
                VXListView1InsertItem(s, entry);
                break;
            case 1:
                VXListView2InsertItem(s, entry);
                break;
            case 2:
                VXListView3InsertItem(s, entry);
                break;
            default:
                VXListView4InsertItem(s, entry);
                break;
            }
        };
        view->OnCreateInterface = [this](TVXListView* s, TVXList*, TVXDataObject* entry) {
            VXListViewCreateInterface(s, entry);
        };
        l->addWidget(view);
        lists->addWidget(panel);
        VXListView[static_cast<size_t>(n)] = view;
    }
    lists->addStretch(1);
    const int at = VXPageControl1->AddPage(
        TabSheet2, QString::fromUtf8(host_ == THost::Domek ? "Příslušenství" : "Příslušenství bytu"));
    // After "Vybavení".
    VXPageControl1->tabBar()->moveTab(at, VXPageControl1->indexOf(TabSheet3) + 1);
}

// Besides returning the category, this sets FConstCount: 25 for a unit in a hall, 26 for the other
// two hosts.
uint8_t TFBytFrame::InitCategory() {
    FConstCount = host_ == THost::Hala ? 25 : 26;
    return host_ == THost::Budova ? 101 : host_ == THost::Hala ? 102 : 103;
}

// The argument is ignored; the decree is read from Vyhlaska(). Adjustments and visibility are set
// just for codes that pass InDecrees, while the wear mode and the final data load happen for any
// decree.
void TFBytFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode d = Vyhlaska();
    const uint8_t c = Code(d);
    RebuildKonstrukce();
    if (InDecrees(d)) {
        SetUpAdjustments(BuildingAdjustments(c));
        VXCheckBox2->setVisible(c != 9 && c != 10);
        if (host_ == THost::Domek) {
            // Code 10 shows VymeryPanel and the extensions frame; code 11 or higher hides both and
            // shows FBytPodlaziFrame1 in their place.
            const bool areas = c >= 11;
            if (areas) {
                // Directly below the second type panel.
                Stack()->removeWidget(FBytPodlaziFrame1);
                // The frame is taken out of the layout before the index of VXPanel10 is read,
                // since removing it afterwards could shift the position. Repeated calls end with
                // the same order.
                Stack()->insertWidget(Stack()->indexOf(VXPanel10) + 1, FBytPodlaziFrame1);
            }
            FBytPodlaziFrame1->setVisible(areas);
            VymeryPanel->setVisible(!areas);
            FPristavbyFrame1->setVisible(!areas);
            if (c == 13) {
                VXLabel8->hide();
                VXSelection3->hide();
            }
        }
        // Every unit frame captions its floor-area lists by its decree.
        FBytPodlaziFrame1->InitFrameParams(d);
    }
    // A bank decree also resets the parameters of FKPFrame1 and puts the wear frame in mode 4
    // instead of 2.
    if (VyhlaskaIsBank(d)) {
        FKPFrame1->InitFrameParams(0, 0);
        FOpotrebeniFrame1->SetMode(4, d);
    } else {
        FOpotrebeniFrame1->SetMode(2, d);
    }
    // Runs after the visibility and modes above are set, so the data is loaded into controls
    // already prepared for the decree.
    VXGroupBox1->GetData();
}

// Zero is accepted as a numerator; the message is filled in on refusal alone.
void TFBytFrame::VXIntEdit2Validate(TVXIntEdit*, int32_t value, bool& accepted, TVXString& message) {
    accepted = value >= 0;
    if (!accepted) message = "Podíl nemůže být záporný"_vx;
}

// The denominator must be at least 1, which keeps the share from dividing by zero: 0 / 1 passes, 1
// / 0 is refused.
void TFBytFrame::VXIntEdit3Validate(TVXIntEdit*, int32_t value, bool& accepted, TVXString& message) {
    accepted = value >= 1;
    if (!accepted) message = "Podíl musí být větší než 0"_vx;
}

// Gives a new list entry its valued object. The object takes the review and the host method from
// the unit's window when there is one. It is attached to the entry before its method is chosen, so
// if no method description exists for the kind and decree, the entry still holds an object, just
// without a method.
void TFBytFrame::InsertAccessory(int list, TVXDataObject* entry) {
    if (!entry) return;
    auto* object = new TVXObject();
    if (IObjektWindow* window = FindOwnerObjektWindow(this)) {
        if (TVXObject* own = window->Object()) object->Review = own->Review;
        object->HostMethod = window->Method();
    }
    entry->SetBasic("Object", object);
    if (TVXMethodDesc* desc = GetBytPrislusenstviMD(kAccessories[list].kind, Vyhlaska()))
        object->SetMethodDesc(desc, nullptr);
}

// The four insert handlers differ in the index they pass, which must match the position of their
// list in kAccessories.
void TFBytFrame::VXListView1InsertItem(TVXListView*, TVXDataObject* entry) {
    InsertAccessory(0, entry);
}

void TFBytFrame::VXListView2InsertItem(TVXListView*, TVXDataObject* entry) {
    InsertAccessory(1, entry);
}

void TFBytFrame::VXListView3InsertItem(TVXListView*, TVXDataObject* entry) {
    InsertAccessory(2, entry);
}

void TFBytFrame::VXListView4InsertItem(TVXListView*, TVXDataObject* entry) {
    InsertAccessory(3, entry);
}

// Does nothing when the entry is null or its "Object" is missing or of another type.
void TFBytFrame::VXListViewCreateInterface(TVXListView* sender, TVXDataObject* entry) {
    auto* object = entry ? dynamic_cast<TVXObject*>(entry->GetBasic("Object")) : nullptr;
    if (!object) return;
    // The window's constructor is called without arguments, so the object is announced through
    // this static call first.
    TFObjekt4Multi::SetCreatingObject(object);
    auto* window = new TFObjekt4Multi();
    window->SetOpenerRow(sender, entry);
    TVXForm* form = nullptr;
    // Climbs the owner chain to the nearest form, which becomes the parent of the new window; the
    // result stays null if no owner is a form.
    for (TVXComponent* c = Owner(); c && !form; c = c->Owner())
        form = c->AsForm();
    if (VXLBasedApplication) {
        VXLBasedApplication->InsertChildWnd(window, form);
        VXLBasedApplication->ChangeActiveWnd(window);
    }
    window->show();
    window->InitHeader();
}

// The item table of FKPFrame1's choice is refreshed before SetFirst, so that the first item is
// taken from the list valid for the new purpose.
void TFBytFrame::VXSelection1ChangeData(TVXSelection*, uint32_t, bool onLoad) {
    UpdatePodily(onLoad);
    FKPFrame1->VXSelection2->UpdateParams();
    FKPFrame1->VXSelection2->SetFirst(true);
}

// Fills the grid from the list named by its Reference. One row more than the list holds is shown,
// left blank for a new entry: two records give three rows, the last with index 2.
void TFBytFrame::VXGrid1GetData(TVXGrid* sender, bool& handled) {
    handled = true;
    TVXDataObject* r = Record();
    const QByteArray name = sender->Reference.toUtf8();
    TVXList* list = r ? r->GetList(name.constData()) : nullptr;
    const int32_t n = ListCount(list);
    sender->SetRowCount(n + 1);
    for (int32_t i = 0; i <= n; ++i) {
        TVXDataObject* row = i < n ? ListRecord(list, static_cast<uint16_t>(i)) : nullptr;
        sender->SetCell(0, i, QString::fromUtf8("Název:"));
        sender->SetCell(1, i, row ? VXToQString(row->GetString("Nazev")) : QString());
        sender->SetCell(2, i, QString::fromUtf8("plocha:"));
        // The cell joins the expression and the result pattern with a semicolon, so an area of 3*4
        // becomes "3*4;= % m2". The blank row has no expression and shows question marks as its
        // result.
        sender->SetCell(3, i,
                        row ? VXToQString(static_cast<const TVXString&>(row->GetExpression("Plocha"))) +
                                  QStringLiteral(";= % m2")
                            : QStringLiteral(";= ??? m2"));
    }
}

// The caption columns 0 and 2 get state 1; columns 1 and 3, which have editors, get state 0.
void TFBytFrame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = col == 0 || col == 2 ? 1 : 0;
}
