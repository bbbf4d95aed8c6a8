#pragma once
// TFTextEditorFrame: the one frame through which the program edits a rich-text item of a record.
// The embedding form sets Reference, DataObjectType and OnGetContext on VXRichText1 and shows the
// frame (it is created hidden).

#include "VXFrame.h"

#include "WPRichText.h"

#include <QString>

#include <functional>
#include <memory>

class TVXPopupMenu;
class TVXRichText;

class TFTextEditorFrame : public TVXFrame {
public:
    explicit TFTextEditorFrame(TVXComponent* owner, QWidget* parent = nullptr);
    // Lets the main window release its editing tools first when they work on this editor.
    ~TFTextEditorFrame() override;

    QWidget* WPRuler1 = nullptr;
    TVXRichText* VXRichText1 = nullptr;
    QWidget* WPVertRuler1 = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;

    // Called by the frame's destructor with its editor; the main window installs it.
    static std::function<void(TVXRichText*)>& DetachEditorHook();
    // The rich text that the main window generates from a report template, for the merge fields
    // that hold a fragment; null when nothing was generated. The main window installs it.
    static std::function<std::unique_ptr<TWPRichText>(const QString& templateName)>& TemplateFragmentHook();

protected:
    void focusInEvent(QFocusEvent* e) override;
};
