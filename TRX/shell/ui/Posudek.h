#pragma once
// TFPosudek: the report window of an appraisal, an MDI child of the main window. It stands in for
// the tab and side-bar forms until they come: it holds its appraisal and answers the decree
// look-ups, and its list of pages stays empty.

#include "ControlVyhlaska.h"
#include "VXForm.h"
#include "WindowHelpers.h"

class TVXReview;

// The appraisal that the next report window takes over when it is created (then cleared).
void SetPendingReview(TVXReview* review);

class TFPosudek : public TVXChildForm, public IVyhlaskaWindow, public IReportWindow {
public:
    explicit TFPosudek(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFPosudek() override;

    TVXReview* Review = nullptr; // not owned: the application status owns the document

    // Rebuilds the list of pages; true opens the first one. Nothing to list yet.
    virtual void FillSections(bool activateFirst);

    // A read-only or saved appraisal closes without a question; with "Auto save" a named one is
    // saved without one; otherwise the valuer chooses to save it, to drop the changes or to keep
    // the window. An appraisal without a name cannot be saved from here yet: Yes keeps the window.
    void FormCloseQuery(TVXForm* sender, bool& canClose);

    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return std::nullopt; }
    VyhlaskaCode ReviewVyhlaska() const override;
    TVXReview* GetReview() const override { return Review; }
};

// Makes the methodologies' report-window creator and page-list rebuild open TFPosudek windows in
// the main window.
void InstallReportWindows();
