#pragma once
// TFFotoEditor ("Editor fotografií"): the modal photo editor of one picture file. Ok writes the
// picture over the file when it exists; whichever way the dialog ends, it asks "Chcete zapsat
// provedené změny?": Yes writes the picture and ends with mrOk, No ends with mrCancel.

#include "VXForm.h"

#include <QString>

class TFFotoEditorFrame;
class TVXDataObject;
class QObject;

class TFFotoEditor : public TVXDialogForm {
public:
    explicit TFFotoEditor(QWidget* parent = nullptr);

    void FotoEditorSaveButtonClick();
    void FotoEditorCancelButtonClick();

    TFFotoEditorFrame* FFotoEditorFrame1 = nullptr;
    // The picture file that Ok writes; empty at construction.
    QString FileName;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The closing question, then the dialog ends with the result it gives.
    void Finish();
    // Writes the picture over FileName; false after showing the error.
    bool Write();
    bool finishing_ = false;
};

// The modal edit of the picture in the File item that sender (a TVXImage) is bound to, on a copy in
// the user's temporary folder; the item takes the edit back when the editor ends with Yes.
void EditPictureFileInEditor(TVXDataObject* data, QObject* sender);
