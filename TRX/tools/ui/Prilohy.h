#pragma once
// TFPrilohy: the list of an appraisal's source documents and attachments, with the indicator of
// how much of the recommended size their files take. The report window's page "Podklady a
// přílohy" and the construction-progress protocol window show it.

#include "VXFrame.h"

#include <vector>

class QProgressBar;
class QTreeWidgetItem;
class TVXBasic;
class TVXDataClass;
class TVXDataSeq;
class TVXForm;
class TVXImageList;
class TVXLabel;
class TVXList;
class TVXPanel;

class TFPrilohy : public TVXFrame {
public:
    // The protocol window's parameter: the list under "Prilohy", no size indicator.
    static constexpr uint32_t ProtocolParam = 123456;
    // The recommended total of the attachments' files.
    static constexpr int64_t MaxSize = 4194304;

    TFPrilohy(TVXComponent* owner, QWidget* parent);

    void InitFrameParams(uint8_t param) override;
    void InitFrameParams(uint32_t param);

    void VXDataSeq1SetColumns();
    void VXDataSeq1FillItems(TVXList* list);
    void VXDataSeq1CreateItem(TVXBasic* pattern, TVXBasic*& created);
    void VXDataSeq1CreateInterface(TVXBasic* data);
    void VXDataSeq1UpdateItem(QTreeWidgetItem* item);
    void VXDataSeq1DeleteItem();
    void UpdateSizeIndicator();

    // The bytes of every file of every sheet of the list, without overflow.
    static int64_t FilesSize(TVXList* list);

    TVXPanel* VXPanel2 = nullptr;
    TVXLabel* VXLabel1 = nullptr;
    TVXDataSeq* VXDataSeq1 = nullptr;
    TVXImageList* VXImageList1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXLabel* VXLabel2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    bool sizeIndicator_ = false;
    TVXDataClass* entryClass_ = nullptr;
};

// The page's frame creator.
TVXFrame* CreateAttachmentsFrame(TVXForm* owner, QWidget* parent);
// Puts the page's creator into the methodology catalogue's finder chain; remove is where the
// temporary copies of documents go to be removed with the main window (may be null).
void InstallAttachmentFrames(void (*remove)(QObject* owner, std::vector<TVXString> files) = nullptr);
