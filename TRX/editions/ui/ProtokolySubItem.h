#pragma once
// TFProtokolySubItem ("Dohlídka nemovitosti"): the completion of one building of a
// construction-progress protocol's buildings list, element by element or estimated. Its data
// object is the building record, edited in place; closing it folds the completions of all the
// protocol's buildings into the protocol.

#include "VXForm.h"

#include <QPointer>

#include <memory>

class TConstructionGrid;
class TVXDoubleEdit;
class TVXGroupBox;
class TVXLabel;
class TVXRadioButton;
class TVXScrollBox;
class TVXStringEdit;

class TFProtokolySubItem : public TVXChildForm {
public:
    // The building's record comes through SetNextFormData.
    explicit TFProtokolySubItem(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFProtokolySubItem() override;

    // Where the window was opened from: the protocol's buildings sheet (a TVXSheet), the protocol and its
    // window; each may stay null.
    void SetOpener(QWidget* sheet, TVXDataObject* protocol, TVXForm* protocolWindow);

    void VXGroupBox9ChangeData(int32_t value);
    void FormClose();

    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXStringEdit* VXStringEdit2 = nullptr;
    TVXStringEdit* VXStringEdit3 = nullptr;
    std::unique_ptr<TConstructionGrid> Grid;
    TVXGroupBox* VXGroupBox9 = nullptr;
    TVXRadioButton* ComputedRadio = nullptr;
    TVXRadioButton* EstimatedRadio = nullptr;
    TVXLabel* VXLabel29 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;

    QPointer<QWidget> Sheet;           // the buildings sheet, a TVXSheet
    TVXDataObject* Protocol = nullptr; // not owned
    QPointer<QWidget> ProtocolWindow;
};

// The window of one building of the protocol's list, opened from its buildings sheet: a child
// window of the protocol window (closed with it), shown and active.
TFProtokolySubItem* OpenProtocolBuilding(TVXDataObject* building, QWidget* sheet, TVXDataObject* protocol,
                                         TVXForm* protocolWindow);
