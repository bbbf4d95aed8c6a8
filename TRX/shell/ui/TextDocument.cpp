#include "TextDocument.h"

#include "FotoEditorMDI.h"
#include "Imaging.h"
#include "MainWindow.h"
#include "Review.h"
#include "VXAppStatus.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXRichText.h"
#include "VXStream.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

std::string ReadAll(TStream* stream) {
    const int64_t size = stream->GetSize() - stream->GetPosition();
    std::string bytes;
    if (size <= 0) return bytes;
    bytes.resize(static_cast<size_t>(size));
    stream->ReadBuffer(bytes.data(), size);
    return bytes;
}

void WriteAll(TStream* stream, const std::string& bytes) {
    if (!bytes.empty()) stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void AddToMainWindow(TVXForm* window, bool maximised) {
    if (TFMainWindow* main = TFMainWindow::Instance()) main->AddDocumentWindow(window, maximised);
}

} // namespace

// ---- text document ---------------------------------------------------------------------------

VX_IMPLEMENT_CLASS(TVXTextDocument)

TVXTextDocument::TVXTextDocument() = default;

TVXTextDocument::TVXTextDocument(const TVXTextDocument& other)
    : TVXDocument(), Text(other.Text), source_(other.source_), sourceSerial_(other.sourceSerial_) {}

std::string TVXTextDocument::CurrentRtf() const {
    if (TVXRichText* editor = GetTextEditorRichText(const_cast<TVXTextDocument*>(this)))
        return editor->RtfText();
    return Text.RtfText();
}

void TVXTextDocument::Write(TStream* stream) const {
    WriteAll(stream, CurrentRtf());
}

void TVXTextDocument::Read(TStream* stream) {
    Text.SetRtfText(ReadAll(stream));
}

TVXString TVXTextDocument::GetExtension() const {
    return "*.rtf";
}

TVXString TVXTextDocument::GetFilter() const {
    return "Textové dokumenty (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*"_vx;
}

TVXString TVXTextDocument::GetTitle() const {
    return "dokument";
}

TVXString TVXTextDocument::GetWindowCaption() const {
    if (!FileName.IsEmpty()) return "Dokument - "_vx + ::GetName(FileName);
    return "Dokument - Nepojmenovaný"_vx;
}

TVXForm* TVXTextDocument::CreateDocWindow() {
    auto* window = new TFTextEditor(this);
    AddToMainWindow(window, true);
    return window;
}

TVXReview* TVXTextDocument::Source() const {
    // Only while the appraisal is still open: a closed one is a freed object.
    TVXAppStatus* app = VXLBasedApplication;
    if (!source_ || !app) return nullptr;
    for (TVXDocument* doc : app->Documents)
        if (doc == source_ && doc->Serial == sourceSerial_) return source_;
    return nullptr;
}

void TVXTextDocument::SetSource(TVXReview* review) {
    source_ = review;
    sourceSerial_ = review ? review->Serial : 0;
}

// ---- text window -----------------------------------------------------------------------------

TFTextEditor::TFTextEditor(TVXTextDocument* document, QWidget* parent)
    : TVXChildForm(parent), Document(document) {
    setObjectName("FTextEditor");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    VXRichText1 = new TVXRichText(this, this);
    VXRichText1->setObjectName("VXRichText1");
    // A report is read as its pages, with their headers and footers.
    VXRichText1->SetLayoutMode(wplayFullLayout);
    layout->addWidget(VXRichText1);
    resize(760, 560);
    OnCloseQuery = [this](TVXForm*, bool& canClose) { FormCloseQuery(canClose); };
    Loaded();
    LoadFromDocument();
    changed_ =
        QObject::connect(VXRichText1->Internal()->document(), &QTextDocument::contentsChanged, this, [this] {
            if (Document && mode_ == 0 && VXRichText1->Internal()->document()->isModified())
                Document->MarkChanged();
        });
}

TFTextEditor::~TFTextEditor() {
    // The control clears its text as it goes; that is no change of the document, which may be gone.
    QObject::disconnect(changed_);
}

void TFTextEditor::LoadFromDocument() {
    if (!Document) return;
    VXRichText1->SetRtfText(Document->Text.RtfText());
    VXRichText1->Internal()->document()->setModified(false);
}

void TFTextEditor::SetMode(int mode) {
    mode_ = mode == 1 ? 1 : 0;
    VXRichText1->SetReadOnly(mode_ == 1);
}

void TFTextEditor::FormCloseQuery(bool& canClose) {
    canClose = true;
    if (mode_ == 1 || !Document || Document->Saved || !VXRichText1->Internal()->document()->isModified())
        return;
    TVXString text = "Dokument "_vx;
    text += Document->FileName.IsEmpty() ? TVXString("Nepojmenovaný"_vx) : ::GetName(Document->FileName);
    text += "\r\nnení uložen, chcete jej uložit.\r\n"_vx;
    const int answer = VXMessageBox(text, "Upozornění"_vx, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO) return;
    TFMainWindow* main = TFMainWindow::Instance();
    canClose = answer == IDYES && main && main->SaveReview(Document);
}

TVXRichText* GetTextEditorRichText(TVXTextDocument* document) {
    if (!document) return nullptr;
    auto* window = dynamic_cast<TFTextEditor*>(document->Window);
    return window ? window->VXRichText1 : nullptr;
}

void OpenTextDocumentInEditor(TVXTextDocument* document, TVXRichText* text) {
    if (!document || !text) return;
    document->Text.SetRtfText(text->RtfText());
    if (auto* window = dynamic_cast<TFTextEditor*>(document->Window)) window->LoadFromDocument();
}

// ---- picture document ------------------------------------------------------------------------

VX_IMPLEMENT_CLASS(TVXFotoDocument)

TVXFotoDocument::TVXFotoDocument() = default;

TVXFotoDocument::TVXFotoDocument(const TVXFotoDocument& other) : TVXDocument(), Bytes(other.Bytes) {}

void TVXFotoDocument::Write(TStream* stream) const {
    WriteAll(stream, Bytes);
}

void TVXFotoDocument::Read(TStream* stream) {
    Bytes = ReadAll(stream);
}

TVXString TVXFotoDocument::GetExtension() const {
    TVXString extension = "*.";
    extension += ::GetExtension(FileName);
    return extension;
}

TVXString TVXFotoDocument::GetFilter() const {
    return "Fotografie, obrázky|*.*"_vx;
}

TVXString TVXFotoDocument::GetTitle() const {
    return "obrázek";
}

TVXString TVXFotoDocument::GetWindowCaption() const {
    if (!FileName.IsEmpty()) return "Obrázek - "_vx + ::GetName(FileName);
    return "Obrázek - Nepojmenovaný"_vx;
}

TVXForm* TVXFotoDocument::CreateDocWindow() {
    auto* window = new TFFotoEditorMDI(this, QByteArray::fromStdString(Bytes));
    AddToMainWindow(window, false);
    return window;
}

void RegisterTextDocuments() {
    if (!TVXTextDocument::class_desc) VX_REGISTER_CLASS(TVXTextDocument, TVXDocument);
    if (!TVXFotoDocument::class_desc) VX_REGISTER_CLASS(TVXFotoDocument, TVXDocument);
}
