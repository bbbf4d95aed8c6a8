// The label: bound items shown as text by type, the width fitted to the text, and the colours.

#include "ControlTestKit.h"
#include "VXLabel.h"

using namespace kit;

namespace {

class LabelTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The record has to be handed over before the form is constructed, because it is meant for
        // the next form made. The label is created before Loaded runs, so it is already part of
        // the form by then.
        SetNextFormData(record.get(), nullptr);
        form = std::make_unique<TTestForm>();
        label = new TVXLabel(form.get());
        form->Loaded();
    }
    std::unique_ptr<TTestForm> form;
    TVXLabel* label = nullptr;
};

} // namespace

TEST_F(LabelTest, ShowsBoundItemsByType) {
    struct Row {
        const char* reference;
        std::function<void(TVXDataClassObject&)> fill;
        uint16_t decimals;
        const char* text;
    };
    // RefDoubleDecPlaces sets how far a double is rounded, not how many decimals are printed; two
    // are printed in each case. So 12.6 with 0 shows 13.00 and 2.345 with 1 shows 2.30. Whole
    // numbers are shown unsigned and without decimals, up to the largest 32-bit value.
    const Row rows[] = {
        {"A1", [](auto& r) { r.SetString("A1", "Kč/m2"_vx); }, 2, "Kč/m2"},
        {"Cena", [](auto& r) { r.SetDouble("Cena", 12.6); }, 0, "13.00"},
        {"Cena", [](auto& r) { r.SetDouble("Cena", 1234.5); }, 2, "1234.50"},
        {"Cena", [](auto& r) { r.SetDouble("Cena", 2.345); }, 1, "2.30"},
        {"Slovo", [](auto& r) { r.SetWord("Slovo", 40000); }, 2, "40000"},
        {"Bajt", [](auto& r) { r.SetByte("Bajt", 255); }, 2, "255"}, // not-given is not recognised
        {"Dvojslovo", [](auto& r) { r.SetDword("Dvojslovo", 4294967295u); }, 2, "4294967295"},
        {"Ano", [](auto& r) { r.SetBool("Ano", true); }, 2, "before"}, // other types leave the text
        {"Neni", [](auto&) {}, 2, "before"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reference);
        // The text is reset for every row, so a type or an item name that the label does not
        // handle can be recognised by "before" staying in place.
        label->SetText("before");
        label->Reference = row.reference;
        label->RefDoubleDecPlaces = row.decimals;
        row.fill(*record);
        label->GetData();
        EXPECT_EQ(label->text(), QString::fromUtf8(row.text));
    }
    // A double that is not given shows nothing.
    record->SetDouble("Cena", std::nan(""));
    label->Reference = "Cena";
    label->GetData();
    EXPECT_EQ(label->text(), "");
}

TEST_F(LabelTest, AutoWidthFollowsTheTextOnce) {
    int raised = 0;
    uint32_t reported = 0;
    label->OnAutoWidth = [&](TVXLabel*, uint32_t w) {
        ++raised;
        reported = w;
    };
    // Switched on before the text is set, so the new text itself triggers the fitting.
    label->SetAutoWidth(true);
    label->SetText("Průměrná jednotková cena");
    // Measured with the label's own font, so the check holds for whatever font the machine
    // provides; 6 pixels are added to the text's width.
    const int expected = label->fontMetrics().horizontalAdvance(label->text()) + 6;
    EXPECT_EQ(label->width(), expected);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(reported, static_cast<uint32_t>(expected));
    // Grabbing forces a paint. The event must not come again for an unchanged text, or a handler
    // that moves other controls would run at each repaint.
    label->grab(); // painting again with the same text
    EXPECT_EQ(raised, 1);
}

TEST_F(LabelTest, LookAndMarkers) {
    EXPECT_EQ(label->Tag, TAG_VX_LABEL);
    EXPECT_EQ(label->NavMarks, 0u); // the walk never stops at a label
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    const QColor normal = label->TextColor();
    // The gray comes from the system colours while the label is disabled; the label's own colour
    // must return afterwards, so it is remembered first.
    label->SetEnabled(false);
    EXPECT_EQ(label->TextColor(), VXColor(GetSystemColor(COLOR_GRAYTEXT)));
    label->SetEnabled(true);
    EXPECT_EQ(label->TextColor(), normal);

    TVXLabel copy(form.get());
    label->SetText("vzor");
    label->SetTransparent(true);
    label->Simple = true;
    // Text, Transparent and Simple are all given values on the pattern beforehand, so the checks
    // on the copy cannot pass on an untouched label.
    copy.CopyFromPattern(label, 0, true);
    EXPECT_EQ(copy.text(), "vzor");
    EXPECT_TRUE(copy.Transparent);
    EXPECT_TRUE(copy.Simple);
}
