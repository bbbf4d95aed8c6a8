#pragma once
// The strip of the property's surroundings, access road and utility connections: every box one bit
// of the location item or of the connection item. The findings section embeds it once for the
// current and once for the future state and tells it which rows the property type needs.

#include "VXCheckBox.h"
#include "VXFrame.h"

#include <cstdint>

class QWidget;
class TVXLabel;

class TFBUZStavNemovitostiFrame : public TVXFrame {
public:
    explicit TFBUZStavNemovitostiFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // group: the property-type group (GetPropertyTypeGroup). Other and commercial: location and the
    // access-and-connections rows; units: location and the simple connections; land: the simple
    // connections only; agricultural land and other values leave the frame as it is.
    void InitFrameParams(uint32_t group, int32_t mode);
    // Bound again by the embedding section: the boxes show its items.
    void Loaded() override;
    // Binds the location boxes to the Byte item location and the connection boxes to connections,
    // of the given width; the frame's own binding is "Poloha" and "Pripojky" (Word).
    void BindItems(const QString& location, const QString& connections, TVXCheckBox::eIntType connectionType);

    // "centrum", "kraj obce" and "ostatní" exclude each other: the user's change of one clears the
    // other two, whether it ticked or cleared the box.
    void VXCheckBox17ChangeData(bool state, bool onLoad);
    void VXCheckBox18ChangeData(bool state, bool onLoad);
    void VXCheckBox22ChangeData(bool state, bool onLoad);

    QWidget* LocationPanel = nullptr;
    QWidget* AccessPanel = nullptr;
    QWidget* SimplePanel = nullptr;
    TVXLabel* PolohaLabel = nullptr;     // "Poloha:"
    TVXCheckBox* VXCheckBox17 = nullptr; // "centrum", bit 0
    TVXCheckBox* VXCheckBox18 = nullptr; // "kraj obce", bit 1
    TVXCheckBox* VXCheckBox19 = nullptr;
    TVXCheckBox* VXCheckBox20 = nullptr;
    TVXCheckBox* VXCheckBox21 = nullptr;
    TVXCheckBox* VXCheckBox22 = nullptr; // "ostatní", bit 5
    TVXCheckBox* VXCheckBox31 = nullptr; // "zpevněná komunikace", bit 5
    // The connections of the access row (bits 0 to 4) and their "own" marks (bits 10 to 13).
    TVXCheckBox* VXCheckBox7 = nullptr;
    TVXCheckBox* VXCheckBox8 = nullptr;
    TVXCheckBox* VXCheckBox9 = nullptr;
    TVXCheckBox* VXCheckBox10 = nullptr;
    TVXCheckBox* VXCheckBox29 = nullptr;
    TVXCheckBox* VXCheckBox30 = nullptr;
    TVXCheckBox* VXCheckBox32 = nullptr;
    TVXCheckBox* VXCheckBox33 = nullptr;
    TVXCheckBox* VXCheckBox34 = nullptr;
    // The simple connections (bits 0 to 5).
    TVXCheckBox* VXCheckBox23 = nullptr;
    TVXCheckBox* VXCheckBox24 = nullptr;
    TVXCheckBox* VXCheckBox25 = nullptr;
    TVXCheckBox* VXCheckBox26 = nullptr;
    TVXCheckBox* VXCheckBox27 = nullptr;
    TVXCheckBox* VXCheckBox28 = nullptr;

    uint32_t Group = 0xFF000000u;
    int32_t Mode = 0;

private:
    void ClearOthers(TVXCheckBox* a, TVXCheckBox* b, bool onLoad);
    bool clearing_ = false;
    bool built_ = false;
};
