#include "AdresaFrame.h"

#include "ILexikon.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXButton.h"
#include "VXLabel.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Texts of the lexicon are cp1250.
QString FromLexikon(const char* text) {
    return text ? VXToQString(TVXString(text)) : QString();
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    return e;
}

void AddOkCancel(TVXDialogForm* form, QVBoxLayout* top) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new TVXButton(form, form);
    ok->setObjectName("OkButton");
    ok->setText(U("Ok"));
    ok->OnClick = [form](TVXButton*) { form->done(mrOk); };
    auto* cancel = new TVXButton(form, form);
    cancel->setObjectName("CancelButton");
    cancel->setText(U("Zrušit"));
    cancel->OnClick = [form](TVXButton*) { form->done(mrCancel); };
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
}

} // namespace

QString LexikonPostcodeText(uint32_t psc) {
    AnsiString text = std::to_string(psc);
    FormatPostalCode(text);
    return QString::fromLatin1(text.c_str());
}

TFAdresaFrame::TFAdresaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FAdresaFrame");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    TitleLabel = Label(this, this, "Adresa nemovitosti:");
    grid->addWidget(TitleLabel, 0, 0, 1, 4);
    grid->addWidget(Label(this, this, "Název nemovitosti:"), 1, 0);
    VXStringEdit1 = Edit(this, this, "VXStringEdit1", "Nemovitost.Nazev");
    grid->addWidget(VXStringEdit1, 1, 1, 1, 3);
    grid->addWidget(Label(this, this, "Ulice:"), 2, 0);
    VXStringEdit2 = Edit(this, this, "VXStringEdit2", "Nemovitost.Ulice");
    grid->addWidget(VXStringEdit2, 2, 1, 1, 3);
    grid->addWidget(Label(this, this, "č. p.:"), 3, 0);
    VXStringEdit3 = Edit(this, this, "VXStringEdit3", "Nemovitost.CP");
    grid->addWidget(VXStringEdit3, 3, 1);
    grid->addWidget(Label(this, this, "č. o.:"), 3, 2);
    VXStringEdit4 = Edit(this, this, "VXStringEdit4", "Nemovitost.CO");
    grid->addWidget(VXStringEdit4, 3, 3);
    grid->addWidget(Label(this, this, "Obec:"), 4, 0);
    VXStringEdit5 = Edit(this, this, "VXStringEdit5", "Nemovitost.Mesto");
    grid->addWidget(VXStringEdit5, 4, 1);
    grid->addWidget(Label(this, this, "PSČ:"), 4, 2);
    VXStringEdit6 = Edit(this, this, "VXStringEdit6", "Nemovitost.PSC");
    grid->addWidget(VXStringEdit6, 4, 3);
    LexButton = new TVXButton(this, this);
    LexButton->setObjectName("LexButton");
    LexButton->setText(U("  Lexikon měst a obcí"));
    // The lexicon browser is not part of this program yet.
    LexButton->setEnabled(false);
    grid->addWidget(LexButton, 5, 1);
    grid->setColumnStretch(1, 1);
    VXStringEdit5->OnChangeData = [this](TVXStringEdit*, const char* text, bool onLoad) {
        VXStringEdit5ChangeData(text, onLoad);
    };
    FinishLoading();
}

void TFAdresaFrame::VXStringEdit5ChangeData(const char* text, bool onLoad) {
    if (onLoad || !text) return;
    TVXReview* review = GetControlReview(this);
    ILexikon* lexikon = review ? review->GetLexicon() : nullptr;
    if (!lexikon) return;
    const int32_t n = lexikon->GetObceList(text, nullptr);
    if (n < 2) return;
    std::vector<TObceList> list(static_cast<size_t>(n) + 1);
    if (lexikon->GetObceList(text, list.data()) != 0) return;
    const TObceList* chosen = &list[0];
    if (n > 2) {
        auto* dialog = new TFObce(window());
        dialog->SetObceList(list.data());
        const int result = dialog->ShowModal();
        delete dialog;
        if (result < 10000) return;
        chosen = nullptr;
        for (const TObceList& e : list)
            if (e.Cast && e.Kod == static_cast<uint32_t>(result - 10000)) {
                chosen = &e;
                break;
            }
        if (!chosen) return;
    }
    lexikon->put_KodKU(lexikon->GetKUForCast(chosen->Kod));
    // The part's own postcode; the cadastral area's stands in when the part has none.
    uint32_t psc = chosen->PSC;
    if (psc == 0) lexikon->get_PSC(&psc);
    if (psc != 0) {
        const TVXString postcode = VXFromQString(LexikonPostcodeText(psc));
        VXStringEdit6->SetData(const_cast<char*>(postcode.c_str()), soNormalSet);
    }
    if (TVXForm* form = ParentFormOf(this)) form->NotifyFrames(this, 0, 0);
}

void TFAdresaFrame::FrameNotify(TVXCustomFrame* sender, int a, int b) {
    TVXFrame::FrameNotify(sender, a, b);
    if (a != 1 || !VXStringEdit6->text().isEmpty()) return;
    TVXReview* review = GetControlReview(this);
    ILexikon* lexikon = review ? review->GetLexicon() : nullptr;
    if (!lexikon) return;
    uint32_t psc = 0;
    lexikon->get_PSC(&psc);
    if (psc == 0) return;
    const TVXString postcode = VXFromQString(LexikonPostcodeText(psc));
    VXStringEdit6->SetData(const_cast<char*>(postcode.c_str()), soNormalSet);
}

TFObce::TFObce(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FObce");
    setWindowTitle(U("Seznam nalezených obcí"));
    auto* top = new QVBoxLayout(this);
    VXListView1 = new QTreeWidget(this);
    VXListView1->setObjectName("VXListView1");
    VXListView1->setRootIsDecorated(false);
    VXListView1->setHeaderLabels({U("Část obce"), U("Název obce"), U("Okres"), U("Kraj"), U("PSČ")});
    top->addWidget(VXListView1);
    connect(VXListView1, &QTreeWidget::itemDoubleClicked, this, [this] { VXListView1DblClick(); });
    resize(520, 260);
    Loaded();
}

void TFObce::SetObceList(const TObceList* list) {
    VXListView1->clear();
    for (const TObceList* e = list; e && e->Cast; ++e) {
        auto* row = new QTreeWidgetItem(VXListView1,
                                        {FromLexikon(e->Cast), FromLexikon(e->Obec), FromLexikon(e->Okres),
                                         FromLexikon(e->Kraj), QString::number(e->PSC)});
        row->setData(0, Qt::UserRole, e->Kod);
    }
    if (VXListView1->topLevelItemCount() > 0) VXListView1->setCurrentItem(VXListView1->topLevelItem(0));
}

void TFObce::VXListView1DblClick() {
    QTreeWidgetItem* row = VXListView1->currentItem();
    if (!row) return;
    done(static_cast<int>(row->data(0, Qt::UserRole).toUInt() + 10000));
}

void TFObce::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        VXListView1DblClick();
        return;
    }
    TVXDialogForm::keyPressEvent(e);
}

TFCast::TFCast(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FCast");
    setWindowTitle(U("Část posudku"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(Label(this, this, "Název části:"));
    NameEdit = Edit(this, this, "NameEdit", "Název");
    row->addWidget(NameEdit, 1);
    top->addLayout(row);
    FAdresaFrame1 = new TFAdresaFrame(this, this);
    FAdresaFrame1->setObjectName("FAdresaFrame1");
    top->addWidget(FAdresaFrame1);
    LocationPanel = new QWidget(this);
    LocationPanel->setObjectName("LocationPanel");
    auto* location = new QVBoxLayout(LocationPanel);
    location->addWidget(Label(LocationPanel, this, "Poloha nemovitosti:"));
    LocationExtra = new QWidget(LocationPanel);
    LocationExtra->setObjectName("LocationExtra");
    location->addWidget(LocationExtra);
    top->addWidget(LocationPanel);
    AddOkCancel(this, top);
    Loaded();
}

void TFCast::SetMode(int32_t mode) {
    Mode = mode;
    FAdresaFrame1->setVisible(mode != 0);
    LocationPanel->setVisible(mode != 0);
    LocationExtra->setVisible(mode == 1);
}

TFVlastnikItem::TFVlastnikItem(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FVlastnikItem");
    setWindowTitle(U("Vlastník"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const struct {
        const char* label;
        const char* item;
    } rows[] = {
        {"Titul:", "Titul pred"},  {"Jméno:", "Jmeno"},
        {"Příjmení:", "Prijmeni"}, {"Společnost:", "Spolecnost"},
        {"Ulice:", "Ulice"},       {"č. p.:", "CP"},
        {"č. o.:", "CO"},          {"Město:", "Mesto"},
        {"PSČ:", "PSC"},           {"IČO/RČ:", "ICO"},
    };
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(Label(this, this, row.label), r, 0);
        grid->addWidget(Edit(this, this, row.item, row.item), r, 1);
        ++r;
    }
    top->addLayout(grid);
    AddOkCancel(this, top);
    Loaded();
}
