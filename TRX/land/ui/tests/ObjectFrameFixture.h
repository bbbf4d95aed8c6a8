#pragma once
// What the tests of the land, pond and easement frames share: an object of one kind in an appraisal of
// the test's own, opened in its object window under the Czech locale, and grabs of the window.

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Grab.h"
#include "LandFrames.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Objekt.h"
#include "Options.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXList.h"
#include "VXString.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ObjectFrameTest : public ::testing::Test {
protected:
    // The model, the lexicon and the land folder's frames; the suite registers its kind after.
    static void SetUpModel() {
        VXLibraryInit();
        RegisterAppraisalModel();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    }
    static void TearDownTestSuite() { FreeOptions(); }

    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        status_ = std::make_unique<TVXAppStatus>();
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
    }

    void TearDown() override {
        delete window_.data();
        objects_.clear();
        review_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        status_.reset();
        QLocale::setDefault(QLocale::c());
        Globals->SetDefaults();
    }

    // An object valued by the kind under a descriptor of the decree; its input is given by the test
    // before the window opens. The catalogue registry owns the descriptor.
    TVXObject* MakeObject(VyhlaskaCode decree, const char* kind, const char* name) {
        auto* desc = new TVXMethodDesc(decree, "TstObjectFrame", "T", nullptr);
        desc->Variants.push_back(CatalogueVariant(*KnownVariantFacts(kind)));
        auto object = std::make_unique<TVXObject>();
        object->Review = review_.get();
        object->Data.SetString("Name", Utf8ToVX(name));
        auto* m = new TVXMethod(object.get());
        m->Review = review_.get();
        m->MethodDesc = desc;
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(kind)));
        object->Methods()->Insert(m);
        objects_.push_back(std::move(object));
        return objects_.back().get();
    }

    static TVXDataObject& Input(TVXObject* object) { return object->GetMethod(0)->Input; }

    // The object's window, shown; its frame of the kind, or null.
    template <class F> F* Open(TVXObject* object, int height = 900) {
        delete window_.data();
        window_ = OpenObjektWindow(object, nullptr, TVXDataSeqLine());
        if (!window_) return nullptr;
        window_->resize(1000, height);
        window_->show();
        QCoreApplication::processEvents();
        return dynamic_cast<F*>(window_->VariantFrame());
    }

    void Grab(const char* name) {
        QCoreApplication::processEvents();
        window_->grab().save(testutils::GrabPath(QString("%1.png").arg(name)));
    }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<TVXReview> review_;
    std::vector<std::unique_ptr<TVXObject>> objects_;
    QPointer<TFObjekt> window_;
};
