/*
 * Runs the modal photo editor around one picture file, and the round trip that lets a picture held
 * in a data item be edited there. The item is saved to a temporary copy, the dialog loads and
 * writes that copy, and the item reads it back only when the dialog ends with mrOk. Ok, Cancel,
 * closing and rejecting all lead to Finish, the one place that calls EndModal. The caller sets
 * FileName before ShowModal, since Ok does nothing without an existing file.
 */
#include "FotoEditor.h"

#include "FotoEditorFrame.h"
#include "Imaging.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXFiles.h"
#include "VXFocusWalk.h"
#include "VXImage.h"
#include "VXImageScrollBox.h"
#include "VXMessageBox.h"
#include "VXStream.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <memory>

namespace {

void ShowError(const EVXException& e) {
    VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

} // namespace

TFFotoEditor::TFFotoEditor(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FFotoEditor");
    setWindowTitle(QString::fromUtf8("Editor fotografií"));
    resize(792, 580);
    setMinimumSize(700, 580);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FFotoEditorFrame1 = new TFFotoEditorFrame(this, this);
    FFotoEditorFrame1->setObjectName("FFotoEditorFrame1");
    layout->addWidget(FFotoEditorFrame1);
    FFotoEditorFrame1->MoveUndoIntoButtonRow();
    FFotoEditorFrame1->SaveButton->OnClick = [this](TVXButton*) { FotoEditorSaveButtonClick(); };
    FFotoEditorFrame1->CancelButton->OnClick = [this](TVXButton*) { FotoEditorCancelButtonClick(); };
    OnCloseQuery = [](TVXForm*, bool& canClose) { canClose = true; };
    Loaded();
}

bool TFFotoEditor::Write() {
    try {
        FFotoEditorFrame1->VXImageScrollBox1->SaveToFile(FileName);
        return true;
    } catch (const EVXException& e) {
        ShowError(e);
        return false;
    }
}

void TFFotoEditor::FotoEditorSaveButtonClick() {
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile()) return;
    // By the time Finish asks, the file already holds the edit, so after Ok the answer mainly
    // decides the result. No gives mrCancel, and EditPictureFileInEditor then leaves the item as
    // it was.
    if (Write()) Finish();
}

void TFFotoEditor::FotoEditorCancelButtonClick() {
    Finish();
}

void TFFotoEditor::Finish() {
    // The message box runs its own event loop and EndModal can close the window, so a second close
    // or reject may arrive while the first is still handled. The flag keeps the question from
    // being asked twice.
    if (finishing_) return;
    finishing_ = true;
    const int answer = VXMessageBox(VXFromQString(QString::fromUtf8("Chcete zapsat provedené změny?")),
                                    "Dotaz"_vx, MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES && !Write()) {
        // The failure was shown; the dialog stays open.
        finishing_ = false;
        return;
    }
    EndModal(answer == IDYES ? mrOk : mrCancel);
    finishing_ = false;
}

void TFFotoEditor::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window itself; only EndModal in Finish may do
    // that, after the question and a successful write.
    event->ignore();
    Finish();
}

void TFFotoEditor::reject() {
    Finish();
}

void EditPictureFileInEditor(TVXDataObject* data, QObject* sender) {
    auto* image = dynamic_cast<TVXImage*>(qobject_cast<QWidget*>(sender));
    if (!data || !image) return;
    TVXFile* file = data->GetFile(VXFromQString(image->Reference).c_str(), VX_NO_INDEX);
    if (!file || !file->GetFile() || file->GetFile()->GetSize() == 0) return;
    // The stored name is data: only its extension, which tells the imaging layer the format, goes
    // into the name of the copy, made in the user's own temporary folder.
    const QString stored = VXToQString(file->GetName());
    const QString suffix = QFileInfo(stored).suffix().remove(QChar('/')).remove(QChar('\\'));
    QTemporaryFile copy(
        QDir(VXToQString(GetTmpDir())).filePath("foto-XXXXXX" + (suffix.isEmpty() ? "" : "." + suffix)));
    if (!copy.open()) {
        VXMessageBox("Soubor nelze vytvořit: "_vx + VXFromQString(copy.fileTemplate()), "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
        return;
    }
    // Closed so that the item and the editor can open it by path. The file stays on disk until
    // copy is destroyed at the end of this function.
    copy.close();
    const QString path = copy.fileName();
    try {
        file->SaveFile(VXFromQString(path));
        TFFotoEditor editor(image->window());
        editor.FFotoEditorFrame1->VXImageScrollBox1->LoadFromFile(path, 1);
        editor.FileName = path;
        if (editor.ShowModal() == mrOk) {
            file->LoadFile(VXFromQString(path));
            // Sets the stored name again after the load, so the item cannot keep the name of the
            // temporary copy.
            file->ChangeName(VXFromQString(stored));
            image->GetData();
        }
    } catch (const EVXException& e) {
        ShowError(e);
    }
}
