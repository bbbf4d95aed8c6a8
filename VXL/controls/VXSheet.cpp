/*
 * Shows a list of records as a grid and edits one line at a time. A column has at most one edit
 * control, which the line in edit mode borrows; the other lines are painted to look alike. Lines
 * holds one entry more than the bound list, the extra line at the end, and both must change
 * together. Paint() does the layout: it types the columns, reads the texts, measures the lines and
 * places the controls, and paintEvent then draws the result. Keys become posted sheet commands,
 * and the application's focus changes start and end the editing.
 */
#include "VXSheet.h"

#include "VXBookCode.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXClipboardFormats.h"
#include "VXConfig.h"
#include "VXControlsDrawing.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXFocusWalk.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMultiLineEdit.h"
#include "VXSelection.h"
#include "VXStream.h"
#include "VXString.h"
#include "VXStringEdit.h"
#include "VXValueEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>

#include <cmath>

namespace {

// Without a screen the sizes are worked out for 96 dots per inch, which leaves them unscaled.
int32_t Dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int32_t>(screen->logicalDotsPerInch()) : 96;
}

TVXString Cp(const QString& s) {
    return VXFromQString(s);
}

eAlignment ToAlignment(TVXTextAlignment a) {
    return a == taRightJustify ? almRight : a == taCenter ? almCenter : almLeft;
}

Qt::Alignment ToQt(TVXTextAlignment a) {
    return a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

// Relies on the integer item types lying side by side from dtByte to dtInt32.
bool IsIntType(uint8_t t) {
    return t >= dtByte && t <= dtInt32;
}

// Valid for types that pass IsIntType, and only while eIntType lists the widths in the same order
// as the item types.
eIntType IntTypeOf(uint8_t t) {
    return static_cast<eIntType>(t - dtByte);
}

QColor Ref(uint32_t c) {
    return VXColor(c);
}

} // namespace

// ---- columns

TGridColumn::TGridColumn(TVXSheet* sheet) : Sheet(sheet) {}

// The control is a child widget of the sheet but belongs to the column. Deleting a child takes it
// out of its parent's list, so the sheet does not delete it a second time.
TGridColumn::~TGridColumn() {
    if (EditControl) delete EditControl->Widget();
}

// Searched anew on each call, so the number follows the column's place in the list; -1 means it is
// in no sheet.
int32_t TGridColumn::Index() const {
    return Sheet ? Sheet->Columns.IndexOf(this) : -1;
}

void TGridColumn::SetCaption(const QString& v) {
    Caption = v;
    if (Sheet) Sheet->update();
}

void TGridColumn::SetReference(const QString& v) {
    Reference = v;
    DetermineDataType();
    if (Sheet) Sheet->update();
}

// Moves this column and those to its right: widths 50 and 30 give Left 0 and 50. The values are
// provisional, because the layout and the line painting set Left again with hidden columns skipped
// and one pixel between columns.
void TGridColumn::SetWidth(int32_t v) {
    Width = v;
    if (!Sheet) return;
    const int32_t me = Index();
    for (int32_t k = std::max(me, 0); k < Sheet->Columns.Count(); ++k) {
        TGridColumn* c = Sheet->Columns.GetItem(k);
        c->Left = k == 0 ? 0 : Sheet->Columns.GetItem(k - 1)->Left + Sheet->Columns.GetItem(k - 1)->Width;
    }
    Sheet->update();
}

// A column that disappears while a line has been edited first hands over the value in its control;
// null stands for the control's current value. The layout pass calls this for each column, so an
// unchanged state has to return before that write.
void TGridColumn::SetVisible(bool v) {
    if (Visible == v) return;
    Visible = v;
    if (!v && EditControl && Sheet && Sheet->LastActive >= 0) EditControl->SetData(nullptr, soNormalSet);
}

// Works before and after the control exists: a cast of null gives null, and CreateEditControl
// reads the stored bound later. Integer fields get the bound cut towards zero, so 2.7 becomes 2
// and -2.7 becomes -2.
void TGridColumn::SetMinValue(double v) {
    MinValue = v;
    if (auto* d = dynamic_cast<TVXDoubleEdit*>(EditControl)) d->SetMinValue(v);
    if (auto* i = dynamic_cast<TVXIntEdit*>(EditControl)) i->MinValue = static_cast<int32_t>(std::trunc(v));
}

void TGridColumn::SetMaxValue(double v) {
    MaxValue = v;
    if (auto* d = dynamic_cast<TVXDoubleEdit*>(EditControl)) d->SetMaxValue(v);
    if (auto* i = dynamic_cast<TVXIntEdit*>(EditControl)) i->MaxValue = static_cast<int32_t>(std::trunc(v));
}

// Copies look, bounds and reference but not the sheet, the data type, the edit control or the
// enabled state. The members are set directly, so neither DetermineDataType nor a repaint runs
// here; TypeColumns derives the type when the columns are first typed.
void TGridColumn::Assign(const TGridColumn& s) {
    Caption = s.Caption;
    Reference = s.Reference;
    CaptionAlignment = s.CaptionAlignment;
    ContentAlignment = s.ContentAlignment;
    ColumnType = s.ColumnType;
    Width = s.Width;
    StaticText = s.StaticText;
    Name = s.Name;
    ImageIndex = s.ImageIndex;
    Visible = s.Visible;
    UseNrSeparator = s.UseNrSeparator;
    IntFixedDigits = s.IntFixedDigits;
    DblDecimalPlaces = s.DblDecimalPlaces;
    DblDecimalPlacesFixed = s.DblDecimalPlacesFixed;
    MaxValue = s.MaxValue;
    MinValue = s.MinValue;
}

// Asks the class of the list's entries instead of a row, so the type is known for an empty list
// too. Type 0 remains when the column or the sheet is unbound, or when the item is not found; such
// a column shows its StaticText.
void TGridColumn::DetermineDataType() {
    DataType = 0;
    if (Reference.isEmpty() || !Sheet || Sheet->Reference.isEmpty()) return;
    TVXDataObject* data = GetDataObject(Sheet->Owner());
    if (!data) return;
    TVXDataClass* dc = data->GetListClass(Cp(Sheet->Reference).c_str());
    if (!dc) return;
    if (const DataItem* item = dc->GetItemEx(Cp(Reference).c_str(), VX_NO_INDEX)) DataType = item->type;
}

// Makes the column's one control from the pair of DataType and ColumnType, so both must be final
// before the first call; later calls return at once. A pair without a branch leaves EditControl
// null, and its cells are then painted in edit mode as well.
void TGridColumn::CreateEditControl() {
    if (EditControl || !Sheet) return;
    TVXComponent* owner = Sheet->Owner();
    TVXSheet* sheet = Sheet;
    const int32_t t = DataType;
    const bool autoOrEdit = ColumnType == gctAuto || ColumnType == gctEdit;
    auto button = [&] {
        auto* b = new TVXButton(sheet, owner);
        // The handlers capture this column. That holds because the column owns the control and
        // because TGridColumns keeps columns behind unique_ptr, so their addresses survive a
        // growing vector.
        b->OnClick = [this](TVXButton* s) { ButtonClick(s); };
        b->Images = sheet->Images;
        if (ImageIndex >= 0) b->SetImageIndex(static_cast<uint16_t>(ImageIndex));
        b->resize(b->width(), TVXSheet::ButtonHeight());
        b->setText(StaticText);
        return b;
    };
    auto choice = [&](TVXSelection::eSelectionIntType it) {
        auto* s = new TVXSelection(sheet, owner);
        s->IntType = it;
        s->OnSetParams = [this](TVXSelection* x) { SelSetParams(x); };
        // The column dictates the width: PlaceControls sets the geometry, and a field that fits
        // itself to its text would work against it.
        s->AutoWidth = false;
        s->MenuBreakCount = sheet->GetSelMenuBreakCount();
        return s;
    };
    auto intEdit = [&](eIntType it) {
        auto* e = new TVXIntEdit(sheet, owner);
        e->SetIntType(it);
        e->MaxValue = static_cast<int32_t>(std::trunc(MaxValue));
        e->MinValue = static_cast<int32_t>(std::trunc(MinValue));
        e->SetAlignment(ToAlignment(ContentAlignment));
        e->UseNrSeparator = UseNrSeparator;
        e->FixedDigits = IntFixedDigits;
        e->allowedNaN = AllowedNaN;
        // Validation goes through the sheet, which knows the row and column and passes them on to
        // OnValidateField.
        e->OnValidate = [sheet](TVXIntEdit* s, int32_t v, TVXString& m, bool& ok) {
            sheet->onValidateInt(s, v, m, ok);
        };
        return e;
    };
    TVXWinControl* c = nullptr;
    if (t == dtBool && (ColumnType == gctAuto || ColumnType == gctCheck)) {
        auto* b = new TVXCheckBox(sheet, owner);
        b->SetTransparent(false);
        b->resize(13, b->height());
        c = b;
    } else if (IsIntType(t) && autoOrEdit) {
        c = intEdit(IntTypeOf(t));
    } else if (IsIntType(t) && ColumnType == gctSelection) {
        // The distance from dtByte serves as the selection's own width code, so eSelectionIntType
        // has to start with the same six types in the same order.
        auto* s = choice(static_cast<TVXSelection::eSelectionIntType>(t - dtByte));
        // A column whose handler hands out new tables has them freed, whatever its number's width.
        s->AutoEraseData = SelEraseData;
        if (t == dtByte) s->AlwaysChange = SelAlwaysChange;
        c = s;
    } else if (t == dtByte && ColumnType == gctButton) {
        c = button();
    } else if (t == dtDouble && autoOrEdit) {
        auto* e = new TVXDoubleEdit(sheet, owner);
        e->SetAlignment(ToAlignment(ContentAlignment));
        e->UseNrSeparator = UseNrSeparator;
        e->SetDecimalPlaces(DblDecimalPlaces);
        e->DecimalPlacesFixed = DblDecimalPlacesFixed;
        e->allowedNaN = AllowedNaN;
        e->OnValidate = [sheet](TVXDoubleEdit* s, double v, TVXString& m, bool& ok) {
            sheet->onValidateDouble(s, v, m, ok);
        };
        e->SetMaxValue(MaxValue);
        e->SetMinValue(MinValue);
        c = e;
    } else if (t == dtString && autoOrEdit) {
        auto* e = new TVXStringEdit(sheet, owner);
        e->SetAlignment(ToAlignment(ContentAlignment));
        e->OnValidate = [sheet](TVXStringEdit* s, const char* v, bool& ok, TVXString& m) {
            sheet->onValidateString(s, v, m, ok);
        };
        c = e;
    } else if ((t == dtString && ColumnType == gctMemo) ||
               (t == dtExpression && (ColumnType == gctAuto || ColumnType == gctExpression))) {
        auto* m = new TVXMultiLineEdit(sheet, owner);
        m->hide();
        if (t == dtExpression) {
            // MeasureEdit gets the same Width - 2, so the measured text and the edited text break
            // their lines for one width.
            m->resize(Width - 2, m->height());
            m->SetExprAutoDivide(true);
        }
        m->SetAutoHeight(true);
        c = m;
    } else if (t == dtBookCode && ColumnType == gctSelection) {
        c = choice(TVXSelection::itBookCode);
    } else if (ColumnType == gctButton && !(t >= 1 && t <= 9) && t != dtExpression && t != dtBookCode) {
        // Reached by button columns without a bound item, whose type is 0; a button over a byte
        // item was made further up.
        c = button();
    }
    // Nothing fits the pair of types, for instance a static column: the cell stays without a
    // control.
    if (!c) return;
    QWidget* w = c->Widget();
    w->hide();
    c->InactiveColor = sheet->InactiveColor;
    c->InactiveColorUse = sheet->InactiveColorUse;
    // Sheet and SheetColumn are how focus changes, navigation and validation find the way from a
    // control back to its cell. The number is taken once, so columns must keep their places after
    // this.
    c->Sheet = sheet;
    c->SheetColumn = Index();
    c->ControlFunction = cfNormal;
    w->move(Left, 0);
    if (!NonNegativeField.isEmpty()) VXRefuseNegative(w, NonNegativeField);
    EditControl = c;
}

// Asks the program for the choices of the row in LastActive, which SetMode therefore sets before
// it updates the selection. A handler that leaves the pointer null empties the table, and the two
// handlers work independently of each other.
void TGridColumn::SelSetParams(TVXWinControl* sender) {
    auto* sel = dynamic_cast<TVXSelection*>(sender);
    if (!sel || !Sheet) return;
    if (Sheet->OnSelectionSetParams) {
        SelItem* table = nullptr;
        Sheet->OnSelectionSetParams(this, Sheet->LastActive, Index(), Name, &table);
        sel->SetParams(table);
    }
    if (Sheet->OnSelectionSetSpecParams) {
        BookCodeItem* table = nullptr;
        Sheet->OnSelectionSetSpecParams(this, Sheet->LastActive, Index(), Name, &table);
        sel->SetSpecParams(table);
    }
}

// The button sits in the line being edited, so LastActive names the row that was clicked.
void TGridColumn::ButtonClick(TVXWinControl* sender) {
    if (!dynamic_cast<TVXButton*>(sender) || !Sheet || !Sheet->OnButtonClick) return;
    Sheet->OnButtonClick(Sheet, Sheet->LastActive, Index(), Name);
}

// Derives the field name for the refusal from the caption: "Width: [mm]" loses the unit first and
// then the colon, leaving "Width". The unit has to go first, or the colon would not be at the end.
// CreateEditControl reads the name, so this must run before the control is made. The column comes
// back to allow chaining.
TGridColumn* VXNonNegativeColumn(TGridColumn* column) {
    if (!column) return column;
    QString field = column->Caption.trimmed();
    if (const qsizetype unit = field.indexOf(QLatin1String(" [")); unit > 0) field.truncate(unit);
    if (field.endsWith(QLatin1Char(':'))) field.chop(1);
    column->NonNegativeField = field.isEmpty() ? column->Reference : field;
    return column;
}

// The new column starts where its predecessor ends; after the push the predecessor is at n - 2.
// The returned pointer stays valid when more columns follow.
TGridColumn* TGridColumns::Add() {
    items_.push_back(std::make_unique<TGridColumn>(Sheet));
    TGridColumn* c = items_.back().get();
    const int32_t n = Count();
    if (n > 1) c->Left = items_[n - 2]->Left + items_[n - 2]->Width;
    if (Sheet) Sheet->update();
    return c;
}

// An index out of range gives null, which paintEvent relies on for header cells with column -1.
TGridColumn* TGridColumns::GetItem(int32_t index) const {
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

int32_t TGridColumns::IndexOf(const TGridColumn* column) const {
    for (int32_t k = 0; k < Count(); ++k)
        if (items_[static_cast<size_t>(k)].get() == column) return k;
    return -1;
}

// ---- cells

TGridCell::TGridCell(TGridLine* line, TGridColumn* column)
    : ImageIndex(column->ImageIndex), Line(line), Column(column) {
    if (column->ColumnType == gctImage) Bitmap = std::make_unique<QPixmap>();
}

// The control belongs to the column and is only lent to the cell, so it is hidden here and not
// deleted.
TGridCell::~TGridCell() {
    if (Control) Control->Widget()->hide();
}

int32_t TGridCell::Index() const {
    return Column->Index();
}

// Builds the data path of the cell: sheet reference "Items", row 2 and column reference "Name"
// give "Items.#2.Name". An unbound column has an empty path.
QString TGridCell::FullReference(int32_t row) const {
    if (Column->Reference.isEmpty()) return {};
    return Line->Sheet->Reference + QStringLiteral(".#") + QString::number(row) + QLatin1Char('.') +
           Column->Reference;
}

void TGridCell::SetFullReference(int32_t row) {
    if (Control) Control->Reference = FullReference(row);
}

void TGridCell::SetText(QString text) {
    // The handler works on the cell's own copy, so that a change stays in this cell.
    TVXSheet* s = Line->Sheet;
    if (s->OnCellSetText) s->OnCellSetText(this, Line->Index(), Index(), Column->Name, text);
    Text = text;
}

QString TGridCell::FormatIntValue(int64_t value, uint8_t type, bool nanCheck) const {
    // Where the column allows it, the number that stands for "not given" in this integer width
    // shows as an empty cell; otherwise it is shown as a number.
    if (nanCheck && IsIntType(type) && value == VXIntTypeRange(IntTypeOf(type)).NotGiven) return {};
    // The padding goes between the sign and the digits ("-05", not "0-5").
    const bool negative = value < 0;
    const int32_t digits = static_cast<int32_t>(QString::number(value).size());
    const bool grouping = Globals && Globals->DigitGrouping && Column->UseNrSeparator;
    QString t = VXFormatInteger(negative ? -value : value, grouping);
    if (!grouping) {
        // The sign counts towards the fixed length: with IntFixedDigits 3 the value 5 becomes 005
        // and -5 becomes -05.
        while (t.size() + (negative ? 1 : 0) < Column->IntFixedDigits)
            t.prepend(QLatin1Char('0'));
    } else {
        for (int32_t d = digits + 1; d <= Column->IntFixedDigits; ++d) {
            if ((d - 1) % 3 == 0) t.prepend(QLatin1Char(' '));
            t.prepend(QLatin1Char('0'));
        }
    }
    return negative ? QLatin1Char('-') + t : t;
}

QString TGridCell::FormatDblValue(double value) const {
    if (std::isnan(value)) return {};
    const bool grouping = Globals && Globals->DigitGrouping && Column->UseNrSeparator;
    // The fixed text carries all DblDecimalPlaces already: the fixed switch adds nothing to it.
    return VXFormatNumber(value, Column->DblDecimalPlaces, grouping);
}

// Reads the cell's value, turns it into the text that Paint draws and returns the line height it
// needs. 0 means the default field height is enough, as for single-line texts. It also sets
// DataType, Checked, SingleLine, TextHeight and the picture, so a cell has to be measured before
// it is painted.
int32_t TGridCell::SetTextComputeMinHeight(TGridLineMode mode) {
    TVXSheet* s = Line->Sheet;
    QString t;
    bool choiceText = false, multiLine = false;
    TextHeight = 0;
    // A text set by the program survives the pass as the starting value; branches that read a
    // bound value replace it.
    if (FixedText)
        t = Text;
    else
        Text.clear();
    TVXDataObject* data = GetDataObject(s->Owner());
    const int32_t row = Line->Index();
    const TVXString ref = Cp(FullReference(row));
    const char* path = ref.c_str();
    DataType = Column->DataType;
    const TGridColumnType ct = Column->ColumnType;
    // Columns of these four kinds are handled alike in both modes, because their content is not
    // typed into a field.
    const bool editColumn = ct != gctStatic && ct != gctExprResult && ct != gctImage && ct != gctButton;
    // In edit mode the real button carries the caption, so the cell's text is emptied and not
    // drawn beneath it. The 2 extra pixels are the rows above and below the button.
    auto button = [&] {
        if (mode == glmView)
            SetText(Column->StaticText);
        else
            Text.clear();
        return TVXSheet::ButtonHeight() + 2;
    };
    if (mode == glmEdit && editColumn) {
        // The multi-line control sets its own height, so the line follows it. A cell without a
        // control asks for nothing.
        if ((DataType == dtString && ct == gctMemo) ||
            (DataType == dtExpression && (ct == gctAuto || ct == gctExpression))) {
            if (Control) return Control->Widget()->height() + 2;
            return 0;
        }
        // The control shows the value here, so the cell keeps just the static text and the field
        // height suffices.
        SetText(Column->StaticText);
        return 0;
    }
    switch (DataType) {
    case 0:
        if (ct == gctAuto || ct == gctStatic) {
            t = FixedText ? Text : Column->StaticText;
        } else if (ct == gctCheck) {
            if (mode == glmView) SetText(Column->StaticText);
        } else if (ct == gctImage) {
            if (!Bitmap) Bitmap = std::make_unique<QPixmap>();
            *Bitmap = QPixmap();
            if (s->OnCellSetImage) s->OnCellSetImage(s, row, Index(), Column->Name, *Bitmap);
            // The picture from the handler wins; the image list fills in when the handler gave
            // none.
            if (Bitmap->isNull() && s->Images && Column->ImageIndex >= 0)
                *Bitmap = s->Images->GetImage(Column->ImageIndex);
        } else if (ct == gctButton) {
            return button();
        }
        break;
    case dtBool:
        Checked = data && data->GetBool(path);
        if (ct == gctCheck)
            SetText(Column->StaticText);
        else
            t = Column->StaticText;
        break;
    case dtDouble:
        // Without a data object NaN is formatted, which gives an empty text instead of a false
        // zero.
        if (ct == gctAuto || ct == gctStatic || ct == gctEdit)
            t = FormatDblValue(data ? data->GetDouble(path) : NAN);
        break;
    case dtString:
        t = data ? VXToQString(data->GetString(path)) : QString();
        if (ct == gctMemo)
            multiLine = true;
        else
            SingleLine = true;
        break;
    case dtExpression: {
        const TVXString expr = data ? TVXString(data->GetExpression(path)) : TVXString();
        if (ct == gctExprResult) {
            // The handler runs before the pattern is read from the column; an empty pattern counts
            // as "%".
            if (s->OnCellSetExprResult)
                s->OnCellSetExprResult(this, row, Index(), Column->Name, Column->StaticText);
            const TVXString pattern =
                Cp(Column->StaticText.isEmpty() ? QStringLiteral("%") : Column->StaticText);
            t = VXToQString(ExpressionResultText(expr.c_str(), pattern.c_str(), 2));
        } else {
            // The hidden edit breaks the expression just as the column's control would, and the
            // joined lines are what gets measured and painted. Before TypeColumns has made that
            // edit, the raw expression is used.
            if (s->MeasureEdit) {
                s->MeasureEdit->Clear();
                s->MeasureEdit->SetWidth(Column->Width - 2);
                s->MeasureEdit->SetWindowText(VXToQString(expr));
                t = s->MeasureEdit->Lines().join(QStringLiteral("\r\n"));
            } else {
                t = VXToQString(expr);
            }
            multiLine = true;
        }
        break;
    }
    case dtBookCode:
        if (ct == gctSelection) {
            SelItem* table = nullptr;
            if (s->OnSelectionSetParams) s->OnSelectionSetParams(this, row, Index(), Column->Name, &table);
            if (s->OnSelectionSetSpecParams) {
                BookCodeItem* codes = nullptr;
                s->OnSelectionSetSpecParams(this, row, Index(), Column->Name, &codes);
                const TVXString code = data ? TVXString(data->GetBookCode(path)) : TVXString();
                // The code table ends at the row whose Code is null; the first row with an equal
                // code supplies the text.
                for (const BookCodeItem* b = codes; b && b->Code; ++b)
                    if (code == TVXString(b->Code)) {
                        t = VXToQString(TVXString(b->Caption ? b->Caption : ""));
                        break;
                    }
            }
            if (Column->SelEraseData) delete[] table;
            choiceText = true;
        }
        break;
    default:
        if (IsIntType(DataType)) {
            const int64_t v = data ? VXReadIntItem(data, path, IntTypeOf(DataType)) : 0;
            if (ct == gctSelection) {
                SelItem* table = nullptr;
                if (s->OnSelectionSetParams)
                    s->OnSelectionSetParams(this, row, Index(), Column->Name, &table);
                // The table ends at SEL_END. Group rows are passed over because their value is a
                // marker and not a choice, and a short text goes before the full caption.
                for (const SelItem* r = table; r && r->value != SEL_END; ++r)
                    if (r->value != SEL_GROUP_BEGIN && r->value != SEL_GROUP_END &&
                        r->value == static_cast<int32_t>(v)) {
                        const char* txt = r->shortText ? r->shortText : r->caption;
                        t = VXToQString(TVXString(txt ? txt : ""));
                        break;
                    }
                // With SelEraseData the handler must hand out an array made with new[] on each
                // call. It is freed after the caption has been taken into t; without the flag the
                // table stays the handler's.
                if (Column->SelEraseData) delete[] table;
                choiceText = true;
            } else if (ct == gctAuto || ct == gctStatic || ct == gctEdit) {
                t = FormatIntValue(v, DataType, Column->AllowedNaN);
            } else if (ct == gctButton && DataType == dtByte) {
                // The byte itself selects the button's picture, so it replaces an index set by
                // SetCellImageIndex at each measuring.
                ImageIndex = static_cast<int32_t>(v);
                return button();
            }
        }
        break;
    }
    // A value without a matching row still shows something: the column's static text, or the fixed
    // word when there is none.
    if (choiceText && t.isEmpty())
        t = Column->StaticText.isEmpty() ? QStringLiteral("Neuvedeno") : Column->StaticText;
    // Without text the picture alone decides the height, plus one pixel above and below; with
    // neither, the default height holds.
    if (t.isEmpty()) return Bitmap && !Bitmap->isNull() ? Bitmap->height() + 2 : 0;
    SetText(t);
    if (choiceText) SingleLine = true;
    if (SingleLine && !multiLine) return 0;
    const QFontMetrics fm(s->font());
    // Must equal the width Paint draws in, or the text would wrap differently there. A column 100
    // wide leaves 98, and a multi-line field loses 3 more pixels on either side, which leaves 92.
    const int32_t w = std::max(1, Column->Width - 2 - (multiLine ? 6 : 0));
    const int32_t h = fm.boundingRect(QRect(0, 0, w, 10000), Qt::TextWordWrap, Text).height();
    SingleLine = fm.height() == h;
    Bitmap.reset();
    TextHeight = h;
    // The extra pixels leave room for the sunken frame. A wrapped text 48 high gives a line of 56;
    // its cell is 54 high inside, which is the TextHeight + 6 that Paint gives the field.
    if (!multiLine) return h + 6;
    return SingleLine ? h + 7 : h + 8;
}

namespace {

// Settles gctAuto by the data type. Cells and the empty fields of the extra line both use it, so
// they look the same. A choice is not inferred from the type: it needs gctSelection set on the
// column.
TGridColumnType ColumnKind(const TGridColumn* column) {
    if (column->ColumnType != gctAuto) return column->ColumnType;
    const uint8_t t = column->DataType;
    if (t == 0) return gctStatic;
    if (t == dtBool) return gctCheck;
    if (t >= dtByte && t <= dtString) return gctEdit;
    if (t == dtExpression) return gctExpression;
    return gctStatic; // other item types have no look of their own
}

} // namespace

TGridColumnType TGridCell::Kind() const {
    return ColumnKind(Column);
}

// Draws a cell as its edit control would look, at the place PlaceControls would give that control.
// With x 0, top 10, column width 100 and line height 22, the area runs from (3, 11) to (100, 30),
// so it is 98 by 20. In edit mode the field drawing is skipped, since the real controls lie on
// top, and just text and picture remain.
void TGridCell::Paint(QPainter& p, int32_t x, int32_t top, TGridLineMode mode, bool enabled) {
    TVXSheet* s = Line->Sheet;
    QRect r(QPoint(x + 3, top + 1), QPoint(x + 1 + Column->Width - 1, top + Line->Height - 2));
    const int32_t H = r.height();
    // The line edited last keeps its own tint after it has gone back to view mode, which shows
    // where editing would resume.
    const bool inactive =
        mode == glmView && Line->Index() == s->LastActive && !s->HideActiveLine && s->InactiveColorUse;
    const QColor fieldFill = !enabled   ? Ref(Globals ? Globals->DisabledColor : 0xF0F0F0)
                             : inactive ? Ref(s->InactiveColor)
                                        : Ref(Globals ? Globals->InactiveColor : 0xFFFFFF);
    QColor fg = s->palette().color(QPalette::Text);
    const TGridColumnType kind = Kind();
    // The field of height h centred in the cell.
    auto centred = [&](int32_t h) {
        // The odd pixel is taken off at the bottom: a field of 20 in a cell of 25 starts 2 lower
        // and has height 25 - 4 - 1 = 20. A field higher than the cell is cut to the cell.
        const int32_t d = std::max(0, (H - h) / 2);
        return QRect(r.left(), r.top() + d, r.width(),
                     r.height() - 2 * d - ((H - h) % 2 != 0 && H > h ? 1 : 0));
    };
    const int32_t fieldH = TVXSheet::FieldHeight();
    p.setFont(s->font());
    QString text = Text;
    bool leftAligned = false;
    if (mode == glmView) {
        switch (kind) {
        case gctCheck: {
            const int32_t side = 13;
            const QRect f = centred(fieldH);
            const int32_t y = f.top() + (f.height() - side) / 2;
            // Without a caption the box stands in the middle; with one it moves to the right end
            // and the caption takes the room before it.
            const int32_t bx = text.isEmpty() ? r.left() + (r.width() - side) / 2 : r.right() - side;
            if (!text.isEmpty()) {
                p.setPen(fg);
                p.drawText(QRect(r.left() + 2, r.top(), r.width() - side - 4, r.height()),
                           Qt::AlignVCenter | Qt::TextSingleLine | ToQt(Column->ContentAlignment), text);
            }
            VXDrawCheckBox(p, s, QRect(bx, y, side, side), Checked, enabled);
            // The caption is drawn already; emptying the local copy keeps the common text code
            // below from drawing it again.
            text.clear();
            break;
        }
        case gctSelection: {
            QRect f = centred(fieldH);
            VXDrawSunkenField(p, f, fieldFill);
            f.adjust(2, 2, -2, -2);
            VXDrawComboArrow(p, s, QRect(f.right() - f.height() - 2, f.top(), f.height() + 2, f.height()));
            f.setRight(f.right() - fieldH - 1);
            r = f.adjusted(1, 0, -1, 0);
            SingleLine = true;
            leftAligned = true;
            break;
        }
        case gctEdit:
        case gctExpression:
        case gctMemo: {
            const bool tall = (kind == gctExpression || kind == gctMemo) && TextHeight != 0 && !SingleLine;
            const QRect f = centred(tall ? TextHeight + 6 : fieldH);
            VXDrawSunkenField(p, f, fieldFill);
            const int32_t inset = Column->ContentAlignment == taRightJustify ? 4 : 3;
            r = f.adjusted(inset, 2, -inset, -2);
            if (kind == gctEdit) SingleLine = true;
            if (!enabled && kind == gctEdit) fg = QColor(0x80, 0x80, 0x80);
            break;
        }
        case gctButton: {
            SingleLine = true;
            Column->ContentAlignment = taCenter;
            QString caption = text;
            // The handler may change the caption for this one row; it works on a local copy, so
            // the cell's text stays.
            if (s->OnButtonTextChanged) s->OnButtonTextChanged(s, Index(), Line->Index(), caption);
            const QRect b = centred(TVXSheet::ButtonHeight());
            VXDrawPushButton(p, s, b, caption, s->font(), enabled);
            if (s->Images && ImageIndex >= 0 && ImageIndex < s->Images->Count()) {
                QPixmap icon = s->Images->GetImage(ImageIndex);
                if (s->OnCellSetImage) s->OnCellSetImage(s, Line->Index(), Index(), Column->Name, icon);
                if (!icon.isNull()) {
                    // The icon stands a quarter of the free room from the left, at least 2 pixels
                    // in. A button 98 wide with a caption of 40 and an image of 16 leaves 42, so
                    // dx is 10.
                    const int32_t dx = std::max(
                        2, (b.width() - p.fontMetrics().horizontalAdvance(caption) - s->Images->Width()) / 4);
                    const int32_t dy = std::max(2, (b.height() - s->Images->Height()) / 2);
                    p.drawPixmap(b.left() + dx, b.top() + dy, icon);
                }
            }
            text.clear();
            break;
        }
        default:
            break;
        }
    }
    if (!text.isEmpty()) {
        p.setPen(fg);
        const Qt::Alignment h = leftAligned ? Qt::AlignLeft : ToQt(Column->ContentAlignment);
        if (SingleLine) {
            p.drawText(r, Qt::AlignVCenter | Qt::TextSingleLine | h, text);
        } else {
            // Centres a wrapped text by its measured height: in a line of 56 a text of 48 gives d
            // = 3, so it starts 4 pixels below the line's top.
            const int32_t d = (Line->Height - 2 - TextHeight) / 2;
            QRect t = r;
            t.setTop(top + 1 + d);
            t.setBottom(top + Line->Height - 1 - d);
            p.drawText(t, Qt::AlignTop | Qt::TextWordWrap | h, text);
        }
    }
    if (Bitmap && !Bitmap->isNull()) {
        const int32_t bw = Bitmap->width(), bh = Bitmap->height();
        int32_t left = x + 3;
        // Alignment matters only for a picture narrower than the cell; a wider one starts at the
        // left edge.
        if (bw < Column->Width - 2) {
            if (Column->ContentAlignment == taRightJustify) left += Column->Width - 2 - bw;
            if (Column->ContentAlignment == taCenter) left += (Column->Width - 2 - bw) / 2;
        }
        p.drawPixmap(left, top + 1 + (Line->Height - 2 - bh) / 2, *Bitmap);
    }
}

// ---- lines

TGridLine::TGridLine(TVXSheet* sheet, TGridLineMode mode) : Height(TVXSheet::FieldHeight()), Sheet(sheet) {
    // Makes cells for the columns known now. Lines made before their columns get the rest in
    // TypeColumns. LineIndex is set by reindex_lines once the line is in the list.
    for (int32_t k = 0; k < sheet->Columns.Count(); ++k)
        Cells.push_back(std::make_unique<TGridCell>(this, sheet->Columns.GetItem(k)));
    // SetMode compares with the present mode and returns when they are equal, so a defined start
    // is needed; a line asked for in edit mode then goes through the full switch.
    Mode = glmView;
    SetMode(mode);
}

TGridLine::~TGridLine() = default;

// The extra line is known by its position alone, so the answer is right only after reindex_lines
// has run.
bool TGridLine::IsExtraLine() const {
    return Sheet->ExtraLineShown && LineIndex == Sheet->GetLineCnt() - 1;
}

int32_t TGridLine::IndexOfCellByControl(TVXWinControl* control) const {
    if (!control || control->Sheet != Sheet) return -1;
    return control->SheetColumn;
}

// Switches a line between painted cells and live controls. Entering edit mode first sends the old
// active line back to view, because the columns' controls exist once and can serve one line. Each
// control then gets the path of the new row and reads its value. Leaving hides the controls and
// gives them up. With noCommit the controls lose the focus under KillFocusMode 0, for rows that
// are deleted or reloaded.
void TGridLine::SetMode(TGridLineMode mode, bool noCommit) {
    if (Mode == mode) return;
    TVXSheet* s = Sheet;
    // Hiding a focused control hands the focus to the sheet: that must not start another switch.
    ++s->ModeSwitchDepth;
    // The destructor lowers the depth on every way out, an exception from a handler included; a
    // depth left above 0 would keep focusInEvent from starting an edit.
    struct Leave {
        TVXSheet* s;
        ~Leave() { --s->ModeSwitchDepth; }
    } leave{s};
    if (mode == glmEdit) {
        size_t start = 0;
        // The column in use is read before the old line is left, so that editing goes on in the
        // same column of the new line.
        if (s->ActiveLine && s->ActiveLine != this) {
            if (s->ActiveCellControl && s->ActiveCellControl->SheetColumn >= 0)
                start = static_cast<size_t>(s->ActiveCellControl->SheetColumn);
            // Two mode changes need one layout: the old line switches silently and the new one
            // calls Paint at the end.
            s->RepaintOnModeChange = false;
            s->ActiveLine->SetMode(glmView, false);
            s->RepaintOnModeChange = true;
        }
        // Set before the controls load, because the selection handlers are asked for the choices
        // of row LastActive.
        s->LastActive = LineIndex;
        s->ActiveCellControl = nullptr;
        std::vector<size_t> order;
        // Visits the columns from start to the right and then back to the left: five columns with
        // start 2 give 2, 3, 4, 1, 0. The first usable control met becomes the active one, so a
        // disabled column passes the role to a neighbour.
        for (size_t k = start; k < Cells.size(); ++k)
            order.push_back(k);
        for (size_t k = std::min(start, Cells.size()); k-- > 0;)
            order.push_back(k);
        // While set, SubComponentFocused ignores focus changes, so loading the controls cannot
        // replace the active cell.
        s->PaintingCells = true;
        for (size_t k : order) {
            TGridCell* cell = Cells[k].get();
            TGridColumn* col = cell->Column;
            if (!col->Visible || !col->EditControl) continue;
            cell->Control = col->EditControl;
            // The path has to be in place before GetData, which reads through it. A selection also
            // needs the choices of this row first, to find the text of its value.
            cell->SetFullReference(LineIndex);
            if (auto* sel = dynamic_cast<TVXSelection*>(cell->Control);
                sel && col->ColumnType == gctSelection)
                sel->UpdateParams();
            cell->Control->GetData();
            QWidget* w = cell->Control->Widget();
            eEnableCell state = col->Enabled ? ecEnabled : ecDisabled;
            if (s->OnEditControlEnable)
                s->OnEditControlEnable(this, LineIndex, static_cast<int32_t>(k), col->Name, state);
            w->setEnabled(state == ecEnabled);
            // Remembered on the widget because the control is shown later, in PlaceControls, which
            // leaves out widgets carrying this mark.
            w->setProperty("vxSheetHidden", state == ecHidden);
            if (!s->ActiveCellControl && w->isEnabled() && state != ecHidden)
                s->ActiveCellControl = cell->Control;
        }
        s->PaintingCells = false;
        s->ActiveLine = this;
    } else {
        for (auto& cell : Cells) {
            if (!cell->Column->Visible || !cell->Control) continue;
            TVXWinControl* c = cell->Control;
            // The mode is saved and put back because the next edited line borrows the same
            // control.
            const uint8_t keep = c->KillFocusMode;
            if (noCommit) c->KillFocusMode = 0;
            // The focus goes to the sheet before the control is hidden; otherwise Qt would pass it
            // on to another widget in the tab order and the sheet would seem to be left.
            if (c->Widget()->hasFocus()) s->setFocus();
            c->Widget()->hide();
            c->KillFocusMode = keep;
            cell->Control = nullptr;
        }
        s->LeftEditLine = this;
        if (s->ActiveLine == this) s->ActiveLine = nullptr;
    }
    Mode = mode;
    // A caller that has switched repainting off must call Paint itself: until then the new
    // controls are neither placed nor shown.
    if (s->RepaintOnModeChange) {
        s->LeftEditLine = nullptr;
        s->Paint();
    }
}

// Takes the highest need of the visible cells, but at least one field height. Measuring is also
// the step that reads the data, so it has to run after the list has changed.
void TGridLine::Measure() {
    Height = TVXSheet::FieldHeight();
    if (IsExtraLine()) return;
    for (auto& cell : Cells) {
        if (!cell->Column->Visible) continue;
        const int32_t h = cell->SetTextComputeMinHeight(Mode);
        if (h > Height) Height = h;
    }
}

void TGridLine::Paint(QPainter& p) {
    TVXSheet* s = Sheet;
    TSheetExtraLineStyle style = s->ExtraLineStyle;
    // The sheet's own style goes first, then the program's setting; if that is automatic as well,
    // the table style is used.
    if (style == elsAutomatic) {
        const uint8_t g = Globals ? Globals->GridLineMode : 0;
        style = g == elsAutomatic ? elsTable : static_cast<TSheetExtraLineStyle>(g);
    }
    // With fewer than two lines there is just the extra line, so it shows empty fields; from the
    // first record on it becomes the button-like bar.
    if (style == elsFirstGrid) style = s->GetLineCnt() < 2 ? elsGrid : elsTable;
    int32_t x = 0;
    if (!IsExtraLine()) {
        for (auto& cell : Cells) {
            TGridColumn* col = cell->Column;
            if (!col->Visible) continue;
            // Left is kept current while painting, since ClearAndRepaintCell uses it to find the
            // area to refresh.
            col->Left = x;
            eEnableCell state = col->Enabled ? ecEnabled : ecDisabled;
            if (s->OnEditControlEnable) s->OnEditControlEnable(s, LineIndex, cell->Index(), col->Name, state);
            // A hidden cell still takes up its width, so the cells after it stay under their
            // headers.
            if (state != ecHidden && x < s->width()) cell->Paint(p, x, Top, Mode, state == ecEnabled);
            x += col->Width + 1;
        }
        return;
    }
    if (style == elsTable) {
        const QString text = s->ExtraLineText.isEmpty()
                                 ? QStringLiteral("Poklepáním přidáte další položky...")
                                 : s->ExtraLineText;
        QStyleOptionButton o;
        o.initFrom(s);
        o.rect = QRect(QPoint(2, Top), QPoint(s->width() - 2, Top + Height - 1));
        o.state = (Mode == glmEdit ? QStyle::State_Sunken : QStyle::State_Raised) | QStyle::State_Enabled;
        s->style()->drawControl(QStyle::CE_PushButtonBevel, &o, &p, s);
        p.setFont(s->ExtraLineFont);
        p.setPen(QColor(0, 0, 0xFF));
        const QRect tr = o.rect.adjusted(2, 0, -2, 0);
        p.drawText(tr, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   QFontMetrics(s->ExtraLineFont).elidedText(text, Qt::ElideRight, tr.width()));
        return;
    }
    for (int32_t k = 0; k < s->Columns.Count(); ++k) {
        TGridColumn* col = s->Columns.GetItem(k);
        if (!col->Visible) continue;
        if (!col->VisibleInExtraLine) continue;
        // Stops at the first field that would cross the right border, so no half field is drawn.
        if (x + col->Width + 1 + 2 >= s->width()) break;
        const QRect f(QPoint(x + 3, Top + 2), QPoint(x + col->Width, Top + Height - 1));
        const QColor fill = Mode == glmEdit && s->InactiveColorUse
                                ? Ref(s->InactiveColor)
                                : Ref(Globals ? Globals->InactiveColor : 0xFFFFFF);
        // Empty fields of the cells' kinds.
        switch (ColumnKind(col)) {
        case gctCheck:
            VXDrawCheckBox(p, s,
                           QRect(f.left() + (f.width() - 13) / 2, f.top() + (f.height() - 13) / 2, 13, 13),
                           false, true);
            break;
        case gctButton:
            VXDrawPushButton(p, s, f, col->StaticText, s->font(), true);
            break;
        case gctStatic:
            p.setFont(s->font());
            p.setPen(s->palette().color(QPalette::Text));
            p.drawText(f, Qt::AlignVCenter | Qt::TextSingleLine | ToQt(col->ContentAlignment),
                       col->StaticText);
            break;
        case gctExprResult:
            break;
        case gctImage:
            if (s->Images && col->ImageIndex >= 0)
                p.drawPixmap(f.topLeft(), s->Images->GetImage(col->ImageIndex));
            break;
        case gctSelection:
            VXDrawSunkenField(p, f, fill);
            VXDrawComboArrow(p, s, QRect(f.right() - f.height(), f.top() + 2, f.height(), f.height() - 4));
            break;
        default:
            VXDrawSunkenField(p, f, fill);
            break;
        }
        x += col->Width + 1;
    }
}

// ---- the sheet

int32_t TVXSheet::FieldHeight() {
    return Dpi() * 20 / 96;
}

int32_t TVXSheet::ButtonHeight() {
    return Dpi() * 22 / 96;
}

TVXSheet::TVXSheet(QWidget* parent, TVXComponent* owner) : QWidget(parent), TVXWinControl(this, owner) {
    Tag = 0;
    NavMarks = NAV_CONTROL;
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background of such a widget, so paintEvent has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InactiveColorUse = true;
    InactiveColor = 0xFFD7D7;
    HeaderFont = font();
    HeaderFont.setPointSize(8);
    ExtraLineFont = font();
    ExtraLineFont.setPointSize(8);
    ExtraLineFont.setItalic(true);
    resize(200, 50);
    // The extra line exists from the start and is kept even when it is not shown. This is why
    // Lines.size() - 1 is the number of data lines throughout the sheet.
    Lines.push_back(std::make_unique<TGridLine>(this, glmView));
    VXEnsureFocusTracking();
    // A widget is not told when the focus moves between its children or away from them, so the
    // sheet listens to the whole application and sorts the changes out in FocusChanged.
    focusHook_ = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget* o, QWidget* n) { FocusChanged(o, n); });
    _determine_header_height();
}

TVXSheet::~TVXSheet() {
    // Focus changes while the children go must not reach a sheet without lines.
    disconnect(focusHook_);
    ActiveLine = nullptr;
    ActiveCellControl = nullptr;
    // Cells hide the control they still hold, and the columns own those controls, so the lines
    // have to go while the columns exist.
    Lines.clear();
}

// Ready opens Paint, which does nothing before; the columns are therefore typed and measured once
// loading is done.
void TVXSheet::Loaded() {
    Ready = true;
    GetData();
}

// Three records make four entries in Lines: the count is 4 with the extra line shown and 3 without
// it.
int32_t TVXSheet::GetLineCnt() const {
    return static_cast<int32_t>(Lines.size()) - (ExtraLineShown ? 0 : 1);
}

TGridLine* TVXSheet::GetLine(int32_t index) const {
    return index >= 0 && index < GetLineCnt() ? Lines[static_cast<size_t>(index)].get() : nullptr;
}

TVXList* TVXSheet::BoundList() const {
    TVXDataObject* data = GetDataObject(Owner());
    return data ? data->GetList(Cp(Reference).c_str()) : nullptr;
}

// The extra line has no record behind it, so it gives null like any row outside the list.
TVXDataObject* TVXSheet::GetRowDataObject(int32_t row) const {
    TVXList* list = Reference.isEmpty() ? nullptr : BoundList();
    if (!list || row < 0 || row >= static_cast<int32_t>(list->Count())) return nullptr;
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(row)));
}

// Paths, handlers and IsExtraLine use LineIndex, so each insertion or removal in Lines has to be
// followed by this, from the first changed position on.
void TVXSheet::reindex_lines(int32_t from) {
    for (size_t k = static_cast<size_t>(std::max(from, 0)); k < Lines.size(); ++k)
        Lines[k]->LineIndex = static_cast<int32_t>(k);
}

// Matches the lines to the list and reads the data again. The lines are rebuilt only when the
// counts differ, because a data line takes its contents from its index at the next measuring.
void TVXSheet::GetData() {
    TVXDataObject* data = GetDataObject(Owner());
    if (!data || Reference.isEmpty()) return;
    TVXList* list = BoundList();
    const int32_t n = list ? static_cast<int32_t>(static_cast<uint16_t>(list->Count())) : 0;
    if (n != static_cast<int32_t>(Lines.size()) - 1) {
        // The edited line's controls would keep the paths of their old line: leave it first.
        if (ActiveLine) ActiveLine->SetMode(glmView, true);
        InternalFocused = false;
        ActiveLine = nullptr;
        ActiveCellControl = nullptr;
        // Lines are added and removed at the front, so the extra line stays last. For a list grown
        // from 2 to 4 records two lines go in and Lines ends with 5 entries.
        while (static_cast<int32_t>(Lines.size()) - 1 < n)
            Lines.insert(Lines.begin(), std::make_unique<TGridLine>(this, glmView));
        while (static_cast<int32_t>(Lines.size()) - 1 > n)
            Lines.erase(Lines.begin());
        LeftEditLine = nullptr;
        reindex_lines(0);
    }
    // With an empty list there is no row the controls could read.
    if (n != 0)
        for (int32_t k = 0; k < Columns.Count(); ++k)
            if (TVXWinControl* c = Columns.GetItem(k)->EditControl) c->GetData();
    // A sheet without lines cannot be edited and is disabled; with the extra line shown the count
    // is at least 1.
    setEnabled(GetLineCnt() != 0);
    if (GetLineCnt() <= LastActive) LastActive = GetLineCnt() - 1;
    Paint();
}

void TVXSheet::Refresh() {
    GetData();
    update();
    Paint();
}

// Empties the paths of the controls first, so none of them still points to a row of the former
// data when GetData makes them read.
void TVXSheet::RecreateSheet() {
    for (int32_t k = 0; k < Columns.Count(); ++k)
        if (TVXWinControl* c = Columns.GetItem(k)->EditControl) c->Reference.clear();
    LastActive = -1;
    GetData();
}

// Adds a line to the sheet and a new record to the list at the same place, after OnCanInsertLine
// has agreed; null means it refused. Without a bound list just the line is made. The steps keep an
// order: line, new indexes, record, handler, layout, focus.
TGridLine* TVXSheet::InsertLine(int32_t pos) {
    bool can = true;
    if (OnCanInsertLine) OnCanInsertLine(this, pos, can);
    if (!can) return nullptr;
    // The last place allowed is the one before the extra line: with three records, position 9
    // becomes 3.
    pos = std::clamp(pos, 0, static_cast<int32_t>(Lines.size()) - 1);
    const bool focused = InternalFocused;
    Lines.insert(Lines.begin() + pos, std::make_unique<TGridLine>(this, glmView));
    TGridLine* line = Lines[static_cast<size_t>(pos)].get();
    reindex_lines(pos);
    TVXDataObject* data = GetDataObject(Owner());
    if (data && !Reference.isEmpty()) {
        TVXDataClass* dc = data->GetListClass(Cp(Reference).c_str());
        TVXList* list = BoundList();
        if (dc && list) {
            auto* entry = new TVXDataClassObject(dc);
            // The list keeps the record from here on; DeleteLine takes it out again and deletes
            // it. The null source tells the handler that the record is new and not a copy.
            list->Insert(entry, static_cast<uint16_t>(pos));
            if (OnLineInserted) OnLineInserted(this, entry, nullptr, pos);
        }
    }
    Paint();
    setEnabled(GetLineCnt() != 0);
    if (focused) FocusOnColRow(0, pos);
    return line;
}

// The position of the extra line is the place after the last record, so the new line pushes the
// extra line down.
TGridLine* TVXSheet::AddLine() {
    return InsertLine(static_cast<int32_t>(Lines.size()) - 1);
}

// Puts a copy of record src at pos, with OnLineInserted called if fire is set. The source is
// looked up before anything changes, so a wrong src or an unbound sheet returns false with lines
// and list untouched.
bool TVXSheet::internalInsertCopyOfDataLine(int32_t pos, int32_t src, bool fire) {
    bool can = true;
    if (OnCanInsertLine) OnCanInsertLine(this, pos, can);
    if (!can) return false;
    TVXList* list = Reference.isEmpty() ? nullptr : BoundList();
    auto* source = list && src >= 0 && src < static_cast<int32_t>(list->Count())
                       ? dynamic_cast<TVXDataClassObject*>(list->GetItem(static_cast<uint16_t>(src)))
                       : nullptr;
    if (!source) return false;
    pos = std::clamp(pos, 0, static_cast<int32_t>(Lines.size()) - 1);
    auto* copy = new TVXDataClassObject(source);
    // A position at or past the end of the list is passed as VX_NO_INDEX; inside the list the
    // plain index is used.
    list->Insert(copy, static_cast<int32_t>(list->Count()) > pos ? static_cast<uint16_t>(pos) : VX_NO_INDEX);
    Lines.insert(Lines.begin() + pos, std::make_unique<TGridLine>(this, glmView));
    reindex_lines(pos);
    if (fire && OnLineInserted) OnLineInserted(this, copy, source, pos);
    Paint();
    return true;
}

bool TVXSheet::InsertCopyOfDataLine(int32_t pos, int32_t src) {
    return internalInsertCopyOfDataLine(pos, src, false);
}

bool TVXSheet::AddCopyOfDataLine(int32_t src) {
    return InsertCopyOfDataLine(static_cast<int32_t>(Lines.size()) - 1, src);
}

// Here pos names the line after which the object goes, so -1 puts it first. When there is no list
// nothing is done and the object stays with the caller; otherwise it goes into the list.
void TVXSheet::InsertDataClassObject(TVXDataClassObject* obj, int32_t pos) {
    TVXList* list = Reference.isEmpty() ? nullptr : BoundList();
    if (!list || !obj) return;
    const int32_t at = std::clamp(pos + 1, 0, static_cast<int32_t>(Lines.size()) - 1);
    list->Insert(obj, static_cast<uint16_t>(at));
    Lines.insert(Lines.begin() + at, std::make_unique<TGridLine>(this, glmView));
    reindex_lines(at);
    setEnabled(GetLineCnt() != 0);
    Paint();
}

// Brings the sheet back to a working state after a line has gone: nextActive is edited, the column
// used before gets the focus, and -1 means no line takes over. The layout must run before the
// focus is set, because PlaceControls shows the controls, hidden until then.
void TVXSheet::FocusAfterRemoval(int32_t nextActive, int32_t column) {
    if (nextActive >= 0 && GetLine(nextActive)) {
        RepaintOnModeChange = false;
        GetLine(nextActive)->SetMode(glmEdit);
        RepaintOnModeChange = true;
        if (nextActive == GetLineCnt() - 1) setFocus();
    }
    setEnabled(GetLineCnt() != 0);
    if (GetLineCnt() <= LastActive) LastActive = GetLineCnt() - 1;
    Paint();
    if (ActiveLine && !ActiveLine->IsExtraLine()) {
        auto canFocus = [](TGridCell* c) { return c && c->Control && CanTakeFocus(c->Control->Widget()); };
        TGridCell* cell = column >= 0 && column < static_cast<int32_t>(ActiveLine->Cells.size())
                              ? ActiveLine->Cells[static_cast<size_t>(column)].get()
                              : nullptr;
        // The former column may be disabled or hidden in the new row; the first cell that can take
        // the focus replaces it.
        if (!canFocus(cell)) {
            cell = nullptr;
            for (auto& c : ActiveLine->Cells)
                if (canFocus(c.get())) {
                    cell = c.get();
                    break;
                }
        }
        if (cell) {
            FocusControl(cell->Control->Widget());
            ActiveCellControl = cell->Control;
            return;
        }
    }
    // With no line left the sheet is disabled and cannot hold the focus, so Surrogate takes it if
    // it can.
    if (GetLineCnt() == 0 && Surrogate && CanTakeFocus(Surrogate))
        FocusControl(Surrogate);
    else if (GetLineCnt() > 0 && !hasFocus())
        setFocus();
}

void TVXSheet::DeleteLine(int32_t row) {
    if (row < 0 || row > GetLineCnt() - 1 || GetLine(row)->IsExtraLine()) return;
    bool can = true;
    if (OnCanDeleteLine) OnCanDeleteLine(this, row, can);
    if (!can) return;
    const int32_t lastData = static_cast<int32_t>(Lines.size()) - 2;
    // The line below moves up into the gap, so row itself is next. Behind the last record the one
    // before it is chosen, if there is one: with three records, deleting row 2 gives 1; deleting
    // the sole record gives -1.
    int32_t next = -1;
    if (InternalFocused)
        next = row != lastData ? row : (GetLineCnt() > (ExtraLineShown ? 2 : 1) ? row - 1 : -1);
    const int32_t column = ActiveColumn();
    TGridLine* line = Lines[static_cast<size_t>(row)].get();
    RepaintOnModeChange = false;
    // The value being typed belongs to the record that goes, so it is not written.
    if (line->Mode == glmEdit) line->SetMode(glmView, true);
    RepaintOnModeChange = true;
    Lines.erase(Lines.begin() + row);
    reindex_lines(row);
    LeftEditLine = nullptr;
    TVXBasic* entry = nullptr;
    // The record leaves the list before the handler hears of it, so the handler sees the list
    // without it. The pointer is good during the call only, since the record is deleted right
    // after.
    if (TVXList* list = Reference.isEmpty() ? nullptr : BoundList();
        list && row < static_cast<int32_t>(list->Count()))
        entry = list->Extract(static_cast<uint16_t>(row));
    const bool focused = InternalFocused;
    if (OnLineDeleted) OnLineDeleted(this, row, entry);
    delete entry;
    // The handler may have moved the focus; the state from before decides how the sheet goes on.
    InternalFocused = focused;
    FocusAfterRemoval(next, column);
}

int32_t TVXSheet::ActiveColumn() const {
    return ActiveCellControl ? ActiveCellControl->SheetColumn : -1;
}

// Writes the value being typed. True also means there was nothing to write; false means the
// control refused it, and the callers then stay in the cell.
bool TVXSheet::CommitActiveCell() {
    if (!ActiveCellControl || ActiveCellControl->MStatus != stEdited) return true;
    return ActiveCellControl->SetData(nullptr, soNormalSet);
}

// ---- the line clipboard

bool TVXSheet::CopyLine() {
    if (!ActiveLine || ActiveLine->IsExtraLine()) return false;
    TVXDataObject* entry = GetRowDataObject(ActiveLine->Index());
    if (!entry) return false;
    TMemoryStream stream;
    entry->Write(&stream);
    auto* mime = new QMimeData();
    mime->setData(
        QString::fromLatin1(VX_MIME_DOBJECT),
        QByteArray(reinterpret_cast<const char*>(stream.Memory()), static_cast<int>(stream.Bytes().size())));
    // The clipboard takes over the mime object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    return true;
}

bool TVXSheet::CutLine() {
    if (!ActiveLine || ActiveLine->IsExtraLine()) return false;
    const int32_t row = ActiveLine->Index();
    TVXList* list = BoundList();
    if (!list || row >= static_cast<int32_t>(list->Count())) return false;
    TVXBasic* entry = list->Extract(static_cast<uint16_t>(row));
    if (!entry) return false;
    TMemoryStream stream;
    entry->Write(&stream);
    delete entry;
    auto* mime = new QMimeData();
    mime->setData(
        QString::fromLatin1(VX_MIME_DOBJECT),
        QByteArray(reinterpret_cast<const char*>(stream.Memory()), static_cast<int>(stream.Bytes().size())));
    QApplication::clipboard()->setMimeData(mime);
    const int32_t lastData = static_cast<int32_t>(Lines.size()) - 2;
    int32_t next = -1;
    if (InternalFocused)
        next = row != lastData ? row : (GetLineCnt() > (ExtraLineShown ? 2 : 1) ? row - 1 : -1);
    const int32_t column = ActiveColumn();
    RepaintOnModeChange = false;
    // The record has been taken out already, so the path in the controls now names the following
    // record; leaving without a commit keeps the typed value out of it.
    ActiveLine->SetMode(glmView, true);
    RepaintOnModeChange = true;
    Lines.erase(Lines.begin() + row);
    reindex_lines(row);
    LeftEditLine = nullptr;
    FocusAfterRemoval(next, column);
    return true;
}

// The clipboard is outside input: the bytes must read completely as one record of the list's
// entry class before anything changes.
bool TVXSheet::ReadPastedRecord(const QByteArray& bytes, TVXDataClassObject& into) const {
    TVXDataObject* data = GetDataObject(Owner());
    TVXDataClass* dc = data && !Reference.isEmpty() ? data->GetListClass(Cp(Reference).c_str()) : nullptr;
    if (!dc || bytes.isEmpty()) return false;
    TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), bytes.size());
    stream.SetPosition(0);
    try {
        // A failed read may leave the object partly filled, which is why PasteLine reads into a
        // throwaway probe before it inserts anything.
        into.Read(&stream);
    } catch (const std::exception&) {
        return false;
    }
    return into.GetDataClass() == dc && stream.GetPosition() == stream.GetSize();
}

bool TVXSheet::PasteLine() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const QString format = QString::fromLatin1(VX_MIME_DOBJECT);
    if (!mime || !mime->hasFormat(format)) return false;
    const QByteArray bytes = mime->data(format);
    TVXDataClassObject probe;
    if (!ReadPastedRecord(bytes, probe)) return false;
    const int32_t i = ActiveLine ? ActiveLine->Index() : 0;
    // A refused value ends the paste, but the command counts as handled, so the result is true.
    if (!CommitActiveCell()) return true;
    const int32_t col = std::max(ActiveColumn(), 0);
    const bool focused = InternalFocused;
    InternalFocused = false; // the line is focused below, once its entry is filled
    TGridLine* line = InsertLine(i);
    InternalFocused = focused;
    if (!line) return false;
    // The same bytes read into the new entry itself, as they did into the probe.
    if (auto* entry = dynamic_cast<TVXDataClassObject*>(GetRowDataObject(i))) ReadPastedRecord(bytes, *entry);
    Paint();
    // The line edited before has moved to i + 1, but its controls still carry the path of row i.
    // Focusing the pasted line first makes the old one give up its controls; going back to it then
    // sets the right path. The cursor ends in the same record and column as before.
    FocusOnColRow(col, i);
    FocusOnColRow(col, i + 1);
    return true;
}

// ---- navigation

void TVXSheet::FocusOnColRow(int32_t col, int32_t row) {
    TGridLine* line = GetLine(row);
    if (!line) return;
    // SetMode runs the layout, which would focus the first usable cell by itself; that is held
    // back because the column is chosen below.
    AutoFocusCell = false;
    line->SetMode(glmEdit);
    AutoFocusCell = true;
    const int32_t n = static_cast<int32_t>(line->Cells.size());
    // A line without cells, such as an extra line made before the columns, is just switched to
    // edit mode.
    if (n == 0 || col >= GetColCnt()) return;
    for (int32_t k = 0; k < n; ++k) {
        TGridCell* cell = line->Cells[static_cast<size_t>((std::max(col, 0) + k) % n)].get();
        if (cell->Control && cell->Control->Widget()->isEnabled() && !cell->Control->Widget()->isHidden()) {
            if (!cell->Control->Widget()->hasFocus()) FocusControl(cell->Control->Widget());
            ActiveCellControl = cell->Control;
            return;
        }
    }
}

// Unlike FocusOnColRow it accepts no other column: if the cell cannot take the focus the answer is
// false, though the line stays in edit mode.
bool TVXSheet::SelectCell(int32_t col, int32_t row) {
    if (col < 0 || col >= GetColCnt() || row < 0 || row >= static_cast<int32_t>(Lines.size())) return false;
    TGridLine* line = Lines[static_cast<size_t>(row)].get();
    AutoFocusCell = false;
    line->SetMode(glmEdit);
    AutoFocusCell = true;
    if (col >= static_cast<int32_t>(line->Cells.size())) return false;
    TGridCell* cell = line->Cells[static_cast<size_t>(col)].get();
    if (!cell->Control || !CanTakeFocus(cell->Control->Widget())) return false;
    FocusControl(cell->Control->Widget());
    ActiveCellControl = cell->Control;
    return true;
}

// False means there is nowhere to go inside the sheet, and SheetCommand then moves the focus out
// of it. A refused value gives true, so the focus stays in the cell. The other three directions
// follow the same rule.
bool TVXSheet::GoUp() {
    if (!ActiveLine || ActiveLine->Index() == 0) return false;
    if (!CommitActiveCell()) return true;
    FocusOnColRow(std::max(ActiveColumn(), 0), ActiveLine->Index() - 1);
    return true;
}

bool TVXSheet::GoDown() {
    if (!ActiveLine || ActiveLine->Index() >= GetLineCnt() - 1) return false;
    if (!CommitActiveCell()) return true;
    FocusOnColRow(std::max(ActiveColumn(), 0), ActiveLine->Index() + 1);
    // The extra line is not edited in a cell, so the sheet itself holds the focus there and
    // receives Insert and Enter.
    if (ExtraLineShown && ActiveLine && ActiveLine->IsExtraLine()) setFocus();
    return true;
}

bool TVXSheet::GoLeft() {
    if (!ActiveLine || !ActiveCellControl) return false;
    if (!CommitActiveCell()) return true;
    const int32_t c = ActiveLine->IndexOfCellByControl(ActiveCellControl);
    if (c < 0 || c >= GetColCnt() || c >= static_cast<int32_t>(ActiveLine->Cells.size())) return false;
    // Disabled and hidden cells are passed over; running out of cells gives false and lets the
    // focus leave to the left.
    for (int32_t k = c - 1; k >= 0; --k) {
        TVXWinControl* ctl = ActiveLine->Cells[static_cast<size_t>(k)]->Control;
        if (ctl && ctl->Widget()->isEnabled() && !ctl->Widget()->isHidden()) {
            FocusControl(ctl->Widget());
            ActiveCellControl = ctl;
            return true;
        }
    }
    return false;
}

bool TVXSheet::GoRight() {
    if (!ActiveLine || !ActiveCellControl) return false;
    if (!CommitActiveCell()) return true;
    const int32_t c = ActiveLine->IndexOfCellByControl(ActiveCellControl);
    if (c < 0 || c >= GetColCnt()) return false;
    for (int32_t k = c + 1; k < static_cast<int32_t>(ActiveLine->Cells.size()); ++k) {
        TVXWinControl* ctl = ActiveLine->Cells[static_cast<size_t>(k)]->Control;
        if (ctl && ctl->Widget()->isEnabled() && !ctl->Widget()->isHidden()) {
            FocusControl(ctl->Widget());
            ActiveCellControl = ctl;
            return true;
        }
    }
    return false;
}

// Moves the active record one place up. An OnMoveLineUp handler replaces the built-in move
// altogether, and the program then has to change the list itself.
bool TVXSheet::MoveUp() {
    if (!ActiveLine) return false;
    const int32_t i = ActiveLine->Index();
    if (OnMoveLineUp) {
        OnMoveLineUp(this, i);
        return true;
    }
    if (i == 0 || ActiveLine->IsExtraLine()) return false;
    // The value has to be written while the path in the control still names this record.
    if (!CommitActiveCell()) return true;
    const int32_t col = std::max(ActiveColumn(), 0);
    TVXList* list = BoundList();
    if (!list || i >= static_cast<int32_t>(list->Count())) return false;
    TVXBasic* e = list->Extract(static_cast<uint16_t>(i));
    list->Insert(e, static_cast<uint16_t>(i - 1));
    std::swap(Lines[static_cast<size_t>(i)], Lines[static_cast<size_t>(i - 1)]);
    reindex_lines(i - 1);
    // The moved line is still in edit mode with the path of its old row. Focusing its former
    // neighbour and then the line itself renews the paths of the controls.
    FocusOnColRow(col, i);
    FocusOnColRow(col, i - 1);
    Paint();
    return true;
}

bool TVXSheet::MoveDown() {
    if (!ActiveLine) return false;
    const int32_t i = ActiveLine->Index();
    if (OnMoveLineDown) {
        OnMoveLineDown(this, i);
        return true;
    }
    // The last record stands at Lines.size() - 2: with three records there are four entries, and
    // row 2 cannot go further down.
    if (i >= static_cast<int32_t>(Lines.size()) - 2) return false;
    if (!CommitActiveCell()) return true;
    const int32_t col = std::max(ActiveColumn(), 0);
    TVXList* list = BoundList();
    if (!list || i + 1 >= static_cast<int32_t>(list->Count())) return false;
    TVXBasic* e = list->Extract(static_cast<uint16_t>(i));
    // After the extraction the later records have closed up, so i + 1 lands behind the next one: A
    // B C with i = 0 becomes B C and then B A C.
    list->Insert(e, static_cast<uint16_t>(i + 1));
    std::swap(Lines[static_cast<size_t>(i)], Lines[static_cast<size_t>(i + 1)]);
    reindex_lines(i);
    FocusOnColRow(col, i);
    FocusOnColRow(col, i + 1);
    Paint();
    return true;
}

// Row and column are found independently, and -1 stands for the one that was missed; a point below
// the lines can still have a column. Hidden columns take no width but keep their index.
std::pair<int32_t, int32_t> TVXSheet::xyToColRow(int32_t x, int32_t y) const {
    int32_t col = -1, row = -1, left = 2;
    for (int32_t k = 0; k < Columns.Count(); ++k) {
        const TGridColumn* c = Columns.GetItem(k);
        if (!c->Visible) continue;
        if (x >= left && x < left + c->Width + 1) {
            col = k;
            break;
        }
        left += c->Width + 1;
    }
    for (int32_t k = 0; k < GetLineCnt(); ++k) {
        const TGridLine* l = Lines[static_cast<size_t>(k)].get();
        if (y >= l->Top && y < l->Top + l->Height) {
            row = k;
            break;
        }
    }
    return {col, row};
}

void TVXSheet::LeaveEditMode() {
    if (ActiveLine) ActiveLine->SetMode(glmView);
    InternalFocused = false;
    ActiveLine = nullptr;
    ActiveCellControl = nullptr;
}

// Carries out the commands that the key and mouse handlers post to the sheet. They arrive later
// through the event loop, when the line may have been left, so the branches check the state again.
// The four directions fall back to moving the focus out of the sheet.
void TVXSheet::SheetCommand(int32_t code, intptr_t lParam) {
    switch (code) {
    case 1:
        if (!GoUp()) MoveFocusUp(this, aaUp, SkipOrder);
        break;
    case 2:
        if (!GoDown()) MoveFocusDown(this, aaDown, SkipOrder);
        break;
    case 3:
        if (!GoLeft()) MoveFocusLeft(this, aaLeft, SkipOrder);
        break;
    case 4:
        if (!GoRight()) MoveFocusRight(this, aaRight, SkipOrder);
        break;
    case 5: {
        // The mouse handler packs the cell into one number, with the column in the upper half:
        // column 3, row 5 is 3 * 65536 + 5 = 196613.
        const int32_t row = static_cast<int32_t>(lParam & 0xFFFF),
                      col = static_cast<int32_t>((lParam >> 16) & 0xFFFF);
        if (InternalFocused && row < GetLineCnt()) FocusOnColRow(col, row);
        break;
    }
    case 6:
        if (ActiveLine) {
            const int32_t i = ActiveLine->Index();
            const int32_t col = ActiveColumn();
            // The copy goes below the active line, so the active row and the paths of its controls
            // stay valid until the focus moves on.
            if (internalInsertCopyOfDataLine(i + 1, i, true) && col >= 0) FocusOnColRow(col, i + 1);
        }
        break;
    case 7:
        if (ActiveLine) DeleteLine(ActiveLine->Index());
        break;
    case 12:
        LeaveEditMode();
        break;
    case 13:
        MoveUp();
        break;
    case 14:
        MoveDown();
        break;
    case 15:
        CopyLine();
        break;
    case 16:
        CutLine();
        break;
    case 17:
        PasteLine();
        break;
    default:
        break; // 8 to 11 and unknown codes
    }
}

// ---- what the cell controls call

void TVXSheet::DataChanged() {
    if (OnDataChanged && ActiveCellControl)
        OnDataChanged(this, LastActive, ActiveCellControl->SheetColumn, ActiveCellControl->Reference);
}

// Refreshes the other columns of the edited line that show the same item, for instance a number
// beside a choice. An empty ref means the item of the active column. The active cell is left out,
// so the text being typed is not overwritten.
void TVXSheet::UpdateCells(const QString& ref) {
    if (!ActiveLine || !ActiveCellControl || ActiveCellControl->Sheet != this) return;
    const int32_t active = ActiveCellControl->SheetColumn;
    TGridColumn* own = Columns.GetItem(active);
    const QString r = ref.isEmpty() && own ? own->Reference : ref;
    if (r.isEmpty()) return;
    for (auto& cell : ActiveLine->Cells) {
        TGridColumn* col = cell->Column;
        if (cell->Index() == active || !col->Visible || col->Reference != r) continue;
        eEnableCell state = col->Enabled ? ecEnabled : ecDisabled;
        if (OnEditControlEnable)
            OnEditControlEnable(this, ActiveLine->Index(), cell->Index(), col->Name, state);
        // Called for the new text; the height it returns is not used, so the line keeps its height
        // until the next layout.
        cell->SetTextComputeMinHeight(ActiveLine->Mode);
        if (cell->Control) {
            cell->Control->GetData();
            cell->Control->Widget()->setEnabled(state == ecEnabled);
            cell->Control->Widget()->setVisible(state != ecHidden);
        }
    }
    update();
}

// Finds the line by the middle of the button and makes it the edited one.
void TVXSheet::ButtonFocused(TVXWinControl* button) {
    const QRect g = button->Widget()->geometry();
    const auto [col, row] = xyToColRow(g.left() + g.width() / 2, g.top() + g.height() / 2);
    (void)col;
    if (row >= 0 && row < GetLineCnt() && ActiveLine != GetLine(row)) GetLine(row)->SetMode(glmEdit);
}

// The outputs are written only when the answer is true; a control of another sheet gives false.
bool TVXSheet::FindCellByControl(TVXWinControl* control, int32_t& line, int32_t& cell, QString& column) {
    if (!ActiveLine || !control || control->Sheet != this) return false;
    const int32_t c = ActiveLine->IndexOfCellByControl(control);
    if (c < 0 || c >= static_cast<int32_t>(ActiveLine->Cells.size())) return false;
    line = ActiveLine->Index();
    cell = c;
    column = ActiveLine->Cells[static_cast<size_t>(c)]->Column->Name;
    return true;
}

// Ignored while the sheet itself loads or moves controls, so those steps do not change the active
// cell.
void TVXSheet::SubComponentFocused(TVXWinControl* control) {
    if (!PaintingCells) ActiveCellControl = control;
}

void TVXSheet::OnPaste() {
    if (ActiveLine) ActiveLine->SetMode(glmEdit);
}

// The handler gets the address of the value as an untyped argument and has to read it by the
// column: an int32_t here, a double for real numbers, and for texts the address of a const char
// pointer.
void TVXSheet::onValidateInt(TVXWinControl* sender, int32_t value, TVXString& msg, bool& rslt) {
    rslt = true;
    if (ActiveLine && ActiveCellControl && OnValidateField)
        OnValidateField(sender, ActiveCellControl->SheetColumn, ActiveLine->Index(), &value,
                        ActiveCellControl->Reference, msg, rslt);
}

void TVXSheet::onValidateDouble(TVXWinControl* sender, double value, TVXString& msg, bool& rslt) {
    rslt = true;
    if (ActiveLine && ActiveCellControl && OnValidateField)
        OnValidateField(sender, ActiveCellControl->SheetColumn, ActiveLine->Index(), &value,
                        ActiveCellControl->Reference, msg, rslt);
    // The edit leaves its bounds to this check while the sheet validates for it: the column's
    // bounds hold as well.
    if (auto* edit = dynamic_cast<TVXDoubleEdit*>(sender); rslt && edit)
        rslt = edit->WithinBounds(value, msg);
}

void TVXSheet::onValidateString(TVXWinControl* sender, const char* value, TVXString& msg, bool& rslt) {
    rslt = true;
    if (ActiveLine && ActiveCellControl && OnValidateField)
        OnValidateField(sender, ActiveCellControl->SheetColumn, ActiveLine->Index(), &value,
                        ActiveCellControl->Reference, msg, rslt);
}

// ---- cells refreshed by the program

void TVXSheet::SetCellText(int32_t col, int32_t row, const QString& text) {
    if (col < 0 || col >= GetColCnt() || row < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    TGridLine* line = Lines[static_cast<size_t>(row)].get();
    if (col >= static_cast<int32_t>(line->Cells.size())) return;
    line->Cells[static_cast<size_t>(col)]->Text = text;
    line->Cells[static_cast<size_t>(col)]->FixedText = true;
    ClearAndRepaintCell(col, row);
}

// Note the order, row before column, the reverse of SetCellText. A button being edited changes at
// once; for other lines the index is kept until they are next painted.
void TVXSheet::SetCellImageIndex(int32_t row, int32_t col, int32_t image) {
    if (row < 0 || col < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    TGridLine* line = Lines[static_cast<size_t>(row)].get();
    if (col >= static_cast<int32_t>(line->Cells.size())) return;
    TGridCell* cell = line->Cells[static_cast<size_t>(col)].get();
    cell->ImageIndex = image;
    if (auto* b = dynamic_cast<TVXButton*>(cell->Control); b && cell->Column->ColumnType == gctButton) {
        b->SetImageIndex(static_cast<uint16_t>(image));
        b->update();
    }
}

// Brings one cell up to date without a layout: the control reads its value again, the text is
// rebuilt and just the cell's rectangle is repainted. The line keeps its height even if the new
// text needs more.
void TVXSheet::ClearAndRepaintCell(int32_t col, int32_t row) {
    if (col < 0 || col >= GetColCnt() || row < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    TGridLine* line = Lines[static_cast<size_t>(row)].get();
    if (col >= static_cast<int32_t>(line->Cells.size())) return;
    TGridCell* cell = line->Cells[static_cast<size_t>(col)].get();
    eEnableCell state = cell->Column->Enabled ? ecEnabled : ecDisabled;
    if (OnEditControlEnable) OnEditControlEnable(this, row, col, cell->Column->Name, state);
    if (cell->Control) {
        cell->Control->GetData();
        cell->Control->Widget()->setEnabled(state == ecEnabled);
        cell->Control->Widget()->setVisible(state != ecHidden);
    }
    cell->SetTextComputeMinHeight(line->Mode);
    update(QRect(cell->Column->Left + 2, line->Top, cell->Column->Width, line->Height));
}

void TVXSheet::RepaintLine(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(Lines.size())) return;
    const TGridLine* line = Lines[static_cast<size_t>(row)].get();
    update(QRect(0, line->Top, width(), line->Height));
}

// ---- columns typed, settings

void TVXSheet::TypeColumns() {
    if (!ColumnsTyped) {
        for (int32_t k = 0; k < Columns.Count(); ++k) {
            // The type must come first, since the choice of control depends on it.
            Columns.GetItem(k)->DetermineDataType();
            Columns.GetItem(k)->CreateEditControl();
        }
        // Lines made before the columns existed get their cells now.
        for (auto& line : Lines)
            if (!line->IsExtraLine() && line->Cells.size() < static_cast<size_t>(Columns.Count()))
                for (int32_t k = static_cast<int32_t>(line->Cells.size()); k < Columns.Count(); ++k)
                    line->Cells.push_back(std::make_unique<TGridCell>(line.get(), Columns.GetItem(k)));
        // Set up like the columns' expression controls, hidden and unable to take the focus; it
        // serves for measuring alone.
        MeasureEdit = new TVXMultiLineEdit(this, this);
        MeasureEdit->hide();
        MeasureEdit->SetExprAutoDivide(true);
        MeasureEdit->SetAutoHeight(true);
        MeasureEdit->setFocusPolicy(Qt::NoFocus);
        ColumnsTyped = true;
    }
    if (!OnSelectionSetParams) return;
    // The extra line has no record, so there is no row to ask choices for.
    if (ExtraLineShown && LastActive == GetLineCnt() - 1) return;
    for (int32_t k = 0; k < Columns.Count(); ++k) {
        TGridColumn* c = Columns.GetItem(k);
        auto* sel = dynamic_cast<TVXSelection*>(c->EditControl);
        if (!c->Visible || c->ColumnType != gctSelection || !sel) continue;
        SelItem* table = nullptr;
        OnSelectionSetParams(this, LastActive, k, objectName(), &table);
        sel->SetParams(table);
        if (OnSelectionSetSpecParams) {
            BookCodeItem* codes = nullptr;
            OnSelectionSetSpecParams(this, LastActive, k, objectName(), &codes);
            sel->SetSpecParams(codes);
        }
    }
}

// The question starts from visible here, while Paint starts from the column's present state; a
// handler that leaves the flag alone thus shows the column.
void TVXSheet::CheckColVisibility() {
    if (!OnColumnShow) return;
    for (int32_t k = 0; k < Columns.Count(); ++k) {
        bool visible = true;
        OnColumnShow(this, k, Columns.GetItem(k)->Name, visible);
        Columns.GetItem(k)->SetVisible(visible);
    }
}

// The handler's answer is kept after the first question, with values below 1 replaced by 20.
// Without a handler the 20 is not stored, so one set later is still asked.
int32_t TVXSheet::GetSelMenuBreakCount() {
    if (SelMenuBreakCountCache > 0) return SelMenuBreakCountCache;
    if (!OnSelMenuBreakCount) return 20;
    int32_t n = 0;
    OnSelMenuBreakCount(this, n);
    SelMenuBreakCountCache = n < 1 ? 20 : n;
    return SelMenuBreakCountCache;
}

// Asks for new choice tables in the other columns of the edited line that are bound to ref, as
// when their choices depend on a value just changed.
void TVXSheet::UpdateSelection(const QString& ref) {
    if (!ActiveLine || ref.isEmpty()) return;
    const int32_t active = ActiveColumn();
    for (auto& cell : ActiveLine->Cells) {
        TGridColumn* col = cell->Column;
        if (cell->Index() == active || !col->Visible || col->Reference != ref) continue;
        eEnableCell state = col->Enabled ? ecEnabled : ecDisabled;
        if (OnEditControlEnable)
            OnEditControlEnable(this, ActiveLine->Index(), cell->Index(), col->Name, state);
        if (cell->Control) col->SelSetParams(cell->Control);
    }
}

// The reverse of SetVisualStyle: finds out whether the five single settings together still make up
// a named style. Turning the header off in a table sheet, for example, gives svsNone.
void TVXSheet::MatchVisualStyle() {
    if (ShowHeader && ShowGridLines && ExtraLineStyle == elsTable && ExtraLineShown && ShowBorder)
        VisualStyle = svsTable;
    else if (!ShowHeader && !ShowGridLines && ExtraLineStyle == elsGrid && ExtraLineShown && !ShowBorder)
        VisualStyle = svsGrid;
    else
        VisualStyle = svsNone;
}

void TVXSheet::SetVisualStyle(TSheetVisualStyle v) {
    if (VisualStyle == v) return;
    VisualStyle = v;
    // svsNone names no settings, so choosing it leaves the five as they are.
    if (v != svsNone) {
        const bool table = v == svsTable;
        ShowHeader = table;
        ShowGridLines = table;
        ExtraLineStyle = table ? elsTable : elsGrid;
        ExtraLineShown = true;
        ShowBorder = table;
    }
    _determine_header_height();
    Paint();
}

// Lines is not touched: the extra line stays in it, and GetLineCnt decides whether it counts.
void TVXSheet::SetShowExtraLine(bool v) {
    if (ExtraLineShown == v) return;
    ExtraLineShown = v;
    MatchVisualStyle();
    Paint();
}

void TVXSheet::SetShowHeader(bool v) {
    if (ShowHeader == v) return;
    ShowHeader = v;
    MatchVisualStyle();
    _determine_header_height();
    Paint();
}

void TVXSheet::SetShowGridLines(bool v) {
    if (ShowGridLines == v) return;
    ShowGridLines = v;
    MatchVisualStyle();
    Paint();
}

void TVXSheet::SetExtraLineStyle(TSheetExtraLineStyle v) {
    if (ExtraLineStyle == v) return;
    ExtraLineStyle = v;
    MatchVisualStyle();
    Paint();
}

void TVXSheet::SetShowBorder(bool v) {
    if (ShowBorder == v) return;
    ShowBorder = v;
    MatchVisualStyle();
    Paint();
}

void TVXSheet::SetAutoWitdh(bool v) {
    AutoWidth = v;
    Paint();
}

void TVXSheet::SetAutoHeight(bool v) {
    AutoHeight = v;
    Paint();
}

void TVXSheet::SetHeaderFont(const QFont& f) {
    HeaderFont = f;
    _determine_header_height();
}

void TVXSheet::SetExtraLineFont(const QFont& f) {
    ExtraLineFont = f;
    if (ExtraLineShown) Paint();
}

// The controls hold their own copy of this setting, taken when they were made, so existing ones
// have to be told; controls made later take it from the sheet.
void TVXSheet::SetInactiveColorUse(bool value) {
    InactiveColorUse = value;
    for (int32_t k = 0; k < Columns.Count(); ++k)
        if (TVXWinControl* c = Columns.GetItem(k)->EditControl) c->SetInactiveColorUse(value);
}

void TVXSheet::SetInactiveColor(uint32_t color) {
    InactiveColor = color;
    for (int32_t k = 0; k < Columns.Count(); ++k)
        if (TVXWinControl* c = Columns.GetItem(k)->EditControl) c->SetInactiveColor(color);
}

// ---- painting and sizes

int32_t TVXSheet::_determine_header_height() {
    HeaderHeight = ShowHeader ? static_cast<int32_t>(QFontMetrics(HeaderFont).height() * 1.3) : 0;
    return HeaderHeight;
}

// The header starts at 2 and two more pixels follow it: a header of 16 puts the first line at 20.
int32_t TVXSheet::FirstLineTop() const {
    return ShowHeader ? HeaderHeight + 4 : 2;
}

// Fits the sheet to its contents in the directions set to automatic. Widths of 100 and 60 give 162
// with the separators, plus 3 for the border: 165, and not less than 50.
void TVXSheet::RecalcSize() {
    if (AutoWidth) {
        int32_t w = 0;
        for (int32_t k = 0; k < Columns.Count(); ++k)
            if (Columns.GetItem(k)->Visible) w += Columns.GetItem(k)->Width + 1;
        resize(std::max(w + 3, 50), height());
    }
    if (AutoHeight) {
        int32_t h = 0;
        for (int32_t k = 0; k < GetLineCnt(); ++k)
            h += Lines[static_cast<size_t>(k)]->Height + 1;
        // The sum leaves one pixel below the last line, which paintEvent needs in order to draw
        // it. Two lines of 20 under a header of 16 give 42 + 20 = 62, and the second line ends at
        // 41 + 20 = 61. An empty sheet keeps room for one more header height.
        resize(width(), ShowHeader ? std::max(h + HeaderHeight + 4, 2 * HeaderHeight + 4) : h + 3);
        if (OnResize) OnResize(this);
    }
}

// Works out the layout and draws nothing itself; update() asks for the drawing at the end. The
// order matters: types and visibility decide what is measured, the heights decide the size, and
// the controls go to the finished places. Handlers and resizing called on the way may ask for
// another layout, and inPaint_ makes such a nested call return.
void TVXSheet::Paint() {
    if (!Ready || inPaint_) return;
    inPaint_ = true;
    TypeColumns();
    for (int32_t k = 0; k < Columns.Count(); ++k) {
        bool visible = Columns.GetItem(k)->Visible;
        if (OnColumnShow) OnColumnShow(this, k, Columns.GetItem(k)->Name, visible);
        // An unchanged state returns at once; a newly hidden column gives up its value here,
        // before the lines are measured without it.
        Columns.GetItem(k)->SetVisible(visible);
    }
    // Lines are measured first, so that the size rules see their heights.
    int32_t y = FirstLineTop();
    for (int32_t k = 0; k < GetLineCnt(); ++k) {
        TGridLine* line = Lines[static_cast<size_t>(k)].get();
        line->Top = y;
        line->Measure();
        y += line->Height + 1;
    }
    RecalcSize();
    PlaceControls();
    inPaint_ = false;
    update();
}

// Puts the controls of the edited line over the places of its cells. It repeats the column
// arithmetic of the line painting, Width + 1 per visible column, so a control covers exactly the
// column painted in the other lines.
void TVXSheet::PlaceControls() {
    if (!ActiveLine) return;
    int32_t x = 0;
    PaintingCells = true;
    const int32_t top = ActiveLine->Top, lineH = ActiveLine->Height;
    for (auto& cell : ActiveLine->Cells) {
        TGridColumn* col = cell->Column;
        if (!col->Visible) {
            // A column hidden while its line is edited takes its control away as well.
            if (cell->Control) cell->Control->Widget()->hide();
            continue;
        }
        col->Left = x;
        if (TVXWinControl* c = cell->Control) {
            QWidget* w = c->Widget();
            int32_t h = FieldHeight();
            // Buttons have their own height, multi-line edits keep the one they have grown to, and
            // the rest get the field height.
            if (dynamic_cast<TVXButton*>(c)) h = ButtonHeight();
            if (dynamic_cast<TVXMultiLineEdit*>(c)) h = w->height();
            int32_t left = x + 3, width = col->Width - 2;
            if (auto* box = dynamic_cast<TVXCheckBox*>(c)) {
                if (!col->StaticText.isEmpty()) {
                    cell->SetText(col->StaticText);
                    // The text the program gave the cell, as the other lines show it.
                    box->setText(cell->Text);
                }
                if (col->ContentAlignment == taCenter && box->text().isEmpty()) {
                    // A centred box without a caption is narrowed to 13 pixels. In a column 100
                    // wide it starts at x + 3 + 49 - 6 = x + 46.
                    left = x + 3 + (col->Width - 2) / 2 - 6;
                    width = 13;
                }
            }
            if (auto* b = dynamic_cast<TVXButton*>(c)) {
                if (cell->ImageIndex >= 0) b->SetImageIndex(static_cast<uint16_t>(cell->ImageIndex));
                QString caption = col->StaticText;
                if (OnButtonTextChanged)
                    OnButtonTextChanged(this, cell->Index(), ActiveLine->Index(), caption);
                b->setText(caption);
            }
            // Centred like the painted fields: in a line of 40 a control of 20 starts at top + 1 +
            // 9.
            w->setGeometry(left, top + 1 + (lineH - 2 - h) / 2, width, h);
            if (!w->property("vxSheetHidden").toBool()) w->show();
        }
        x += col->Width + 1;
    }
    PaintingCells = false;
    // When the sheet itself has the focus, it is passed on to the active cell, so typing goes
    // there. FocusOnColRow and SelectCell switch this off while they pick the cell, and the extra
    // line keeps the focus on the sheet.
    if (AutoFocusCell && InternalFocused && ActiveCellControl && hasFocus() && !ActiveLine->IsExtraLine() &&
        CanTakeFocus(ActiveCellControl->Widget()))
        FocusControl(ActiveCellControl->Widget());
}

// Computes the header's cells apart from the drawing. They cover the width without a gap on the
// right: a last cell with column -1 fills what the columns leave, or the whole width when none is
// visible.
std::vector<TSheetHeaderCell> TVXSheet::HeaderCells() const {
    std::vector<TSheetHeaderCell> out;
    const int32_t W = width();
    int32_t x = 0;
    bool any = false;
    for (int32_t k = 0; k < Columns.Count(); ++k) {
        const TGridColumn* c = Columns.GetItem(k);
        if (!c->Visible) continue;
        any = true;
        const int32_t column = k;
        // A spanning cell also covers the next columns by index, shown or not.
        int32_t w = c->Width;
        // Advancing k swallows the covered columns, so they get no cell of their own. Widths 50
        // and 40 with a span of 1 give 50 + 41 = 91.
        for (int32_t n = 0; n < c->HeaderColSpan && k + 1 < Columns.Count(); ++n)
            w += Columns.GetItem(++k)->Width + 1;
        const int32_t x1 = x + 2;
        if (x + 1 + 2 < W) {
            // A cell reaching the right border is cut at W - 2 and marked open, which leaves out
            // its right edge.
            const bool edge = x1 + w + 1 > W - 2;
            out.push_back({column, x1, edge ? W - 2 - x1 : w, edge});
        }
        x += w + 1;
    }
    if (!any)
        out.push_back({-1, 2, W - 4, true});
    else if (x + 4 < W)
        out.push_back({-1, x + 2, W - 4 - x, true});
    return out;
}

void TVXSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole area is filled because Qt does not erase this widget first.
    p.fillRect(rect(), palette().color(QPalette::Window));
    const int32_t W = width(), H = height();
    if (ShowBorder) {
        const int l = 0, t = 0, r = W, b = H;
        p.setPen(Ref(0x808080));
        p.drawPolyline(QPolygon({QPoint(l, b - 2), QPoint(l, t), QPoint(r, t)}));
        p.setPen(Ref(0x696969));
        p.drawPolyline(QPolygon({QPoint(l + 1, b - 3), QPoint(l + 1, t + 1), QPoint(r, t + 1)}));
        p.setPen(Ref(0xE3E3E3));
        p.drawPolyline(QPolygon({QPoint(l + 1, b - 2), QPoint(r - 2, b - 2), QPoint(r - 2, t + 1)}));
        p.setPen(Ref(0xFFFFFF));
        p.drawPolyline(QPolygon({QPoint(l, b - 1), QPoint(r - 1, b - 1), QPoint(r - 1, t)}));
    }
    const QColor face = palette().color(QPalette::Button);
    auto frame = [&](const QRect& r, bool open) {
        p.fillRect(r, face);
        p.setPen(Ref(0xFFFFFF));
        p.drawPolyline(
            QPolygon({QPoint(r.left(), r.bottom()), QPoint(r.left(), r.top()), QPoint(r.right(), r.top())}));
        p.setPen(Ref(0x696969));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if (!open) p.drawLine(r.right(), r.bottom(), r.right(), r.top());
    };
    if (ShowHeader) {
        for (const TSheetHeaderCell& h : HeaderCells()) {
            const QRect r(h.Left, 2, h.Width, HeaderHeight);
            frame(r, h.Open);
            const TGridColumn* c = Columns.GetItem(h.Column);
            if (!c) continue;
            p.setFont(HeaderFont);
            p.setPen(palette().color(QPalette::ButtonText));
            const QRect tr = r.adjusted(2, 1, -2, -1);
            p.drawText(tr, Qt::AlignVCenter | Qt::TextSingleLine | ToQt(c->CaptionAlignment),
                       QFontMetrics(HeaderFont).elidedText(c->Caption, Qt::ElideRight, tr.width()));
        }
    }
    const QColor gridPen = Ref(Globals ? Globals->InactiveColor : 0xFFFFFF).darker(115);
    if (ShowGridLines && Columns.Count() > 0) {
        p.setPen(gridPen);
        int32_t x = 0;
        for (int32_t k = 0; k < Columns.Count(); ++k) {
            TGridColumn* c = Columns.GetItem(k);
            if (!c->Visible) continue;
            x += c->Width + 1;
            // With automatic width the sheet ends right after the last column, where the border
            // stands in for the separator.
            if (AutoWidth && k == Columns.Count() - 1) break;
            if (x + 1 < W - 2) p.drawLine(x + 1, HeaderHeight + 3, x + 1, H - 2);
        }
    }
    for (int32_t k = 0; k < GetLineCnt(); ++k) {
        TGridLine* line = Lines[static_cast<size_t>(k)].get();
        // A line that does not fit completely is not drawn, nor are those after it; their layout
        // stays as it was.
        if (line->Top + line->Height >= H) break;
        line->Paint(p);
        const int32_t y = line->Top + line->Height + 1;
        // With automatic height the line under the last row would fall on the bottom border.
        if (ShowGridLines && !(AutoHeight && k == GetLineCnt() - 1)) {
            p.setPen(gridPen);
            p.drawLine(2, y - 1, W - 2, y - 1);
        }
    }
}

// ---- events

bool TVXSheet::event(QEvent* e) {
    // Sheet commands are custom events, numbered above QEvent::User. They are taken here before
    // the shared control handling sees them, and Handled is set for the sender.
    if (e->type() > QEvent::User) {
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e); m && m->Msg == WM_SHEET_COMMAND) {
            SheetCommand(static_cast<int32_t>(m->WParam), m->LParam);
            m->Handled = true;
            return true;
        }
    }
    if (ControlEvent(e)) return true;
    return QWidget::event(e);
}

void TVXSheet::keyPressEvent(QKeyEvent* e) {
    QWidget::keyPressEvent(e);
}

void TVXSheet::InheritedKeyPress(QKeyEvent* e) {
    QWidget::keyPressEvent(e);
}

void TVXSheet::WMKeyDown(QKeyEvent* e) {
    if (ActiveLine) {
        if (e->key() == Qt::Key_Insert) {
            // On the extra line Insert makes an empty record at once; on a record it posts the
            // command that copies it, which runs after this key event has been dealt with.
            if (ActiveLine->IsExtraLine())
                AddLine();
            else
                PostVXMessage(this, WM_SHEET_COMMAND, 6, 0);
            e->accept();
            return;
        }
        // Enter on the extra line adds a record too, except with Ctrl held, which goes on to the
        // common key handling.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            !(e->modifiers() & Qt::ControlModifier) && ActiveLine->IsExtraLine()) {
            AddLine();
            e->accept();
            return;
        }
    }
    TVXWinControl::WMKeyDown(e);
}

// The key handlers here post a command instead of moving at once: the command runs after the key
// event is finished, when the controls can change hands without disturbing the one still handling
// the key.
bool TVXSheet::OnVK_LEFT() {
    PostVXMessage(this, WM_SHEET_COMMAND, 3, 0);
    return false;
}
bool TVXSheet::OnVK_RIGHT() {
    PostVXMessage(this, WM_SHEET_COMMAND, 4, 0);
    return false;
}
bool TVXSheet::OnVK_UP() {
    PostVXMessage(this, WM_SHEET_COMMAND, 1, 0);
    return false;
}
bool TVXSheet::OnVK_DOWN() {
    PostVXMessage(this, WM_SHEET_COMMAND, 2, 0);
    return false;
}
bool TVXSheet::OnPageUp() {
    PostVXMessage(this, WM_SHEET_COMMAND, 10, 0);
    return false;
}
bool TVXSheet::OnPageDown() {
    PostVXMessage(this, WM_SHEET_COMMAND, 11, 0);
    return false;
}
bool TVXSheet::OnHome() {
    PostVXMessage(this, WM_SHEET_COMMAND, 8, 0);
    return false;
}
bool TVXSheet::OnEnd() {
    PostVXMessage(this, WM_SHEET_COMMAND, 9, 0);
    return false;
}
bool TVXSheet::OnVK_INSERT() {
    return false;
}
bool TVXSheet::OnCtrlDelete() {
    PostVXMessage(this, WM_SHEET_COMMAND, 7, 0);
    return false;
}

void TVXSheet::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    QWidget* before = QApplication::focusWidget();
    // Taking the focus first makes the cell edited so far give up its value. If it refuses, the
    // focus is back in that cell and the click is dropped below.
    setFocus(Qt::MouseFocusReason);
    QWidget* after = QApplication::focusWidget();
    if (before == after && after != this) return; // a cell edit kept the focus (refused value)
    // Set by focusInEvent; without it the sheet did not really get the focus and must not start an
    // edit.
    if (!InternalFocused) return;
    const QPoint pos = e->position().toPoint();
    const auto [col, row] = xyToColRow(pos.x(), pos.y());
    if (col < 0 || row < 0) {
        // Beside the cells: the line last edited takes the keys, as when the sheet is tabbed into.
        if (!ActiveLine && GetLineCnt() > 0)
            FocusOnColRow(0, LastActive >= 0 && LastActive < GetLineCnt() ? LastActive : GetLineCnt() - 1);
        return;
    }
    if (row == GetLineCnt() - 1 && ExtraLineShown) {
        // The new line is edited at the cell clicked, as any other line is.
        if (TGridLine* line = AddLine()) FocusOnColRow(col, line->Index());
        return;
    }
    // Posted and then delivered at once for this sheet, so commands already waiting run first and
    // in their order. After that the clicked line is in edit mode and its controls exist.
    PostVXMessage(this, WM_SHEET_COMMAND, 5, (static_cast<intptr_t>(col) << 16) | row);
    QCoreApplication::sendPostedEvents(this);
    if (ActiveLine && col < static_cast<int32_t>(ActiveLine->Cells.size())) {
        TVXWinControl* c = ActiveLine->Cells[static_cast<size_t>(col)]->Control;
        if (c && c->Widget()->isEnabled()) {
            // The press reached the sheet, because the button or check box was just painted at
            // that moment. The click is passed on to the real control, queued so that it comes
            // after this mouse event; one click is thus enough.
            if (auto* b = dynamic_cast<QAbstractButton*>(c->Widget()))
                QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
        }
    }
}

void TVXSheet::focusInEvent(QFocusEvent* e) {
    // Acts when the focus enters the sheet from outside. A nonzero depth means SetMode has parked
    // the focus here while it hides a control, which must not open a line.
    if (!InternalFocused && ModeSwitchDepth == 0) {
        InternalFocused = true;
        // A click places the editing at the cell clicked itself: an editor opened here first
        // would take the keys meant for that cell.
        if (GetLineCnt() > 0 && e->reason() != Qt::MouseFocusReason) {
            // Editing resumes at the line used last; if that is gone, the last line is taken.
            const int32_t row = LastActive >= 0 && LastActive < GetLineCnt() ? LastActive : GetLineCnt() - 1;
            if (ActiveLine != GetLine(row)) FocusOnColRow(0, row);
        }
    }
    QWidget::focusInEvent(e);
}

// Follows the focus through the application. A move into one of the sheet's controls makes that
// cell the active one. A move from the sheet to a foreign widget of the same window ends the
// editing. When the application loses the focus, now is null and the line stays open.
void TVXSheet::FocusChanged(QWidget* old, QWidget* now) {
    auto ours = [this](QWidget* w) {
        if (!w) return false;
        if (w == this) return true;
        // A cell control is recognised by its Sheet link, set in CreateEditControl, so the parent
        // chain is not searched.
        const TVXWinControl* c = TVXWinControl::Of(w);
        return c && c->Sheet == this;
    };
    if (now && ours(now) && now != this) {
        if (TVXWinControl* c = TVXWinControl::Of(now)) SubComponentFocused(c);
        InternalFocused = true;
        return;
    }
    if (!ours(old) || !now || ours(now)) return;
    // A dialog or menu in another window keeps the line; another control of this form ends it.
    if (now->window() != window()) return;
    LeftEditLine = nullptr;
    LeaveEditMode();
}
