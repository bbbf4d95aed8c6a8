/*
 * Joins a photo editor frame to a picture document. The constructor fills the window with the
 * frame and routes its two buttons to the handlers here; it loads no picture itself, that takes a
 * call to LoadPicture. Saving runs through WritePicture, whose result decides whether the window
 * closes.
 */
#include "FotoEditorMDI.h"

#include "FotoEditorFrame.h"
#include "VXButton.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXImageScrollBox.h"
#include "VXMessageBox.h"

#include <QFileInfo>
#include <QVBoxLayout>

TFFotoEditorMDI::TFFotoEditorMDI(TVXDocument* document, QWidget* parent)
    : TVXChildForm(parent), Document(document) {
    setObjectName("FFotoEditorMDI");
    setWindowTitle(QString::fromUtf8("Editor fotografií"));
    resize(766, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FotoEditor = new TFFotoEditorFrame(this, this);
    FotoEditor->setObjectName("FotoEditor");
    layout->addWidget(FotoEditor);
    FotoEditor->SaveButton->OnClick = [this](TVXButton*) { FotoEditorSaveButtonClick(); };
    FotoEditor->CancelButton->OnClick = [this](TVXButton*) { FotoEditorCancelButtonClick(); };
    Loaded();
}

void TFFotoEditorMDI::LoadPicture(const QString& path) {
    try {
        FotoEditor->VXImageScrollBox1->LoadFromFile(path, 1);
    } catch (const EVXException& e) {
        // Empties the view, so that a picture from an earlier load does not stay on show under a
        // file that could not be read.
        FotoEditor->VXImageScrollBox1->SetPicture(QImage());
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

bool TFFotoEditorMDI::WritePicture(const QString& path) {
    try {
        FotoEditor->VXImageScrollBox1->SaveToFile(path);
        return true;
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return false;
    }
}

void TFFotoEditorMDI::FotoEditorSaveButtonClick() {
    // With no document, or a name that is not an existing file, nothing is written and the window
    // just closes.
    const QString path = Document ? VXToQString(Document->GetFileName()) : QString();
    // A failure leaves the file and the window.
    if (!path.isEmpty() && QFileInfo(path).isFile() && !WritePicture(path)) return;
    CloseNow();
}

void TFFotoEditorMDI::FotoEditorCancelButtonClick() {
    CloseNow();
}
