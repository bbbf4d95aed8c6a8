#pragma once
// TFPosudek: the report window of an appraisal, an MDI child of the main window, in two
// appearances: TFPosudekBar lists the shown sections in a side bar with icons, TFPosudekTab as
// tabs. One section frame is shown at a time in the scroll box.

#include "ControlVyhlaska.h"
#include "VXForm.h"
#include "WindowHelpers.h"

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTabBar;
class TVXCustomFrame;
class TVXReview;
class TVXReviewInterfaceItem;
class TVXScrollBox;

// The appraisal that the next report window takes over when it is created (then cleared).
void SetPendingReview(TVXReview* review);

class TFPosudek : public TVXChildForm, public IVyhlaskaWindow, public IReportWindow {
public:
    ~TFPosudek() override;

    TVXReview* Review = nullptr; // not owned: the application status owns the document
    TVXScrollBox* ScrollBox = nullptr;
    TVXCustomFrame* CurrentFrame = nullptr;        // owned; null while no section is shown
    TVXReviewInterfaceItem* CurrentItem = nullptr; // the section last opened; not owned
    uint32_t CurrentItemId = 0;                    // its id, which outlives a change of methodology

    // Rebuilds the list of sections; true activates the first one as well.
    void FillSections(bool activateFirst) override = 0;
    // Rebuilds the list without opening a section: the open one stays marked (after a change of
    // methodology, the new section of its id takes its place and keeps the open frame), or, when the
    // list no longer holds it, the first listed section opens.
    void RefillSections();

    // Read-only or saved (and unchanged read-only) windows close without a question; a changed
    // read-only one offers to save under another name. "Auto save" saves a named one silently.
    void FormCloseQuery(TVXForm* sender, bool& canClose);

    // Replaces the shown frame by a new one of the item (even for the item already shown).
    void ActivateSection(TVXReviewInterfaceItem* item, bool bySender);

    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return std::nullopt; }
    VyhlaskaCode ReviewVyhlaska() const override;
    TVXReview* GetReview() const override { return Review; }

protected:
    explicit TFPosudek(QWidget* parent, TVXComponent* owner);
    // Takes the appraisal over and finishes building; the appearances call it last.
    void FinishCreation();
    // The caption of the section shown (the side bar's title strip); nothing in the tab form.
    virtual void ShowTitle(const TVXString&) {}
    // Marks the listed entry of the item without opening it; false when it is not listed.
    virtual bool MarkSection(const TVXReviewInterfaceItem* item) = 0;
};

class TFPosudekBar : public TFPosudek {
public:
    explicit TFPosudekBar(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    void FillSections(bool activateFirst) override;
    void dxSideBar1ItemClick(QListWidgetItem* item);

    QListWidget* dxSideBar1 = nullptr;
    QLabel* TitleLabel = nullptr;

protected:
    void ShowTitle(const TVXString& caption) override;
    bool MarkSection(const TVXReviewInterfaceItem* item) override;

private:
    void FitSideBarEntries();
};

class TFPosudekTab : public TFPosudek {
public:
    explicit TFPosudekTab(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    void FillSections(bool activateFirst) override;
    void TabControl1Change(int index);

    QTabBar* TabControl1 = nullptr;
    std::vector<TVXReviewInterfaceItem*> ShownItems; // not owned, one per tab

protected:
    bool MarkSection(const TVXReviewInterfaceItem* item) override;

private:
    bool filling_ = false;
};

// Makes the methodologies' report-window creator and page-list rebuild open report windows in
// the main window, and installs the table of section-frame factories (empty until the frames
// come) that the catalogue asks while it is built.
void InstallReportWindows();
