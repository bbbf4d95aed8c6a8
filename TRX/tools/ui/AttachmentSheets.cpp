/*
 * Builds the sheets on which attachments are edited: photo sheets with one or more pictures, and
 * document sheets with one embedded file. A sheet's kind number selects its layout, caption and
 * file count, and the photo frame creates its cells from that layout. The document frames share
 * one class and differ only in a constant description. Controls are tied to the record by item
 * names such as "Soubor1" and "Popis1". A chosen document is stored in the record, and opening it
 * hands a temporary copy to the desktop's program.
 */
#include "AttachmentSheets.h"

#include "Options.h"
#include "PictureFiles.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXFiles.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXImage.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXStringEdit.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

// The reference is the name of the record item that the edit works on, while the object name only
// identifies the control.
TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const QString& name, const QString& item) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    return e;
}

// Pixels per centimetre of the pictures on screen: the sheet as a small page.
constexpr int kScreenScale = 13;

} // namespace

// Each place gives width and height in centimetres, then row, column and column span in a grid of
// two columns. The lists are static, so the returned reference stays valid. An unknown kind, and
// kind 4 too, gets the empty list, which callers have to expect.
const std::vector<TFotoPlace>& FotoLayout(uint8_t kind) {
    static const std::vector<TFotoPlace> none;
    static const std::vector<TFotoPlace> one{{17, 26, 0, 0, 2}};
    static const std::vector<TFotoPlace> two{{15, 11, 0, 0, 2}, {15, 11, 1, 0, 2}};
    static const std::vector<TFotoPlace> three{{10, 8, 0, 0, 2}, {10, 8, 1, 0, 2}, {10, 8, 2, 0, 2}};
    // Here one picture 15 cm wide spans both columns, with two of 8 cm side by side below it.
    static const std::vector<TFotoPlace> three3{{15, 11, 0, 0, 2}, {8, 11, 1, 0, 1}, {8, 11, 1, 1, 1}};
    static const std::vector<TFotoPlace> four{
        {8, 11, 0, 0, 1}, {8, 11, 0, 1, 1}, {8, 11, 1, 0, 1}, {8, 11, 1, 1, 1}};
    static const std::vector<TFotoPlace> five{
        {15, 11, 0, 0, 2}, {6, 5, 1, 0, 1}, {6, 5, 1, 1, 1}, {6, 5, 2, 0, 1}, {6, 5, 2, 1, 1}};
    static const std::vector<TFotoPlace> six{{8, 8, 0, 0, 1}, {8, 8, 0, 1, 1}, {8, 8, 1, 0, 1},
                                             {8, 8, 1, 1, 1}, {8, 8, 2, 0, 1}, {8, 8, 2, 1, 1}};
    static const std::vector<TFotoPlace> eight{{6, 5, 0, 0, 1}, {6, 5, 0, 1, 1}, {6, 5, 1, 0, 1},
                                               {6, 5, 1, 1, 1}, {6, 5, 2, 0, 1}, {6, 5, 2, 1, 1},
                                               {6, 5, 3, 0, 1}, {6, 5, 3, 1, 1}};
    switch (kind) {
    case 1:
    case 30:
        return one;
    case 2:
        return two;
    case 3:
        return three;
    case 5:
        return three3;
    case 6:
        return four;
    case 7:
        return five;
    case 8:
        return six;
    case 9:
        return eight;
    default:
        return none;
    }
}

QString SheetCaption(uint8_t kind) {
    switch (kind) {
    case 20:
        return U("Dokument Word");
    case 21:
        return U("Dokument Excel");
    case 22:
        return U("Dokument PDF");
    // Kind 30 has a photo layout as well, so it must be named before the default branch, which
    // would call it photo documentation.
    case 30:
        return U("Dokument");
    default:
        // A kind without places gets an empty caption.
        return FotoLayout(kind).empty() ? QString() : U("Fotodokumentace");
    }
}

// For the photo kinds the number has to agree with the places in FotoLayout, for instance five for
// kind 7; a change in one needs the same change in the other.
int SheetFileCount(uint8_t kind) {
    switch (kind) {
    case 1:
    case 20:
    case 21:
    case 22:
    case 30:
        return 1;
    case 2:
        return 2;
    case 3:
    case 5:
        return 3;
    case 6:
        return 4;
    case 7:
        return 5;
    case 8:
        return 6;
    // This covers kind 9 with its eight places, but also every kind not listed above, such as 4.
    default:
        return 8;
    }
}

// ---- photo sheets ------------------------------------------------------------------------------

TFFotoLayoutFrame::TFFotoLayoutFrame(TVXComponent* owner, QWidget* parent, uint8_t kind)
    : TVXMainFrame(owner, parent), kind_(kind) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    auto* title = new QHBoxLayout;
    title->addWidget(Label(this, this, "Titulek:"));
    title->addWidget(Edit(this, this, "VXStringEdit0", "Titulek"), 1);
    top->addLayout(title);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sheet = new QWidget(scroll);
    auto* grid = new QGridLayout(sheet);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    const std::vector<TFotoPlace>& places = FotoLayout(kind);
    for (size_t i = 0; i < places.size(); ++i) {
        const TFotoPlace& place = places[i];
        // Items count from 1 while places count from 0: the first picture uses "Soubor1" and
        // "Popis1". The title edit has already taken the name with 0, so the names do not collide.
        const QString n = QString::number(i + 1);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto* image = new TVXImage(sheet, this);
        image->setObjectName("VXImage" + n);
        image->Reference = "Soubor" + n;
        image->PictureWidth = place.WidthCm;
        image->PictureHeight = place.HeightCm;
        image->SetBevelOuter(bvLowered);
        image->SetBorderWidth(1);
        image->setMinimumHeight(41);
        // A picture of 15 x 11 cm becomes 15 * 13 + 32 = 227 by 143 pixels; the height never falls
        // below 41.
        image->setFixedSize(place.WidthCm * kScreenScale + 22 + 10,
                            std::max(41, place.HeightCm * kScreenScale));
        image->OnConvert = [this](QLabel*, QString& name, TVXImage* sender) { ImageConvert(sender, name); };
        image->OnImageEdit = [this](TVXImage* sender) { ImageEdit(sender); };
        // The resolution is fetched at each request, so a changed option takes effect without
        // rebuilding the frame.
        image->OnGetPictureMatrix = [this](QObject*, TPictureMatrix* matrix) {
            matrix->ResolutionDPI = PictureResolution();
        };
        cell->addWidget(image, 0, Qt::AlignHCenter);
        auto* caption = new QHBoxLayout;
        caption->addWidget(Label(sheet, this, "Popisek:"));
        caption->addWidget(Edit(sheet, this, "VXStringEdit" + n, "Popis" + n), 1);
        cell->addLayout(caption);
        grid->addLayout(cell, place.Row, place.Column, 1, place.ColumnSpan);
        Images_.push_back(image);
    }
    // The unused row after the last one takes up the spare height, which keeps the cells together
    // at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    scroll->setWidget(sheet);
    top->addWidget(scroll, 1);
    // Called last, when every control and its reference is in place.
    FinishLoading();
}

void TFFotoLayoutFrame::LoadPicture(size_t index, const QString& path) {
    // The index counts from 0, and one past the last picture is silently ignored.
    if (index < Images_.size()) Images_[index]->LoadFromFile(path);
}

void TFFotoLayoutFrame::ImageConvert(TVXImage* sender, QString& fileName) {
    // Every layout, the five-picture one too, stores pixels the JPEG writer takes.
    ConvertImageToJpeg(sender, fileName);
}

void TFFotoLayoutFrame::ImageEdit(TVXImage* sender) {
    // The frame's own record comes first; only without one is the record sought through the owner.
    TVXDataObject* data = DataObject ? DataObject : GetDataObject(Owner());
    EditPictureFile(data, sender);
}

int32_t TFFotoLayoutFrame::PictureResolution() const {
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    // Without program options, or with a resolution of 0, 150 is used, so the result is always
    // positive.
    const int32_t dpi = program ? program->GetWord("DPI") : 150;
    return dpi > 0 ? dpi : 150;
}

// ---- document sheets ---------------------------------------------------------------------------

namespace {

// The extensions are in capitals because file suffixes are raised to capitals before the
// comparison. The first one is also what a stored name without a suitable extension receives.
const TDocumentKind kWord{"FWordFrame",
                          "Soubor MS Word:",
                          "Otevřít externě (MS Word)",
                          "Tisk přílohy (MS Word)",
                          "Příloha MS Word není tisknuta zároveň s odhadem",
                          {"DOC", "DOCX"},
                          "Dokumenty MS Word|*.doc",
                          "Vkládaná příloha musí být typu DOC nebo DOCX."};
const TDocumentKind kExcel{"FExcelFrame",
                           "Soubor MS Excel:",
                           "Otevřít externě (MS Excel)",
                           "Tisk přílohy (MS Excel)",
                           "Příloha MS Excel není tisknuta zároveň s odhadem",
                           {"XLS", "XLSX"},
                           "Dokumenty MS Excel *.xls|*.xls|Dokumenty MS Excel *.xlsx|*.xlsx",
                           "Vkládaná příloha musí být typu XLS nebo XLSX."};
const TDocumentKind kPdf{"FPDFFrame",
                         "Soubor PDF:",
                         "Otevřít externě (Adobe)",
                         "Tisk přílohy (Adobe)",
                         "Příloha PDF není tisknuta zároveň s odhadem",
                         {"PDF"},
                         "Dokument ve formátu PDF|*.pdf",
                         "Vkládaná příloha musí být typu PDF."};

// "caption|*.ext|caption|*.ext" as Qt's ";;" list.
QString QtFilter(const QString& filter) {
    // The parts alternate between caption and pattern: "Dokument ve formátu PDF|*.pdf" becomes
    // "Dokument ve formátu PDF (*.pdf)". A last part without its partner is dropped.
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + parts[i + 1] + ")";
    return out.join(";;");
}

// A document sheet has just one file, kept in the first file item; without a record the result is
// null.
TVXFile* EmbeddedFile(TVXDataObject* data) {
    return data ? data->GetFile("Soubor1") : nullptr;
}

} // namespace

// The function object is static and returned by reference, so assigning to it replaces the file
// dialog for all document frames.
TFDocumentFrame::TFileDialog& TFDocumentFrame::FileDialog() {
    static TFileDialog dialog = [](QWidget* parent, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QtFilter(filter));
    };
    return dialog;
}

TFDocumentFrame::TRemoveWith& TFDocumentFrame::RemoveFilesHook() {
    // Empty until someone assigns it; HandOver then skips the call.
    static TRemoveWith hook = nullptr;
    return hook;
}

TFDocumentFrame::TFDocumentFrame(TVXComponent* owner, QWidget* parent, const TDocumentKind& kind)
    : TVXMainFrame(owner, parent), kind_(kind) {
    setObjectName(kind.FormName);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(Label(this, this, kind.FileLabel), 0, 0);
    PathEdit = Edit(this, this, "VXStringEdit1", "Popis1");
    // The path is for display only. It changes through the button, which also checks the type and
    // loads the file.
    PathEdit->setEnabled(false);
    grid->addWidget(PathEdit, 0, 1);
    auto* change = new TVXButton(this, this);
    change->setObjectName("VXButton3");
    change->setText(U("Změnit soubor"));
    change->OnClick = [this](TVXButton*) { VXButton3Click(); };
    grid->addWidget(change, 0, 2);

    grid->addWidget(Label(this, this, "Počet stran:"), 1, 0);
    PagesEdit = new TVXIntEdit(this, this);
    PagesEdit->setObjectName("VXIntEdit1");
    PagesEdit->Reference = U("Počet stran");
    PagesEdit->IntType = itDWord;
    PagesEdit->setMaximumWidth(100);
    grid->addWidget(PagesEdit, 1, 1, Qt::AlignLeft);

    auto* open = new TVXButton(this, this);
    open->setObjectName("VXButton1");
    open->setText(U(kind.OpenCaption));
    open->OnClick = [this](TVXButton*) { VXButton1Click(); };
    auto* print = new TVXButton(this, this);
    print->setObjectName("VXButton2");
    print->setText(U(kind.PrintCaption));
    print->OnClick = [this](TVXButton*) { VXButton2Click(); };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(print);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 0, 1, 3);

    auto* note = Label(this, this, kind.Note);
    note->setObjectName("VXLabel4");
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);
    grid->addWidget(note, 3, 0, 1, 3);
    auto* second = Label(this, this, "a není ani součástí výstupního PDF souboru !");
    second->setObjectName("VXLabel5");
    second->setFont(bold);
    grid->addWidget(second, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    FinishLoading();
}

void TFDocumentFrame::VXButton3Click() {
    const QString path = FileDialog()(this, U(kind_.Filter));
    if (path.isEmpty()) return;
    // The dialog's filter does not guarantee the type, so the extension is checked again,
    // regardless of case: "plan.docx" counts as DOCX.
    if (!kind_.Extensions.contains(QFileInfo(path).suffix().toUpper())) {
        VXMessageBox(Utf8ToVX(kind_.WrongType), "Upozornění"_vx, MB_OK | MB_ICONWARNING);
        return;
    }
    // With no record there is nowhere to store the file, so only the chosen path is shown.
    if (!DataObject) {
        PathEdit->setText(path);
        return;
    }
    if (TVXFile* file = EmbeddedFile(DataObject)) {
        // The file is loaded whole before the sheet's old one is replaced.
        TVXFile loaded(VXFromQString(path));
        // Size 0 alone does not mean failure: an existing empty file is accepted, and only a path
        // that is no file is reported.
        if (loaded.GetFile()->GetSize() == 0 && !QFileInfo(path).isFile()) {
            VXMessageBox(Utf8ToVX("Soubor nelze otevřít: ") + VXFromQString(path), "Chyba"_vx,
                         MB_OK | MB_ICONSTOP);
            return;
        }
        *file = loaded;
    }
    // The path is written only after the load has succeeded, so after an error the record keeps
    // both its old file and its old path. The edit refers to this item and is refreshed
    // afterwards.
    DataObject->SetString("Popis1", VXFromQString(path));
    PathEdit->GetData();
}

QString TFDocumentFrame::TemporaryPath(const QString& storedName) const {
    const TVXString dir = GetTmpDir();
    if (dir.IsEmpty()) return QString();
    // The stored name is data: only its last component, corrected, stays; never a path.
    QString name = storedName.section('/', -1).section('\\', -1);
    name = VXToQString(CorrectFileName(VXFromQString(name))).trimmed();
    if (name.isEmpty() || name == "." || name == "..") name = U("Priloha");
    // The copy must carry an extension of this document type, as the desktop picks the program by
    // it. On a Word sheet "plan" becomes "plan.doc", and on a PDF sheet "list.txt" becomes
    // "list.txt.pdf".
    if (!kind_.Extensions.contains(QFileInfo(name).suffix().toUpper()))
        name += '.' + kind_.Extensions.first().toLower();
    // No separator is inserted, so the folder from GetTmpDir has to end with one.
    return VXToQString(dir) + name;
}

// Serves both the open and the print button: it writes the embedded file to the temporary folder
// and opens it there. Without a stored file, or with an empty one, it returns without a message.
void TFDocumentFrame::HandOver() {
    TVXFile* file = EmbeddedFile(DataObject);
    if (!file || !file->GetFile() || file->GetFile()->GetSize() == 0) return;
    const QString path = TemporaryPath(VXToQString(file->GetName()));
    if (path.isEmpty()) return;
    try {
        file->SaveFile(VXFromQString(path));
    } catch (const EVXException& e) {
        // A copy that could not be written is reported and not opened.
        VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    // The hook gets the copy's path together with the main form's widget, not this frame's, and is
    // skipped when there is no main form.
    if (TRemoveWith remove = RemoveFilesHook(); remove && TVXForm::MainForm())
        remove(TVXForm::MainForm()->FormWidget(), {VXFromQString(path)});
    // The program works on the copy: nothing here reads it back, so changes made there do not
    // reach the record.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TFDocumentFrame::VXButton1Click() {
    HandOver();
}

// There is no print verb for a file type here: the document opens in its program, which prints it.
void TFDocumentFrame::VXButton2Click() {
    HandOver();
}

// The three frames only choose their description; all behaviour is in the common base.
TFWordFrame::TFWordFrame(TVXComponent* owner, QWidget* parent) : TFDocumentFrame(owner, parent, kWord) {}
TFExcelFrame::TFExcelFrame(TVXComponent* owner, QWidget* parent) : TFDocumentFrame(owner, parent, kExcel) {}
TFPDFFrame::TFPDFFrame(TVXComponent* owner, QWidget* parent) : TFDocumentFrame(owner, parent, kPdf) {}
