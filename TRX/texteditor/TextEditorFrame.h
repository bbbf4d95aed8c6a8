#pragma once
// TFTextEditorFrame: the one frame through which the program edits a rich-text item of a record:
// the editor between a horizontal and a vertical ruler, a context menu rebuilt at every opening,
// completion from the text-snippet store with "+", Czech spelling marks and the page settings of
// the options. The embedding form sets Reference, DataObjectType and OnGetContext on VXRichText1
// and shows the frame (it is created hidden); the frame binds and reads its item when its owner
// finishes loading or, at the latest, when it is first shown.

#include "VXFrame.h"

#include "WPRichText.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QTextCharFormat;
class TVXDataObject;
class TVXImageList;
class TVXPopupMenu;
class TVXRichText;
class TWPRtfStorage;
struct TRichPageLayout;
class TWPRuler;

class TFTextEditorFrame : public TVXFrame {
public:
    explicit TFTextEditorFrame(TVXComponent* owner, QWidget* parent = nullptr);
    // Lets the main window release its editing tools first when they work on this editor.
    ~TFTextEditorFrame() override;

    TWPRuler* WPRuler1 = nullptr;
    TVXRichText* VXRichText1 = nullptr;
    TWPRuler* WPVertRuler1 = nullptr;
    TVXImageList* VXImageList1 = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;

    // Called by the frame's destructor with its editor; the main window installs it.
    static std::function<void(TVXRichText*)>& DetachEditorHook();
    // The rich text that the main window generates from a report template, for the merge fields
    // that hold a fragment; null when nothing was generated. The main window installs it.
    static std::function<std::unique_ptr<TWPRichText>(const QString& templateName)>& TemplateFragmentHook();

    // Binding: the frame's own, then its editor reads its item (once).
    void Loaded() override;
    void FinishLoading() override;

    // The report's merge fields of the text sections: a text, or (attr carrying the rich value)
    // a generated fragment.
    void MailMergeGetText(TVXRichText* sender, const QString& fieldName, QString& text,
                          QTextCharFormat& attr);
    // Margins from the "Page" options and the layout from "Format stranky", then a refresh.
    void ApplyPageSetup();
    // true: a read-only preview without grid lines and hidden text; false: editing with both.
    void SetEditorFieldView(bool readOnly);
    // The context's default text into the control's item while the item still holds its default.
    static void LoadDefaultText(TFTextEditorFrame* frame, TVXRichText* control);
    // The text without its first "&".
    static QString RemoveHotkeyMarker(const QString& text);

    // Rebuilds the context menu; false when it is not to open (the speller failed to load; its
    // message was shown).
    bool VXPopupMenu1Popup(QObject* sender);
    void MenuItemClick(QObject* sender);
    void VXRichText1ChangeData(TVXRichText* sender, TWPRtfStorage* value, bool fromLoaded);
    void VXRichText1SetLayoutMode(TVXRichText* sender);
    void VXRichText1AfterCompleteWordEvent(TVXRichText* sender, QChar& lastChar);
    void VXRichText1SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result);
    // The context menu at a screen point (a right click in the editor).
    void PopupAt(const QPoint& globalPos);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Steps 2 to 4 of loading the default text, without the default-value test when forced.
    static bool ReplaceByDefaultText(TFTextEditorFrame* frame, TVXRichText* control, bool force);
    TVXDataObject* EditorData();
    void FollowParent();
    QPointer<QWidget> followed_;
    bool loaded_ = false;
    // A default text just loaded is offered: the first click below it starts a paragraph of
    // the valuer's own instead of gluing the typing to its last word.
    bool offered_ = false;
};

// The default text of the control's context from the snippet store into the control's item of
// data (cleared first), while the item still holds its default unless forced; false when nothing
// was loaded.
bool ReplaceDefaultText(TVXDataObject* data, TVXRichText* control, bool force);

// The margins of the "Page" options, centimetres to twips; a value that is not given keeps the
// margin.
void ApplyOptionMargins(TRichPageLayout& page);

// The menu pictures of the editors (16 x 16): 3 add to the dictionary, 4 skip, 5 spelling, 6 cut,
// 7 copy, 8 paste, 9 default text.
QPixmap EditorMenuPicture(int index);
// "Vložit jako pole" of the editors' menus: the selected text without a leading "[" and a trailing
// "]" becomes a merge field of that name in its place. False when it names none (nothing selected,
// or brackets alone): then the text and the selection stay.
bool InsertSelectionAsField(TVXRichText* editor);
