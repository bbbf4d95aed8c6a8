#include "FotoEditorMDI.h"

#include "FotoEditorFrame.h"
#include "Imaging.h"
#include "VXButton.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXImageScrollBox.h"
#include "VXMessageBox.h"

#include <QFileInfo>
#include <QVBoxLayout>

TFFotoEditorMDI::TFFotoEditorMDI(TVXDocument* document, const QByteArray& picture, QWidget* parent)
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
    imaging::Picture decoded;
    QString error;
    if (!picture.isEmpty() && !imaging::Decode(picture, imaging::Format::Unknown, decoded, error))
        VXMessageBox(VXFromQString(error), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    FotoEditor->VXImageScrollBox1->SetPicture(decoded.image);
    Loaded();
}

void TFFotoEditorMDI::FotoEditorSaveButtonClick() {
    const QString path = Document ? VXToQString(Document->GetFileName()) : QString();
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        try {
            // Written beside the file and renamed over it; a failure leaves the file and the window.
            FotoEditor->VXImageScrollBox1->SaveToFile(path);
        } catch (const EVXException& e) {
            VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
            return;
        }
    }
    CloseNow();
}

void TFFotoEditorMDI::FotoEditorCancelButtonClick() {
    CloseNow();
}
