#include "VybaveniCombo.h"

#include "EditorVybaveni.h"
#include "VXComboBox.h"
#include "VXWinControl.h"

void FillVybaveniCombo(const TEditorVybaveni* store, QWidget* control, uint8_t decree, uint8_t category,
                       uint8_t konstrukce, uint32_t use) {
    auto* combo = dynamic_cast<TVXComboBox*>(control);
    if (!combo) return;
    const QString text = combo->currentText();
    combo->ResetContent();
    for (const VybaveniOffer& o : VybaveniOffers(store, decree, category, konstrukce, use))
        combo->AddItem(VXToQString(o.text), o.kind, o.kind);
    // Filling picks the first item; only the offer of the shown text stays chosen.
    combo->SetCurSel(combo->findText(text));
    if (combo->isEditable()) combo->setEditText(text);
}
