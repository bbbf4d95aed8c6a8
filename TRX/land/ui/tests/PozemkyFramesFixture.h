#pragma once
// The land frames' test fixture: a land object of a decree appraisal opened in its object window,
// and the grid edits a valuer makes.

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Grab.h"
#include "KPFrame.h"
#include "LandFrames.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "ObjectFrameFixture.h"
#include "Objekt.h"
#include "Objekt4Multi.h"
#include "Options.h"
#include "Pozemky.h"
#include "PozemkyFrames.h"
#include "PozemkyTables.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "TextEditorFrame.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXDynamicPanel.h"
#include "VXFocusWalk.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

inline const char* VariantOf(VyhlaskaCode decree) {
    switch (decree & 0x7F) {
    case 1:
    case 2:
        return "Pozemky 1";
    case 3:
        return "Pozemky 2";
    case 4:
        return "Pozemky 3";
    case 5:
    case 6:
    case 7:
        return "Pozemky 4";
    case 8:
    case 9:
        return "Pozemky 5";
    case 10:
        return "Pozemky 6";
    case 11:
    case 12:
        return "Pozemky 7";
    default:
        return "Pozemky 8";
    }
}

class PozemkyFrames : public ObjectFrameTest {
protected:
    static void SetUpTestSuite() {
        SetUpModel();
        RegisterPozemky();
        InstallLandFrames();
    }

    // A land object of a decree appraisal; the descriptor offers the eight land variants.
    TVXObject* MakeLand(VyhlaskaCode decree) {
        // The catalogue registry owns the descriptor.
        auto* desc = new TVXMethodDesc(decree, "TstPozemkyFrames", "T", nullptr);
        for (int i = 1; i <= 8; ++i)
            desc->Variants.push_back(
                CatalogueVariant(*KnownVariantFacts(("Pozemky " + std::to_string(i)).c_str())));
        auto object = std::make_unique<TVXObject>();
        object->Review = review_.get();
        object->Data.SetString("Name", Utf8ToVX("Zahrada"));
        auto* m = new TVXMethod(object.get());
        m->Review = review_.get();
        m->MethodDesc = desc;
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(VariantOf(decree))));
        object->Methods()->Insert(m);
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }

    TFPozemkyFrame* Open(TVXObject* object) {
        delete window_.data();
        window_ = OpenObjektWindow(object, nullptr, TVXDataSeqLine());
        if (!window_) return nullptr;
        window_->resize(1260, 800);
        return dynamic_cast<TFPozemkyFrame*>(window_->VariantFrame());
    }

    // A plot row of the list.
    static TVXDataObject* AddRow(TVXDataObject& in, const char* list) {
        auto* row = new TVXDataClassObject(in.GetListClass(list));
        in.GetList(list)->Insert(row);
        return row;
    }

    // The state of a cell of the first row of a grid of a land object of the decree: an entry of the
    // type, or the new row for the type 255.
    uint8_t StateOfFirstRow(VyhlaskaCode decree, const char* gridName, uint8_t type, int32_t col) {
        TVXObject* object = MakeLand(decree);
        TFPozemkyFrame* f = Open(object);
        auto* grid = f ? f->findChild<TVXGrid*>(QString::fromLatin1(gridName)) : nullptr;
        EXPECT_NE(grid, nullptr);
        if (!grid) return 255;
        if (type != 255)
            AddRow(object->GetMethod(0)->Input, grid->Reference.toLatin1().constData())->SetByte("Typ", type);
        uint8_t state = 0;
        grid->OnEnableCell(grid, col, 0, state);
        return state;
    }
};

// Types the text into the cell's editor as the valuer does (in the new row the first key makes the
// entry and hands the typing to a new editor) and commits it as Enter does.
inline void TypeInto(TVXGrid* grid, int32_t col, int32_t row, const QString& text) {
    QWidget* window = grid->window();
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(grid->NewSelection(col, row));
    auto* line = qobject_cast<QLineEdit*>(grid->CurrentEditor());
    ASSERT_NE(line, nullptr);
    line->setFocus();
    line->selectAll();
    if (text.isEmpty()) QTest::keyClick(line, Qt::Key_Delete);
    if (!text.isEmpty()) {
        QTest::keyClicks(line, text.left(1));
        // The first key reaches the new row's editor once the posted events have run.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QWidget* editor = grid->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, text.mid(1));
        QCoreApplication::processEvents();
    }
    SendVXMessage(grid, WM_GRID_COMMAND, 7, 0);
}

// Chooses the value in the cell's choice as a click in its list does.
inline void Choose(TVXGrid* grid, int32_t col, int32_t row, uint32_t value) {
    ASSERT_TRUE(grid->NewSelection(col, row));
    auto* editor = dynamic_cast<TVXSelection*>(grid->CurrentEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->SetData(&value, soNormalSet));
    SendVXMessage(grid, WM_GRID_COMMAND, 7, 0);
}

inline uint8_t State(TVXGrid* grid, int32_t col, int32_t row) {
    uint8_t state = 0;
    grid->OnEnableCell(grid, col, row, state);
    return state;
}

inline QStringList Tabs(TVXPageControl* pages) {
    QStringList out;
    for (int i = 0; i < pages->count(); ++i)
        out << pages->tabText(i);
    return out;
}
