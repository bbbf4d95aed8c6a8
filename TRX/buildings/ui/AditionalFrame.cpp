/*
 * Builds two form panels whose controls are bound by item name to the nested record AdditionalBUZ,
 * and keeps the controls that depend on each other in step. Small helpers make the labels, edits
 * and grid lines; the constructors then attach the handlers and end with FinishLoading. After that
 * InitFrameParams decides what is visible, and change handlers react to the house type and the
 * budget check box. The take-over button works on the record of an enclosing main frame, not on
 * the controls, and so has to refresh them itself.
 */
#include "AditionalFrame.h"

#include "PropertyTypes.h"
#include "RoomAreas.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <deque>
#include <initializer_list>
#include <vector>

namespace {

// Code of the last row in HouseTypes, the one choice whose text the user types instead of taking
// the caption.
constexpr uint32_t kJinyTyp = 99;

// Builds the table on the first call and hands out the same array afterwards. The rows keep raw
// pointers to the characters of texts, so the strings must stay where they are: push_back on a
// deque leaves existing elements in place, while a growing vector would move them and could leave
// the pointers of short strings dangling.
SelItem* HouseTypes() {
    static std::deque<TVXString> texts;
    static std::vector<SelItem> table;
    if (table.empty()) {
        const struct {
            int32_t code;
            const char* caption;
        } rows[] = {{0, "garsoniéra"}, {1, "1+kk"},  {2, "1+1"},  {3, "2+kk"}, {4, "2+1"},  {5, "3+kk"},
                    {6, "3+1"},        {7, "4+kk"},  {8, "4+1"},  {9, "5+kk"}, {10, "5+1"}, {11, "6+kk"},
                    {12, "6+1"},       {13, "7+kk"}, {14, "7+1"}, {99, "jiný"}};
        for (const auto& r : rows) {
            texts.push_back(Utf8ToVX(r.caption));
            table.push_back({r.code, texts.back().c_str(), nullptr, 0});
        }
        // Callers receive only a pointer without a length, so this row is what marks the end.
        table.push_back({SEL_END, nullptr, nullptr, SEL_NO_IMAGE});
    }
    return table.data();
}

TVXLabel* Label(TVXComponent* owner, QWidget* parent, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(QString::fromUtf8(text));
    l->setFixedHeight(22);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(l->text()) + 6);
    return l;
}

TVXDoubleEdit* Double(TVXComponent* owner, QWidget* parent, const char* name, const char* item,
                      bool readOnly = false) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    e->SetDecimalPlaces(2);
    e->allowedNaN = true;
    e->setFixedWidth(90);
    if (readOnly) e->SetReadOnly(true);
    return e;
}

TVXIntEdit* Int(TVXComponent* owner, QWidget* parent, const char* name, const char* item, eIntType type,
                bool readOnly) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    e->SetIntType(type);
    e->allowedNaN = true;
    e->setFixedWidth(50);
    if (readOnly) e->SetReadOnly(true);
    return e;
}

// One line of the form: caption, then the controls, then a stretch.
void Line(QGridLayout* g, int row, QWidget* caption, std::initializer_list<QWidget*> controls) {
    if (caption) g->addWidget(caption, row, 0, Qt::AlignVCenter);
    auto* h = new QHBoxLayout();
    for (QWidget* w : controls)
        h->addWidget(w, 0, Qt::AlignVCenter);
    h->addStretch(1);
    g->addLayout(h, row, 1);
}

} // namespace

// ---- house type, areas, floors

TFAditionalFrame::TFAditionalFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FAditionalFrame");
    Hint = "AdditionalBUZ";
    AutoSize = true;
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(3);

    VXLabel23 = Label(this, this, "Typ domu:", "VXLabel23");
    // The choice stores a code in "SelTyp domku" and the edit beside it a text in "Typ domku".
    // VXSelection5ChangeData keeps the text in line with the code, so the edit starts hidden.
    VXSelection5 = new TVXSelection(this, this);
    VXSelection5->setObjectName("VXSelection5");
    VXSelection5->Reference = "SelTyp domku";
    VXSelection5->IntType = TVXSelection::itByte;
    VXSelection5->setMinimumWidth(120);
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Typ domku";
    VXStringEdit1->setFixedWidth(160);
    VXStringEdit1->hide();
    Line(g, 0, VXLabel23, {VXSelection5, VXStringEdit1});

    VXDoubleEdit4 = Double(this, this, "VXDoubleEdit4", "PP obytna");
    VXDoubleEdit5 = Double(this, this, "VXDoubleEdit5", "PP nebytova");
    Line(g, 1, Label(this, this, "Podlahová plocha obytná / nebytová:"),
         {VXDoubleEdit4, Label(this, this, "/"), VXDoubleEdit5, Label(this, this, "m2")});
    VXIntEdit1 = Int(this, this, "VXIntEdit1", "Garaz", itDWord, false);
    Line(g, 2, Label(this, this, "Garáž:"), {VXIntEdit1, Label(this, this, "ks")});
    // Read only here, like the built-up area and the floor counts below: the building frames make
    // these four re-read the record after a change in a floors sheet.
    VXDoubleEdit6 = Double(this, this, "VXDoubleEdit6", "Obestaveny prostor", true);
    Line(g, 3, Label(this, this, "Obestavěný prostor:"), {VXDoubleEdit6, Label(this, this, "m3")});
    VXDoubleEdit7 = Double(this, this, "VXDoubleEdit7", "Zastavena plocha", true);
    Line(g, 4, Label(this, this, "Zastavěná plocha:"), {VXDoubleEdit7, Label(this, this, "m2")});
    VXIntEdit4 = Int(this, this, "VXIntEdit4", "PP", itWord, true);
    VXIntEdit5 = Int(this, this, "VXIntEdit5", "NP", itWord, true);
    Line(g, 5, Label(this, this, "Počet podzemních podlaží / nadzemních podlaží:"),
         {VXIntEdit4, Label(this, this, "/"), VXIntEdit5});
    VXButton6 = new TVXButton(this, this);
    VXButton6->setObjectName("VXButton6");
    VXButton6->setText(QString::fromUtf8("Převzít užitnou plochu ze seznamu podlaží"));
    Line(g, 6, nullptr, {VXButton6});
    g->setColumnStretch(1, 1);
    // The empty row 7 takes the spare height and keeps rows 0 to 6 together at the top.
    g->setRowStretch(7, 1);

    VXSelection5->OnSetParams = [](TVXSelection* s) { s->SetParams(HouseTypes()); };
    VXSelection5->SetParams(HouseTypes());
    VXSelection5->OnChangeData = [this](TVXSelection*, uint32_t v, bool onLoad) {
        VXSelection5ChangeData(v, onLoad);
    };
    VXButton6->OnClick = [this](TVXButton*) { VXButton6Click(); };
    FinishLoading();
}

void TFAditionalFrame::InitFrameParams(int32_t propertyType, int32_t) {
    // The range test comes before the cast because 65537 would otherwise wrap to 1 and be looked
    // up as a different property type. Codes outside the range count as not commercial.
    FCommercial = propertyType >= 0 && propertyType <= 0xFFFF &&
                  GetPropertyTypeGroup(static_cast<uint16_t>(propertyType)) == kPropertyGroupCommercial;
    VXLabel23->setVisible(!FCommercial);
    VXSelection5->setVisible(!FCommercial);
}

// Keeps the text item in line with the chosen code: 3 writes "2+kk", while 99 opens the edit for
// free text. An unknown code changes neither the text item nor the edit.
void TFAditionalFrame::VXSelection5ChangeData(uint32_t value, bool onLoad) {
    if (!DataObject) Bind(false);
    if (value == kJinyTyp) {
        // Only a user's choice clears the text; during loading it is the stored free text, which
        // has to survive.
        if (!onLoad && DataObject) DataObject->SetString("Typ domku", TVXString());
        VXStringEdit1->show();
        VXStringEdit1->GetData();
        return;
    }
    // A value above 0x7FFFFFFF would turn negative as a signed code, so it is treated as not
    // found.
    const SelItem* item =
        value <= 0x7FFFFFFF ? FindSelItem(static_cast<int32_t>(value), HouseTypes()) : nullptr;
    if (!item) return;
    if (DataObject) DataObject->SetString("Typ domku", TVXString(item->caption));
    VXStringEdit1->hide();
}

void TFAditionalFrame::VXButton6Click() {
    TVXMainFrame* main = nullptr;
    // Climbs the owners to the nearest TVXMainFrame, whose record holds both the floors list and
    // AdditionalBUZ. That is why the paths below carry the "AdditionalBUZ." prefix that the edits
    // do without.
    for (TVXComponent* c = Owner(); c && !main; c = c->Owner())
        main = dynamic_cast<TVXMainFrame*>(c);
    TVXDataObject* data = main ? main->DataObject : nullptr;
    // Without a building and its floors there is nothing to take over.
    if (!data || data->TestData("Podlazi") != dtList || data->TestData("AdditionalBUZ") == 0) return;
    const TUsableAreas areas = SumUsableAreas(data->GetList("Podlazi"), FCommercial);
    data->SetDouble("AdditionalBUZ.PP obytna", areas.residential);
    data->SetDouble("AdditionalBUZ.PP nebytova", areas.nonResidential);
    VXDoubleEdit4->GetData();
    VXDoubleEdit5->GetData();
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// ---- budget

TFAditional2Frame::TFAditional2Frame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FAditional2Frame");
    Hint = "AdditionalBUZ";
    AutoSize = true;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPanel5 = new TVXPanel(this, this);
    VXPanel5->setObjectName("VXPanel5");
    VXPanel5->BevelOuter = bvNone;
    auto* v = new QVBoxLayout(VXPanel5);
    v->setContentsMargins(4, 2, 4, 2);
    VXCheckBox2 = new TVXCheckBox(VXPanel5, this);
    VXCheckBox2->setObjectName("VXCheckBox2");
    VXCheckBox2->Reference = "IsRozpocet";
    VXCheckBox2->setText(QString::fromUtf8("Současný stav nemovitosti neumožňuje užívání"));
    v->addWidget(VXCheckBox2);
    VXLabel5 = Label(this, VXPanel5, "Posouzení nákladů a harmonogramu stavby:", "VXLabel5");
    v->addWidget(VXLabel5);
    auto* budget = new QHBoxLayout();
    VXLabel20 = Label(this, VXPanel5, "Rozpočet stavby:", "VXLabel20");
    VXDoubleEdit3 = Double(this, VXPanel5, "VXDoubleEdit3", "Rozpocet");
    VXDoubleEdit3->setFixedWidth(120);
    VXLabel22 = Label(this, VXPanel5, "Kč", "VXLabel22");
    budget->addWidget(VXLabel20);
    budget->addWidget(VXDoubleEdit3);
    budget->addWidget(VXLabel22);
    budget->addStretch(1);
    v->addLayout(budget);
    VXLabel21 = Label(this, VXPanel5, "Stanovisko k rozpočtu a harmonogramu:", "VXLabel21");
    v->addWidget(VXLabel21);
    VXRichText2 = new TVXRichText(VXPanel5, this);
    VXRichText2->setObjectName("VXRichText2");
    VXRichText2->Reference = "Zduvodneni";
    VXRichText2->setMinimumHeight(80);
    v->addWidget(VXRichText2, 1);
    top->addWidget(VXPanel5);

    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox2ChangeData(checked); };
    FinishLoading();
}

// The check box has to be shown or hidden before the closing ChangeData, since
// VXCheckBox2ChangeData reads that state. A mode above 3 leaves the check box and its replacement
// caption as they were.
void TFAditional2Frame::InitFrameParams(uint8_t mode) {
    if (mode == 0) {
        VXCheckBox2->show();
        VXLabel5->hide();
    } else if (mode == 1 || mode == 2 || mode == 3) {
        VXCheckBox2->hide();
        VXLabel5->show();
        if (mode == 3) VXPanel5->hide();
    }
    // As a refresh: setting the frame up changes no data.
    VXCheckBox2->ChangeData(true);
}

void TFAditional2Frame::VXCheckBox2ChangeData(bool checked) {
    // A hidden check box means the budget is not optional, so mode 1 shows it even when unchecked,
    // while mode 0 unchecked hides it. isHidden reports an explicit hide only; isVisible would
    // also be false while the window itself is not yet shown.
    const bool shown = checked || VXCheckBox2->isHidden();
    for (QWidget* w :
         std::initializer_list<QWidget*>{VXLabel20, VXLabel21, VXLabel22, VXDoubleEdit3, VXRichText2})
        w->setVisible(shown);
}
