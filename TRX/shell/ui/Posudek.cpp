#include "Posudek.h"

#include "MainWindow.h"
#include "MethodologyCallbacks.h"
#include "Options.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "VXDataObject.h"
#include "VXFiles.h"
#include "VXMessageBox.h"

namespace {

TVXReview*& PendingReview() {
    static TVXReview* pending = nullptr;
    return pending;
}

} // namespace

void SetPendingReview(TVXReview* review) {
    PendingReview() = review;
}

TFPosudek::TFPosudek(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FPosudek");
    Review = PendingReview();
    PendingReview() = nullptr;
    if (Review) DataObject = &Review->ReviewData;
    OnCloseQuery = [this](TVXForm* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    resize(800, 600);
    Loaded();
}

TFPosudek::~TFPosudek() = default;

void TFPosudek::FillSections(bool) {}

VyhlaskaCode TFPosudek::ReviewVyhlaska() const {
    return Review ? GetReviewVyhlaska(Review) : VYHLASKA_NONE;
}

void TFPosudek::FormCloseQuery(TVXForm*, bool& canClose) {
    canClose = true;
    if (!Review || Review->ReadOnly || Review->Saved) return;
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    const bool autoSave = program && program->GetBool("Auto save");
    const TVXString caption = VXFromQString(windowTitle());
    int answer = IDYES;
    if (autoSave && Review->FileName.IsEmpty()) {
        answer = VXMessageBox(
            caption + " není uložen, protože doposud nebyl pojmenován!\r\n\r\nChcete jej uložit nyní?"
                      "\r\n\r\nPOZOR, pokud stisknete tlačítko Ne budou všechna data tohoto odhadu "
                      "nenávratně ztracena!\r\n"_vx,
            "Varování"_vx, MB_YESNOCANCEL | MB_ICONWARNING);
    } else if (!autoSave) {
        TVXString text = "Odhad "_vx;
        text += Review->FileName.IsEmpty() ? caption : GetName(Review->FileName);
        text += "\r\nnení uložen, chcete jej uložit.\r\n"_vx;
        answer = VXMessageBox(text, "Upozornění"_vx, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    if (answer == IDNO) return;
    if (answer == IDYES) {
        TFMainWindow* main = TFMainWindow::Instance();
        if (main && main->SaveReview(Review)) return;
    }
    canClose = false;
}

void InstallReportWindows() {
    TMethodologyHooks& hooks = MethodologyHooks();
    hooks.CreateReportWindow = [](TVXReview* review, bool) -> TVXForm* {
        SetPendingReview(review);
        auto* window = new TFPosudek();
        if (TFMainWindow* main = TFMainWindow::Instance()) main->AddDocumentWindow(window);
        return window;
    };
    hooks.RebuildPages = [](TVXForm* window) {
        if (auto* posudek = dynamic_cast<TFPosudek*>(window)) posudek->FillSections(true);
    };
}
