#pragma once
// TFFotoEditorMDI ("Editor fotografií"): the window of a picture document, the photo editor frame
// on the document's picture. Ok writes the picture over the document's file in the format of its
// extension and closes; Cancel closes without writing.

#include "VXForm.h"

#include <QString>

class TFFotoEditorFrame;
class TVXDocument;

class TFFotoEditorMDI : public TVXChildForm {
public:
    explicit TFFotoEditorMDI(TVXDocument* document, QWidget* parent = nullptr);

    // The picture file into the view; one the imaging layer cannot read leaves the view empty
    // after its Czech text was shown.
    void LoadPicture(const QString& path);
    // The view's picture written to path (beside it, then renamed over it) in the format of its
    // extension; false after the error was shown.
    bool WritePicture(const QString& path);

    void FotoEditorSaveButtonClick();
    void FotoEditorCancelButtonClick();

    TFFotoEditorFrame* FotoEditor = nullptr;
    TVXDocument* Document = nullptr; // not owned
};
