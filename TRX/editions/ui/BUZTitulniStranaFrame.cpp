/*
 * Builds the title page of a bank appraisal and keeps its linked fields consistent. Controls are
 * bound to the appraisal's data by item name; the constructor creates them, attaches the handlers,
 * finishes loading and then attaches the list of parts. A change usually runs from a control's
 * event through a rule applied to the review or the data object, and back to the page as new
 * visibility, choice tables or reread fields. Code that writes to the data object directly must
 * call GetData on the affected control afterwards. The initial flag separates loading from the
 * user's own change, and several handlers stop or do less when it is set.
 */
#include "BUZTitulniStranaFrame.h"

#include "AdresaFrame.h"
#include "BUZCast.h"
#include "BankReportSections.h"
#include "BankSettings.h"
#include "CatalogueRegistry.h"
#include "ContactSheet.h"
#include "DocxForms.h"
#include "EstimateData.h"
#include "ILexikon.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "Part.h"
#include "PictureFiles.h"
#include "RecordTables.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXDateTime.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGroupBox.h"
#include "VXImage.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXShape.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr,
                bool bold = false) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    // The bold font has to be in place before the minimum width is measured below. Bold text is
    // usually wider, and a width taken from the normal font could cut it off.
    if (bold) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    l->SetAutoWidth(true);
    l->SetText(U(text));
    // Labels shown later (internal mode) keep their whole text.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(U(text)) + 6);
    l->setMinimumHeight(l->fontMetrics().height() + 2);
    return l;
}

TVXLabel* Header(QWidget* parent, TVXComponent* owner, const char* text) {
    return Label(parent, owner, text, nullptr, true);
}

// The item name is the whole binding: the edit reads and writes the data item of that name. A
// misspelt name would still compile and leave the field without its data.
TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                    int width = 160) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->setFixedWidth(width);
    return e;
}

// One labelled field. The last member points to the frame's own pointer, which EditGrid fills with
// the new control so that the handlers can reach it later.
struct TEditRow {
    const char* name;
    const char* label;
    const char* item;
    TVXStringEdit** edit;
};

// Labelled edits two to a row, the label columns wide enough for the longest label.
QGridLayout* EditGrid(QWidget* panel, TVXComponent* owner, std::initializer_list<TEditRow> rows) {
    auto* grid = new QGridLayout;
    int i = 0;
    for (const TEditRow& row : rows) {
        grid->addWidget(Label(panel, owner, row.label), i / 2, (i % 2) * 2);
        *row.edit = Edit(panel, owner, row.name, row.item, 200);
        grid->addWidget(*row.edit, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Both label columns get the same minimum, so the client's grid and the issuer's grid line up
    // although their longest labels differ.
    grid->setColumnMinimumWidth(0, 160);
    grid->setColumnMinimumWidth(2, 160);
    return grid;
}

// Creates the selection without its choices; these come later from the OnSetParams handler. The
// type passed in must match the width of the stored item: "Typ nemovitosti", for instance, is a
// Word here and is read with GetWord elsewhere.
TVXSelection* Choice(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                     TVXSelection::eSelectionIntType type) {
    auto* s = new TVXSelection(parent, owner);
    s->setObjectName(name);
    s->Reference = U(item);
    s->IntType = type;
    // Showing the page never changes the appraisal: a stored code the table lacks stays.
    s->ResetData4Unknown = false;
    s->setMinimumWidth(260);
    return s;
}

// The position of a caption becomes the button's Index and so the value stored in the item. A new
// caption therefore belongs at the end of the list: one put in the middle would change the meaning
// of values already saved.
TVXGroupBox* RadioGroup(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                        std::initializer_list<const char*> captions, bool vertical = false) {
    auto* group = new TVXGroupBox(parent, owner);
    group->setObjectName(name);
    group->Reference = U(item);
    group->SetHideBorder(true);
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(group))
                                  : static_cast<QBoxLayout*>(new QHBoxLayout(group));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(vertical ? 2 : 12);
    int32_t index = 0;
    for (const char* caption : captions) {
        auto* button = new TVXRadioButton(group, owner);
        // Gives names such as "VXGroupBox1_2" for the third button of that group.
        button->setObjectName(QString::fromLatin1(name) + "_" + QString::number(index));
        button->Index = index++;
        button->SetText(U(caption));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return group;
}

TVXShape* Rule(QWidget* parent, TVXComponent* owner) {
    auto* shape = new TVXShape(parent, owner);
    // The same number 1 is passed by MetodikaSelectionChangeData when it sets the pen and brush
    // colours. Changing it here alone would part the rules from that colouring.
    shape->SetShapeGroup(1);
    shape->setFixedHeight(2);
    return shape;
}

// A choice table of kept cp1250 captions and short texts.
struct TKeptChoice {
    // The number stored in the data item, or one of the SEL_ marks that open and close a group of
    // rows.
    int32_t value;
    const char* caption;
    const char* shortText = nullptr;
};
// Returns a table allocated on the heap that is never freed here. The callers hold it in a
// function static, so it is built once and stays valid for the selections that point to it. The
// texts go through VXKeptText because SelItem holds bare pointers.
const SelItem* MakeChoices(std::initializer_list<TKeptChoice> rows) {
    // One entry more than there are rows, for the end mark. Two rows give three entries, with
    // SEL_END at index 2.
    auto* items = new SelItem[rows.size() + 1];
    size_t i = 0;
    for (const TKeptChoice& r : rows)
        items[i++] = SelItem{r.value, VXKeptText(r.caption), VXKeptText(r.shortText), SEL_NO_IMAGE};
    items[i] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    return items;
}

// The codes are what the appraisal stores and do not follow the order on screen: 10 comes second,
// and 8 and 9 stand between 1 and 2. Rows may be moved, but a code must keep its meaning. The
// short texts repeat the group's heading, since a short text shown alone would not tell which
// group it came from.
const SelItem* ValueCategoryItems() {
    static const SelItem* items = MakeChoices({
        {0, "Obvyklá cena"},
        {10, "Tržní hodnota"},
        {SEL_GROUP_BEGIN, "Netržní hodnota"},
        {1, "Hodnota současného využití (value in use)", "Netržní hodnota - hodnota současného využití"},
        {8, "Hodnota budoucího využití", "Netržní hodnota - hodnota budoucího využití"},
        {9, "Hodnota alternativního využití", "Netržní hodnota - hodnota alternativního využití"},
        {2, "Investiční hodnota (investment value)", "Netržní hodnota - investiční hodnota"},
        {3, "Pojistitelná hodnota (insurable value)", "Netržní hodnota - pojistitelná hodnota"},
        {5, "Hodnota zbytkového materiálu (salvage value)", "Netržní hodnota - hodnota zbytkového materiálu"},
        {6, "Likvidační hodnota (liquidation value)", "Netržní hodnota - likvidační hodnota"},
        {7, "Objektivizovaná hodnota", "Netržní hodnota - objektivizovaná hodnota"},
        {SEL_GROUP_END, nullptr},
    });
    return items;
}

const SelItem* ResultTypeItems() {
    static const SelItem* items =
        MakeChoices({{0, "odhad s koncesní listinou"}, {1, "znalecký posudek se znaleckou doložkou"}});
    return items;
}

// Keeps two tables, one for land and one for other property, and builds each at its first use.
// Later calls return the same pointer.
const SelItem* BuildingStateItems(bool land) {
    static const SelItem* tables[2] = {nullptr, nullptr};
    // A reference to the slot, not a copy of its pointer, so that the assignment at the end of the
    // block fills the static cache.
    const SelItem*& table = tables[land ? 1 : 0];
    if (!table) {
        const std::vector<TBuildingStateChoice>& rows = BuildingStateChoices(land);
        auto* items = new SelItem[rows.size() + 1];
        for (size_t i = 0; i < rows.size(); ++i)
            items[i] = SelItem{rows[i].Code, VXKeptText(rows[i].Caption), nullptr, SEL_NO_IMAGE};
        items[rows.size()] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
        table = items;
    }
    return table;
}

// Returns false for text that is not a date and passes on the parser's message when the caller
// wants it. After a failure the caller must not rely on the contents of date: one caller returns
// at once, the other replaces it with the current time.
bool ReadDate(const TVXString& text, TVXDateTime& date, TVXString* error = nullptr) {
    if (date.DateFromString(text, dfFree)) return true;
    if (error) *error = date.GetErrorText();
    return false;
}

TVXDateTime DateOf(uint16_t year, uint8_t month, uint8_t day) {
    TVXDateTime d;
    d.EncodeDate(year, month, day);
    return d;
}

} // namespace

// Returns the message to show, or an empty string when the date is accepted. The validators derive
// their accepted flag from that emptiness, so a new refusal has to come with a text.
TVXString CheckBankTitleDate(const TVXString& text, bool ahead) {
    // An empty field is accepted, so the date may be filled in later.
    if (text.IsEmpty()) return {};
    TVXDateTime date;
    TVXString error;
    if (!ReadDate(text, date, &error)) return error;
    const double today = TVXDateTime::Today().GetValue();
    // With ahead set, the date is moved back by 14 before it is compared. If today's value is
    // 45000, a date of 45014 becomes 45000 and passes, while 45015 becomes 45001 and is refused.
    // The lower bound below uses the date as entered, without the shift.
    const double latest = ahead ? (date - 14).GetValue() : date.GetValue();
    if (latest > today) return "Chybně zadané datum. Uvedené datum ještě nenastalo!"_vx;
    // The comparison is strict, so 1.1.2000 itself passes and 31.12.1999 is refused.
    if (date.GetValue() < DateOf(2000, 1, 1).GetValue())
        return "Chybně zadané datum. Zadané datum musí být po 1.1.2000"_vx;
    return {};
}

// Chooses between two rules by property group and returns an empty string when the number is
// accepted. Commercial property and farm land are checked for length alone; the other groups must
// use digits alone once the state date reaches 1.1.2008. An empty number passes both.
TVXString CheckBankEstimateNumber(uint16_t propertyType, const TVXString& stateDate,
                                  const TVXString& number) {
    const uint32_t group = GetPropertyTypeGroup(propertyType);
    if (group == kPropertyGroupCommercial || group == kPropertyGroupFarmLand) {
        // 26 characters still pass, 27 are refused.
        if (number.Length() > 26) return "Číslo odhadu může být maximálně 26 znaků dlouhé."_vx;
        return {};
    }
    TVXDateTime state;
    // An empty or unreadable state date counts as the present, so the digits rule applies until
    // the valuer enters an earlier date.
    if (!ReadDate(stateDate, state)) state.CurrentDateTime();
    if (state.GetValue() < DateOf(2008, 1, 1).GetValue()) return {};
    // With a state date in 2009, "12/2009" is refused at the slash and "12" passes. With a state
    // date in 2007 the function has already returned, and both are accepted.
    for (const char* c = number.c_str(); c && *c; ++c)
        if (*c < '0' || *c > '9')
            return "Číslo odhadu musí být pouze jedna číselná hodnota označující pořadové číslo odhadu v "
                   "daném "
                   "roce.Do tisku bude číslo odhadu automaticky složeno ve tvaru číslo odhadce/číslo "
                   "odhadu/rok."_vx;
    return {};
}

// Returns a reference to the stored function, so a caller can replace the file dialog with another
// function that supplies a path. The replacement serves every title page, because the static is
// shared. An empty string means that nothing was chosen.
TFBUZTitulniStranaFrame::TContactSheetDialog& TFBUZTitulniStranaFrame::ContactSheetDialog() {
    static TContactSheetDialog dialog = [](QWidget* parent) {
        QFileDialog d(parent, U("Načíst kontaktní list"), QString(),
                      U("Kontaktní list ve formátu MS Word (*.docx)"));
        d.setDefaultSuffix("docx");
        d.setFileMode(QFileDialog::ExistingFile);
        d.setSizeGripEnabled(true);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                             : QString();
    };
    return dialog;
}

TFBUZTitulniStranaFrame::TFBUZTitulniStranaFrame(TVXComponent* owner, QWidget* parent)
    : TVXFrame(owner, parent) {
    setObjectName("FBUZTitulniStranaFrame");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(6);
    // The layout holds the frame at its size hint, so hiding a panel makes the page shorter.
    // FitHeight then passes the new size on to the surrounding scroll box.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // VXPanel12: methodology, number, property
    auto* panel12 = new QWidget(this);
    panel12->setObjectName("VXPanel12");
    auto* head = new QHBoxLayout(panel12);
    head->setContentsMargins(0, 0, 0, 0);
    auto* grid12 = new QGridLayout;
    // Current grid line. The label is placed at r and its control at r++, so the two share a line
    // and the counter moves on once per pair.
    int r = 0;
    grid12->addWidget(Label(panel12, this, "Varianta ocenění:"), r, 0);
    MetodikaSelection = Choice(panel12, this, "MetodikaSelection", "Metodika", TVXSelection::itDWord);
    MetodikaSelection->setMinimumWidth(320);
    grid12->addWidget(MetodikaSelection, r++, 1);
    grid12->addWidget(Label(panel12, this, "Odhad č.:"), r, 0);
    VXStringEdit16 = Edit(panel12, this, "VXStringEdit16", "Číslo odhadu", 200);
    grid12->addWidget(VXStringEdit16, r++, 1, Qt::AlignLeft);
    grid12->addWidget(Label(panel12, this, "Předmět ocenění:"), r, 0);
    VXSelection1 = Choice(panel12, this, "VXSelection1", "Typ nemovitosti", TVXSelection::itWord);
    grid12->addWidget(VXSelection1, r++, 1);
    grid12->addWidget(Label(panel12, this, "Kategorie hodnoty:"), r, 0);
    VXSelection3 = Choice(panel12, this, "VXSelection3", "Kategorie hodnoty", TVXSelection::itDWord);
    grid12->addWidget(VXSelection3, r++, 1);
    VXLabel22 = Label(panel12, this, "Typ ocenění:", "VXLabel22");
    grid12->addWidget(VXLabel22, r, 0);
    // The label and the selection are both kept as members because VXSelection1ChangeData enables
    // or disables them together.
    VXSelection2 = Choice(panel12, this, "VXSelection2", "Typ stavby", TVXSelection::itDWord);
    // The table follows the property type.
    VXSelection2->AlwaysSetParams = true;
    grid12->addWidget(VXSelection2, r++, 1);
    VXLabel18 = Label(panel12, this, "Vypracovat jako:", "VXLabel18");
    grid12->addWidget(VXLabel18, r, 0);
    VXSelection4 = Choice(panel12, this, "VXSelection4", "Type of result", TVXSelection::itByte);
    grid12->addWidget(VXSelection4, r++, 1);
    head->addLayout(grid12);
    head->addStretch(1);
    Image1 = new QLabel(panel12);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(64, 64);
    Image1->setAlignment(Qt::AlignCenter);
    head->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(panel12);

    // VXPanel1: purpose and dates
    auto* panel1 = new QWidget(this);
    panel1->setObjectName("VXPanel1");
    auto* grid1 = new QGridLayout(panel1);
    grid1->setContentsMargins(0, 0, 0, 0);
    r = 0;
    grid1->addWidget(Label(panel1, this, "Účel ocenění:"), r, 0);
    auto* purpose = new QHBoxLayout;
    VXStringEdit1 = Edit(panel1, this, "VXStringEdit1", "Ucel oceneni", 340);
    purpose->addWidget(VXStringEdit1);
    VXButton1 = new TVXButton(panel1, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText("...");
    VXButton1->setFixedWidth(28);
    purpose->addWidget(VXButton1);
    purpose->addStretch(1);
    grid1->addLayout(purpose, r++, 1);
    VXPopupMenu1 = new TVXPopupMenu(this, this);
    VXPopupMenu1->setObjectName("VXPopupMenu1");
    for (const auto& [name, caption] :
         {std::pair{"UcelPopup1", "Pro účely úvěrového řízení"},
          std::pair{"UcelPopup2", "Přecenění zajištění úvěru"}, std::pair{"UcelPopup3", "Jiné"}}) {
        QAction* action = VXPopupMenu1->addAction(U(caption));
        action->setObjectName(name);
        // Each action needs its own copy of the text, captured by value, because the lambda runs
        // long after this loop has ended.
        const TVXString text = Utf8ToVX(caption);
        QObject::connect(action, &QAction::triggered, this, [this, text] {
            VXStringEdit1->SetData(const_cast<char*>(text.c_str()), soNormalSet);
        });
    }
    grid1->addWidget(Label(panel1, this, "Účel úvěru:"), r, 0);
    VXGroupBox3 = RadioGroup(panel1, this, "VXGroupBox3", "Ucel uveru",
                             {"koupě", "výstavba", "změna stavby", "rekonstrukce", "refinancování", "jiné"});
    grid1->addWidget(VXGroupBox3, r++, 1);
    grid1->addWidget(Label(panel1, this, "Podle stavu ke dni:"), r, 0);
    VXStringEdit13 = Edit(panel1, this, "VXStringEdit13", "Datum započtení", 110);
    grid1->addWidget(VXStringEdit13, r++, 1, Qt::AlignLeft);
    grid1->addWidget(Label(panel1, this, "Datum vyhotovení:"), r, 0);
    auto* issue = new QHBoxLayout;
    VXStringEdit7 = Edit(panel1, this, "VXStringEdit7", "Datum vyhotovení", 110);
    issue->addWidget(VXStringEdit7);
    VXCheckBox4 = new TVXCheckBox(panel1, this);
    VXCheckBox4->setObjectName("VXCheckBox4");
    // While this flag is set the issue date follows the state date; VXCheckBox4ChangeData and
    // VXStringEdit13ChangeData keep the two equal.
    VXCheckBox4->Reference = U("Datum vyhotovení dtto");
    VXCheckBox4->setText("dtto");
    VXCheckBox4->SetTextAlignment(taRight);
    issue->addWidget(VXCheckBox4);
    issue->addStretch(1);
    grid1->addLayout(issue, r++, 1);
    grid1->addWidget(Label(panel1, this, "Název nemovitosti:"), r, 0);
    VXStringEdit10 = Edit(panel1, this, "VXStringEdit10", "Nemovitost.Nazev", 340);
    grid1->addWidget(VXStringEdit10, r++, 1, Qt::AlignLeft);
    VXCheckBox1 = new TVXCheckBox(panel1, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "SecondaryUser";
    VXCheckBox1->setText(U("Použít druhou adresu zhotovitele"));
    VXCheckBox1->SetTextAlignment(taRight);
    grid1->addWidget(VXCheckBox1, r++, 1, Qt::AlignLeft);
    grid1->setColumnStretch(1, 1);
    top->addWidget(panel1);

    // VXPanel8: the client
    VXPanel8 = new QWidget(this);
    VXPanel8->setObjectName("VXPanel8");
    auto* client = new QVBoxLayout(VXPanel8);
    client->setContentsMargins(0, 0, 0, 0);
    client->addWidget(Rule(VXPanel8, this));
    auto* clientHead = new QHBoxLayout;
    clientHead->addWidget(Header(VXPanel8, this, "Objednatel"));
    clientHead->addStretch(1);
    VXButton3 = new TVXButton(VXPanel8, this);
    VXButton3->setObjectName("VXButton3");
    VXButton3->setText(U("Načíst informace z kontaktního listu"));
    clientHead->addWidget(VXButton3);
    VXButton2 = new TVXButton(VXPanel8, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText("Banka");
    clientHead->addWidget(VXButton2);
    client->addLayout(clientHead);
    // The prefix leads into the client's own data object, the one VXButton2Click fetches as
    // "Objednatel" and fills by the short names. An item renamed here has to be renamed there as
    // well.
    client->addLayout(
        EditGrid(VXPanel8, this,
                 {
                     {"VXStringEdit24", "Titul:", "Objednatel.Titul pred", &VXStringEdit24},
                     {"VXStringEdit22", "Jméno:", "Objednatel.Jmeno", &VXStringEdit22},
                     {"VXStringEdit21", "Příjmení:", "Objednatel.Prijmeni", &VXStringEdit21},
                     {"VXStringEdit23", "Společnost:", "Objednatel.Spolecnost", &VXStringEdit23},
                     {"VXStringEdit26", "IČ:", "Objednatel.ICO", &VXStringEdit26},
                     {"VXStringEdit3", "DIČ:", "Objednatel.DIC", &VXStringEdit3},
                     {"VXStringEdit4", "Ulice:", "Objednatel.Ulice", &VXStringEdit4},
                     {"VXStringEdit17", "č. p.:", "Objednatel.CP", &VXStringEdit17},
                     {"VXStringEdit18", "č. o.:", "Objednatel.CO", &VXStringEdit18},
                     {"VXStringEdit19", "Obec:", "Objednatel.Mesto", &VXStringEdit19},
                     {"VXStringEdit20", "PSČ:", "Objednatel.PSC", &VXStringEdit20},
                     {"VXStringEdit28", "Telefon:", "Objednatel.Telefon", &VXStringEdit28},
                     {"VXStringEdit2", "Fax:", "Objednatel.Fax", &VXStringEdit2},
                     {"VXStringEdit5", "E-mail:", "Objednatel.Email", &VXStringEdit5},
                     {"VXStringEdit6", "Číslo objednávky:", "Cislo objednavky", &VXStringEdit6},
                     {"VXStringEdit8", "Datum objednávky:", "Datum objednavky", &VXStringEdit8},
                 }));
    top->addWidget(VXPanel8);

    // VXPanel5: the issuer of the contact sheet and the loan
    VXPanel5 = new QWidget(this);
    VXPanel5->setObjectName("VXPanel5");
    auto* issuer = new QVBoxLayout(VXPanel5);
    issuer->setContentsMargins(0, 0, 0, 0);
    issuer->addWidget(Header(VXPanel5, this, "Vystavitel kontaktního listu"));
    QGridLayout* issuerGrid =
        EditGrid(VXPanel5, this,
                 {
                     {"VXStringEdit40", "Titul:", "Kontakt.Titul pred", &VXStringEdit40},
                     {"VXStringEdit30", "Jméno:", "Kontakt.Jmeno", &VXStringEdit30},
                     {"VXStringEdit29", "Příjmení:", "Kontakt.Prijmeni", &VXStringEdit29},
                     {"VXStringEdit42", "Telefon:", "Kontakt.Telefon", &VXStringEdit42},
                     {"VXStringEdit43", "Fax:", "Kontakt.Fax", &VXStringEdit43},
                     {"VXStringEdit45", "E-mail:", "Kontakt.Email", &VXStringEdit45},
                 });
    CisloUveruLabel = Label(VXPanel5, this, "Číslo úvěru:", "CisloUveruLabel");
    issuerGrid->addWidget(CisloUveruLabel, 3, 0);
    VXStringEdit9 = Edit(VXPanel5, this, "VXStringEdit9", "Cislo uveru", 200);
    issuerGrid->addWidget(VXStringEdit9, 3, 1);
    CenaOdhaduLabel = Label(VXPanel5, this, "Cena odhadu:", "CenaOdhaduLabel");
    issuerGrid->addWidget(CenaOdhaduLabel, 3, 2);
    auto* price = new QHBoxLayout;
    VXDoubleEdit1 = new TVXDoubleEdit(VXPanel5, this);
    VXDoubleEdit1->setObjectName("VXDoubleEdit1");
    VXDoubleEdit1->Reference = "Cena odhadu";
    VXDoubleEdit1->setFixedWidth(160);
    price->addWidget(VXDoubleEdit1);
    KcLabel = Label(VXPanel5, this, "Kč", "KcLabel");
    price->addWidget(KcLabel);
    price->addStretch(1);
    issuerGrid->addLayout(price, 3, 3);
    issuer->addLayout(issuerGrid);
    VXCheckBox2 = new TVXCheckBox(VXPanel5, this);
    VXCheckBox2->setObjectName("VXCheckBox2");
    VXCheckBox2->Reference = "Required vynos";
    VXCheckBox2->setText(U("Vyžadována výnosová metoda"));
    VXCheckBox2->SetTextAlignment(taRight);
    issuer->addWidget(VXCheckBox2, 0, Qt::AlignLeft);
    top->addWidget(VXPanel5);

    FAdresaFrame1 = new TFAdresaFrame(this, this);
    FAdresaFrame1->setObjectName("FAdresaFrame1");
    FAdresaFrame1->hide();
    top->addWidget(FAdresaFrame1);

    // VXPanel2, VXPanel3: ownership sheets and parts
    VXPanel2 = new QWidget(this);
    VXPanel2->setObjectName("VXPanel2");
    auto* sheets = new QVBoxLayout(VXPanel2);
    sheets->setContentsMargins(0, 0, 0, 0);
    sheets->addWidget(Rule(VXPanel2, this));
    sheets->addWidget(Header(VXPanel2, this, "Nemovitosti jsou zapsány:"));
    VXGroupBox2 = RadioGroup(VXPanel2, this, "VXGroupBox2", "Multi LV",
                             {"Na jednom LV", "Na více LV v jednom k.ú.", "na více LV v různých k.ú."});
    sheets->addWidget(VXGroupBox2);
    top->addWidget(VXPanel2);
    VXPanel3 = new QWidget(this);
    VXPanel3->setObjectName("VXPanel3");
    auto* parts = new QVBoxLayout(VXPanel3);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->addWidget(Header(VXPanel3, this, "Části odhadu:"));
    // The stored value is the caption's position: 0 hides the list of parts, and 2 adds the
    // cadastral-area column to it.
    VXGroupBox1 =
        RadioGroup(VXPanel3, this, "VXGroupBox1", "Druh casti",
                   {"Odhad nemá části", "Odhad má části v jednom k.ú.", "Odhad má části v různých k.ú."});
    parts->addWidget(VXGroupBox1);
    VXDataSeq2 = new TVXDataSeq(VXPanel3, this);
    VXDataSeq2->setObjectName("VXDataSeq2");
    VXDataSeq2->LastLineText = U("Vložte další část odhadu ...");
    VXDataSeq2->setMinimumWidth(600);
    VXDataSeq2->setFixedHeight(140);
    parts->addWidget(VXDataSeq2);
    top->addWidget(VXPanel3);

    // VXPanel10: photographs
    auto* panel10 = new QWidget(this);
    panel10->setObjectName("VXPanel10");
    auto* photos = new QVBoxLayout(panel10);
    photos->setContentsMargins(0, 0, 0, 0);
    photos->addWidget(Rule(panel10, this));
    auto* pictures = new QHBoxLayout;
    // One row for each photograph, so both are built by the same loop. The last member points to
    // the frame's pointer that receives the control.
    const struct {
        const char* name;
        const char* item;
        const char* title;
        const char* view;
        TVXImage** image;
    } images[] = {{"VXImage1", "Titulní obrázek", "Fotografie 1", "(Přední pohled)", &VXImage1},
                  {"VXImage2", "Titulní obrázek 2", "Fotografie 2", "(Zadní pohled)", &VXImage2}};
    for (const auto& im : images) {
        auto* cell = new QVBoxLayout;
        auto* caption = new QHBoxLayout;
        caption->addWidget(Header(panel10, this, im.title));
        caption->addWidget(Label(panel10, this, im.view));
        caption->addStretch(1);
        cell->addLayout(caption);
        auto* image = new TVXImage(panel10, this);
        image->setObjectName(im.name);
        image->Reference = U(im.item);
        // The picture's proportion is 8 to 6. The control itself is 8 * 30 + 32 = 272 pixels wide
        // and 6 * 30 = 180 high, so the numbers have to be changed together.
        image->PictureWidth = 8;
        image->PictureHeight = 6;
        image->SetBevelOuter(bvLowered);
        image->SetBorderWidth(1);
        image->setFixedSize(8 * 30 + 32, 6 * 30);
        image->OnConvert = [this](QLabel*, QString& name, TVXImage* sender) { VXImageConvert(sender, name); };
        image->OnGetPictureMatrix = [this](QObject*, TPictureMatrix* matrix) {
            VXImageGetPictureMatrix(matrix);
        };
        image->OnImageEdit = [this](TVXImage* sender) { VXImageImageEdit(sender); };
        cell->addWidget(image);
        pictures->addLayout(cell);
        *im.image = image;
    }
    pictures->addStretch(1);
    photos->addLayout(pictures);
    top->addWidget(panel10);

    // Events
    MetodikaSelection->OnSetParams = [this](TVXSelection*) { MetodikaSelectionSetParams(); };
    MetodikaSelection->OnChangeData = [this](TVXSelection*, uint32_t value, bool initial) {
        MetodikaSelectionChangeData(value, initial);
    };
    VXStringEdit16->OnValidate = [this](TVXStringEdit*, const char* text, bool& ok, TVXString& message) {
        VXStringEdit16Validate(text, ok, message);
    };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection3->OnSetParams = [this](TVXSelection*) { VXSelection3SetParams(); };
    VXSelection4->OnSetParams = [this](TVXSelection*) { VXSelection4SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t, bool initial) {
        VXSelection1ChangeData(initial);
    };
    // The building state goes through the same handler as the property type, because the same rule
    // decides from the review what the page shows.
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t, bool initial) {
        VXSelection1ChangeData(initial);
    };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXStringEdit13->OnChangeData = [this](TVXStringEdit*, const char* text, bool initial) {
        VXStringEdit13ChangeData(text, initial);
    };
    // One check for the state date and the order date, neither of which may lie in the future. The
    // issue date has its own handler, since it may lie a little ahead.
    auto dateCheck = [this](TVXStringEdit*, const char* text, bool& ok, TVXString& message) {
        VXStringEditDatumValidate(text, ok, message);
    };
    VXStringEdit13->OnValidate = dateCheck;
    VXStringEdit8->OnValidate = dateCheck;
    VXStringEdit7->OnValidate = [this](TVXStringEdit*, const char* text, bool& ok, TVXString& message) {
        VXStringEdit7Validate(text, ok, message);
    };
    VXCheckBox4->OnChangeData = [this](TVXCheckBox*, bool state, bool initial) {
        VXCheckBox4ChangeData(state, initial);
    };
    VXStringEdit19->OnChangeData = [this](TVXStringEdit*, const char* text, bool initial) {
        VXStringEdit19ChangeData(text, initial);
    };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXGroupBox1->OnChangeData = [this](TVXGroupBox*, int32_t value, bool initial) {
        VXGroupBox1ChangeData(value, initial);
    };
    VXGroupBox2->OnChangeData = [this](TVXGroupBox*, int32_t value, bool initial) {
        VXGroupBox2ChangeData(value, initial);
    };
    VXDataSeq2->OnAttachData = [this](TVXDataSeq*) { VXDataSeq2AttachData(); };
    VXDataSeq2->OnSetColumns = [this](TVXDataSeq*, void*) { VXDataSeq2SetColumns(); };
    VXDataSeq2->OnFillItems = [this](TVXDataSeq*, TVXList* list, void*) { VXDataSeq2FillItems(list); };
    VXDataSeq2->OnUpdateItem = [this](TVXDataSeq*, QTreeWidgetItem* item, void*) {
        VXDataSeq2UpdateItem(item);
    };
    VXDataSeq2->OnCreateItem = [this](TVXDataSeq*, TVXList* list, TVXBasic* source, TVXBasic*& created) {
        VXDataSeq2CreateItem(list, source, created);
    };
    VXDataSeq2->OnCreateInterface = [this](TVXDataSeq*, TVXBasic* data) { VXDataSeq2CreateInterface(data); };

    // The icon is optional: without a review, without the interface item or without icon data the
    // label stays blank. The lookup starts from parent, the widget the page is placed in.
    if (TVXReview* review = GetControlReview(parent))
        if (TVXReviewInterfaceItem* item = review->FindInterfaceItem(1);
            item && item->Icon && !item->Icon->IsEmpty()) {
            QPixmap pixmap;
            pixmap.loadFromData(reinterpret_cast<const uchar*>(item->Icon->Bytes.data()),
                                static_cast<uint>(item->Icon->Bytes.size()));
            Image1->setPixmap(pixmap.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }

    FinishLoading();
    // The list has no item name to be bound by. It works on the review's Parts directly and has to
    // be attached by hand.
    VXDataSeq2AttachData();
    InitFrameParams(0);
    FitHeight();
}

TFBUZTitulniStranaFrame::~TFBUZTitulniStranaFrame() = default;

// The review is looked up at each call instead of being stored by the constructor. The result can
// be null, so the handlers that dereference it test it first.
TVXReview* TFBUZTitulniStranaFrame::Review() const {
    return GetControlReview(this);
}

// Has to follow a change in what is visible. It first sizes the frame to its contents and then
// walks up to the nearest scroll box and lets that one fit itself. Without a scroll box above it,
// only the frame is resized.
void TFBUZTitulniStranaFrame::FitHeight() {
    adjustSize();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = dynamic_cast<TVXScrollBox*>(w)) {
            box->FitContent();
            break;
        }
}

// Makes the edits read their items again. It is needed after code has written to the data object
// without going through the edits, which would otherwise go on showing the old text.
void TFBUZTitulniStranaFrame::Refresh(std::initializer_list<TVXStringEdit*> edits) {
    for (TVXStringEdit* e : edits)
        e->GetData();
}

// The argument is not used: what is shown depends on the program's options and mode alone. The
// second address is offered only when the second user's options exist and have "Enable" set.
void TFBUZTitulniStranaFrame::InitFrameParams(uint8_t) {
    TVXDataObject* second = GetOptions(OPT_USER2);
    VXCheckBox1->setVisible(second && second->GetBool("Enable"));
    // The contact sheet and the loan belong to the internal estimates.
    const bool internal = IsInternalMode();
    VXPanel5->setVisible(internal);
    VXButton3->setVisible(internal);
    VXButton2->setVisible(internal);
    for (QWidget* w : std::initializer_list<QWidget*>{CisloUveruLabel, CenaOdhaduLabel, KcLabel,
                                                      VXStringEdit9, VXDoubleEdit1, VXCheckBox2})
        w->setVisible(internal);
    FitHeight();
}

// Builds the table at the first call and keeps it in metodiky_, so the pointer given to the
// selection stays valid between calls. It holds one fixed row with code 256, the first row of the
// chamber's table and the end mark. The copied row still points to the chamber table's texts.
void TFBUZTitulniStranaFrame::MetodikaSelectionSetParams() {
    if (!metodiky_) {
        const SelItem* chamber = ChamberMethodologyItems();
        metodiky_.reset(new SelItem[3]);
        metodiky_[0] = SelItem{256, "MarVela", nullptr, SEL_NO_IMAGE};
        metodiky_[1] = chamber[0];
        metodiky_[2] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    }
    MetodikaSelection->SetParams(metodiky_.get());
}

void TFBUZTitulniStranaFrame::MetodikaSelectionChangeData(uint32_t value, bool initial) {
    // Only the valuer's choice switches: showing the page never changes the appraisal.
    TVXShape::ChangePenColor(1, 0xC08000);
    TVXShape::ChangeBrushColor(1, 0xC08000);
    // The colours above are set on loading too; what follows changes the appraisal and is left to
    // the user's choice.
    if (initial) return;
    TVXReview* review = Review();
    TVXMReview* methodology = TVXRegReviewHierarchy::FindReview(value);
    // Stops on a code that belongs to no methodology and on the one already in use, so choosing
    // the same row again has no effect.
    if (!review || !methodology || methodology == review->Methodology) return;
    // The switch comes before the property-type rule, so that the rule runs on a review that
    // already has the new methodology. It is told that this is not loading, and the page effects
    // it returns are not used here.
    review->SetMethodology(methodology);
    review->ReviewData.SetDword("Metodika", value);
    (void)ApplyPropertyTypeRule(review, false);
}

// The verdict depends on the property type and the state date as they are stored at this moment,
// so the same number may be judged differently after either has changed. Without a data object the
// type is 0 and the date empty, which CheckBankEstimateNumber treats as the present.
void TFBUZTitulniStranaFrame::VXStringEdit16Validate(const char* text, bool& accepted, TVXString& message) {
    TVXDataObject* d = DataObject;
    const uint16_t type = d ? d->GetWord("Typ nemovitosti") : 0;
    const TVXString state = d ? TVXString(d->GetString("Datum započtení"_vx.c_str())) : TVXString();
    message = CheckBankEstimateNumber(type, state, TVXString(text ? text : ""));
    accepted = message.IsEmpty();
}

void TFBUZTitulniStranaFrame::VXSelection1SetParams() {
    VXSelection1->SetParams(const_cast<SelItem*>(TitlePropertyTypeItems()));
}

// Land has its own set of states, so the table must be chosen again whenever the property type
// changes. VXSelection1ChangeData calls this directly for that reason.
void TFBUZTitulniStranaFrame::VXSelection2SetParams() {
    const uint16_t type = DataObject ? DataObject->GetWord("Typ nemovitosti") : 0;
    const bool land = GetPropertyTypeGroup(type) == kPropertyGroupLand;
    VXSelection2->SetParams(const_cast<SelItem*>(BuildingStateItems(land)));
}

void TFBUZTitulniStranaFrame::VXSelection3SetParams() {
    VXSelection3->SetParams(const_cast<SelItem*>(ValueCategoryItems()));
}

void TFBUZTitulniStranaFrame::VXSelection4SetParams() {
    VXSelection4->SetParams(const_cast<SelItem*>(ResultTypeItems()));
}

// Runs after a change of the property type or of the building state. ApplyPropertyTypeRule comes
// first and returns what the page should show; initial is passed on so that the rule can tell
// loading from a user's change. The visibility changes are why the page is fitted again at the
// end.
void TFBUZTitulniStranaFrame::VXSelection1ChangeData(bool initial) {
    TVXReview* review = Review();
    if (!review) return;
    const TBankTitlePageEffects effects = ApplyPropertyTypeRule(review, initial);
    VXLabel18->setVisible(effects.ShowResultType);
    VXSelection4->setVisible(effects.ShowResultType);
    VXLabel22->setEnabled(effects.EnableBuildingState);
    VXSelection2->setEnabled(effects.EnableBuildingState);
    VXPanel3->setVisible(effects.ShowPartsPanel);
    // The table has to be replaced before the value is read again, otherwise the stored code would
    // be looked up among the choices of the previous property type.
    VXSelection2SetParams();
    VXSelection2->GetData();
    FitHeight();
}

void TFBUZTitulniStranaFrame::VXButton1Click() {
    // Opens the menu at the button's upper right corner, in screen coordinates as popup expects.
    VXPopupMenu1->popup(VXButton1->mapToGlobal(QPoint(VXButton1->width(), 0)));
}

void TFBUZTitulniStranaFrame::VXStringEditDatumValidate(const char* text, bool& accepted,
                                                        TVXString& message) {
    message = CheckBankTitleDate(TVXString(text ? text : ""), false);
    accepted = message.IsEmpty();
}

// Unlike the other two dates, the issue date may be set ahead within the margin that
// CheckBankTitleDate allows.
void TFBUZTitulniStranaFrame::VXStringEdit7Validate(const char* text, bool& accepted, TVXString& message) {
    message = CheckBankTitleDate(TVXString(text ? text : ""), true);
    accepted = message.IsEmpty();
}

// Ticking locks the issue date and copies the state date into it; clearing unlocks the field and
// leaves the copied date there to be edited. The initial flag is ignored, so the copy is also made
// when a page with the box ticked is loaded.
void TFBUZTitulniStranaFrame::VXCheckBox4ChangeData(bool state, bool) {
    VXStringEdit7->setEnabled(!state);
    if (!state || !DataObject) return;
    DataObject->SetString("Datum vyhotovení"_vx.c_str(), DataObject->GetString("Datum započtení"_vx.c_str()));
    // The item was written past the edit, so the edit has to read it again.
    VXStringEdit7->GetData();
}

// Keeps the issue date equal to the state date while the "dtto" flag is set. The new text is taken
// from the argument, and a null text empties the issue date. With the flag clear the issue date is
// left alone.
void TFBUZTitulniStranaFrame::VXStringEdit13ChangeData(const char* text, bool initial) {
    if (!DataObject) return;
    if (DataObject->GetBool("Datum vyhotovení dtto"_vx.c_str())) {
        DataObject->SetString("Datum vyhotovení"_vx.c_str(), TVXString(text ? text : ""));
        VXStringEdit7->GetData();
    }
    // On a user's change the box's rule is applied once more, which also sets whether the issue
    // date can be edited.
    if (!initial) VXCheckBox4ChangeData(DataObject->GetBool("Datum vyhotovení dtto"_vx.c_str()), false);
}

// Offers the parts of the municipality the user has entered and fills in the postcode of the
// chosen one. Loading and an empty name are left out, so opening the page does not bring up the
// choice.
void TFBUZTitulniStranaFrame::VXStringEdit19ChangeData(const char* text, bool initial) {
    if (initial || !text || !*text) return;
    TVXReview* review = Review();
    ILexikon* lexikon = review ? review->GetLexicon() : nullptr;
    if (!lexikon) return;
    uint32_t saved = 0;
    // The lexicon belongs to the review, and the postcode can be read only after moving it to
    // another cadastral area. Its position is saved here and put back at the end, also when the
    // user chooses nothing. A return added in between would leave the lexicon on the wrong area.
    lexikon->get_KodKU(&saved);
    uint32_t part = 0;
    if (ChooseObecPart(lexikon, text, window(), part)) {
        lexikon->put_KodKU(lexikon->GetKUForCast(part));
        uint32_t psc = 0;
        lexikon->get_PSC(&psc);
        AnsiString code = std::to_string(psc);
        // Formats the digits in place, so it must run before the text is copied into postcode.
        FormatPostalCode(code);
        const TVXString postcode(code);
        VXStringEdit20->SetData(const_cast<char*>(postcode.c_str()), soNormalSet);
    }
    lexikon->put_KodKU(saved);
}

// Enters the bank as the client, with the address taken from the product settings. Without a data
// object or a client in it, nothing happens.
void TFBUZTitulniStranaFrame::VXButton2Click() {
    TVXDataObject* client = DataObject ? DataObject->GetDataObject("Objednatel") : nullptr;
    if (!client) return;
    AnsiString postcode = BankProductSetting("BankClientPostCode");
    // The postcode is formatted before the table is built, because the table takes its own copy of
    // the text.
    FormatPostalCode(postcode);
    const std::pair<const char*, TVXString> values[] = {
        {"Jmeno", {}},
        {"Prijmeni", {}},
        {"Spolecnost", "Zefora Bank, a.s."_vx},
        {"Ulice", BankProductSetting("BankClientStreet")},
        {"CP", BankProductSetting("BankClientNumber")},
        {"Mesto", BankProductSetting("BankClientTown")},
        {"PSC", TVXString(postcode)},
        {"ICO", BankProductSetting("BankClientIco")},
        {"CO", {}},
        {"DIC", {}},
        {"Telefon", {}},
        {"Fax", {}},
        {"Email", {}},
    };
    // The empty values are written too. A name, telephone number or tax number of the previous
    // client would otherwise remain beside the bank's address.
    for (const auto& [item, value] : values)
        client->SetString(item, value);
    // The edits correspond to the items in the table above. An item added there needs its edit
    // here, or the page shows the old text until it is loaded again.
    Refresh({VXStringEdit22, VXStringEdit21, VXStringEdit23, VXStringEdit4, VXStringEdit17, VXStringEdit19,
             VXStringEdit20, VXStringEdit26, VXStringEdit18, VXStringEdit3, VXStringEdit28, VXStringEdit2,
             VXStringEdit5});
}

// Lets the user pick a contact sheet and copies its fields into the appraisal. A cancelled dialog
// gives an empty path and ends the work before anything is touched.
void TFBUZTitulniStranaFrame::VXButton3Click() {
    if (!DataObject) return;
    const QString path = ContactSheetDialog()(window());
    if (path.isEmpty()) return;
    // The whole document is read first: a sheet that cannot be read changes nothing.
    TDocxFormFields sheet;
    QString error;
    if (!sheet.Read(path, error)) {
        VXMessageBox(VXFromQString(U("Kontaktní list nelze načíst: ") + error), "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
        return;
    }
    // Collects the names of the fields the sheet lacks. They are reported only at the end, after
    // the page has been refreshed, so the user sees the values that did arrive behind the message.
    TVXString missing;
    (void)ApplyContactSheet(sheet, *DataObject, missing);
    Refresh({VXStringEdit22, VXStringEdit21, VXStringEdit23, VXStringEdit4, VXStringEdit17, VXStringEdit18,
             VXStringEdit19, VXStringEdit20, VXStringEdit26, VXStringEdit3, VXStringEdit28, VXStringEdit2,
             VXStringEdit5, VXStringEdit40, VXStringEdit30, VXStringEdit29, VXStringEdit42, VXStringEdit43,
             VXStringEdit45});
    // The check box is not a string edit and cannot go through Refresh, so it is read again
    // separately.
    VXCheckBox2->GetData();
    if (!missing.IsEmpty()) {
        TVXString text = "V kontaktním listu chybí pole "_vx;
        text += missing;
        VXMessageBox(text, "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

void TFBUZTitulniStranaFrame::VXGroupBox1ChangeData(int32_t value, bool) {
    // The stored kind takes precedence over the value passed in; the argument counts only while
    // there is no data object. The columns are chosen from the same stored item, so the list's
    // visibility and its columns agree.
    if (DataObject) value = DataObject->GetByte("Druh casti");
    VXDataSeq2->setVisible(value != 0);
    // The cadastral-area column comes and goes with the kind.
    VXDataSeq2AttachData();
    FitHeight();
}

// As with the kind of parts, the stored value replaces the argument when there is data. The rule
// then works on the review, and this page shows nothing different afterwards.
void TFBUZTitulniStranaFrame::VXGroupBox2ChangeData(int32_t value, bool) {
    if (DataObject) value = DataObject->GetByte("Multi LV");
    ApplyIdentificationRule(Review(), static_cast<uint8_t>(value));
}

// Safe to repeat: the constructor calls it once, and a change of the parts' kind calls it again to
// rebuild the list. Without a review the list is given a null source.
void TFBUZTitulniStranaFrame::VXDataSeq2AttachData() {
    TVXReview* review = Review();
    VXDataSeq2->AttachedData(review ? &review->Parts : nullptr, review, nullptr);
}

// The order of columns here must match VXDataSeq2UpdateItem, which fills them by position. Both
// test the same item for the value 2 before they count the cadastral area.
void TFBUZTitulniStranaFrame::VXDataSeq2SetColumns() {
    VXDataSeq2->AddColumn(U("Poř. č."), 50, false);
    VXDataSeq2->AddColumn(U("Název části"), static_cast<uint32_t>(-1), true);
    if (DataObject && DataObject->GetByte("Druh casti") == 2)
        VXDataSeq2->AddColumn(U("Katastrální území"), static_cast<uint32_t>(-2), true);
    VXDataSeq2->AddColumn(U("Vlastnický podíl"), static_cast<uint32_t>(-2), true);
}

void TFBUZTitulniStranaFrame::VXDataSeq2FillItems(TVXList* list) {
    for (uint32_t n = 0; list && n < list->Count(); ++n) {
        QTreeWidgetItem* line = VXDataSeq2->AddLine(list->GetItem(static_cast<uint16_t>(n)));
        // The serial number is written here and not in VXDataSeq2UpdateItem, which knows a line
        // but not its position. Updating a single line therefore leaves its number alone.
        line->setText(0, QString::number(n + 1) + ".");
        VXDataSeq2UpdateItem(line);
    }
}

// Rewrites the texts of one line from its part. A line that carries no part is skipped.
void TFBUZTitulniStranaFrame::VXDataSeq2UpdateItem(QTreeWidgetItem* item) {
    auto* part = dynamic_cast<TVXPart*>(TVXDataSeq::LineObject(item));
    if (!part) return;
    // Column 0 holds the serial number, so the counter starts at 1. With kind 2 the name, the area
    // and the share go to columns 1, 2 and 3; otherwise the share moves up to column 2.
    int c = 1;
    item->setText(c++, VXToQString(part->Data.GetString("Název"_vx.c_str())));
    if (DataObject && DataObject->GetByte("Druh casti") == 2)
        item->setText(c++, VXToQString(part->Data.GetString("KU TXT")));
    // The share is shown as stored, without reducing it: 2 and 4 give "2/4".
    item->setText(c, QString::number(part->Data.GetDword("Podil 1")) + "/" +
                         QString::number(part->Data.GetDword("Podil 2")));
}

// With a part as source the new item is a copy of it; with null or another type it is a fresh part
// of the current review. The object is handed over through created, and the frame keeps no pointer
// to it.
void TFBUZTitulniStranaFrame::VXDataSeq2CreateItem(TVXList*, TVXBasic* source, TVXBasic*& created) {
    if (auto* part = dynamic_cast<TVXPart*>(source))
        created = new TVXPart(*part);
    else
        created = new TVXPart(Review());
}

// Opens the dialog for one part and waits until it is closed; the dialog is destroyed on return.
// The part's line is searched for first, and if there is none the dialog is opened without a row.
void TFBUZTitulniStranaFrame::VXDataSeq2CreateInterface(TVXBasic* data) {
    auto* part = dynamic_cast<TVXPart*>(data);
    if (!part) return;
    QTreeWidgetItem* line = nullptr;
    for (int n = 0; n < VXDataSeq2->topLevelItemCount(); ++n)
        if (TVXDataSeq::LineObject(VXDataSeq2->topLevelItem(n)) == data) line = VXDataSeq2->topLevelItem(n);
    // Sets the data for the form created next, so it has to stand before the dialog is
    // constructed, with no other form created in between.
    SetNextFormData(&part->Data, nullptr);
    TVXForm* host = ParentFormOf(this);
    auto dialog = std::make_unique<TFBUZCast>(host ? host->FormWidget() : window());
    // The location is offered under the same condition that adds the cadastral-area column to the
    // list.
    dialog->SetLocationVisible(DataObject && DataObject->GetByte("Druh casti") == 2);
    if (line) dialog->SetRow(VXDataSeq2->LineHandle(line));
    dialog->ShowModal();
}

void TFBUZTitulniStranaFrame::VXImageConvert(TVXImage* sender, QString& fileName) {
    ConvertImageToJpeg(sender, fileName);
}

void TFBUZTitulniStranaFrame::VXImageGetPictureMatrix(TPictureMatrix* matrix) {
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    const int32_t dpi = program ? program->GetWord("DPI") : 0;
    // Only values from 1 to 65534 replace the resolution. With 0, which also stands for missing
    // options, or with 65535, the matrix keeps the resolution it came with.
    if (dpi > 0 && dpi < 65535) matrix->ResolutionDPI = dpi;
}

void TFBUZTitulniStranaFrame::VXImageImageEdit(TVXImage* sender) {
    EditPictureFile(DataObject, sender);
}

// The frame is made a Qt child of parent, so a given parent deletes it and the caller must not.
TVXFrame* CreateBankTitlePageFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFBUZTitulniStranaFrame(owner, parent);
    frame->setParent(parent);
    return frame;
}
