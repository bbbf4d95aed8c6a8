/*
 * Edits a double that is shown as text and may be bound to a path in a data object. GetData
 * formats the stored value into the field; SetData goes the other way, evaluating, rounding and
 * checking before it stores, then calls GetData so that the field shows what was stored. NaN
 * stands for a value not given throughout and is shown as empty text. ReplayValue uses the same
 * path with soUndoSet, which skips the required, sign and range checks and the change callbacks.
 */
#include "VXDoubleEdit.h"

#include "VXBasic.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXSheetLink.h"

#include <cmath>

TVXDoubleEdit::TVXDoubleEdit(QWidget* parent, TVXComponent* owner) : TVXValueEdit(parent, owner) {
    SetAlignment(almRight);
    Tag = TAG_VX_DOUBLEEDIT;
}

void TVXDoubleEdit::CreateWnd() {
    TVXValueEdit::CreateWnd();
    Tag = TAG_VX_DOUBLEEDIT;
    NavMarks = NAV_CONTROL;
}

// Every character is let in because the text is evaluated as an expression later, in SetData.
bool TVXDoubleEdit::IsAllowedChar(char) const {
    return true;
}

// Halves go upwards, also below zero: with two decimals 2.125 gives 2.13 and -2.125 gives -2.12.
// Zero or negative decimals round to a whole number.
double TVXDoubleEdit::RoundTo(double x, int32_t decimals) {
    if (std::isnan(x)) return x;
    double f = 1;
    for (int32_t i = 0; i < decimals; ++i)
        f *= 10;
    return std::floor(x * f + 0.5) / f;
}

QString TVXDoubleEdit::FormatValue(double value) const {
    if (std::isnan(value)) return QString();
    // Values this large are printed as plain digits without grouping.
    if (std::fabs(value) > 9e15) {
        TVXString plain;
        plain.PrintF("%.*f", DecimalPlaces < 0 ? 0 : DecimalPlaces, value);
        return VXToQString(plain);
    }
    // DecimalPlacesFixed adds nothing: the fixed text already carries DecimalPlaces decimals.
    return VXFormatNumber(value, DecimalPlaces, VXUseGrouping(this));
}

void TVXDoubleEdit::GetData() {
    RecordReload();
    if (TVXDataObject* data = BoundData()) setText(FormatValue(data->GetDouble(Path().c_str())));
}

bool TVXDoubleEdit::WithinBounds(double x, TVXString& message) const {
    // Limits of 0 and 0 mean no limits. Otherwise both ends are allowed: for 0 to 100, 100 passes
    // and 100.5 is refused.
    if (!(MinValue < MaxValue || std::fabs(MinValue) > 0.0001) || (x >= MinValue && x <= MaxValue))
        return true;
    const QString range =
        VXFormatNumber(MinValue, DecimalPlaces, true) + " - " + VXFormatNumber(MaxValue, DecimalPlaces, true);
    message =
        "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n"_vx + VXFromQString(range);
    return false;
}

// A null value means the typed text is to be read; a pointer brings a figure from the program.
// False means nothing was stored and the text stays as it was typed.
bool TVXDoubleEdit::SetData(void* value, eSetOperation operation) {
    TVXDataObject* data = BoundData();
    double x = NAN;
    if (value) {
        x = RoundTo(*static_cast<double*>(value), DecimalPlaces);
    } else {
        if (!VXEvaluateEditText(this, x)) return false;
        if (!std::isnan(x)) {
            TVXString fixed;
            fixed.PrintF("%.*f", DecimalPlaces < 0 ? 0 : DecimalPlaces, x);
            // Measures the whole text, sign and decimal point included: with two decimals, twelve
            // digits before the point make 15 characters and pass, thirteen make 16 and do not.
            if (fixed.Length() > 15) {
                TVXString message;
                message.PrintF(
                    "Zapsaný údaj je příliš velký. Číslo může mít nejvýše %d platných číslic."_vx.c_str(),
                    15);
                VXWarning(message);
                return false;
            }
            x = RoundTo(x, DecimalPlaces);
        }
    }
    // A replayed empty text is the not-given value it was.
    if (std::isnan(x) && !allowedNaN && operation != soUndoSet) {
        VXWarning("Hodnota musí být zadána."_vx);
        return false;
    }
    if (!std::isnan(x) && operation != soUndoSet) {
        // Only what the valuer typed: a figure the program sets is not refused.
        if (!value && !VXAcceptSign(this, x)) return false;
        // A handler replaces the range check; MinValue and MaxValue count only without one.
        if (OnValidate) {
            bool valid = true;
            TVXString message;
            OnValidate(this, x, message, valid);
            if (!valid) {
                VXWarning(message);
                return false;
            }
        } else if (TVXString message; !WithinBounds(x, message)) {
            VXWarning(message);
            return false;
        }
    }
    if (!data) {
        setText(FormatValue(x));
        if (OnChangeData) OnChangeData(this, x, false);
    } else {
        const TVXString path = Path();
        const double stored = data->GetDouble(path.c_str());
        // NaN never equals itself, so two values not given have to be matched separately.
        const bool same = (std::isnan(stored) && std::isnan(x)) || stored == x;
        if (!same) {
            data->SetDouble(path.c_str(), x);
            if (operation != soUndoSet && ControlFunction == cfNormal) {
                if (OnChangeData) OnChangeData(this, x, false);
                if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
            }
        }
        // Only entering the same number again leaves the sheet untold.
        if (!(same && !std::isnan(x)))
            if (IVXSheet* sheet = SheetLink()) sheet->DataChanged();
    }
    GetData();
    return true;
}

void TVXDoubleEdit::ReplayValue(const QString& saved) {
    setText(saved);
    SetData(nullptr, soUndoSet);
}

// Reports the value of the present text without storing it. During loading only OnChangeData hears
// of it, not the program-wide callback.
void TVXDoubleEdit::ChangeData(bool onLoad) {
    if (OnChangeData) {
        const TVXString t = VXFromQString(text());
        const char* pos = nullptr;
        const char* msg = nullptr;
        OnChangeData(this, Evaluate(t.c_str(), &pos, &msg), onLoad);
    }
    if (!onLoad && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TVXDoubleEdit::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXValueEdit::CopyFromPattern(pattern, n, flag);
    if (auto* p = dynamic_cast<TVXDoubleEdit*>(pattern)) {
        VXCopySignRule(this, p);
        SetMinValue(p->MinValue);
        SetMaxValue(p->MaxValue);
        SetDecimalPlaces(p->DecimalPlaces);
        OnChangeData = p->OnChangeData;
    }
}
