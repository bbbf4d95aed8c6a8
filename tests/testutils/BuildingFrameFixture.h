#pragma once
// A small appraisal for the frames of the decree building kinds: one object per test, opened in
// the object window of the valuation lists from a report window, under a methodology of the
// savings bank (256) or another one.

#include "Budova.h"
#include "BuildingFrames.h"
#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "EditorVybaveni.h"
#include "FrameGrab.h"
#include "HouseRecords.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Objekt.h"
#include "Objekt4Multi.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class TTestReportWindow : public TVXChildForm, public IReportWindow {
public:
    explicit TTestReportWindow(TVXReview* review) : review_(review) {}
    TVXReview* GetReview() const override { return review_; }

private:
    TVXReview* review_;
};

class BuildingFrameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterDecreeValuationKinds();
        InstallBuildingFrames();
        // The catalogue registry owns the methodologies and the section.
        if (!bank) {
            bank = new TVXMReview(256, "REV_TST_SPORITELNA", "Spořitelna", "", nullptr, nullptr);
            other = new TVXMReview(1292, "REV_TST_JINA", "Jiná", "", nullptr, nullptr);
            objekty = new TVXMSection("TstStavby", "SG_OBJEKTY", "Objekty", "Objekty");
        }
    }
    static void TearDownTestSuite() { FreeOptions(); }

    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        InitVXControls();
        Globals->SetDefaults();
        status_ = std::make_unique<TVXAppStatus>();
        quiet_ = std::make_unique<testutils::MessageBoxRecorder>(IDNO);
        SetEditorVybaveniStore(&store_);
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        review_->ReviewData.SetDouble("Koeficient K5", 1.0);
        // The title page's indexes of the two chapters of the cost value.
        for (auto [id, first, second] : {std::tuple{16u, 3, 1}, std::tuple{17u, 50, 2}}) {
            auto* item = new TVXReviewInterfaceItem();
            item->Id = id;
            item->FrameParam1 = first;
            item->FrameParam2 = second;
            review_->InterfaceItems.push_back(item);
        }
    }

    void TearDown() override {
        delete window_.data();
        delete report_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        objects_.clear();
        review_.reset();
        SetEditorVybaveniStore(nullptr);
        quiet_.reset();
        status_.reset();
        QLocale::setDefault(QLocale::c());
        Globals->SetDefaults();
    }

    // An object of the kind valued under the decree, outside the appraisal's lists.
    TVXObject* MakeObject(const char* kind, VyhlaskaCode decree) {
        auto* desc = new TVXMethodDesc(decree, "TstBuildingFrames", "T", nullptr);
        desc->Variants.push_back(CatalogueVariant(*KnownVariantFacts(kind)));
        auto object = std::make_unique<TVXObject>();
        object->Review = review_.get();
        object->Section = objekty;
        auto* m = new TVXMethod(object.get());
        m->Review = review_.get();
        m->MethodDesc = desc;
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(kind)));
        object->Methods()->Insert(m);
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }

    // An object of the appraisal's section of buildings; the appraisal owns it.
    TVXMethod* AddListedObject(const char* kind) {
        auto* object = new TVXObject();
        object->Review = review_.get();
        object->Section = objekty;
        auto* m = new TVXMethod(object);
        m->Review = review_.get();
        m->MethodDesc = new TVXMethodDesc(VYHLASKA_540_2002, "TstBuildingFramesListed", "T", nullptr);
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(kind)));
        object->Methods()->Insert(m);
        review_->GetObjects("Objects")->Insert(object);
        return m;
    }

    // Opens the object from a report window of the appraisal under the methodology.
    TVXFrame* OpenObject(TVXObject* object, TVXMReview* methodology) {
        delete window_.data();
        delete report_.data();
        review_->Methodology = methodology;
        report_ = new TTestReportWindow(review_.get());
        window_ = OpenObjektWindow(object, report_, TVXDataSeqLine());
        window_->resize(1100, 900);
        QCoreApplication::processEvents();
        return window_->VariantFrame();
    }

    template <typename F>
    F* Open(const char* kind, VyhlaskaCode decree, TVXMReview* methodology = nullptr, bool future = false) {
        TVXObject* object = MakeObject(kind, decree);
        if (future) object->GetMethod(0)->Input.SetBool("Is FullFuture", true);
        if (Prepare) Prepare(object->GetMethod(0)->Input);
        auto* frame = dynamic_cast<F*>(OpenObject(object, methodology ? methodology : other));
        EXPECT_NE(frame, nullptr) << kind;
        return frame;
    }

    TVXDataObject& In() { return objects_.back()->GetMethod(0)->Input; }

    // The object windows of multi-part kinds still open; closing one may take others with it.
    static void DeleteMultiObjectWindows() {
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFObjekt4Multi*>(w)) opened.emplace_back(w);
        for (const QPointer<QWidget>& w : opened)
            delete w.data();
    }

    static bool TabShown(TVXPageControl* pages, QWidget* page) {
        const int i = pages->indexOf(page);
        return i >= 0 && pages->isTabVisible(i);
    }

    // Fills the input of the next object opened before its frame is made.
    std::function<void(TVXDataObject&)> Prepare;

    static inline TVXMReview* bank = nullptr;
    static inline TVXMReview* other = nullptr;
    static inline TVXMSection* objekty = nullptr;

    TEditorVybaveni store_;
    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<testutils::MessageBoxRecorder> quiet_;
    std::unique_ptr<TVXReview> review_;
    std::vector<std::unique_ptr<TVXObject>> objects_;
    QPointer<TTestReportWindow> report_;
    QPointer<TFObjekt> window_;
};
