#pragma once
// What the tests of the two object windows share: the kinds' frame of one edit, the report window
// the object window is opened from, and an appraisal of two parts holding one object whose first
// method has the shared input item filled.

#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXFrame.h"
#include "VXMessageBox.h"
#include "WindowHelpers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

// What the kinds' check reports, as each test program's check reads it.
inline int g_findings = 0;
// How many kind frames were made since the test began.
inline int g_framesMade = 0;

// The kind's frame: one edit of the shared item, taking the input record the window reserved.
class TKindFrame : public TVXFrame {
public:
    TKindFrame(TVXForm* owner, const char* name) : TVXFrame(owner) {
        setObjectName(name);
        ++g_framesMade;
        edit = new TVXDoubleEdit(this, this);
        edit->setObjectName("Spolecne");
        edit->Reference = "Spolecne";
        edit->setGeometry(8, 8, 120, 21);
        setMinimumHeight(40);
        FinishLoading();
    }
    TVXDoubleEdit* edit;
};

inline TVXFrame* FrameA(TVXMethod*, TVXForm* window) {
    return new TKindFrame(window, "FrameA");
}
inline TVXFrame* FrameB(TVXMethod*, TVXForm* window) {
    return new TKindFrame(window, "FrameB");
}

// The window the object window is opened from: it holds the appraisal.
class TReportStandIn : public TVXChildForm, public IReportWindow {
public:
    explicit TReportStandIn(TVXReview* review) : review_(review) {}
    TVXReview* GetReview() const override { return review_; }

private:
    TVXReview* review_;
};

// The appraisal ("Dům" and "Zahrada", parts shown) and its object of the given name; the message
// boxes answer with the given answer.
class ObjectWindowTest : public ::testing::Test {
protected:
    ObjectWindowTest(int answer, const char* objectName) : answer_(answer), objectName_(objectName) {}

    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    }

    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        quiet_ = std::make_unique<testutils::MessageBoxRecorder>(answer_);
        g_findings = 0;
        g_framesMade = 0;
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        review_->ReviewData.SetByte("Druh casti", 1);
        for (const TVXString& name : {"Dům"_vx, "Zahrada"_vx}) {
            auto* part = new TVXPart(review_.get());
            part->Data.SetString("Název"_vx.c_str(), name);
            review_->Parts.Insert(part);
        }
        object_ = std::make_unique<TVXObject>();
        object_->Review = review_.get();
        object_->Data.SetString("Name", Utf8ToVX(objectName_));
    }

    // After the test's own windows have gone.
    void TearDown() override {
        object_.reset();
        review_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet_.reset();
        status_.reset();
        Globals->SetDefaults();
    }

    // A method of the object in the variant of the descriptor, with 1250.5 in the shared item.
    TVXMethod* AddMethod(TVXMethodDesc* desc, TVXMVariant* variant) {
        auto* m = new TVXMethod(object_.get());
        m->Review = review_.get();
        m->MethodDesc = desc;
        m->SetVariant(variant);
        m->Input.SetDouble("Spolecne", 1250.5);
        object_->Methods()->Insert(m);
        return m;
    }

    // The window's own close; true when it went.
    template <typename W> static bool CloseWindow(QPointer<W>& window) {
        window->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> quiet_;
    std::unique_ptr<TVXReview> review_;
    std::unique_ptr<TVXObject> object_;

private:
    int answer_;
    const char* objectName_;
};
