#pragma once
// TVXStylesDlg: manages the paragraph styles of a style collection. Its form lists the styles (all,
// or those the editor uses), previews and describes the selected one, and creates, edits and
// removes styles on a working copy; the collection changes only on OK.

#include "VXCustomDlg.h"
#include "VXForm.h"
#include "VXRichText.h"
#include "VXStyleCollection.h"
#include "VXStylePropDlg.h"

#include <QPointer>

class TVXButton;
class TVXLabel;
class TVXListBox;
class TVXSimpleComboBox;

class TFStylesDlg : public TVXDialogForm {
public:
    explicit TFStylesDlg(QWidget* parent = nullptr);
    ~TFStylesDlg() override;

    // The list after a "Zobrazit:" choice.
    void FillList();
    void ListSelect();
    void ListClear();
    void NewClick();
    void EditClick();
    void DeleteClick();
    void Ok();
    // Selects the style of the editor's current paragraph.
    void FormShow();

    TVXListBox* StyleListBox = nullptr;
    TVXSimpleComboBox* ShowComboBox = nullptr;
    TVXButton *NewButton = nullptr, *EditButton = nullptr, *DeleteButton = nullptr;
    TVXButton *OkButton = nullptr, *CancelButton = nullptr;
    TVXLabel* TypeLabel = nullptr;
    TVXStylePreview Shown;
    // The property dialog while it runs.
    QPointer<TFStylePropDlg> PropForm;

    QPointer<TVXRichText> RichText;
    TVXStyleCollection* StyleCollection = nullptr; // managed, not owned
    TVXStyleCollection WorkStyles;                 // the working copy
    bool SystemStyle = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // A property dialog with the caption, on a second copy of the working copy.
    TFStylePropDlg* NewPropForm(const QString& caption);
    bool shown_ = false;
};

class TVXStylesDlg : public TVXCustomDlg {
public:
    explicit TVXStylesDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;
    // Builds and fills the form as Execute shows it; false without a collection.
    bool CreateForm();
    TFStylesDlg* Form() const { return form_; }

    QPointer<TVXRichText> RichText;                // may be null
    TVXStyleCollection* StyleCollection = nullptr; // not owned
    bool SystemStyle = false;

private:
    QPointer<TFStylesDlg> form_;
};
