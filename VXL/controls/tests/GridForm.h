/*
 * Supplies tests with a loaded form of six named edits and a fixture that fills the record with a
 * matching value for each name, such as "A1-value" for A1. The fixture prepares the record, hands
 * it over for the next form, constructs that form and activates it. Its helpers then find an edit
 * by object name and read back what the record holds.
 */
#pragma once
// A data form of two columns and three rows of bound edits, laid out at fixed places:
//   A1 (10, 10)  A2 (140, 10)
//   B1 (10, 40)  B2 (140, 40)
//   C1 (10, 70)  C2 (140, 70)

#include "ControlTestKit.h"

#include <QPointer>

namespace kit {

class GridForm : public TTestForm {
public:
    GridForm() {
        const char* names[3][2] = {{"A1", "A2"}, {"B1", "B2"}, {"C1", "C2"}};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col) {
                auto* e = new TTestEdit(this, names[row][col]);
                e->setGeometry(10 + 130 * col, 10 + 30 * row, 120, 20);
                edits[row][col] = e;
            }
        Loaded();
    }
    TTestEdit* At(int row, int col) const { return edits[row][col]; }
    TTestEdit* edits[3][2];
};

class GridTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        const char* names[] = {"A1", "A2", "B1", "B2", "C1", "C2"};
        for (const char* n : names)
            record->SetString(n, TVXString(n) + "-value");
        // Has to come before the construction, because the GridForm constructor already ends with
        // Loaded().
        SetNextFormData(record.get(), nullptr);
        form = new GridForm();
        Activate(form);
    }
    void TearDown() override {
        // The QPointer turns null if a test has deleted the form itself, so this never deletes
        // twice.
        delete form.data();
        ControlTest::TearDown();
    }
    TTestEdit* E(const char* name) const { return form->findChild<TTestEdit*>(name); }
    void FocusOn(const char* name) {
        E(name)->SetFocus();
        ASSERT_EQ(Focused(), E(name));
    }
    TVXString Stored(const char* name) const { return record->GetString(name); }

    QPointer<GridForm> form;
};

} // namespace kit
