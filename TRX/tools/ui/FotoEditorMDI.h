#pragma once
// TFFotoEditorMDI ("Editor fotografií"): the window of a picture document, the photo editor frame
// on the document's picture. Ok writes the picture over the document's file in the format of its
// extension and closes; Cancel closes without writing.

#include "VXForm.h"

#include <QByteArray>

class TFFotoEditorFrame;
class TVXDocument;

class TFFotoEditorMDI : public TVXChildForm {
public:
    // picture: the file's bytes; a picture the imaging layer refuses gives an empty view and its
    // Czech text.
    TFFotoEditorMDI(TVXDocument* document, const QByteArray& picture, QWidget* parent = nullptr);

    void FotoEditorSaveButtonClick();
    void FotoEditorCancelButtonClick();

    TFFotoEditorFrame* FotoEditor = nullptr;
    TVXDocument* Document = nullptr; // not owned
};
