#pragma once
// What every frame of valuation lists shares: one list per object grid of the appraisal, one line
// per valued object with its number, its name, its report part and one price per method
// descriptor of the grid's section. The lists add, copy, delete and open the objects and switch a
// descriptor's methods in or out of the valuation; the frames differ in how a price is written,
// when an unused method's price shows and which state's objects they list.

#include "VXFrame.h"

#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QTreeWidgetItem;
class TVXBasic;
class TVXButton;
class TVXDataSeq;
class TVXImageList;
class TVXList;
class TVXMethod;
class TVXMSection;
class TVXObject;
class TVXPanel;
class TVXReview;

// The line's image as an index into the frame's image list (-1 none), kept in the caption cell.
constexpr int kOceneniLineImageRole = Qt::UserRole + 40;

class TFOceneniListFrame : public TVXFrame {
public:
    // The pictures of ImageList1: the header switch off and on, the arrow, the stop sign and the
    // warning triangle; count is how many of them the frame keeps.
    TFOceneniListFrame(TVXComponent* owner, QWidget* parent, int imageCount);
    ~TFOceneniListFrame() override;

    // The list handlers, shared by every list of the frame.
    void VXDataSeqAttachData(TVXDataSeq* sender);
    void VXDataSeqSetColumns(TVXDataSeq* sender, void* section);
    void VXDataSeqFillItems(TVXDataSeq* sender, TVXList* bundle, void* section);
    void VXDataSeqUpdateItem(TVXDataSeq* sender, QTreeWidgetItem* line, void* section);
    void VXDataSeqCreateItem(TVXDataSeq* sender, TVXList* bundle, TVXBasic* source, TVXBasic*& created);
    void VXDataSeqCreateInterface(TVXDataSeq* sender, TVXBasic* object);
    void VXDataSeqColumnStatusChanged(TVXDataSeq* sender, bool checked, intptr_t descriptor);

    // The appraisal of the report window the frame is on.
    TVXReview* FrameReview() const;
    // The lists top to bottom.
    const std::vector<TVXDataSeq*>& Lists() const { return lists_; }
    // The line's image index, -1 for none.
    static int LineImage(const QTreeWidgetItem* line);

    QWidget* VXScrollBox1 = nullptr;
    TVXImageList* ImageList1 = nullptr;

protected:
    // A panel with its bold label and its list (and the take-over button at the top right when
    // buttonName is given) appended under the others.
    TVXDataSeq* AddList(const char* panelName, const char* listName, const char* label, const char* sectionId,
                        const char* lastLineText, const char* buttonName = nullptr,
                        const char* buttonText = nullptr);
    // Attaches the list to the bundle of the appraisal with the section of its grid; false (and
    // nothing attached) when the methodology has no such section.
    bool AttachList(TVXDataSeq* list, TVXReview* review, const char* bundle);
    TVXPanel* PanelOf(const TVXDataSeq* list) const;
    TVXButton* ButtonOf(const TVXDataSeq* list) const;
    // Replaces (or, when replace is false, extends) the future objects of the list's grid by
    // copies of the present ones, and attaches the list to "ObjectsF" again.
    void TakeOverPresentState(TVXDataSeq* list, bool replace);

    // Whether the fill shows the price of the method; otherwise the cell is a blank.
    virtual bool PriceShownOnFill(const TVXMethod* method) const;
    // The price cell of one method; may set the line's image. refresh: a line refresh, not a fill.
    virtual QString PriceCell(TVXMethod* method, QTreeWidgetItem* line, bool refresh);
    // What a new object gets besides its section and its source's data.
    virtual void PrepareNewObject(TVXObject* object, TVXReview* review, TVXObject* source);
    // The object window opened from a line edits the future state.
    virtual bool FutureWindow() const { return false; }
    // A key pressed in a list before the list acts on it; true when the frame took it.
    virtual bool ListKeyDown(TVXDataSeq* list, int key, Qt::KeyboardModifiers modifiers);

    void SetLineImage(QTreeWidgetItem* line, int image);
    void resizeEvent(QResizeEvent* event) override;
    // The lists' heights follow their lines; the frame and the report window's scroll box follow.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TListPanel {
        TVXPanel* Panel;
        QLabel* Label;
        TVXButton* Button;
        TVXDataSeq* List;
    };
    void FitListWidth(TVXDataSeq* list);
    void MarkChanged(TVXDataSeq* list);
    std::vector<TListPanel> panels_;
    std::vector<TVXDataSeq*> lists_;
};

// The price as the market lists print it: the locale's general number of at most 15 significant
// digits without grouping, then " Kč"; a price not given is "N/A Kč".
QString MarketPriceText(double price);
// The price the lists show for a method whose check reports no error: the variant's compute with
// a scratch summary and a scratch result, nothing kept in the method.
double ListMethodPrice(TVXMethod* method);
