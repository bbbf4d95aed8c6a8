#pragma once
// Window helpers of the appraisal model: the appraisal a control belongs to, the year of its
// valuation date, and the commit of the control being edited before a command reads the data.

#include <cstdint>

class QWidget;
class TVXForm;
class TVXReview;

// The report window: the one window that shows an appraisal. The report window of the shell
// implements it; the walk of GetControlReview stops at the first window that does.
class IReportWindow {
public:
    virtual ~IReportWindow() = default;
    virtual TVXReview* GetReview() const = 0;
    // Rebuilds the list of sections; true activates the first one as well. A window without a
    // list of sections has nothing to rebuild.
    virtual void FillSections(bool /*activateFirst*/) {}
};

// A section frame that adapts to both frame parameters of its interface item; the report window
// passes them when it shows the frame.
class ISectionFrameParams {
public:
    virtual ~ISectionFrameParams() = default;
    virtual void InitFrameParams(int32_t first, int32_t second) = 0;
};

// The appraisal of the report window a control belongs to: up through the parents, and from a
// library form on to the form it was opened from. Null when the walk meets no report window.
TVXReview* GetControlReview(const QWidget* control);

// The year of the appraisal's "Datum započtení" (d.m.yyyy); the current year when the control has no
// appraisal or the text is no date.
uint16_t GetValuationDateYear(const QWidget* control);

// The focused library control of the form writes its edited value into its data object, as when
// the focus leaves it, while the focus stays. Nothing for a null form, a form that is not active or
// a focused widget that is no library control.
void CommitActiveEditor(TVXForm* form);
