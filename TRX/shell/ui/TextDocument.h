#pragma once
// Text and picture documents: a report text saved as RTF (from a file, or generated from an
// appraisal that stays its source) and a picture file, each shown in an MDI child of the main
// window. A text document's file is the RTF alone; a picture document has no stream form: its
// window writes the picture file itself.

#include "RtfStorage.h"
#include "VXDocument.h"
#include "VXForm.h"

#include <QImage>
#include <QPointer>

#include <string>

class TFTextEditorFrame;
class TVXReview;
class TVXRichText;
class TVXStatusBar;
struct TStatusPanel;

class TVXTextDocument : public TVXDocument {
    VX_DECLARE_CLASS(TVXTextDocument)

    // Empty, with its own hidden rich text (parent: the main window) set to A4, the margins of the
    // "Page" options and Times New Roman 12.
    TVXTextDocument();
    // The copy holds a rich text of its own with the original's current text.
    TVXTextDocument(const TVXTextDocument& other);
    ~TVXTextDocument() override;
    TVXTextDocument& operator=(const TVXTextDocument&) = delete;

    // The text of the open editor window when there is one, else the document's own; always,
    // whether or not the program is the active application.
    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;

    // The file name; for an unnamed document with an editor window, the first two words of its
    // first line made a valid file name (empty when the line is empty or starts with a blank).
    TVXString GetFileName() const override;
    TVXString GetExtension() const override;
    TVXString GetFilter() const override;
    TVXString GetTitle() const override;
    // An unnamed document's caption takes the next number of the program-wide counter.
    TVXString GetWindowCaption() const override;
    // A TFTextEditor with the document's text, put into the main window's MDI area.
    TVXForm* CreateDocWindow() override;

    // The appraisal the text was generated from; null when there is none or it has been closed.
    TVXReview* Source() const;
    void SetSource(TVXReview* review);

    // The document's RTF: the open editor's when there is one, else the document's own.
    std::string CurrentRtf() const;
    // The document's own hidden rich text; null only once the main window is gone.
    TVXRichText* RichText() const;

private:
    QPointer<TVXRichText> text_;
    TVXReview* source_ = nullptr;
    uint32_t sourceSerial_ = 0;
};

// The number the next caption of an unnamed text document takes (program-wide, from 1).
int& UnnamedTextDocumentCounter();
// The save-as proposal from the first line of a text: its first two words, made a valid file name;
// empty when the line is empty or starts with a character below 33.
TVXString ProposedTextFileName(const QString& firstLine);

// The window of a text document: the chapter editor frame with its rulers. While it is the active
// MDI window the main window's status bar carries its three panels.
class TFTextEditor : public TVXChildForm {
public:
    explicit TFTextEditor(QWidget* parent = nullptr);
    ~TFTextEditor() override;

    // true: a read-only preview; false: editing.
    void SetMode(bool preview);
    int Mode() const { return preview_ ? 1 : 0; }
    // Loads the document's own text into the editor, caret at the start.
    void LoadFromDocument();

    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TVXRichText* VXRichText1 = nullptr;  // the frame's editor
    TVXTextDocument* Document = nullptr; // not owned
    // The centred panel of width 140 while the window is active; null otherwise.
    TStatusPanel* StatusPanel = nullptr;

    // The status-bar steps of creation, activation, deactivation and destruction.
    void FormCreate();
    void FormActivate();
    void FormDeactivate();

private:
    void FormCloseQuery(bool& canClose);
    // Clears the bar when it still shows this window's panels (another window may have rebuilt
    // it on its own activation).
    void ClearOwnPanels();
    bool preview_ = false;
    bool loading_ = false;
    QPointer<TVXStatusBar> bar_;
    QMetaObject::Connection changed_;
};

// The rich-text control of the document's open editor window; null when none is open.
TVXRichText* GetTextEditorRichText(TVXTextDocument* document);
// The text of the control replaces the document's and, when it is open, its window's.
void OpenTextDocumentInEditor(TVXTextDocument* document, TVXRichText* text);

class TVXFotoDocument : public TVXDocument {
    VX_DECLARE_CLASS(TVXFotoDocument)

    TVXFotoDocument();
    // The copy holds a picture of its own.
    TVXFotoDocument(const TVXFotoDocument& other);
    TVXFotoDocument& operator=(const TVXFotoDocument&) = delete;

    // No stream form: nothing is written or read.
    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;
    // The picture file is written by the window alone, never from the stream form.
    bool WritesOwnFile() const override { return false; }

    // Unnamed, it asks for the picture with "Vložit obrázek" and takes the chosen file's name.
    TVXString GetFileName() const override;
    TVXString GetExtension() const override;
    TVXString GetFilter() const override;
    TVXString GetTitle() const override;
    TVXString GetWindowCaption() const override;
    // A TFFotoEditorMDI on the document's file (asked for when it does not exist).
    TVXForm* CreateDocWindow() override;

    // The window's picture written to path in the format of its extension; false after the
    // error was shown, or without a picture window.
    bool WritePicture(const TVXString& path);

    // The document's own picture; nothing loads one: the picture lives in the window and the file.
    QImage Picture;
};

// Registers the two document classes by name; a second call does nothing.
void RegisterTextDocuments();
