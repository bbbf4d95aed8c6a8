#pragma once
// TFStylePropDlg: edits one paragraph style of the styles dialog's working copy: its name, the style
// it is based on, the style of the following paragraph and, through the font, paragraph, tabs and
// border dialogs run on its preview, its attributes. It works on a second copy and writes into the
// working copy only on OK.

#include "VXBorderDlg.h"
#include "VXForm.h"
#include "VXParDlg.h"
#include "VXStyleCollection.h"
#include "VXTabsDlg.h"

#include <QTextBlock>

#include <functional>

class QBoxLayout;
class QFontDialog;
class QMenu;
class TVXButton;
class TVXLabel;
class TVXMemo;
class TVXRichText;
class TVXSimpleComboBox;
class TVXStringEdit;

// The three preview frames of the style dialogs: the sample paragraph between two grey ones, the
// font shown in itself, and the style's description in Czech words.
class TVXStylePreview {
public:
    // The frames go into layout; the preview resolves based-on chains in styles (not owned).
    void Build(QWidget* parent, QBoxLayout* layout, TWPStyleCollection* styles);
    // The style's attributes on the sample paragraph, its font and its long description.
    void Show(const TWPParStyle* style);
    // Empty labels and no text shown.
    void Clear();

    TVXRichText* Preview = nullptr;
    TVXLabel* FontLabel = nullptr;
    TVXMemo* DescriptionMemo = nullptr;
    QTextBlock SamplePar;

private:
    void SetTextShown(bool shown);
};

class TFStylePropDlg : public TVXDialogForm {
public:
    explicit TFStylePropDlg(QWidget* parent = nullptr);
    ~TFStylePropDlg() override;

    // Shows the edited style in the controls.
    void Fill();
    void NameChange(const QString& text);
    void BasedOnChange();
    void FontClick();
    void ParagraphClick();
    void TabsClick();
    void BordersClick();
    void Ok();

    TVXStringEdit* NameEdit = nullptr;
    TVXSimpleComboBox *BasedOnComboBox = nullptr, *NextComboBox = nullptr;
    TVXButton *OkButton = nullptr, *CancelButton = nullptr, *FormatButton = nullptr;
    QMenu* FormatMenu = nullptr;
    TVXStylePreview Shown;
    TVXParDlg* ParDlg = nullptr;
    TVXTabsDlg* TabsDlg = nullptr;
    TVXBorderDlg* BorderDlg = nullptr;

    TVXStyleCollection* Target = nullptr; // the styles dialog's working copy
    TVXStyleCollection Copy;              // the second copy
    TWPParStyle* Style = nullptr;         // the edited style, in Copy
    TWPParStyle* TargetStyle = nullptr;   // the style of Target it came from; null for a new one
    bool NewStyle = false;
    bool SystemStyle = false;

    // Runs the font dialog in place of its exec (for tests); answers whether the user confirmed.
    static std::function<bool(QFontDialog* dialog)> FontExecHook;

private:
    // A dialog run on the preview's sample paragraph; on OK the style reads the kinds back.
    void RunOnSample(TVXCustomDlg* dialog, uint32_t kinds);
};
