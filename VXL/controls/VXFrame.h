#pragma once
// The frame bases: a frame edits the data object of its owner (a form or an outer frame), or the
// nested record that its data path names. TVXMainFrame takes the data that its form reserved with
// SetFrameData; TVXFrame is the plain frame.

#include "VXString.h"
#include "VXWinControl.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>

class TVXDataObject;
class TVXForm;

class TVXCustomFrame : public QFrame, public TVXComponent {
public:
    // The frame is parented later by Loaded when parent is null (the owner's FrameHost).
    explicit TVXCustomFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TVXCustomFrame() override;

    QPointer<QWidget> FrameHost;         // parent of owned frames that have none
    TVXDataObject* DataObject = nullptr; // not owned
    void* ExtraDataObject = nullptr;     // not owned
    TVXString DataPath;                  // the nested record that the frame's controls edit

    // The frame's data path as the program gives it; Loaded moves it to DataPath and empties it.
    TVXString Hint;
    // The frame takes the height of its contents when a panel on it changes size or visibility.
    bool AutoSize = false;

    TVXDataObject* OwnDataObject() const override { return DataObject; }
    void* OwnExtraDataObject() const override { return ExtraDataObject; }
    // The height of the visible children's extent.
    void FitToContents();

    // Parenting only: a frame without parent goes to its owner's FrameHost. Binding is done by
    // the two frame classes.
    void Loaded() override;

    // Passes the notification to every frame that this frame owns.
    virtual void FrameNotify(TVXCustomFrame* sender, int a, int b);
    // Adapts the controls to the current settings; every main frame implements it.
    virtual void InitFrameParams(uint8_t param) = 0;

    // Refills everything the frame owns; data objects are not rebound.
    static void GetDataAll(TVXCustomFrame* frame);

    // The end of building a program frame: the frame's own Loaded, then that of every owned
    // component in component order. Program frames call it last in their constructors.
    virtual void FinishLoading();

protected:
    // Steps 2 to 8 of binding: from the owner form's reservation or data, or from the owner frame;
    // then the data path narrows the data object.
    void Bind(bool needOwner);
};

class TVXFrame : public TVXCustomFrame {
public:
    explicit TVXFrame(TVXComponent* owner, QWidget* parent = nullptr);
    void Loaded() override;
    void InitFrameParams(uint8_t) override {}
};

// A main frame is a frame too: the catalogue hands every kind's frame out as a TVXFrame.
class TVXMainFrame : public TVXFrame {
public:
    explicit TVXMainFrame(TVXComponent* owner, QWidget* parent = nullptr);
    void Loaded() override;
    // As the custom frame's, then InitFrameParams with the owner form's FrameParam when the owner
    // is a library form (a constructor cannot call the program frame's override).
    void FinishLoading() override;
};

// The frame narrowed to: the record item path of data, when it holds a record; else data.
TVXDataObject* NarrowToPath(TVXDataObject* data, const TVXString& path);
