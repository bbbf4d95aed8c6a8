#pragma once
// What the forms of an ownership sheet's items (owner, building, parcel, unit) share: the item is
// verified in the cadastre from the form or entered by hand, and every change of the data by which
// the cadastre finds it throws the cadastre's data and the verified state away again.
//
// A form derives from TLVItemForm, builds its controls (the button panel through MakeButtonPanel),
// overrides what differs and calls Loaded() last in its constructor. The caller hands the item
// with SetNextFormData, creates the form, tells it the host frame (SetHostFrame) and shows it
// modally; the item's changes go straight into its record.

#include "VXCheckBox.h"
#include "VXForm.h"
#include "VXSelection.h"

#include <QPointer>
#include <QString>

#include <initializer_list>
#include <vector>

class QWidget;
class TFLVFrame;
class TVXButton;
class TVXIntEdit;
class TVXLabel;
class TVXReview;
class TVXStringEdit;

class TLVItemForm : public TVXDialogForm {
public:
    // review: the item's appraisal (null: found through the parents and the caller). viewerKind:
    // "budova", "parcela" or "jednotka"; null for a form whose verified item opens no viewer and
    // whose verify button always reads "Ověřit".
    TLVItemForm(QWidget* parent, TVXReview* review, const char* viewerKind);

    // The ownership-sheet frame that opened the form; told when the item loses its verification.
    void SetHostFrame(TFLVFrame* host);
    TFLVFrame* Host() const;
    TVXReview* Review() const;

    // "OK": the close check, then closed.
    void OKButtonClick();
    // Verifies an item not entered by hand; a verified one opens the viewer (when the form has one).
    void OveritClick();
    // For an item not entered by hand the cadastre's data and the verification go; the host is told.
    void ResetVerification();
    // "Zadat údaje manuálně" changed.
    void ManualChangeData(bool state, bool onLoad);
    // The registered check box changed.
    void RegisteredChangeData(bool state, bool onLoad);
    // "Nahlížení do KN" while verified (forms with a viewer), else "Ověřit".
    void ShowVerifyCaption();
    // Re-reads what the cadastre fills; the base re-reads "Ověřeno".
    virtual void RefreshControls();

    // "Použít v ocenění", "Ověřeno" (always disabled), "Zadat údaje manuálně", "Ověřit".
    TVXCheckBox *Used = nullptr, *Overeno = nullptr, *Manual = nullptr;
    TVXButton* Overit = nullptr;
    // The form's "… je zapsána v KN" box on "IsPomocnaIdent", wired by MakeRegisteredBox; null in the
    // owner form.
    TVXCheckBox* Registered = nullptr;

protected:
    // The item's verification of the cadastre, with the progress shown.
    virtual bool VerifyItem(TVXString& error) = 0;
    // After a verification, in both outcomes.
    virtual void AfterVerification(bool verified) { (void)verified; }
    // The data the cadastre writes into the item, cleared by ResetVerification.
    virtual void ClearCadastreData() {}
    // The cadastre's identifiers, emptied when hand entry is switched either way.
    virtual std::vector<const char*> CadastreIdentifiers() const { return {"Id", "IdLV"}; }
    // Empties them; a form with identifiers of other types adds its own.
    virtual void ClearIdentifiers();
    // Enables the controls of hand entry (byHand) or not; "Ověřit" is the base's.
    virtual void EnableHandEntry(bool byHand) { (void)byHand; }
    // Shows or enables the controls by the registered box (registered: numbers, else the
    // auxiliary identification).
    virtual void ShowRegistered(bool registered) { (void)registered; }
    // The user cleared the registered box: the item's numbers go.
    virtual void ClearNumbers() {}
    // The close check; false keeps the form open (Warn says why).
    virtual bool FormCloseQuery() { return true; }

    // The panel of "OK", "Použít v ocenění", "Ověřeno", "Zadat údaje manuálně" and "Ověřit", wired.
    QWidget* MakeButtonPanel(QWidget* parent, const char* panelName, const char* okName);
    // The registered check box on "IsPomocnaIdent", wired; also kept in Registered.
    TVXCheckBox* MakeRegisteredBox(QWidget* parent, const char* name, const char* caption);
    // A refused close: the box "Upozornění" with the warning icon.
    static void Warn(const char* utf8);
    // The item, the form's data object (null before it is taken).
    TVXDataObject* Item() const { return DataObject; }
    TVXButton* OKButton = nullptr;

private:
    QPointer<QWidget> host_;
    TVXReview* review_ = nullptr;
    const char* viewerKind_ = nullptr;
};

// Building blocks of the item forms' controls, bound by item name (UTF-8) to the owner's data.
namespace lvitem {
QString U(const char* utf8);
TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* name, const char* text);
TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* name, const char* item, int width);
// A choice of a 32-bit code.
TVXSelection* Choice(QWidget* parent, TVXComponent* owner, const char* name, const char* item, int width);
TVXCheckBox* Check(QWidget* parent, TVXComponent* owner, const char* name, const char* text, const char* item,
                   TVXCheckBox::eIntType type = TVXCheckBox::itBool);
// A share's numerator or denominator: a 32-bit number without separators.
TVXIntEdit* Share(QWidget* parent, TVXComponent* owner, const char* name, const char* item);
// The item's text, as UTF-8 item name.
TVXString Text(TVXDataObject* item, const char* name);
} // namespace lvitem
