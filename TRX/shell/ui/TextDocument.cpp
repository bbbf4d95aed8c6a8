/*
 * Implements RTF text documents and picture documents, together with the MDI window that edits the
 * text. A text document keeps its text in a hidden rich-text control; opening a window copies that
 * RTF into the window's editor, and from then on CurrentRtf and Write take the editor's text
 * instead. Edits mark the document changed unless the window is loading or in preview, and closing
 * the window settles the save through the main window. A picture document has empty stream methods
 * and leaves writing to its window. The main window is looked up at each use, and the code allows
 * for its being gone.
 */
#include "TextDocument.h"

#include "FotoEditorMDI.h"
#include "MainWindow.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "Review.h"
#include "RichDocument.h"
#include "TextEditorFrame.h"
#include "VXAppStatus.h"
#include "VXDataObject.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "WPRichText.h"
#include "WindowHelpers.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// An empty string writes nothing, so the stream never gets a zero-length write.
void WriteAll(TStream* stream, const std::string& bytes) {
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void AddToMainWindow(TVXForm* window, bool maximised) {
    if (TFMainWindow* main = TFMainWindow::Instance()) main->AddDocumentWindow(window, maximised);
}

// RTF into a control as a stream, so that its styles follow the program's collection.
void LoadRtf(TVXRichText* control, const std::string& rtf) {
    control->Editor().Clear();
    TMemoryStream stream;
    WriteAll(&stream, rtf);
    // Writing left the position at the end; without the rewind the load would start behind the
    // text.
    stream.SetPosition(0);
    control->LoadFromStream(stream);
}

// The main window is the control's parent, so Qt deletes the control along with it. That is why
// the document holds it in a QPointer and tests it before use.
TVXRichText* MakeDocumentText() {
    auto* text = new TVXRichText(TFMainWindow::Instance(), nullptr);
    text->setObjectName("TextDocumentRichText");
    text->hide();
    TRichPageLayout& page = text->Editor().Document().Page;
    page.PageSize = wp_DinA4;
    // A4 in twips, 1440 to the inch: 210 mm / 25.4 * 1440 rounds to 11906, and 297 mm gives 16838
    // in the same way.
    page.PaperWidth = 11906;
    page.PaperHeight = 16838;
    page.Landscape = false;
    ApplyOptionMargins(page);
    text->SetDefaultFont(QStringLiteral("Times New Roman"), 12);
    text->Editor().Document().DefaultFontName = QStringLiteral("Times New Roman");
    text->Editor().Document().DefaultFontSize = 12;
    return text;
}

TVXString CaptionPath(const TVXString& path) {
    return TrimDir(path, GetDefaultReportsDir());
}

// A missing options object counts as auto save switched off.
bool AutoSaveOn() {
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    return program && program->GetBool("Auto save");
}

// The three panels carry no figures: only "ButtonPanel" is recognised by the bar's painter.
constexpr int kStatusPanelWidth = 140;
constexpr int kButtonPanelWidth = 70;
constexpr int kSecondPanelWidth = 50;
// ClearOwnPanels also looks for this text, in panel 0, to tell whether the bar still has the
// layout made by FormActivate.
const char* const kButtonPanel = "ButtonPanel";

} // namespace

// ---- text document ---------------------------------------------------------------------------

VX_IMPLEMENT_CLASS(TVXTextDocument)

int& UnnamedTextDocumentCounter() {
    // Returned by reference, so that GetWindowCaption can advance it in place.
    static int counter = 1;
    return counter;
}

// Cuts at the second blank: "Posudek domu v Praze" gives "Posudek domu" before CorrectFileName.
// With fewer than two blanks the whole line is used. Two blanks in a row count as two, so "A  B"
// is cut to "A" and one blank.
TVXString ProposedTextFileName(const QString& firstLine) {
    if (firstLine.isEmpty() || firstLine.at(0).unicode() < 33) return TVXString();
    QString name = firstLine;
    const qsizetype first = name.indexOf(QLatin1Char(' '));
    const qsizetype second = first < 0 ? -1 : name.indexOf(QLatin1Char(' '), first + 1);
    if (second >= 0) name.truncate(second);
    return CorrectFileName(VXFromQString(name));
}

TVXTextDocument::TVXTextDocument() : text_(MakeDocumentText()) {
    KeepBackup = false;
}

// The base is default-constructed, so of its fields only those assigned below carry over. The
// source pointer and its serial are copied as a pair, because Source() needs both to match. The
// text comes from CurrentRtf, so edits still in an open window are included.
TVXTextDocument::TVXTextDocument(const TVXTextDocument& other)
    : TVXDocument(), text_(MakeDocumentText()), source_(other.source_), sourceSerial_(other.sourceSerial_) {
    FileName = other.FileName;
    ReadOnly = other.ReadOnly;
    Saved = other.Saved;
    KeepBackup = false;
    LoadRtf(text_, other.CurrentRtf());
}

TVXTextDocument::~TVXTextDocument() {
    // The pointer is already null when the main window went first and took the control with it;
    // deleting null does nothing.
    delete text_.data();
}

TVXRichText* TVXTextDocument::RichText() const {
    return text_.data();
}

std::string TVXTextDocument::CurrentRtf() const {
    // The cast only satisfies the parameter type; the lookup reads the document's Window and
    // changes nothing.
    if (TVXRichText* editor = GetTextEditorRichText(const_cast<TVXTextDocument*>(this)))
        return editor->RtfText();
    return text_ ? text_->RtfText() : std::string();
}

void TVXTextDocument::Write(TStream* stream) const {
    WriteAll(stream, CurrentRtf());
}

// Fills the hidden control only. An open window keeps its text until LoadFromDocument is called on
// it.
void TVXTextDocument::Read(TStream* stream) {
    if (!text_) return;
    text_->Editor().Clear();
    text_->LoadFromStream(*stream);
}

// A stored name wins. The proposal is worked out anew from the editor's first paragraph on each
// call and is not stored, so the document stays unnamed until FileName is set.
TVXString TVXTextDocument::GetFileName() const {
    auto* window = dynamic_cast<TFTextEditor*>(Window);
    if (!FileName.IsEmpty() || !window) return FileName;
    return ProposedTextFileName(window->VXRichText1->Internal()->document()->firstBlock().text());
}

TVXString TVXTextDocument::GetExtension() const {
    return "*.rtf";
}

TVXString TVXTextDocument::GetFilter() const {
    return "Textový dokument (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*"_vx;
}

TVXString TVXTextDocument::GetTitle() const {
    return "textový dokument"_vx;
}

// Although const, each call for an unnamed document uses up a number: asking twice gives
// "Nepojmenovaný 1" and then "Nepojmenovaný 2".
TVXString TVXTextDocument::GetWindowCaption() const {
    if (!FileName.IsEmpty()) return "Textový dokument - "_vx + CaptionPath(GetFileName());
    TVXString caption;
    caption.PrintF(0, "Textový dokument - Nepojmenovaný %d"_vx.c_str(), UnnamedTextDocumentCounter()++);
    return caption;
}

TVXForm* TVXTextDocument::CreateDocWindow() {
    auto* window = new TFTextEditor();
    window->VXRichText1->Editor().Document().DecimalTabChar = QLatin1Char(',');
    // Must come before LoadFromDocument, which returns at once when no document is set.
    window->Document = this;
    window->LoadFromDocument();
    AddToMainWindow(window, true);
    return window;
}

TVXReview* TVXTextDocument::Source() const {
    // Only while the appraisal is still open: a closed one is a freed object.
    TVXAppStatus* app = VXLBasedApplication;
    if (!source_ || !app) return nullptr;
    // The stored pointer is only compared, never followed, until it turns up in the list of open
    // documents. The serial then rules out a newer document that happens to lie at the same
    // address.
    for (TVXDocument* doc : app->Documents)
        if (doc == source_ && doc->Serial == sourceSerial_) return source_;
    return nullptr;
}

// The serial is taken now, while the appraisal is known to exist; Source() could not read it from
// a closed one.
void TVXTextDocument::SetSource(TVXReview* review) {
    source_ = review;
    sourceSerial_ = review ? review->Serial : 0;
}

// ---- text window -----------------------------------------------------------------------------

TFTextEditor::TFTextEditor(QWidget* parent) : TVXChildForm(parent) {
    setObjectName("FTextEditor");
    setWindowTitle(QString::fromUtf8("Textový editor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FTextEditorFrame1 = new TFTextEditorFrame(this, this);
    FTextEditorFrame1->setObjectName("FTextEditorFrame1");
    layout->addWidget(FTextEditorFrame1);
    FTextEditorFrame1->show();
    VXRichText1 = FTextEditorFrame1->VXRichText1;
    VXRichText1->ResetFontInRTFMode() = rfNever;
    resize(825, 560);
    // Closing runs in two steps: FormCloseQuery may refuse, and only then does the close action
    // free the window.
    OnCloseQuery = [this](TVXForm*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [](TVXForm*, TCloseAction& action) { action = caFree; };
    Loaded();
    SetMode(false);
    // Document is still null here and is set by whoever creates the window, hence the test. The
    // connection is kept so that the destructor can cut it before the control goes.
    changed_ =
        QObject::connect(VXRichText1->Internal()->document(), &QTextDocument::contentsChanged, this, [this] {
            if (Document && !preview_ && !loading_ && VXRichText1->Internal()->document()->isModified())
                Document->MarkChanged();
        });
    if (TFMainWindow* main = TFMainWindow::Instance()) {
        bar_ = main->VXStatusBar1;
        // The signal reaches each open text window, so each one decides whether it is the one
        // activated. Qt passes null when no subwindow is active, which counts as a deactivation.
        QObject::connect(main->MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                FormActivate();
            else
                FormDeactivate();
        });
    }
    // Runs last because it needs both the frame and bar_.
    FormCreate();
}

TFTextEditor::~TFTextEditor() {
    // The control clears its text as it goes; that is no change of the document, which may be gone.
    QObject::disconnect(changed_);
    ClearOwnPanels();
}

void TFTextEditor::LoadFromDocument() {
    if (!Document || !Document->RichText()) return;
    // Loading is no edit: a document just saved stays saved.
    loading_ = true;
    // Reads the hidden control, not CurrentRtf, so whatever the window held before is replaced.
    LoadRtf(VXRichText1, Document->RichText()->RtfText());
    loading_ = false;
    QTextCursor start(VXRichText1->Internal()->document());
    VXRichText1->Internal()->setTextCursor(start);
    // FormCloseQuery asks only about a modified text; without this reset a freshly loaded one
    // could count as edited.
    VXRichText1->Internal()->document()->setModified(false);
}

void TFTextEditor::SetMode(bool preview) {
    // The flag also keeps changes from marking the document and lets the window close without a
    // question.
    preview_ = preview;
    FTextEditorFrame1->SetEditorFieldView(preview);
}

void TFTextEditor::FormCreate() {
    FTextEditorFrame1->ApplyPageSetup();
    if (!bar_) return;
    bar_->BeginUpdate();
    bar_->ClearPanels();
    StatusPanel = bar_->AddPanel(kStatusPanelWidth, QString(), Qt::AlignCenter);
    bar_->AddPanel(kSecondPanelWidth, QString(), Qt::AlignCenter);
    bar_->EndUpdate();
}

void TFTextEditor::FormActivate() {
    FTextEditorFrame1->ApplyPageSetup();
    if (!bar_) return;
    bar_->BeginUpdate();
    bar_->ClearPanels();
    // The button panel has to be first, because ClearOwnPanels checks the text of panel 0. The
    // three widths add up to 70 + 140 + 50 = 260.
    bar_->AddPanel(kButtonPanelWidth, QString::fromLatin1(kButtonPanel), Qt::AlignLeft | Qt::AlignVCenter,
                   psOwnerDraw);
    StatusPanel = bar_->AddPanel(kStatusPanelWidth, QString(), Qt::AlignCenter);
    bar_->AddPanel(kSecondPanelWidth, QString(), Qt::AlignCenter);
    bar_->EndUpdate();
}

void TFTextEditor::FormDeactivate() {
    ClearOwnPanels();
}

void TFTextEditor::ClearOwnPanels() {
    // Null means there is nothing left to clear, so repeated deactivations, or destruction after
    // one, stop here.
    if (!StatusPanel) return;
    StatusPanel = nullptr;
    if (!bar_ || !TFMainWindow::Instance()) return;
    // Three panels with the button panel first is the layout FormActivate builds. A change to the
    // number or order there has to be made here too, or the panels stay on the bar.
    if (bar_->PanelCount() != 3 || bar_->PanelText(0) != QLatin1String(kButtonPanel)) return;
    bar_->BeginUpdate();
    bar_->ClearPanels();
    bar_->EndUpdate();
}

void TFTextEditor::FormCloseQuery(bool& canClose) {
    canClose = true;
    if (!Document || preview_) return;
    // An opened file that was never touched counts as saved.
    if (Document->ReadOnly || Document->Saved || !VXRichText1->Internal()->document()->isModified()) return;
    // Both ways of saving go through the main window; without one nothing can be saved, and the
    // window stays open.
    TFMainWindow* main = TFMainWindow::Instance();
    // Only a named document is saved without asking; an unnamed one goes on to the question even
    // with auto save on.
    if (AutoSaveOn() && !Document->FileName.IsEmpty()) {
        CommitActiveEditor(this);
        // A failed save was shown; the text stays in its window.
        canClose = main && main->SaveReview(Document);
        return;
    }
    TVXString text;
    // A named document is shown by its file name, an unnamed one by the window title, which takes
    // the place of the whole opening phrase.
    if (!Document->FileName.IsEmpty())
        text = "Textový dokument "_vx + ::GetName(Document->FileName);
    else
        text = VXFromQString(windowTitle());
    text += "\r\nnení uložen, chcete jej před zavřením okna uložit?\r\n"_vx;
    const int answer = VXMessageBox(text, "Upozornění"_vx, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) return;
    // Any answer other than Yes or No, such as Cancel, keeps the window open.
    if (answer != IDYES) {
        canClose = false;
        return;
    }
    CommitActiveEditor(this);
    // A cancelled naming dialog or a failed save keeps the window and its text.
    canClose = main && main->SaveReview(Document);
}

TVXRichText* GetTextEditorRichText(TVXTextDocument* document) {
    if (!document) return nullptr;
    // The cast gives null both for a document without a window and for a window of another type.
    auto* window = dynamic_cast<TFTextEditor*>(document->Window);
    return window ? window->VXRichText1 : nullptr;
}

void OpenTextDocumentInEditor(TVXTextDocument* document, TVXRichText* text) {
    if (!document || !text || !document->RichText()) return;
    // The RTF is held in a string before LoadRtf clears its target, so the call also works when
    // text is the document's own control.
    const std::string rtf = text->RtfText();
    LoadRtf(document->RichText(), rtf);
    // The reload also resets the editor's modified flag, so closing straight afterwards asks
    // nothing.
    if (auto* window = dynamic_cast<TFTextEditor*>(document->Window)) window->LoadFromDocument();
}

// ---- picture document ------------------------------------------------------------------------

VX_IMPLEMENT_CLASS(TVXFotoDocument)

TVXFotoDocument::TVXFotoDocument() {
    KeepBackup = false;
}

// QImage shares its pixels between plain copies; copy() gives this document pixels of its own.
TVXFotoDocument::TVXFotoDocument(const TVXFotoDocument& other)
    : TVXDocument(), Picture(other.Picture.copy()) {
    FileName = other.FileName;
    ReadOnly = other.ReadOnly;
    Saved = other.Saved;
    KeepBackup = false;
}

void TVXFotoDocument::Write(TStream*) const {}

void TVXFotoDocument::Read(TStream*) {}

TVXString TVXFotoDocument::GetFileName() const {
    if (!FileName.IsEmpty()) return FileName;
    // Reached only without a name. The dialog blocks until it is answered; after a cancel the name
    // stays empty, and the next call asks again.
    QFileDialog dialog(TFMainWindow::Instance());
    dialog.setObjectName("OpenPictureDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(QString::fromUtf8("Vložit obrázek"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(VXToQString(GetDefaultReportsDir()));
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    dialog.setNameFilters(NameFilters(GetFilter()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        // The chosen picture names the document, as asking for it promises.
        const_cast<TVXFotoDocument*>(this)->FileName = VXFromQString(dialog.selectedFiles().first());
    return FileName;
}

TVXString TVXFotoDocument::GetExtension() const {
    // Reads the field and not GetFileName, so asking for the extension never opens the dialog.
    return ::GetExtension(FileName);
}

TVXString TVXFotoDocument::GetFilter() const {
    static const char* const kEntries[][2] = {
        {"Encapsulated postscript (*.eps)", "*.eps"},
        {"Portable Bitmap (*.pbm)", "*.pbm"},
        {"Portable Greymap (*.pgm)", "*.pgm"},
        {"Portable Pixelmap (*.ppm)", "*.ppm"},
        {"Portable Network Graphic (*.png)", "*.png"},
        {"JPEG (*.jpeg)", "*.jpeg"},
        {"JPEG (*.jpg)", "*.jpg"},
        {"Truevision Targa (*.afi)", "*.afi"},
        {"Truevision Vista (*.vst)", "*.vst"},
        {"Truevision Targa (*.tga)", "*.tga"},
        {"DCX file (*.dcx)", "*.dcx"},
        {"ZSoft PC Paintbrush (*.pcc)", "*.pcc"},
        {"ZSoft PC Paintbrush (*.pcx)", "*.pcx"},
        {"TIFF file (*.tiff)", "*.tiff"},
        {"TIFF file (*.tif)", "*.tif"},
        {"GIF Image (*.gif)", "*.gif"},
        {"JPEG Image File (*.jpg)", "*.jpg"},
        {"JPEG Image File (*.jpeg)", "*.jpeg"},
        {"Bitmaps (*.bmp)", "*.bmp"},
        {"Icons (*.ico)", "*.ico"},
        {"Enhanced Metafiles (*.emf)", "*.emf"},
        {"Metafiles (*.wmf)", "*.wmf"},
    };
    // The loop builds two strings: the patterns joined by semicolons, and "|label|pattern" for
    // each entry. The result starts "All (*.eps;*.pbm;...)|*.eps;*.pbm;...|Encapsulated postscript
    // (*.eps)|*.eps". Each entry brings its own leading bar, so it can follow the list directly.
    TVXString all, entries;
    for (const auto& entry : kEntries) {
        if (!all.IsEmpty()) all += ";";
        all += entry[1];
        entries += "|";
        entries += entry[0];
        entries += "|";
        entries += entry[1];
    }
    return "All ("_vx + all + ")|" + all + entries;
}

TVXString TVXFotoDocument::GetTitle() const {
    return "obrázek, fotografie"_vx;
}

TVXString TVXFotoDocument::GetWindowCaption() const {
    if (!FileName.IsEmpty()) return "Obrázek, fotografie - "_vx + CaptionPath(FileName);
    return "Obrázek, fotografie"_vx;
}

TVXForm* TVXFotoDocument::CreateDocWindow() {
    auto* window = new TFFotoEditorMDI(this);
    // For an unnamed document the second test opens the dialog, and GetFileName stores the choice,
    // so FileName is filled in before LoadPicture reads it. When neither test finds a file, the
    // window opens with no picture loaded here.
    if (FileExist(FileName) || FileExist(GetFileName())) window->LoadPicture(VXToQString(FileName));
    AddToMainWindow(window, false);
    return window;
}

bool TVXFotoDocument::WritePicture(const TVXString& path) {
    auto* window = dynamic_cast<TFFotoEditorMDI*>(Window);
    return window && window->WritePicture(VXToQString(path));
}

void RegisterTextDocuments() {
    // Each class is tested by itself, so one already registered does not keep the other from being
    // registered.
    if (!TVXTextDocument::class_desc) VX_REGISTER_CLASS(TVXTextDocument, TVXDocument);
    if (!TVXFotoDocument::class_desc) VX_REGISTER_CLASS(TVXFotoDocument, TVXDocument);
}
