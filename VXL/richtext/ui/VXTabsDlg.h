#pragma once
// TVXTabsDlg: the tab-stop dialog of a rich-text editor. It lists the current paragraph's stops,
// keeps the user's additions and removals as entries with states, and on OK writes only the
// differences to the selected paragraphs, and the default tab step when it changed.

#include "RichDocument.h"
#include "VXCustomDlg.h"
#include "VXForm.h"
#include "VXRichText.h"

#include <QPointer>

#include <memory>
#include <vector>

class TVXButton;
class TVXGroupBox;
class TVXListBox;

struct TVXTabEntry {
    enum TState : uint8_t { tsKept = 0, tsAdded = 1, tsRemoved = 2, tsAddedRemoved = 3 };
    double Position = 0; // cm
    uint8_t Kind = 0;    // 0 left, 1 right, 2 centred, 3 decimal
    uint8_t State = tsKept;
    int32_t FormerPosition = 0; // twips, of an existing stop
};

class TFTabsDlg : public TVXDialogForm {
public:
    explicit TFTabsDlg(QWidget* parent = nullptr);

    // The entry that the position edit and the kind group give; null when there is none to list.
    TVXTabEntry* EntryFromControls();
    static void RemoveEntry(TVXTabEntry* entry);
    // A list line for entry: its text and picture, the entry attached.
    void ShowEntry(int row, TVXTabEntry* entry);
    TVXTabEntry* EntryOf(int row) const;
    void NoSelection();

    void ListSelect();
    void AddClick();
    void ChangeClick();
    void DeleteClick();
    void DeleteAllClick();
    void Ok();

    TVXListBox* TabsListBox = nullptr;
    TVXGroupBox* KindGroupBox = nullptr;
    TVXDoubleEdit *PositionEdit = nullptr, *DefaultTabEdit = nullptr;
    TVXButton *AddButton = nullptr, *ChangeButton = nullptr, *DeleteButton = nullptr,
              *DeleteAllButton = nullptr;

    TVXRichText* RichText = nullptr;
    TRichPageLayout* Page = nullptr;
    std::vector<std::unique_ptr<TVXTabEntry>> Entries;
};

class TVXTabsDlg : public TVXCustomDlg {
public:
    explicit TVXTabsDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;
    // Builds and fills the form as Execute shows it; false without an editor.
    bool CreateForm();
    TFTabsDlg* Form() const { return form_; }

    QPointer<TVXRichText> RichText;

private:
    QPointer<TFTabsDlg> form_;
};
