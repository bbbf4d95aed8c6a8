/*
 * Edits an integer bound to a data item, with the text as the working copy. GetData reads the item
 * and formats it. SetData goes the other way: it evaluates the text, rounds, checks, writes the
 * item, tells the handlers and then calls GetData to show the stored value. Numbers travel as
 * 64-bit integers, so one set of checks serves signed and unsigned types alike. An empty text is
 * stored as a reserved value of the item's type.
 */
#include "VXIntEdit.h"

#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXExpression.h"
#include "VXSheetLink.h"

#include <cmath>
#include <cstdlib>

// The not-given value is an end of the type's own range: the highest number for unsigned types,
// the lowest for signed ones. A byte item holding 255 is therefore shown as empty when the edit
// allows empty values. An unknown type is treated as itInt32, here and in the read and write
// functions.
TVXIntTypeRange VXIntTypeRange(eIntType type) {
    switch (type) {
    case itByte:
        return {0, 255, 255, true};
    case itWord:
        return {0, 65535, 65535, true};
    case itDWord:
        return {0, 4294967295LL, 4294967295LL, true};
    case itInt8:
        return {-128, 127, -128, false};
    case itInt16:
        return {-32768, 32767, -32768, false};
    case itInt32:
    default:
        return {INT32_MIN, INT32_MAX, INT32_MIN, false};
    }
}

int64_t VXReadIntItem(TVXDataObject* data, const char* path, eIntType type) {
    switch (type) {
    case itByte:
        return data->GetByte(path);
    case itWord:
        return data->GetWord(path);
    case itDWord:
        return data->GetDword(path);
    case itInt8:
        return data->GetInt8(path);
    case itInt16:
        return data->GetInt16(path);
    case itInt32:
    default:
        return data->GetInt32(path);
    }
}

// The casts cut off higher bits without notice: 300 written as a byte would become 44. The caller
// must check the range first, as SetData does.
void VXWriteIntItem(TVXDataObject* data, const char* path, eIntType type, int64_t value) {
    switch (type) {
    case itByte:
        data->SetByte(path, static_cast<uint8_t>(value));
        break;
    case itWord:
        data->SetWord(path, static_cast<uint16_t>(value));
        break;
    case itDWord:
        data->SetDword(path, static_cast<uint32_t>(value));
        break;
    case itInt8:
        data->SetInt8(path, static_cast<int8_t>(value));
        break;
    case itInt16:
        data->SetInt16(path, static_cast<int16_t>(value));
        break;
    case itInt32:
    default:
        data->SetInt32(path, static_cast<int32_t>(value));
        break;
    }
}

namespace {

// Tells the user the limits of the type. The limits are narrowed to 32 bits to match %u and %d;
// the unsigned branch is needed because 4294967295 doesn't fit a signed int.
void TypeRefusal(eIntType type) {
    const TVXIntTypeRange r = VXIntTypeRange(type);
    TVXString message;
    if (r.Unsigned)
        message.PrintF(
            "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od %u do %u.\n"_vx
                .c_str(),
            static_cast<unsigned>(r.Low), static_cast<unsigned>(r.High));
    else
        message.PrintF(
            "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od %d do %d.\n"_vx
                .c_str(),
            static_cast<int>(r.Low), static_cast<int>(r.High));
    VXWarning(message);
}

} // namespace

TVXIntEdit::TVXIntEdit(QWidget* parent, TVXComponent* owner) : TVXValueEdit(parent, owner) {
    SetAlignment(almRight);
    Tag = TAG_VX_INTEDIT;
}

void TVXIntEdit::CreateWnd() {
    TVXValueEdit::CreateWnd();
    Tag = TAG_VX_INTEDIT;
}

QString TVXIntEdit::FormatValue(int64_t value) const {
    // Length of the plain decimal text, taken before grouping so that separators don't count as
    // digits.
    const int32_t n = static_cast<int32_t>(std::to_string(value).size());
    if (VXUseGrouping(this)) {
        QString text = VXFormatInteger(value, true);
        // Adds leading zeros one by one and a space whenever a group of three is full. For 42 with
        // FixedDigits 5 the steps are 042, 0 042 and 00 042; without grouping the result is 00042.
        for (int32_t i = n + 1; i <= FixedDigits; ++i) {
            if ((i - 1) % 3 == 0) text.prepend(QChar(' '));
            text.prepend(QChar('0'));
        }
        return text;
    }
    QString text = VXFormatInteger(value, false);
    if (FixedDigits > n) text = QString(FixedDigits - n, QChar('0')) + text;
    return text;
}

void TVXIntEdit::GetData() {
    RecordReload();
    TVXDataObject* data = BoundData();
    if (!data) return;
    const int64_t v = VXReadIntItem(data, Path().c_str(), IntType);
    // The reserved value becomes an empty text only if the edit allows empty values; otherwise
    // it's shown as an ordinary number.
    setText(v == VXIntTypeRange(IntType).NotGiven && allowedNaN ? QString() : FormatValue(v));
}

// Returns false when the input is refused, and the item is then unchanged. soUndoSet skips the
// checks for empty text, sign, OnValidate and bounds, since it puts back an earlier state, but the
// type's range still holds.
bool TVXIntEdit::SetData(void* value, eSetOperation operation) {
    int64_t number = 0;
    bool given = true;
    if (value) {
        number = *static_cast<int32_t*>(value);
    } else if (text().isEmpty()) {
        given = false;
    } else {
        double x = 0;
        if (!VXEvaluateEditText(this, x)) return false;
        // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
        x = std::floor(x + 0.5);
        // Beyond 64 bits no conversion is defined: refused with the type's message.
        if (!(x >= -9.2e18 && x <= 9.2e18)) {
            // The message names the range that would apply further down: the item's type when
            // bound, 32-bit signed when not.
            TypeRefusal(BoundData() ? IntType : itInt32);
            return false;
        }
        number = static_cast<int64_t>(x);
    }
    if (!given && !allowedNaN && operation != soUndoSet) {
        VXWarning("Hodnota musí být zadána."_vx);
        return false;
    }
    if (given && operation != soUndoSet) {
        // The sign rule concerns only what was typed; a number passed in by the program skips it.
        if (!value && !VXAcceptSign(this, static_cast<double>(number))) return false;
        // A handler replaces the MinValue and MaxValue check entirely. Without one, both limits at
        // 0, their initial state, mean that no bounds are set.
        if (OnValidate) {
            bool valid = true;
            TVXString message;
            OnValidate(this, static_cast<int32_t>(number), message, valid);
            if (!valid) {
                VXWarning(message);
                return false;
            }
        } else if ((MinValue < MaxValue || MinValue != 0) && (number < MinValue || number > MaxValue)) {
            TVXString message;
            message.PrintF(
                "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od %d do %d.\n"_vx
                    .c_str(),
                MinValue, MaxValue);
            VXWarning(message);
            return false;
        }
    }
    TVXDataObject* data = BoundData();
    if (!data) {
        // Unbound, the value is a 32-bit signed number; wrapping would show another number.
        if (number < INT32_MIN || number > INT32_MAX) {
            TypeRefusal(itInt32);
            return false;
        }
        // There is no stored value to compare with, so the handlers are called after every
        // accepted input. An empty text becomes 0 here.
        setText(FormatValue(given ? number : 0));
        if (OnChangeData) OnChangeData(this, static_cast<int32_t>(given ? number : 0), false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
        return true;
    }
    const TVXIntTypeRange range = VXIntTypeRange(IntType);
    if (given && (number < range.Low || number > range.High)) {
        TypeRefusal(IntType);
        return false;
    }
    const int64_t write = given ? number : range.NotGiven;
    const TVXString path = Path();
    // The old value has to be read before the write, or a change couldn't be detected.
    const bool changed = VXReadIntItem(data, path.c_str(), IntType) != write;
    VXWriteIntItem(data, path.c_str(), IntType, write);
    if (changed && operation != soUndoSet && ControlFunction == cfNormal) {
        // The 32 bits are passed on as they are, so a handler of an itDWord edit sees 4294967295
        // as -1 and must cast it back to unsigned.
        if (OnChangeData) OnChangeData(this, static_cast<int32_t>(static_cast<uint32_t>(write)), false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    }
    // Reading back comes after the handlers, so the edit also shows what they may have changed in
    // the item. It replaces a typed expression with its result: 2+3 becomes 5.
    GetData();
    if (changed)
        if (IVXSheet* sheet = SheetLink()) sheet->DataChanged();
    return true;
}

void TVXIntEdit::ReplayValue(const QString& saved) {
    setText(saved);
    // The null value makes SetData evaluate the text just restored.
    SetData(nullptr, soUndoSet);
}

// Reports the number in the text to the handlers without writing the item. Loading is reported to
// OnChangeData alone, not to the global handler.
void TVXIntEdit::ChangeData(bool onLoad) {
    if (OnChangeData) {
        int32_t v = static_cast<int32_t>(VXIntTypeRange(IntType).NotGiven);
        const TVXString t = VXFromQString(text());
        if (!t.IsEmpty()) {
            const char* pos = nullptr;
            const char* msg = nullptr;
            const double x = std::trunc(Evaluate(t.c_str(), &pos, &msg));
            // The upper limit admits the whole unsigned 32-bit range, whose upper half arrives as
            // negative numbers. Anything outside, and NaN, which fails both comparisons, is
            // reported as 0.
            v = x >= INT32_MIN && x <= 4294967295.0 ? static_cast<int32_t>(static_cast<int64_t>(x)) : 0;
        }
        OnChangeData(this, v, onLoad);
    }
    if (!onLoad && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TVXIntEdit::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXValueEdit::CopyFromPattern(pattern, n, flag);
    // A pattern of another class gives only what the base class copies.
    if (auto* p = dynamic_cast<TVXIntEdit*>(pattern)) {
        VXCopySignRule(this, p);
        MinValue = p->MinValue;
        MaxValue = p->MaxValue;
        IntType = p->IntType;
        UseNrSeparator = p->UseNrSeparator;
        FixedDigits = p->FixedDigits;
        OnChangeData = p->OnChangeData;
    }
}
