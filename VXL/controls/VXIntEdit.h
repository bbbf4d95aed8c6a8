#pragma once
// TVXIntEdit: the one-line edit of an integer item of one of six types. It takes a number or an
// expression, rounds halves up, checks the type's range and its bounds, and writes the value.

#include "VXValueEdit.h"

#include <functional>

enum eIntType : uint8_t { itByte, itWord, itDWord, itInt8, itInt16, itInt32 };

// The range of a type and its not-given value.
struct TVXIntTypeRange {
    int64_t Low, High, NotGiven;
    bool Unsigned;
};
TVXIntTypeRange VXIntTypeRange(eIntType type);
// The item's value by its type (unsigned types zero-extended).
int64_t VXReadIntItem(TVXDataObject* data, const char* path, eIntType type);
void VXWriteIntItem(TVXDataObject* data, const char* path, eIntType type, int64_t value);

class TVXIntEdit : public TVXValueEdit {
public:
    explicit TVXIntEdit(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    void GetData() override;
    // value: an int32_t, or null for the edit's text.
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool onLoad) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void CreateWnd() override;

    QString FormatValue(int64_t value) const;
    void SetMinValue(int32_t v) { MinValue = v; }
    void SetMaxValue(int32_t v) { MaxValue = v; }
    void SetIntType(eIntType v) { IntType = v; }

    std::function<void(TVXIntEdit* sender, int32_t value, bool onLoad)> OnChangeData;
    std::function<void(TVXIntEdit* sender, int32_t value, TVXString& message, bool& valid)> OnValidate;
    eIntType IntType = itByte;
    int32_t MinValue = 0;
    int32_t MaxValue = 0;
    int32_t FixedDigits = 0;

protected:
    void ReplayValue(const QString& saved) override;
    bool FocusOnReplay(uint8_t) const override { return true; }
};
