#pragma once
// TVXParDlg: the paragraph dialog of a rich-text editor. Alignment, indents, spacing, pagination
// and the vertical alignment in a table cell of the paragraphs touched by the selection, with a
// preview; OK writes only the groups of fields that the user changed.

#include "VXCustomDlg.h"
#include "VXForm.h"
#include "VXRichText.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>

#include <vector>

class QLabel;
class TVXCheckBox;
class TVXSimpleComboBox;

// The pack's line-spacing value: multiple: 1/240 of a line; else > 0 at least, < 0 exactly (twips).
struct TVXLineSpacing {
    int32_t Value = 0;
    bool Multiple = false;
};
TVXLineSpacing VXGetLineSpacing(const QTextBlockFormat& f);
void VXSetLineSpacing(QTextBlockFormat& f, TVXLineSpacing s);

class TFParPropDlg : public TVXDialogForm {
public:
    enum TGroup {
        gAlignment,
        gLeftIndent,
        gRightIndent,
        gSpecialIndent,
        gSpaceBefore,
        gSpaceAfter,
        gLineSpacing,
        gPageBreak,
        gKeepTogether,
        gKeepWithNext,
        gCount
    };
    explicit TFParPropDlg(QWidget* parent = nullptr);
    // Binds the change events of the grouped controls to their flags.
    void BindChanged();
    void Ok();

    TVXSimpleComboBox *AlignmentComboBox = nullptr, *SpecialIndentComboBox = nullptr;
    TVXSimpleComboBox *SpacingComboBox = nullptr, *VertAlComboBox = nullptr;
    TVXDoubleEdit *LeftIndentEdit = nullptr, *RightIndentEdit = nullptr, *SpecialIndentEdit = nullptr;
    TVXDoubleEdit *SpaceBeforeEdit = nullptr, *SpaceAfterEdit = nullptr, *SpacingEdit = nullptr;
    TVXUpDown *SpecialIndentUpDown = nullptr, *SpacingUpDown = nullptr;
    QLabel* SpacingCmLabel = nullptr;
    TVXCheckBox *PageBreakCheckBox = nullptr, *KeepTogetherCheckBox = nullptr,
                *KeepWithNextCheckBox = nullptr;
    TVXRichText* Preview = nullptr;

    TVXRichText* RichText = nullptr;
    QTextCursor SavedCaret;
    std::vector<QTextBlock> Pars;
    QTextBlock SamplePar;
    bool Changed[gCount] = {};
};

class TVXParDlg : public TVXCustomDlg {
public:
    explicit TVXParDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;
    // Builds and fills the form as Execute shows it; false without an editor.
    bool CreateForm();
    TFParPropDlg* Form() const { return form_; }

    void GetSelectedPars();
    void CopyActivePar();
    void SetIndent();
    void SetSpacing();
    void AlignmentComboBoxChange();
    void SpecialIndentComboBoxChange();
    void VertAlComboBoxChange();
    void SpacingComboBoxChange() { SetSpacing(); }
    void IndentDoubleEditsChangeData() { SetIndent(); }
    void SpacingDoubleEditsChangeData() { SetSpacing(); }

    QPointer<TVXRichText> RichText;
    int32_t LastSpacingItem = 0;
    double LastHeight = 0;
    double LastMultiple = 1.0;
    int32_t SpecialMode = 0;
    double SpecialAmount = 0;

private:
    void ChangeSample(const std::function<void(QTextBlockFormat&)>& change);
    QPointer<TFParPropDlg> form_;
};
