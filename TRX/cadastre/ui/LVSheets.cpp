// The four item sheets of an ownership sheet's frame: owners, buildings, parcels and units. A row
// entered by hand is edited in its item form only; the others edit what finds the item in the
// cadastre, and every such change throws the item's verification away.

#include "LVFrame.h"

#include "BuildingNumber.h"
#include "ILexikon.h"
#include "KatastrCodes.h"
#include "LVBuildingChoice.h"
#include "LVItemValidation.h"
#include "LVItems.h"
#include "LVJednotka.h"
#include "LVPozemek.h"
#include "LVStavba.h"
#include "LVViewer.h"
#include "LVVlastnik.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXValidators.h"

#include <QTimer>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

// Columns of the sheets.
enum OwnerCol { oTyp, oIco, oNazev, oAdresa, oPodil1, oSlash, oPodil2, oOvereno, oDetail, oVerify };
// The enums follow the order of the Column, Fixed and Closing calls in BuildItemSheets. The
// handlers compare bare column positions with them, so a column added or moved there needs the
// same change here.
enum BuildingCol { bCastObce, bTyp, bCislo, bPouzit, bOvereno, bDetail, bVerify };
enum ParcelCol {
    pKmen,
    pSlash,
    pPoddeleni,
    pDil,
    pCislovani,
    pPuvod,
    pVymera,
    pDruh,
    pPouzit,
    pOvereno,
    pDetail,
    pVerify
};
enum UnitCol {
    uStavba,
    uCp,
    uJednotka,
    uPodil1,
    uSlash,
    uPodil2,
    uZpusob,
    uPouzit,
    uOvereno,
    uDetail,
    uVerify
};

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// item names the field of the row's data object that the cell shows; the separators and buttons
// pass an empty one. The column is returned so that the caller can set what the arguments don't
// cover.
TGridColumn* Column(TVXSheet* sheet, const char* name, const char* item, const char* caption, int width,
                    TGridColumnType type = gctAuto) {
    TGridColumn* c = sheet->Columns.Add();
    c->Name = U(name);
    c->Reference = U(item);
    c->Caption = U(caption);
    c->ColumnType = type;
    c->SetWidth(width);
    return c;
}

// The separator shows a constant and is bound to no field, yet it takes up a column position,
// which is why the enums have a slot for it.
TGridColumn* Fixed(TVXSheet* sheet, const char* name, const char* caption, int width) {
    TGridColumn* c = Column(sheet, name, "", caption, width, gctStatic);
    c->StaticText = QStringLiteral("/");
    c->ContentAlignment = taCenter;
    return c;
}

// "Ověřeno", "Detail" and the verify button close every sheet.
void Closing(TVXSheet* sheet) {
    Column(sheet, "Overeno", "IsValidated", "Ověřeno", 55, gctCheck);
    Column(sheet, "Detail", "", "Detail", 55, gctButton)->StaticText = U("Detail");
    // This column gets no constant text, unlike "Detail": its caption depends on the row and comes
    // from the ButtonTextChanged handlers.
    Column(sheet, "Overit", "", "", 110, gctButton);
}

bool Contains(std::initializer_list<int32_t> set, int32_t col) {
    for (int32_t c : set)
        if (c == col) return true;
    return false;
}

// Whether a row's cell may be edited: a row entered by hand only opens its form.
void Enable(TVXDataObject* item, int32_t col, int32_t detail, bool editable, eEnableCell& state) {
    // Without an item the state stays as the sheet passed it in. Otherwise a hand-entered row
    // enables the detail column alone, whatever editable says.
    if (!item) return;
    state = (item->GetBool("IsManual") ? col == detail : editable) ? ecEnabled : ecDisabled;
}

// The verify button's caption of a row.
QString VerifyText(TVXDataObject* item, const char* verified) {
    // A hand-entered row gets an empty caption, in line with the click handlers, which ignore its
    // verify button.
    if (!item || item->GetBool("IsManual")) return QString();
    return item->GetBool("IsValidated") ? U(verified) : U("Ověřit v KN");
}

// Text such as "12,14" or "12-16" names several numbers, so the callers don't put it through the
// check meant for a single one.
bool HasRangeMarks(const char* text) {
    return text && (std::strchr(text, ',') || std::strchr(text, '-'));
}

// For a text cell, value points to a character pointer, not to the characters themselves. A null
// at either level becomes an empty string, so the callers can build a TVXString from it directly.
const char* TextValue(void* value) {
    const char* text = value ? *static_cast<const char**>(value) : nullptr;
    return text ? text : "";
}

// For a number cell, value points to the integer itself; a missing value counts as 0.
int32_t IntValue(void* value) {
    return value ? *static_cast<int32_t*>(value) : 0;
}

// The cells of the row re-read the item and its enabling.
void RepaintRow(TVXSheet* sheet, int32_t row) {
    for (int32_t col = 0; col < sheet->GetColCnt(); ++col)
        sheet->ClearAndRepaintCell(col, row);
    sheet->RepaintLine(row);
}

void ShowVerifyFailure(const TVXString& error) {
    VXMessageBox(error, "Ověření v KN"_vx, MB_OK | MB_ICONINFORMATION);
}

// A verified building on the taking-part sheets gives the unit its cadastre identifier.
void TakeBuildingId(TVXDataObject* reviewData, TVXDataObject* unit) {
    // If no verified building is found, the unit's "IdStavba" is left as it was.
    if (TVXDataObject* b = FindVerifiedBuilding(reviewData, unit->GetDword("StavbaIdx")))
        unit->SetString("IdStavba", b->GetString("Id"));
}

} // namespace

// Null means there is no sheet or no data object for the row, and the handlers below test for it
// before they touch a field.
TVXDataObject* TFLVFrame::Row(TVXSheet* sheet, int32_t row) const {
    return sheet ? sheet->GetRowDataObject(row) : nullptr;
}

// The record is a member of the review, so the pointer is good only as long as the review lives.
TVXDataObject* TFLVFrame::ReviewRecord() const {
    TVXReview* review = Review();
    return review ? &review->ReviewData : nullptr;
}

void TFLVFrame::BuildItemSheets() {
    // These two code tables are built once, while the "Část obce" table is built anew at each
    // request because it depends on the sheet's "Obec".
    typVlastnika_.reset(KatastrCodesToSelItems(TypVlastnikaCodes()));
    typStavby_.reset(KatastrCodesToSelItems(TypStavbyCodes()));
    unitBuildings_ = std::make_unique<TLVBuildingChoice>("CPAll", false);

    TVXSheet* s = VXSheet1;
    Column(s, "Typ", "TypVlastnictviCode", "Typ", 60, gctSelection);
    Column(s, "ICO", "Vlastnik.ICO", "RČ / IČO", 95);
    Column(s, "Nazev", "Nazev", "  Jméno a příjmení / SJM / Společnost", 230);
    Column(s, "Adresa", "Adresa", "Adresa", 230);
    // The heading spans two columns, the numerator and the slash after it; the denominator keeps a
    // heading of its own.
    Column(s, "Podil1", "Podil 1", "Vlastnický podíl", 55)->HeaderColSpan = 2;
    Fixed(s, "Lomitko", "/", 12);
    Column(s, "Podil2", "Podil 2", "VP jmenovatel", 55);
    Closing(s);

    s = VXSheet2;
    Column(s, "CastObce", "CastObceCode", "  Část obce", 170, gctSelection)->SelEraseData = true;
    Column(s, "TypStavby", "TypStavbyCode", "Typ stavby", 215, gctSelection);
    Column(s, "Cislo", "CPAll", "Číslo budovy", 150);
    Column(s, "Pouzit", "IsUsed", "Použít", 50, gctCheck);
    Closing(s);

    s = VXSheet3;
    Column(s, "Kmen", "PCKmen", "PČ kmen", 65);
    Fixed(s, "Lomitko", " ", 12);
    Column(s, "Poddeleni", "PCPoddeleni", "PČ poddělení", 80);
    Column(s, "Dil", "PCDil", "PČ díl", 50);
    Column(s, "Cislovani", "Cislovani", "Druh číslování", 105);
    Column(s, "Puvod", "TypParcely", "Původ pozemku", 105);
    TGridColumn* area = Column(s, "Vymera", "Vymera", "Výměra", 70);
    area->ContentAlignment = taRightJustify;
    // Lets the area cell stand without a number.
    area->AllowedNaN = true;
    Column(s, "Druh", "DruhPozemku", "Druh pozemku", 130);
    Column(s, "Pouzit", "IsUsed", "Použít", 50, gctCheck);
    Closing(s);

    s = VXSheet4;
    Column(s, "Stavba", "StavbaIdx", "  Jednotka v budově", 230, gctSelection);
    Column(s, "CisloStavby", "CisloStavby", "Č. p.", 60);
    Column(s, "CisloJednotky", "CisloJednotky", "Číslo jednotky", 90);
    Column(s, "SPodil1", "SPodil 1", "Spoluvlastnický podíl", 60)->HeaderColSpan = 2;
    Fixed(s, "Lomitko", "/", 12);
    Column(s, "SPodil2", "SPodil 2", "SP jmenovatel", 60);
    Column(s, "Zpusob", "ZpusobVyuziti", "Způsob využití", 120);
    Column(s, "Pouzit", "IsUsed", "Použít", 50, gctCheck);
    Closing(s);

    for (TVXSheet* sheet : {VXSheet1, VXSheet2, VXSheet3, VXSheet4}) {
        sheet->setMinimumWidth(0);
        // The parent widget is pinned to the sheet's new size at once, but Refit waits for the
        // event loop, so that it doesn't run inside the resize callback. Passing this as the
        // timer's context drops the call if the frame is destroyed first.
        sheet->OnResize = [this](TVXSheet* resized) {
            resized->parentWidget()->setFixedSize(resized->size());
            QTimer::singleShot(0, this, [this] { Refit(); });
        };
    }

    VXSheet1->OnSelectionSetParams = [this](void*, int32_t row, int32_t col, const QString&, SelItem** t) {
        VXSheet1SelectionSetParams(row, col, t);
    };
    VXSheet2->OnSelectionSetParams = [this](void*, int32_t row, int32_t col, const QString&, SelItem** t) {
        VXSheet2SelectionSetParams(row, col, t);
    };
    VXSheet4->OnSelectionSetParams = [this](void*, int32_t row, int32_t col, const QString&, SelItem** t) {
        VXSheet4SelectionSetParams(row, col, t);
    };
    VXSheet1->OnEditControlEnable = [this](void*, int32_t r, int32_t c, const QString&, eEnableCell& st) {
        VXSheet1EditControlEnable(r, c, st);
    };
    VXSheet2->OnEditControlEnable = [this](void*, int32_t r, int32_t c, const QString&, eEnableCell& st) {
        VXSheet2EditControlEnable(r, c, st);
    };
    VXSheet3->OnEditControlEnable = [this](void*, int32_t r, int32_t c, const QString&, eEnableCell& st) {
        VXSheet3EditControlEnable(r, c, st);
    };
    VXSheet4->OnEditControlEnable = [this](void*, int32_t r, int32_t c, const QString&, eEnableCell& st) {
        VXSheet4EditControlEnable(r, c, st);
    };
    // This callback delivers the column before the row, the reverse of OnEditControlEnable and
    // OnButtonClick. The lambda puts them back in row, column order; both are int32_t, so a mix-up
    // would compile without a warning.
    VXSheet1->OnButtonTextChanged = [this](TVXSheet*, int32_t c, int32_t r, QString& t) {
        VXSheet1ButtonTextChanged(r, c, t);
    };
    VXSheet2->OnButtonTextChanged = [this](TVXSheet*, int32_t c, int32_t r, QString& t) {
        VXSheet2ButtonTextChanged(r, c, t);
    };
    VXSheet3->OnButtonTextChanged = [this](TVXSheet*, int32_t c, int32_t r, QString& t) {
        VXSheet3ButtonTextChanged(r, c, t);
    };
    VXSheet4->OnButtonTextChanged = [this](TVXSheet*, int32_t c, int32_t r, QString& t) {
        VXSheet4ButtonTextChanged(r, c, t);
    };
    VXSheet1->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet1ButtonClick(r, c);
    };
    VXSheet2->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet2ButtonClick(r, c);
    };
    VXSheet3->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet3ButtonClick(r, c);
    };
    VXSheet4->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet4ButtonClick(r, c);
    };
    VXSheet1->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet1DataChanged(r, c);
    };
    VXSheet2->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet2DataChanged(r, c);
    };
    VXSheet3->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet3DataChanged(r, c);
    };
    VXSheet4->OnDataChanged = [this](TVXSheet*, int32_t r, int32_t c, const QString&) {
        VXSheet4DataChanged(r, c);
    };
    VXSheet1->OnLineInserted = [this](TVXSheet*, TVXDataObject* item, TVXDataObject*, int32_t) {
        VXSheet1LineInserted(item);
    };
    VXSheet2->OnLineInserted = [this](TVXSheet*, TVXDataObject* item, TVXDataObject*, int32_t) {
        VXSheet2LineInserted(item);
    };
    VXSheet3->OnLineInserted = [this](TVXSheet*, TVXDataObject* item, TVXDataObject*, int32_t) {
        VXSheet3LineInserted(item);
    };
    VXSheet4->OnLineInserted = [this](TVXSheet*, TVXDataObject* item, TVXDataObject*, int32_t) {
        VXSheet4LineInserted(item);
    };
    VXSheet1->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic*) { VXSheetLineDeleted(); };
    // Buildings and parcels need the deleted item itself, because links to it are removed by its
    // "Index". If the cast gives null, only the verified state is reset. Owners and units share
    // the plain handler above.
    VXSheet2->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* item) {
        VXSheet2LineDeleted(dynamic_cast<TVXDataObject*>(item));
    };
    VXSheet3->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* item) {
        VXSheet3LineDeleted(dynamic_cast<TVXDataObject*>(item));
    };
    VXSheet4->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic*) { VXSheetLineDeleted(); };
    // Only buildings and units are limited in number, so the owner and parcel sheets have no such
    // callback.
    VXSheet2->OnCanInsertLine = [this](TVXSheet*, int32_t, bool& can) { VXSheet2CanInsertLine(can); };
    VXSheet4->OnCanInsertLine = [this](TVXSheet*, int32_t, bool& can) { VXSheet4CanInsertLine(can); };
    // Column comes before row here too, and the lambda swaps them.
    VXSheet1->OnValidateField = [this](TVXWinControl*, int32_t c, int32_t r, void* v, const QString&,
                                       TVXString& m, bool& ok) { VXSheet1ValidateField(r, c, v, m, ok); };
    VXSheet2->OnValidateField = [this](TVXWinControl*, int32_t c, int32_t r, void* v, const QString&,
                                       TVXString& m, bool& ok) { VXSheet2ValidateField(r, c, v, m, ok); };
    VXSheet3->OnValidateField = [this](TVXWinControl*, int32_t c, int32_t r, void* v, const QString&,
                                       TVXString& m, bool& ok) { VXSheet3ValidateField(r, c, v, m, ok); };
    VXSheet4->OnValidateField = [this](TVXWinControl*, int32_t c, int32_t r, void* v, const QString&,
                                       TVXString& m, bool& ok) { VXSheet4ValidateField(r, c, v, m, ok); };
}

// ---- choice lists ----

void TFLVFrame::VXSheet1SelectionSetParams(int32_t, int32_t col, SelItem** table) {
    if (col == oTyp) *table = typVlastnika_.get();
}

// Builds the choice of municipality parts for the sheet's "Obec". The result is null without a
// lexicon or a data object, when a call fails, or when there are no parts. The caller owns the
// array and has to free it with delete[].
SelItem* TFLVFrame::MakeCastiObce() {
    ILexikon* lex = Lexicon();
    if (!lex || !DataObject) return nullptr;
    const uint32_t obec = DataObject->GetDword("Obec");
    int32_t count = 0;
    // The first call passes no buffer and asks only for the count; the second fills a vector of
    // that size.
    if (FAILED(lex->GetCastiForObec(obec, &count, nullptr)) || count < 1) return nullptr;
    std::vector<TStrCode> parts(static_cast<size_t>(count));
    if (FAILED(lex->GetCastiForObec(obec, &count, parts.data()))) return nullptr;
    std::vector<TSelPair> pairs;
    // A null text marks the end of the list for MakeSelectionItems, as the closing pair below
    // does, so copying stops at the first part without one.
    for (int32_t i = 0; i < count && parts[static_cast<size_t>(i)].Text; ++i)
        pairs.push_back(
            {parts[static_cast<size_t>(i)].Text, static_cast<int32_t>(parts[static_cast<size_t>(i)].Kod)});
    pairs.push_back({nullptr, 0});
    return MakeSelectionItems(pairs.data()).release();
}

void TFLVFrame::VXSheet2SelectionSetParams(int32_t, int32_t col, SelItem** table) {
    if (col == bTyp) {
        *table = typStavby_.get();
        return;
    }
    if (col != bCastObce) return;
    // The sheet frees the table it is given; the frame keeps a copy of its own to name a chosen code.
    delete[] CastiObce;
    // Both tables are built from the same "Obec", so a code picked in the sheet can be found in
    // this copy. It may be null, which VXSheet2DataChanged tests before looking up a name.
    CastiObce = MakeCastiObce();
    *table = MakeCastiObce();
    // The cast gives null when the column's editor is missing or is no TVXSelection, and the
    // option is then left alone.
    if (auto* choice = dynamic_cast<TVXSelection*>(VXSheet2->Columns.GetItem(bCastObce)->EditControl))
        choice->AutoEraseData = true;
}

void TFLVFrame::VXSheet4SelectionSetParams(int32_t, int32_t col, SelItem** table) {
    if (col == uStavba) *table = unitBuildings_->Table(Review());
}

// ---- read-only cells and button texts ----

void TFLVFrame::VXSheet1EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    TVXDataObject* o = Row(VXSheet1, row);
    // With ownership type 2 the identification number and both share cells are locked: oPodil1 is
    // not in the shorter set, so Enable answers ecDisabled. Name and address are read-only in the
    // sheet for the other types as well.
    const bool spouses = o && o->GetDword("TypVlastnictviCode") == 2;
    Enable(o, col, oDetail,
           spouses ? Contains({oTyp, oDetail, oVerify}, col)
                   : Contains({oTyp, oIco, oPodil1, oPodil2, oDetail, oVerify}, col),
           state);
}

void TFLVFrame::VXSheet2EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    TVXDataObject* b = Row(VXSheet2, row);
    // Types 0 and 1 leave the number cell open. VXSheet2DataChanged tests the same two values when
    // it clears the number, so keep both conditions alike.
    const uint32_t type = b ? b->GetDword("TypStavbyCode") : 0;
    Enable(b, col, bDetail,
           Contains({bCastObce, bTyp, bPouzit, bDetail, bVerify}, col) ||
               (col == bCislo && (type == 0 || type == 1)),
           state);
}

void TFLVFrame::VXSheet3EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    // Only the two number cells that VXSheet3DataChanged reacts to are open, besides "Použít" and
    // the buttons. The other parcel details are for display here.
    Enable(Row(VXSheet3, row), col, pDetail, Contains({pKmen, pPoddeleni, pPouzit, pDetail, pVerify}, col),
           state);
}

void TFLVFrame::VXSheet4EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    Enable(Row(VXSheet4, row), col, uDetail,
           Contains({uStavba, uCp, uJednotka, uPodil1, uPodil2, uPouzit, uDetail, uVerify}, col), state);
}

void TFLVFrame::VXSheet1ButtonTextChanged(int32_t row, int32_t col, QString& text) {
    if (col == oVerify) text = VerifyText(Row(VXSheet1, row), "Ověřeno");
}

void TFLVFrame::VXSheet2ButtonTextChanged(int32_t row, int32_t col, QString& text) {
    if (col == bVerify) text = VerifyText(Row(VXSheet2, row), "Ověřeno");
}

void TFLVFrame::VXSheet3ButtonTextChanged(int32_t row, int32_t col, QString& text) {
    // The caption differs from the other sheets because a verified parcel's button still does
    // something: VXSheet3ButtonClick opens the viewer.
    if (col == pVerify) text = VerifyText(Row(VXSheet3, row), "Nahlížení do KN");
}

void TFLVFrame::VXSheet4ButtonTextChanged(int32_t row, int32_t col, QString& text) {
    if (col == uVerify) text = VerifyText(Row(VXSheet4, row), "Ověřeno");
}

// ---- cell checks ----

void TFLVFrame::VXSheet1ValidateField(int32_t, int32_t col, void* value, TVXString& message, bool& valid) {
    // The column decides how value is read: the identification number as text, the shares as
    // integers. A new check must use the helper that suits its column's type. Other columns leave
    // valid as passed in.
    if (col == oIco)
        valid = ValidateRCICO(TVXString(TextValue(value)), message);
    else if (col == oPodil1 || col == oPodil2)
        valid = ValidateNonZeroInt(IntValue(value), message);
}

void TFLVFrame::VXSheet2ValidateField(int32_t, int32_t col, void* value, TVXString& message, bool& valid) {
    // A number with a comma or hyphen passes unchecked at this point; ApplyBuildingNumber reads it
    // once the cell has changed, and an error is shown then.
    if (col == bCislo && !HasRangeMarks(TextValue(value)))
        valid = ValidateStringPNUM5(TVXString(TextValue(value)), message);
}

void TFLVFrame::VXSheet3ValidateField(int32_t, int32_t col, void* value, TVXString& message, bool& valid) {
    const TVXString text(TextValue(value));
    if (col == pKmen)
        valid = ValidateStringPNUM5(text, message);
    else if (col == pPoddeleni)
        valid = ValidateStringPNUM3(text, message);
    else if (col == pDil)
        valid = ValidateStringPNUM1(text, message);
}

void TFLVFrame::VXSheet4ValidateField(int32_t, int32_t col, void* value, TVXString& message, bool& valid) {
    // A unit number with range marks falls through to the second condition, which is false for
    // this column, so valid keeps the value it came with.
    if (col == uJednotka && !HasRangeMarks(TextValue(value)))
        valid = ValidateStringPNUM5(TVXString(TextValue(value)), message);
    else if (col == uPodil1 || col == uPodil2)
        valid = ValidateNonZeroInt(IntValue(value), message);
}

// ---- cells changed ----

void TFLVFrame::VXSheet1DataChanged(int32_t row, int32_t col) {
    TVXDataObject* o = Row(VXSheet1, row);
    if (!o) return;
    // A new type or identification number means a different owner, so what was stored for the
    // former one is dropped and the share returns to 1/1. A changed type clears the number too,
    // while a changed number must of course be kept.
    if (col == oTyp || col == oIco) {
        o->SetString("Id", TVXString());
        o->SetBool("IsValidated", false);
        if (col == oTyp) o->SetString("Vlastnik.ICO", TVXString());
        o->SetString("Nazev", TVXString());
        o->SetString("Adresa", TVXString());
        o->SetDword("Podil 1", 1);
        o->SetDword("Podil 2", 1);
    } else if (col != oPodil1 && col != oPodil2) {
        return;
    }
    // A changed share gets here as well. The owner row then keeps its "IsValidated", and only the
    // frame loses its verified state; in the unit sheet a share change resets the row too.
    SetValidated(false);
    RepaintRow(VXSheet1, row);
}

void TFLVFrame::VXSheet2DataChanged(int32_t row, int32_t col) {
    TVXDataObject* b = Row(VXSheet2, row);
    // Only the cells that identify the building count. Ticking "Použít", for one, leaves the
    // verification as it is.
    if (!b || (col != bCastObce && col != bTyp && col != bCislo)) return;
    // The identifiers belong to the building found for the old values and would point to the wrong
    // record after the change.
    for (const char* id : {"Id", "IdLV", "IdParcela"})
        b->SetString(id, TVXString());
    b->SetBool("IsValidated", false);
    SetValidated(false);
    if (col == bCastObce) {
        // The cell stores just the code, so the name is looked up in the frame's copy of the
        // table. Without a copy or a matching entry, the old "CastObce" text stays.
        if (CastiObce)
            if (const SelItem* part =
                    FindSelItem(static_cast<int32_t>(b->GetDword("CastObceCode")), CastiObce))
                b->SetString("CastObce", TVXString(part->caption ? part->caption : ""));
    } else if (col == bTyp) {
        // For types other than 0 and 1 the number cell becomes read-only, so an old number is
        // erased here; otherwise it would remain where the user can't remove it.
        const uint32_t type = b->GetDword("TypStavbyCode");
        if (type != 0 && type != 1) {
            b->SetString("CP", TVXString());
            b->SetString("CPAll", TVXString());
        }
    } else {
        // A failed reading only brings up its message. The row is already marked unverified by
        // then, and the steps below still run.
        const TBuildingNumber read = ApplyBuildingNumber(b);
        if (read.Failed) VXMessageBox(read.Error, "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
    // Has to come after the branches above, because it passes on the "CastObce" that a changed
    // municipality part has just set.
    InvalidateUnitsOfBuilding(b->GetDword("Index"), b->GetString("CastObce"));
    RepaintRow(VXSheet2, row);
}

void TFLVFrame::VXSheet3DataChanged(int32_t row, int32_t col) {
    TVXDataObject* p = Row(VXSheet3, row);
    // The parcel's other cells don't affect what was found in the cadastre, so a change to them
    // ends here.
    if (!p || (col != pKmen && col != pPoddeleni)) return;
    for (const char* id : {"Id", "IdLV", "IdStavba"})
        p->SetString(id, TVXString());
    p->SetBool("IsValidated", false);
    SetValidated(false);
    RepaintRow(VXSheet3, row);
}

void TFLVFrame::VXSheet4DataChanged(int32_t row, int32_t col) {
    TVXDataObject* u = Row(VXSheet4, row);
    // "Způsob využití" and "Použít" are not in the set, so changing them keeps the unit's
    // verification.
    if (!u || !Contains({uStavba, uCp, uJednotka, uPodil1, uPodil2}, col)) return;
    for (const char* id : {"Id", "IdLV", "IdStavba", "IdParcela"})
        u->SetString(id, TVXString());
    u->SetBool("IsValidated", false);
    SetValidated(false);
    if (col == uStavba) {
        // Runs after the loop that empties the identifiers, or the building's "Id" would be wiped
        // again. When another cell changes, "IdStavba" stays empty until VXSheet4ButtonClick
        // fetches it.
        if (TVXDataObject* b = FindVerifiedBuilding(ReviewRecord(), u->GetDword("StavbaIdx"))) {
            u->SetString("IdStavba", b->GetString("Id"));
            u->SetString("CastObce", b->GetString("CastObce"));
        }
    } else if (col == uPodil1) {
        // "SPodil P1" and "SPodil P2" follow the typed share: entering 25 as the numerator puts 25
        // into both "SPodil 1" and "SPodil P1".
        u->SetDword("SPodil P1", u->GetDword("SPodil 1"));
    } else if (col == uPodil2) {
        u->SetDword("SPodil P2", u->GetDword("SPodil 2"));
    }
    RepaintRow(VXSheet4, row);
}

void TFLVFrame::InvalidateUnitsOfBuilding(uint32_t building, const TVXString& castObce) {
    InvalidateUnitsOfBuildingData(ReviewRecord(), building, castObce);
    // The units were changed in the data and not through the sheet, so it has to be told to show
    // them afresh.
    VXSheet4->Refresh();
}

// ---- rows inserted and deleted ----

void TFLVFrame::TakeCastObce(TVXDataObject* item) {
    // Gives a new row a starting municipality part: the one named like the sheet's "KU TXT", or
    // else the first. With parts A, B and C and the area named B, it takes B; with an area of any
    // other name, A. Without a list the item stays unchanged.
    std::unique_ptr<SelItem[]> parts(MakeCastiObce());
    if (!parts || parts[0].value == SEL_END) return;
    const SelItem* chosen = &parts[0];
    const TVXString area = DataObject->GetString("KU TXT");
    for (const SelItem* p = parts.get(); p->value != SEL_END; ++p)
        if (p->caption && area == p->caption) {
            chosen = p;
            break;
        }
    item->SetDword("CastObceCode", static_cast<uint32_t>(chosen->value));
    item->SetString("CastObce", TVXString(chosen->caption ? chosen->caption : ""));
}

void TFLVFrame::VXSheet1LineInserted(TVXDataObject* item) {
    // The number is drawn from the whole review record and not from this sheet alone, since links
    // such as a unit's "StavbaIdx" look items up across the review by "Index".
    if (item) item->SetDword("Index", NextLVItemIndex(ReviewRecord()));
    SetValidated(false);
}

void TFLVFrame::VXSheet2LineInserted(TVXDataObject* item) {
    if (item) {
        item->SetDword("Index", NextLVItemIndex(ReviewRecord()));
        if (DataObject) TakeCastObce(item);
    }
    SetValidated(false);
}

void TFLVFrame::VXSheet3LineInserted(TVXDataObject* item) {
    VXSheet1LineInserted(item);
}

void TFLVFrame::VXSheet4LineInserted(TVXDataObject* item) {
    // A unit starts like a building, with an index and a municipality part, while a parcel takes
    // the index only.
    VXSheet2LineInserted(item);
}

void TFLVFrame::VXSheetLineDeleted() {
    SetValidated(false);
}

void TFLVFrame::VXSheet2LineDeleted(TVXDataObject* item) {
    SetValidated(false);
    // Other items refer to the building by its "Index", so those links have to go along with it.
    if (item) RemoveBuildingLinks(ReviewRecord(), item->GetDword("Index"));
}

void TFLVFrame::VXSheet3LineDeleted(TVXDataObject* item) {
    SetValidated(false);
    if (item) RemoveParcelLinks(ReviewRecord(), item->GetDword("Index"));
}

void TFLVFrame::VXSheet2CanInsertLine(bool& can) {
    TVXList* list = DataObject ? DataObject->GetList("Stavby") : nullptr;
    // The limit holds in mode 2 alone, and only once a building is there: with an empty list the
    // function returns early and leaves can as it was, so the first row goes in.
    if (mode != 2 || !list || list->Count() == 0) return;
    can = false;
    VXMessageBox("V tomto režimu je možné zadat pouze jednu stavbu.\n\nPokud potřebujete zadat více staveb "
                 "nastavte na záložce Titulní strana položku Nemovitosti jsou zapsány na: na hodnotu Více "
                 "listech vlastnictví v jednom (nebo více) k.ú."_vx,
                 "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
}

void TFLVFrame::VXSheet4CanInsertLine(bool& can) {
    // The same limit as for buildings, counted over this sheet's "Jednotky".
    TVXList* list = DataObject ? DataObject->GetList("Jednotky") : nullptr;
    if (mode != 2 || !list || list->Count() == 0) return;
    can = false;
    VXMessageBox(
        "V tomto režimu je možné zadat pouze jednu jednotku.\n\nPokud potřebujete zadat více jednotek "
        "nastavte na záložce Titulní strana položku Nemovitosti jsou zapsány na: na hodnotu Více "
        "listech vlastnictví v jednom (nebo více) k.ú."_vx,
        "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
}

// ---- buttons ----

void TFLVFrame::VXSheet1ButtonClick(int32_t row, int32_t col) {
    TVXDataObject* o = Row(VXSheet1, row);
    if (!o) return;
    if (col == oDetail) return OpenItemForm(VXSheet1, o);
    // The verify button acts only on a row that is neither hand-entered nor verified already, so
    // another click on a verified owner starts no new check.
    if (col != oVerify || o->GetBool("IsManual") || o->GetBool("IsValidated")) return;
    TVXString error;
    if (!ValidateVlastnik(o, error, true)) ShowVerifyFailure(error);
    // Refreshed after success and failure alike, so the check mark and the button caption match
    // the item again.
    VXSheet1->Refresh();
}

void TFLVFrame::VXSheet2ButtonClick(int32_t row, int32_t col) {
    TVXDataObject* b = Row(VXSheet2, row);
    if (!b) return;
    if (col == bDetail) return OpenItemForm(VXSheet2, b);
    if (col != bVerify || b->GetBool("IsManual") || b->GetBool("IsValidated")) return;
    TVXString error;
    if (!ValidateStavba(b, error, true)) ShowVerifyFailure(error);
    VXSheet2->Refresh();
}

void TFLVFrame::VXSheet3ButtonClick(int32_t row, int32_t col) {
    TVXDataObject* p = Row(VXSheet3, row);
    if (!p) return;
    if (col == pDetail) return OpenItemForm(VXSheet3, p);
    if (col != pVerify || p->GetBool("IsManual")) return;
    // Tested before the validation below: a verified parcel is opened in the viewer by its "Id"
    // instead of being checked again.
    if (p->GetBool("IsValidated")) return OpenLVViewer("parcela", p->GetString("Id"));
    TVXString error;
    // Unlike the other three checks, this one also needs the sheet's record, so the parcel must be
    // verified from the frame that holds its sheet.
    if (!ValidatePozemek(p, DataObject, error, true)) ShowVerifyFailure(error);
    VXSheet3->Refresh();
}

void TFLVFrame::VXSheet4ButtonClick(int32_t row, int32_t col) {
    TVXDataObject* u = Row(VXSheet4, row);
    if (!u) return;
    if (col == uDetail) return OpenItemForm(VXSheet4, u);
    if (col != uVerify || u->GetBool("IsManual") || u->GetBool("IsValidated")) return;
    // Fetched just before the check, because the building may have been verified after the unit
    // was last edited, and because editing the unit's numbers or share empties "IdStavba".
    TakeBuildingId(ReviewRecord(), u);
    TVXString error;
    if (!ValidateJednotka(u, error, true)) ShowVerifyFailure(error);
    VXSheet4->Refresh();
}

void TFLVFrame::OpenItemForm(TVXSheet* sheet, TVXDataObject* item) {
    // Building and parcel items get the sheet's "Obec" copied in before their forms open; owners
    // and units are left without it.
    if (DataObject && (sheet == VXSheet2 || sheet == VXSheet3))
        item->SetDword("Obec", DataObject->GetDword("Obec"));
    // Has to precede the construction of the form, which picks up the item handed over here.
    SetNextFormData(item, nullptr);
    std::unique_ptr<TLVItemForm> form;
    if (sheet == VXSheet1) {
        form = std::make_unique<TFLVVlastnik>(this, Review());
    } else if (sheet == VXSheet2) {
        form = std::make_unique<TFLVStavba>(this, Review());
    } else if (sheet == VXSheet3) {
        auto parcel = std::make_unique<TFLVPozemek>(this, Review());
        parcel->SetSheet(DataObject);
        form = std::move(parcel);
    } else {
        form = std::make_unique<TFLVJednotka>(this, Review());
    }
    // The owner form tells no host: the sheet hears of it when the form closes.
    if (sheet != VXSheet1) form->SetHostFrame(this);
    form->ShowModal();
    form.reset();
    // Read only after the form has closed, since the user may have changed the item in it. An
    // unverified item takes the frame's verified state away, but a verified one does not restore
    // it here.
    if (!item->GetBool("IsValidated")) SetValidated(false);
    sheet->Refresh();
}
