#pragma once
// The sheet frames of an attachment: photo sheets of one to eight pictures (and the text page), and
// the frames that embed one Word, Excel or PDF document. Each edits the sheet record that its form
// reserved with SetFrameData.

#include "VXFrame.h"

#include <QStringList>

#include <functional>
#include <vector>

class TVXImage;
class TVXStringEdit;
class TVXIntEdit;
class TVXButton;
class TVXFile;

// One picture of a layout: its print size in centimetres and its cell in the frame's grid.
struct TFotoPlace {
    int32_t WidthCm, HeightCm;
    int Row, Column, ColumnSpan;
};

class TFFotoLayoutFrame : public TVXMainFrame {
public:
    // kind: the sheet kind ("Druh podkladu") whose layout the frame shows.
    TFFotoLayoutFrame(TVXComponent* owner, QWidget* parent, uint8_t kind);

    void InitFrameParams(uint8_t) override {}
    uint8_t Kind() const { return kind_; }
    // The picture controls in layout order ("Soubor1" ...).
    const std::vector<TVXImage*>& Images() const { return Images_; }
    // The picture controls' load: throws EVXException with the control's Czech text.
    void LoadPicture(size_t index, const QString& path);

    // The handlers the picture controls call.
    void ImageConvert(TVXImage* sender, QString& fileName);
    void ImageEdit(TVXImage* sender);
    int32_t PictureResolution() const;

private:
    std::vector<TVXImage*> Images_;
    uint8_t kind_;
};

// The frames by kind, as the dialog names them.
class TFFotoLayoutOneFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutOneFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 1) {}
};
class TFFotoLayoutTwoFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutTwoFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 2) {}
};
class TFFotoLayoutThreeFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutThreeFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 3) {}
};
class TFFotoLayoutThree3Frame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutThree3Frame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 5) {}
};
class TFFotoLayoutFourFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutFourFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 6) {}
};
class TFFotoLayoutFiveFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutFiveFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 7) {}
};
class TFFotoLayoutSixFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutSixFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 8) {}
};
class TFFotoLayoutEightFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutEightFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 9) {}
};
class TFFotoLayoutTextFrame : public TFFotoLayoutFrame {
public:
    TFFotoLayoutTextFrame(TVXComponent* owner, QWidget* parent) : TFFotoLayoutFrame(owner, parent, 30) {}
};

// The pictures of a photo-sheet kind; empty for any other kind.
const std::vector<TFotoPlace>& FotoLayout(uint8_t kind);

// What a document frame differs in.
struct TDocumentKind {
    const char* FormName;
    const char* FileLabel;
    const char* OpenCaption;
    const char* PrintCaption;
    const char* Note;
    QStringList Extensions; // upper case, the first one used for an unfit stored name
    const char* Filter;     // "caption|*.ext|..."
    const char* WrongType;
};

class TFDocumentFrame : public TVXMainFrame {
public:
    TFDocumentFrame(TVXComponent* owner, QWidget* parent, const TDocumentKind& kind);

    void InitFrameParams(uint8_t) override {}
    // The file choice: the dialog, the type check, the file into "Soubor1" and its path into "Popis1".
    void VXButton3Click();
    // Open and print: the embedded file handed to the desktop from the temporary folder.
    void VXButton1Click();
    void VXButton2Click();
    // The temporary copy's path for a stored name (its last component, corrected, with an accepted
    // extension); empty when there is no temporary folder.
    QString TemporaryPath(const QString& storedName) const;

    // The open-file dialog ("caption|*.ext" filter); tests replace it.
    using TFileDialog = std::function<QString(QWidget* parent, const QString& filter)>;
    static TFileDialog& FileDialog();
    // Where written copies go to be removed with the main window.
    using TRemoveWith = void (*)(QObject* owner, std::vector<TVXString> files);
    static TRemoveWith& RemoveFilesHook();

    TVXStringEdit* PathEdit = nullptr;
    TVXIntEdit* PagesEdit = nullptr;

private:
    // Writes "Soubor1" to the temporary folder and hands it to the desktop.
    void HandOver();
    const TDocumentKind& kind_;
};

class TFWordFrame : public TFDocumentFrame {
public:
    TFWordFrame(TVXComponent* owner, QWidget* parent);
};
class TFExcelFrame : public TFDocumentFrame {
public:
    TFExcelFrame(TVXComponent* owner, QWidget* parent);
};
class TFPDFFrame : public TFDocumentFrame {
public:
    TFPDFFrame(TVXComponent* owner, QWidget* parent);
};

// The tab caption of a sheet kind; empty for a kind outside the table.
QString SheetCaption(uint8_t kind);
// The number of files of a kind that count ("Počet souboru").
int SheetFileCount(uint8_t kind);
