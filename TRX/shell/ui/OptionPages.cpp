#include "OptionPages.h"

#include "BankTechnicians.h"
#include "Directories.h"
#include "MainWindow.h"
#include "Options.h"
#include "RichFormat.h"
#include "RichTextGlobals.h"
#include "TextRuler.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXColorPick.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A choice table built once from UTF-8 captions; it lives as long as the program.
struct TChoice {
    int32_t value;
    const char* caption;
};

const SelItem* Choices(std::initializer_list<TChoice> rows) {
    static std::deque<TVXString> captions;
    static std::deque<std::unique_ptr<SelItem[]>> tables;
    auto table = std::make_unique<SelItem[]>(rows.size() + 1);
    size_t i = 0;
    for (const TChoice& row : rows) {
        captions.push_back(Utf8ToVX(row.caption));
        table[i++] = SelItem{row.value, captions.back().c_str(), nullptr, SEL_NO_IMAGE};
    }
    table[i] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    tables.push_back(std::move(table));
    return tables.back().get();
}

} // namespace

// ---- the page base -------------------------------------------------------------------------------

TFOptionsPage::TFOptionsPage(TVXComponent* owner, QWidget* parent, const char* section)
    : TVXFrame(owner, parent) {
    Hint = section;
}

void TFOptionsPage::Finish() {
    loading_ = true;
    FinishLoading();
    ApplyRules();
    loading_ = false;
}

void TFOptionsPage::Reload() {
    loading_ = true;
    GetDataAll(this);
    ApplyRules();
    loading_ = false;
}

TVXLabel* TFOptionsPage::Caption(QWidget* parent, const char* text) {
    auto* label = new TVXLabel(parent, this);
    label->SetText(U(text));
    label->setObjectName(QStringLiteral("Label ") + U(text));
    // The label paints its text inset by 3 pixels on each side.
    label->setMinimumSize(label->fontMetrics().horizontalAdvance(label->text()) + 8,
                          label->fontMetrics().height() + 4);
    return label;
}

TVXLabel* TFOptionsPage::Row(QGridLayout* grid, int row, const char* caption, QWidget* control,
                             QWidget* extra) {
    TVXLabel* label = Caption(control->parentWidget(), caption);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    if (!extra && control->maximumWidth() >= QWIDGETSIZE_MAX) {
        grid->addWidget(control, row, 1);
        return label;
    }
    // A narrow control keeps its width, with its unit or button right after it.
    auto* line = new QHBoxLayout;
    line->addWidget(control);
    if (extra) line->addWidget(extra);
    if (control->maximumWidth() < QWIDGETSIZE_MAX) line->addStretch(1);
    grid->addLayout(line, row, 1);
    return label;
}

TVXStringEdit* TFOptionsPage::Text(QWidget* parent, const char* item) {
    auto* edit = new TVXStringEdit(parent, this);
    edit->Reference = U(item);
    edit->setObjectName(U(item));
    edit->setMinimumWidth(220);
    return edit;
}

TVXCheckBox* TFOptionsPage::Check(QWidget* parent, const char* item, const char* caption) {
    auto* box = new TVXCheckBox(parent, this);
    box->Reference = U(item);
    box->setObjectName(U(item));
    box->setText(U(caption));
    box->SetTextAlignment(taRight);
    return box;
}

TVXIntEdit* TFOptionsPage::Integer(QWidget* parent, const char* item, uint8_t type, int32_t min,
                                   int32_t max) {
    auto* edit = new TVXIntEdit(parent, this);
    edit->Reference = U(item);
    edit->setObjectName(U(item));
    edit->IntType = static_cast<eIntType>(type);
    edit->MinValue = min;
    edit->MaxValue = max;
    // Settings such as ports and resolutions are whole numbers, not amounts: no groups of digits.
    edit->UseNrSeparator = false;
    edit->setMaximumWidth(90);
    return edit;
}

TVXDoubleEdit* TFOptionsPage::Number(QWidget* parent, const char* item, double min, double max,
                                     int32_t decimals) {
    auto* edit = new TVXDoubleEdit(parent, this);
    edit->Reference = U(item);
    edit->setObjectName(U(item));
    edit->SetMinValue(min);
    edit->SetMaxValue(max);
    edit->SetDecimalPlaces(decimals);
    edit->setMaximumWidth(110);
    return edit;
}

TVXSelection* TFOptionsPage::Choice(QWidget* parent, const char* item, const SelItem* table, uint8_t type) {
    auto* choice = new TVXSelection(parent, this);
    choice->Reference = U(item);
    choice->setObjectName(U(item));
    choice->IntType = static_cast<TVXSelection::eSelectionIntType>(type);
    choice->AutoWidth = false;
    choice->setMinimumWidth(200);
    if (table) {
        choice->SetParams(const_cast<SelItem*>(table));
        // Wide enough for its longest text, with room for the arrow.
        int widest = 0;
        for (const SelItem* row = table; row->value != SEL_END; ++row)
            widest = std::max(widest,
                              choice->fontMetrics().horizontalAdvance(VXToQString(TVXString(row->caption))));
        choice->setMinimumWidth(std::max(200, widest + 40));
    }
    return choice;
}

TVXRichText* TFOptionsPage::Rich(QWidget* parent, const char* item, QWidget** container) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* ruler = new TWPRuler(Qt::Horizontal, box);
    column->addWidget(ruler);
    auto* rich = new TVXRichText(box, this);
    rich->Reference = U(item);
    rich->setObjectName(U(item));
    rich->WPRuler = ruler;
    ruler->Attach(rich);
    rich->setMinimumHeight(70);
    column->addWidget(rich, 1);
    if (container) *container = box;
    return rich;
}

TVXButton* TFOptionsPage::FolderButton(QWidget* parent, TVXStringEdit* edit) {
    auto* button = new TVXButton(parent, this);
    button->setText(U("Výběr adresáře"));
    button->setObjectName(QStringLiteral("Button ") + edit->Reference);
    button->OnClick = [this, edit](TVXButton*) {
        TVXDataObject* data = DataObject;
        if (!data) return;
        const TVXString path = VXFromQString(edit->Reference);
        TVXString folder = data->GetString(path.c_str());
        SelectFolderForText(&folder);
        if (folder != data->GetString(path.c_str())) data->SetString(path.c_str(), folder);
        edit->GetData();
    };
    return button;
}

QGroupBox* TFOptionsPage::Group(QWidget* parent, const char* title) {
    auto* group = new QGroupBox(U(title), parent);
    group->setObjectName(U(title));
    return group;
}

// ---- "Adresáře" ----------------------------------------------------------------------------------

const char* const TFAdresareOptionsFrame::RowNames[15] = {
    "Vyhláška 178", "Vyhláška 295", "Vyhláška 279", "Vyhláška 127", "Vyhláška 173",
    "Vyhláška 338", "Vyhláška 325", "Vyhláška 540", "Vyhláška 452", "Vyhláška 640",
    "Vyhláška 617", "Vyhláška 76",  "Vyhláška 3",   "Marvela",      "Pelmorská banka",
};

TFAdresareOptionsFrame::TFAdresareOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Adresar") {
    setObjectName("FAdresareOptionsFrame");
    auto* top = new QVBoxLayout(this);
    auto* upper = new QWidget(this);
    auto* grid = new QGridLayout(upper);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (auto [caption, item] : {std::pair{"Adresář pro načítání odhadů:", "Adresar open"},
                                 std::pair{"Adresář pro data ÚRS:", "Adresar URS"},
                                 std::pair{"Adresář pro data RTS:", "Adresar RTS"},
                                 std::pair{"Adresář pro uživatelská data:", "Adresar userdata"}}) {
        TVXStringEdit* edit = Text(upper, item);
        Row(grid, row++, caption, edit, FolderButton(upper, edit));
    }
    IsMultiSave = Check(upper, "Is multi save", "Posudky všech metodik ukládat do jednoho adresáře");
    IsMultiSave->setEnabled(false);
    grid->addWidget(IsMultiSave, row++, 0, 1, 3);
    top->addWidget(upper);

    SingleFolder = new QWidget(this);
    SingleFolder->setObjectName("SingleFolder");
    auto* single = new QGridLayout(SingleFolder);
    single->setContentsMargins(0, 0, 0, 0);
    TVXStringEdit* folder = Text(SingleFolder, "Adresar");
    Row(single, 0, "Adresář pro ukládání odhadů:", folder, FolderButton(SingleFolder, folder));
    top->addWidget(SingleFolder);

    FolderTable = new QWidget(this);
    FolderTable->setObjectName("FolderTable");
    auto* table = new QGridLayout(FolderTable);
    table->setContentsMargins(0, 0, 0, 0);
    table->setVerticalSpacing(2);
    table->addWidget(Caption(FolderTable, "Adresář pro ukládání posudků:"), 0, 0, 1, 3);
    for (int i = 0; i < 15; ++i) {
        const QByteArray item = QByteArray("Adresar multi save.#") + QByteArray::number(i);
        TableFolders[i] = Text(FolderTable, item.constData());
        TableButtons[i] = FolderButton(FolderTable, TableFolders[i]);
        TVXLabel* name = Caption(FolderTable, RowNames[i]);
        name->setBuddy(TableFolders[i]);
        table->addWidget(name, i + 1, 0);
        table->addWidget(TableFolders[i], i + 1, 1);
        table->addWidget(TableButtons[i], i + 1, 2);
    }
    top->addWidget(FolderTable);

    auto* lower = new QWidget(this);
    auto* name = new QVBoxLayout(lower);
    name->setContentsMargins(0, 0, 0, 0);
    TVXStringEdit* defaultName = Text(lower, "Default name");
    TVXLabel* label = Caption(lower, "Výchozí název souboru při zadávání jména nového posudku či odhadu:");
    label->setBuddy(defaultName);
    name->addWidget(label);
    name->addWidget(defaultName);
    top->addWidget(lower);
    top->addStretch(1);

    IsMultiSave->OnChangeData = [this](TVXCheckBox*, bool, bool) { ApplyRules(); };
    Finish();
}

void TFAdresareOptionsFrame::ApplyRules() {
    const bool one = DataObject && DataObject->GetBool("Is multi save");
    SingleFolder->setVisible(one);
    FolderTable->setVisible(!one);
}

// ---- "Program" -----------------------------------------------------------------------------------

TFProgramOptionsFrame::TFProgramOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Program") {
    setObjectName("FProgramOptionsFrame");
    auto* top = new QVBoxLayout(this);
    for (auto [item, caption] :
         {std::pair{"Edit tis space", "Používat oddělovač tisíců v editorech čísel"},
          std::pair{"Begin overwrite", "Smazat obsah jednořádkových editorů před začátkem editace"},
          std::pair{"Auto corr RQ", "Automaticky zaměňovat uvozovky za oblé"},
          std::pair{"Auto corr m23", "Automatický horní index za metry"},
          std::pair{"Restore program status", "Při spuštění programu obnovovat poslední stav programu"},
          std::pair{"Check update",
                    "Při startu programu automaticky zjišťovat, je-li k dispozici aktualizace"}}) {
        TVXCheckBox* box = Check(this, item, caption);
        if (std::string_view(item) == "Restore program status") box->setEnabled(false);
        top->addWidget(box);
    }
    auto* numbers = new QGridLayout;
    int row = 0;
    Row(numbers, row++, "Počet konstrukcí automaticky pamatovaných Editorem vybavení (0 až 20):",
        Integer(this, "EV count", itByte, 0, 20));
    top->addLayout(numbers);
    top->addWidget(Check(this, "Auto save", "Automatické ukládání posudku"));
    auto* more = new QGridLayout;
    row = 0;
    IntervalAS = Number(this, "Interval AS", 1, 60, 2);
    Row(more, row++, "Interval vytváření záložní bezpečnostní kopie:", IntervalAS,
        Caption(this, "(v minutách)"));
    Row(more, row++, "Rozlišení ukládaných fotografií (v dpi):", Integer(this, "DPI", itWord, 0, 0));
    Row(more, row++, "Kvalita ukládaných fotografií s JPEG kompresí (0 až 100 %):",
        Integer(this, "Kvalita JPEG", itByte, 0, 0));
    static const SelItem* vzhled = Choices({{0, "Tamvaronix"}, {1, "TAM3000"}});
    Row(more, row++, "Vzhled:", Choice(this, "Vzhled", vzhled, TVXSelection::itByte));
    static const SelItem* pdf =
        Choices({{0, "100 %"}, {1, " 75 %"}, {2, " 50 %"}, {3, " 25 %"}, {4, " 10 %"}});
    Row(more, row++,
        "Kvalita exportovaných fotografií do PDF:", Choice(this, "Kvalita PDF", pdf, TVXSelection::itByte));
    more->setColumnStretch(3, 1);
    top->addLayout(more);
    top->addWidget(Check(this, "OptionsInFile", "Ukládat nastavení programu do souboru"));
    top->addWidget(Check(this, "Required name", "Vyžadovat zadání jména souboru ihned při vytvoření"));
    top->addWidget(
        Check(this, "Auto podklady", "Generovat seznam podkladů automaticky ze seznamu podkladů a příloh"));

    Marvela = Group(this, "Marvela");
    auto* bank = new QGridLayout(Marvela);
    ActivateInternal = Check(Marvela, "Activate internal", "Aktivovat variantu pro interní techniky banky");
    bank->addWidget(ActivateInternal, 0, 0, 1, 2);
    EmailInternal = Text(Marvela, "Email internal");
    EmailInternalLabel = Row(bank, 1, "E-mail pro zasílání ocenění:", EmailInternal);
    top->addWidget(Marvela);
    top->addStretch(1);

    ActivateInternal->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) {
        if (onLoad || loading_) return;
        EmailInternalLabel->setVisible(state);
        EmailInternal->setVisible(state);
    };
    IntervalAS->OnChangeData = [](TVXDoubleEdit*, double minutes, bool onLoad) {
        if (!onLoad) SetAutoSaveInterval(minutes);
    };
    Finish();
}

void TFProgramOptionsFrame::ApplyRules() {
    TVXDataObject* data = DataObject;
    if (!data) return;
    const uint8_t mode = data->GetByte("Running mode");
    if (mode == 0 && data->GetBool("Activate internal")) data->SetBool("Activate internal", false);
    if (mode == 1 && !data->GetBool("Activate internal")) data->SetBool("Activate internal", true);
    ActivateInternal->GetData();
    ActivateInternal->setVisible(mode != 0);
    ActivateInternal->setEnabled(mode == 2);
    EmailInternalLabel->setVisible(mode != 0);
    EmailInternal->setVisible(mode != 0);
    // Nothing of the group is left to show in the other editions.
    Marvela->setVisible(mode != 0);
}

void TFProgramOptionsFrame::SetAutoSaveInterval(double minutes) {
    TFMainWindow* main = TFMainWindow::Instance();
    if (!main || !main->Timer || !(minutes > 0)) return;
    main->Timer->setInterval(static_cast<int>(minutes * 60 * 1000));
}

// ---- "Stránka" -----------------------------------------------------------------------------------

TFStrankaOptionsFrame::TFStrankaOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Page") {
    setObjectName("FStrankaOptionsFrame");
    auto* top = new QHBoxLayout(this);
    auto* texts = new QVBoxLayout;
    int i = 0;
    for (auto [caption, item] : {std::pair{"Záhlaví první stránky:", "HeaderFirst"},
                                 std::pair{"Záhlaví ostatních stránek:", "HeaderAll"},
                                 std::pair{"Pata první stránky:", "FooterFirst"},
                                 std::pair{"Pata ostatních stránek:", "FooterAll"}}) {
        QWidget* box = nullptr;
        TVXRichText* rich = Rich(this, item, &box);
        TVXLabel* label = Caption(this, caption);
        label->setBuddy(rich);
        texts->addWidget(label);
        texts->addWidget(box, 1);
        Editors[i++] = rich;
        rich->OnChange = [this](TVXRichText* sender) {
            if (loading_) return;
            LastEditor = sender;
            for (TVXButton* b : FieldButtons)
                b->setEnabled(true);
        };
    }
    auto* margins = Group(this, "Nastavení parametrů stránky:");
    auto* grid = new QGridLayout(margins);
    int row = 0;
    for (auto [caption, item] :
         {std::pair{"Levý okraj:", "Stranka LO"}, std::pair{"Pravý okraj:", "Stranka PO"},
          std::pair{"Horní okraj:", "Stranka HO"}, std::pair{"Dolní okraj:", "Stranka DO"}})
        Row(grid, row++, caption, Number(margins, item, 0, 0, 2), Caption(margins, "cm"));
    grid->setColumnStretch(3, 1);
    texts->addWidget(margins);
    top->addLayout(texts, 1);

    auto* buttons = new QVBoxLayout;
    i = 0;
    for (auto [caption, field] :
         {std::pair{"Vložit číslo stránky", "PAGE"}, std::pair{"Vložit počet stránek", "NUMPAGES"},
          std::pair{"Vložit číslo vyhotovení", "VYHOTOVENI"}, std::pair{"Vložit číslo posudku", "POSUDEK"},
          std::pair{"Vložit aktuální datum", "DATUM"}}) {
        auto* button = new TVXButton(this, this);
        button->setText(U(caption));
        button->setObjectName(QStringLiteral("Field ") + field);
        button->setEnabled(false);
        const QString name = field;
        button->OnClick = [this, name](TVXButton*) { InsertField(name); };
        buttons->addWidget(button);
        FieldButtons[i++] = button;
    }
    buttons->addStretch(1);
    top->addLayout(buttons);
    Finish();
}

void TFStrankaOptionsFrame::InsertField(const QString& name) {
    TVXRichText* rich = LastEditor;
    if (!rich) return;
    QTextEdit* view = rich->Internal();
    QTextCursor cursor = view->textCursor();
    QTextCharFormat plain = cursor.charFormat();
    for (int p :
         {RichFormat::MergeField, RichFormat::PageField, RichFormat::FieldInstruction, RichFormat::Hidden})
        plain.clearProperty(p);
    QTextCharFormat field = plain;
    field.setProperty(RichFormat::PageField, name);
    const bool page = name == QLatin1String("PAGE") || name == QLatin1String("NUMPAGES");
    // What the field shows in the editor; printing puts its value in its place.
    cursor.insertText(page ? QStringLiteral("1") : QLatin1Char('[') + name + QLatin1Char(']'), field);
    view->setTextCursor(cursor);
    view->setCurrentCharFormat(plain);
    rich->SetData(nullptr, soNormalSet);
}

// ---- "Uživatel" and "Uživatel 2" -----------------------------------------------------------------

TFUserFieldsPage::TFUserFieldsPage(TVXComponent* owner, QWidget* parent, const char* section, bool second)
    : TFOptionsPage(owner, parent, section) {
    auto* top = new QVBoxLayout(this);
    if (second) {
        Enable = Check(this, "Enable", "Umožnit používání druhého uživatele");
        top->addWidget(Enable);
    }
    Fields = new QWidget(this);
    Fields->setObjectName("Fields");
    auto* grid = new QGridLayout(Fields);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (auto [caption, item] :
         {std::pair{"Titul:", "Znalec.Titul pred"}, std::pair{"Jméno:", "Znalec.Jmeno"},
          std::pair{"Příjmení:", "Znalec.Prijmeni"}, std::pair{"Společnost:", "Znalec.Spolecnost"}}) {
        TVXStringEdit* edit = Text(Fields, item);
        Row(grid, row, caption, edit);
        grid->addWidget(edit, row++, 1, 1, 5);
    }
    // Street with its numbers on one line, town with its postcode on the next.
    auto pair = [&](int r, int column, const char* caption, const char* item) {
        TVXStringEdit* edit = Text(Fields, item);
        edit->setMinimumWidth(100);
        TVXLabel* label = Caption(Fields, caption);
        label->setBuddy(edit);
        grid->addWidget(label, r, column);
        grid->addWidget(edit, r, column + 1);
        return edit;
    };
    pair(row, 0, "Ulice:", "Znalec.Ulice");
    pair(row, 2, "č. p.:", "Znalec.CP")->setMinimumWidth(60);
    pair(row++, 4, "č. o.:", "Znalec.CO")->setMinimumWidth(60);
    pair(row, 0, "Město:", "Znalec.Mesto");
    PSC = pair(row++, 2, "PSČ:", "Znalec.PSC");
    PSC->setMinimumWidth(60);
    auto single = [&](const char* caption, QWidget* control) {
        Row(grid, row, caption, control);
        grid->addWidget(control, row++, 1, 1, 5);
    };
    single("Město v 6. pádě:", Text(Fields, "Město v 6 pádě"));
    static const SelItem* sex = Choices({{0, "Muž"}, {1, "Žena"}});
    single("Pohlaví:", Choice(Fields, "Pohlaví", sex, TVXSelection::itByte));
    single("Telefonní číslo (pokud se má uvádět v posudku):", Text(Fields, "Telefon"));
    single("E-mail:", Text(Fields, "e-mail"));
    single("Osobní číslo odhadce:", Text(Fields, "Os cislo"));
    pair(row, 0, "IČ:", "IC");
    pair(row++, 2, "DIČ:", "DIC");
    single("Fax:", Text(Fields, "Fax"));
    grid->setColumnStretch(1, 1);
    top->addWidget(Fields);

    auto editor = [&](const char* caption, const char* item) {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        QWidget* inner = nullptr;
        TVXRichText* rich = Rich(box, item, &inner);
        TVXLabel* label = Caption(box, caption);
        label->setBuddy(rich);
        column->addWidget(label);
        column->addWidget(inner, 1);
        return box;
    };
    Koncese = editor("Koncesní listina:", "Zivnostensky list");
    Dolozka = editor("Znalecká doložka:", "Znalecká doložka");
    if (second) {
        top->addWidget(Dolozka, 1);
        top->addWidget(Koncese, 1);
    } else {
        top->addWidget(Koncese, 1);
        top->addWidget(Dolozka, 1);
    }
    top->addStretch(0);

    if (!second)
        PSC->OnValidate = [](TVXStringEdit*, const char* text, bool& valid, TVXString& message) {
            for (const char* c = text; c && *c; ++c)
                if (!((*c >= '0' && *c <= '9') || *c == ' ')) {
                    valid = false;
                    message = "Zadané poštovní směrovací číslo obsahuje nesprávný znak."_vx;
                    return;
                }
        };
}

TFUserOptionsFrame::TFUserOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFUserFieldsPage(owner, parent, "User", false) {
    setObjectName("FUserOptionsFrame");
    Finish();
}

TFUser2OptionsFrame::TFUser2OptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFUserFieldsPage(owner, parent, "User2", true) {
    setObjectName("FUser2OptionsFrame");
    Enable->OnChangeData = [this](TVXCheckBox*, bool, bool) { ApplyRules(); };
    Finish();
}

void TFUser2OptionsFrame::ApplyRules() {
    const bool on = DataObject && DataObject->GetBool("Enable");
    Fields->setVisible(on);
    Dolozka->setVisible(on);
    Koncese->setVisible(on);
}

// ---- "Tisk" --------------------------------------------------------------------------------------

TFTiskOptionsFrame::TFTiskOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Print") {
    setObjectName("FTiskOptionsFrame");
    auto* top = new QVBoxLayout(this);
    auto* symbols = Group(this, "Matematické symboly:");
    auto* grid = new QGridLayout(symbols);
    static const SelItem* div = Choices({{0, " / "}, {1, " : "}, {2, " ÷ "}});
    static const SelItem* mul = Choices({{0, " * "}, {1, " • "}, {2, " × "}, {3, " · "}});
    static const SelItem* dec = Choices({{0, " , "}, {1, " . "}});
    static const SelItem* tis = Choices({{0, " mezera "}, {1, "žádný"}, {2, " . "}, {3, " , "}});
    static const SelItem* cur = Choices({{0, "krátká pomlčka"},
                                         {1, "dlouhá pomlčka"},
                                         {2, "2x dlouhá pomlčka"},
                                         {3, "dlouhá pomlčka + 2x mezera"},
                                         {4, "00"}});
    int row = 0;
    for (auto [caption, item, table] :
         {std::tuple{"Dělení:", "Symbol div", div}, std::tuple{"Násobení:", "Symbol mul", mul},
          std::tuple{"Desetinný symbol:", "Symbol dec", dec},
          std::tuple{"Oddělovač tisíců:", "Symbol tis", tis}, std::tuple{"Formát měny:", "Symbol cur", cur}})
        Row(grid, row++, caption, Choice(symbols, item, table, TVXSelection::itByte));
    grid->setColumnStretch(2, 1);
    top->addWidget(symbols);

    auto* profile = new QGridLayout;
    Profil = Choice(this, "Profil", nullptr, TVXSelection::itInt32);
    // A profile set that is missing or not yet loaded must not wipe the stored choice.
    Profil->ResetData4Unknown = false;
    Profil->AutoEraseData = true;
    Profil->OnSetParams = [](TVXSelection* sender) {
        TFMainWindow* main = TFMainWindow::Instance();
        if (main && main->VXReporter1) sender->SetParams(main->VXReporter1->CreateProfilesSelItem());
    };
    Profil->OnEraseData = [](TVXSelection*, SelItem* table) { TVXReporter::DestroyProfilesSelItem(table); };
    Row(profile, 0, "Profil vzhledu posudku:", Profil);
    profile->setColumnStretch(2, 1);
    top->addLayout(profile);
    top->addStretch(1);
    Finish();
}

// ---- "Barvy" -------------------------------------------------------------------------------------

TFColorOptionsFrame::TFColorOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Color") {
    setObjectName("FColorOptionsFrame");
    static const char* const captions[12] = {
        "Barva aktivní položky:",      "Barva textu aktivní položky:",
        "Barva neaktivní položky:",    "Barva textu neaktivní položky:",
        "Barva editované položky:",    "Barva textu editované položky:",
        "Barva zakázané položky:",     "Barva textu zakázané položky:",
        "Barva stisknutého tlačítka:", "Barva textu stisknutého tlačítka:",
        "Barva vybrané karty:",        "Barva textu vybrané karty:",
    };
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        auto* pick = new TVXColorPick(this, this);
        pick->Reference = QStringLiteral("ColorItem.#%1").arg(i);
        pick->setObjectName(pick->Reference);
        pick->setMinimumSize(90, 22);
        pick->OnColorChanged = [](TVXColorPick*) {};
        Pickers[i] = pick;
        Row(grid, i, captions[i], pick);
    }
    grid->setColumnStretch(2, 1);
    top->addLayout(grid);
    TakeSystem = Check(this, "Take widows colors", "Přebírat nastavení barev z MS Windows");
    top->addWidget(TakeSystem);
    top->addStretch(1);
    TakeSystem->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) {
        if (!onLoad && !loading_ && state)
            for (int i = 0; i < 12; ++i)
                Pickers[i]->SetPickedColor(GetSystemColor(ColorItemSystemColor(i)));
        ApplyRules();
    };
    Finish();
}

void TFColorOptionsFrame::ApplyRules() {
    const bool system = DataObject && DataObject->GetBool("Take widows colors");
    for (TVXColorPick* pick : Pickers)
        pick->SetEditable(!system);
}

// ---- "Výpočet" -----------------------------------------------------------------------------------

TFVypocetOptionsFrame::TFVypocetOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Count") {
    setObjectName("FVypocetOptionsFrame");
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (auto [caption, item] : {std::pair{"Zaokrouhlování během výpočtu na:", "Zaokr V"},
                                 std::pair{"Zaokrouhlování cen jednotlivých objektů na:", "Zaokr O"},
                                 std::pair{"Zaokrouhlování výsledné ceny v rekapitulaci na:", "Zaokr R"},
                                 std::pair{"Zaokrouhlování výsledné ceny obecné na:", "Zaokr C"}})
        Row(grid, row++, caption, Number(this, item, 0.005, 1000000, 3), Caption(this, "Kč"));
    Inflation = Number(this, "Koeficient inflace", 0, 0, 3);
    InflationLabel = Row(grid, row++, "Koeficient inflace pro výpočet ceny dle vyhlášky:", Inflation);
    grid->setColumnStretch(3, 1);
    top->addLayout(grid);
    top->addStretch(1);
    Finish();
}

void TFVypocetOptionsFrame::ApplyRules() {
    const int fixed = DataObject && DataObject->GetBool("Is fixed KI") ? 1 : 0;
    if (fixedKI_ < 0) {
        Inflation->setVisible(true);
        InflationLabel->setVisible(false);
    } else if (fixed != fixedKI_) {
        Inflation->setVisible(fixed);
        InflationLabel->setVisible(fixed);
    }
    fixedKI_ = fixed;
}

// ---- "Dorvanská banka" ---------------------------------------------------------------------------

TFCOJOptionFrame::TFCOJOptionFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Dorvanska banka") {
    setObjectName("FCOJOptionFrame");
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    Row(grid, row++, "WWW adresa iPrijemny:", Text(this, "Host"));
    Row(grid, row++, "Název certifikátu:", Text(this, "Certificate"));
    Row(grid, row++, "Webová služba:", Text(this, "Service"));
    static const SelItem* version = Choices({{1, "externí odhadce"}, {0, "interní techniky banky"}});
    Version = Choice(this, "Interní odhad", version, TVXSelection::itByte);
    VersionLabel = Row(grid, row++, "Verze programu pro:", Version);
    Technik = Text(this, "Technik");
    Technik->ReadOnly = true;
    Technik->setReadOnly(true);
    TechnikLabel = Row(grid, row++, "Jméno a příjmení technika:", Technik);
    technicians_ = CodeTableToSelectionItems(BankTechnicians());
    TechnikBanky = Choice(this, "Technik ičo", technicians_, TVXSelection::itDWord);
    TechnikBanky->ResetData4Unknown = false;
    TechnikBankyLabel = Row(grid, row++, "Technik banky:", TechnikBanky);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);
    top->addStretch(1);

    Version->OnChangeData = [this](TVXSelection*, uint32_t value, bool onLoad) {
        if (onLoad || loading_) return;
        ApplyRules();
        if (OnShowUserPage) OnShowUserPage(value == 1);
    };
    TechnikBanky->OnChangeData = [this](TVXSelection*, uint32_t code, bool onLoad) {
        if (onLoad || loading_ || !DataObject) return;
        DataObject->SetString("Technik", GetCodeTableText(static_cast<int32_t>(code), BankTechnicians()));
        Technik->GetData();
    };
    Finish();
}

TFCOJOptionFrame::~TFCOJOptionFrame() {
    TechnikBanky->SetParams(nullptr);
    delete[] technicians_;
}

void TFCOJOptionFrame::ApplyRules() {
    TVXDataObject* data = DataObject;
    if (!data) return;
    const TVXString version = "Interní odhad"_vx;
    if (data->GetBool("External")) {
        if (data->GetByte(version.c_str()) != 1) data->SetByte(version.c_str(), 1);
        Version->GetData();
        VersionLabel->hide();
        Version->hide();
    }
    const bool external = data->GetByte(version.c_str()) == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{TechnikLabel, Technik, TechnikBankyLabel, TechnikBanky})
        w->setVisible(!external);
}

// ---- "Komunikace" --------------------------------------------------------------------------------

TFKomunikaceOptionsFrame::TFKomunikaceOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Komunikace") {
    setObjectName("FKomunikaceOptionsFrame");
    auto* top = new QVBoxLayout(this);
    UseInternal = Check(this, "Pouzit interni e-mail", "Použít vnitřního klienta elektronické pošty");
    top->addWidget(UseInternal);
    Settings = new QGroupBox(this);
    Settings->setObjectName("Settings");
    auto* settings = new QVBoxLayout(Settings);
    auto* sender = new QGridLayout;
    Row(sender, 0, "Zobrazované jméno odesílatele:", Text(Settings, "Odesilatel jmeno"));
    Row(sender, 1, "Vaše adresa elektronické pošty:", Text(Settings, "Odesilatel email"));
    settings->addLayout(sender);
    auto* smtp = Group(Settings, "Server odchozí pošty (SMTP)");
    auto* grid = new QGridLayout(smtp);
    int row = 0;
    Row(grid, row++, "Adresa:", Text(smtp, "SMTP server"));
    Row(grid, row++, "Port:", Integer(smtp, "SMTP port", itWord, 0, 0));
    UseAuth = Check(smtp, "SMTP pouzit auth", "Server vyžaduje ověření přístupu");
    grid->addWidget(UseAuth, row++, 0, 1, 2);
    UserName = Text(smtp, "SMTP uzivatelske jmeno");
    Row(grid, row++, "Uživatelské jméno:", UserName);
    Password = Text(smtp, "SMTP heslo");
    // The password is never shown, copied, trimmed or kept among the context texts.
    Password->setEchoMode(QLineEdit::Password);
    Password->setContextMenuPolicy(Qt::NoContextMenu);
    Password->Trim = false;
    Row(grid, row++, "Heslo:", Password);
    settings->addWidget(smtp);
    top->addWidget(Settings);
    auto* cadastre = Group(this, "Katastr nemovitostí");
    auto* kn = new QGridLayout(cadastre);
    row = 0;
    Row(kn, row++, "Adresa služby (https://):", Text(cadastre, "KN sluzba"));
    Row(kn, row++, "Uživatelské jméno:", Text(cadastre, "KN uzivatel"));
    KNPassword = Text(cadastre, "KN heslo");
    KNPassword->setEchoMode(QLineEdit::Password);
    KNPassword->setContextMenuPolicy(Qt::NoContextMenu);
    KNPassword->Trim = false;
    Row(kn, row++, "Heslo:", KNPassword);
    Row(kn, row++, "Certifikáty autorit služby (PEM):", Text(cadastre, "KN CA"));
    Row(kn, row++, "Adresa nahlížení do katastru:", Text(cadastre, "KN nahlizeni"));
    Row(kn, row++, "Certifikát pro elektronický podpis:", Text(cadastre, "KN certifikat"));
    top->addWidget(cadastre);
    top->addStretch(1);

    UseInternal->OnChangeData = [this](TVXCheckBox*, bool, bool) { ApplyRules(); };
    UseAuth->OnChangeData = [this](TVXCheckBox*, bool, bool) { ApplyRules(); };
    Finish();
}

void TFKomunikaceOptionsFrame::ApplyRules() {
    TVXDataObject* data = DataObject;
    Settings->setVisible(data && data->GetBool("Pouzit interni e-mail"));
    const bool auth = data && data->GetBool("SMTP pouzit auth");
    UserName->setEnabled(auth);
    Password->setEnabled(auth);
}

// ---- "Znalecký deník" ----------------------------------------------------------------------------

TFZDOptionsFrame::TFZDOptionsFrame(TVXComponent* owner, QWidget* parent)
    : TFOptionsPage(owner, parent, "Znalecky denik") {
    setObjectName("FZDOptionsFrame");
    auto* top = new QVBoxLayout(this);
    auto* clients = Group(this, "Databáze objednatelů:");
    auto* grid = new QGridLayout(clients);
    static const SelItem* newClient = Choices({{0, "nedělat nic"},
                                               {1, "dotázat se na přidání do databáze"},
                                               {2, "automaticky přidat do databáze"}});
    static const SelItem* changedClient = Choices({{0, "nedělat nic"},
                                                   {1, "dotázat se na aktualizaci záznamu v databázi"},
                                                   {2, "automaticky aktualizovat v databázi"}});
    Row(grid, 0, "Při uvedení neznámého objednatele:",
        Choice(clients, "Akce_novy_objednatel", newClient, TVXSelection::itByte));
    Row(grid, 1, "Při uvedení pozměněného známého objednatele:",
        Choice(clients, "Akce_zmeneny_objednatel", changedClient, TVXSelection::itByte));
    grid->setColumnStretch(2, 1);
    top->addWidget(clients);
    auto* journal = Group(this, "Znalecký deník:");
    auto* grid2 = new QGridLayout(journal);
    static const SelItem* newReport = Choices(
        {{0, "nepřidávat do ZD"}, {1, "dotázat se na přidání do ZD"}, {2, "automaticky přidat do ZD"}});
    static const SelItem* knownReport = Choices({{0, "neaktualizovat v ZD"},
                                                 {1, "dotázat se na aktualizaci v ZD"},
                                                 {2, "automaticky aktualizovat v ZD"}});
    Row(grid2, 0,
        "Při ukládání nových odhadů:", Choice(journal, "Akce_novy_odhad", newReport, TVXSelection::itByte));
    Row(grid2, 1, "Při ukládání známých odhadů:",
        Choice(journal, "Akce_znamy_odhad", knownReport, TVXSelection::itByte));
    grid2->setColumnStretch(2, 1);
    top->addWidget(journal);
    top->addWidget(Check(this, "Denik_detail_automaticky",
                         "Při přidávání záznamu do deníku automaticky zobrazit detail"));
    top->addStretch(1);
    Finish();
}
