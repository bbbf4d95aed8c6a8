#pragma once
// Text and picture documents: a report text saved as RTF (from a file, or generated from an
// appraisal that stays its source) and a picture file, each shown in an MDI child of the main
// window. A text document's file is the RTF alone; a picture document keeps the file's bytes as
// they are.

#include "RtfStorage.h"
#include "VXDocument.h"
#include "VXForm.h"

#include <string>

class QLabel;
class QScrollArea;
class TVXReview;
class TVXRichText;

class TVXTextDocument : public TVXDocument {
    VX_DECLARE_CLASS(TVXTextDocument)

    TVXTextDocument();
    TVXTextDocument(const TVXTextDocument& other);
    TVXTextDocument& operator=(const TVXTextDocument&) = delete;

    // The text of the open editor window when there is one, else the stored text.
    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;

    TVXString GetExtension() const override;
    TVXString GetFilter() const override;
    TVXString GetTitle() const override;
    TVXString GetWindowCaption() const override;
    TVXForm* CreateDocWindow() override;

    // The appraisal the text was generated from; null when there is none or it has been closed.
    TVXReview* Source() const;
    void SetSource(TVXReview* review);

    // The document's RTF: the open editor's when there is one, else the stored text.
    std::string CurrentRtf() const;

    TWPRtfStorage Text;

private:
    TVXReview* source_ = nullptr;
    uint32_t sourceSerial_ = 0;
};

// The window of a text document: one rich-text control, read-only in preview mode.
class TFTextEditor : public TVXChildForm {
public:
    explicit TFTextEditor(TVXTextDocument* document, QWidget* parent = nullptr);
    ~TFTextEditor() override;

    // 1 preview (read-only), 0 editing.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    // Loads the document's stored text into the control.
    void LoadFromDocument();

    TVXRichText* VXRichText1 = nullptr;
    TVXTextDocument* Document = nullptr; // not owned

private:
    // An edited text offers to save before the window goes; a preview closes silently.
    void FormCloseQuery(bool& canClose);
    int mode_ = 0;
    QMetaObject::Connection changed_;
};

// The rich-text control of the document's open editor window; null when none is open.
TVXRichText* GetTextEditorRichText(TVXTextDocument* document);
// The text of the control passes into the document and, when it is open, into its window.
void OpenTextDocumentInEditor(TVXTextDocument* document, TVXRichText* text);

class TVXFotoDocument : public TVXDocument {
    VX_DECLARE_CLASS(TVXFotoDocument)

    TVXFotoDocument();
    TVXFotoDocument(const TVXFotoDocument& other);
    TVXFotoDocument& operator=(const TVXFotoDocument&) = delete;

    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;

    TVXString GetExtension() const override;
    TVXString GetFilter() const override;
    TVXString GetTitle() const override;
    TVXString GetWindowCaption() const override;
    TVXForm* CreateDocWindow() override;

    std::string Bytes;
};

// Registers the two document classes by name; a second call does nothing.
void RegisterTextDocuments();
