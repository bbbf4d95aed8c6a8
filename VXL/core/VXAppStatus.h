#pragma once
// TVXAppStatus: the application's document and window manager. One instance lives while the
// program runs (VXLBasedApplication); it owns the open documents, while the windows are owned by
// their own close handling and only recorded here.

#include "VXBasic.h"
#include "VXString.h"

#include <cstdint>
#include <functional>
#include <vector>

class TVXDocument;
class TVXForm;

struct TVXDocWindow {
    TVXForm* Window;
    TVXDocument* Document;
};

struct TVXChildWindow {
    TVXForm* Window;
    TVXForm* Parent;
    TVXDocument* Document; // the parent's document when the parent is a document window
};

// Kinds of OpenDocument; NaN_Dword lets the extension decide.
enum : uint32_t { kDocReview = 1, kDocText = 2, kDocPicture = 3 };

class TVXAppStatus {
public:
    // Becomes VXLBasedApplication.
    TVXAppStatus();
    // Frees the documents still open and clears VXLBasedApplication.
    ~TVXAppStatus();
    TVXAppStatus(const TVXAppStatus&) = delete;
    TVXAppStatus& operator=(const TVXAppStatus&) = delete;

    void InsertDocWnd(TVXForm* window, TVXDocument* document);
    void InsertChildWnd(TVXForm* window, TVXForm* parent);
    void InsertPopupWnd(TVXForm* window);
    void ChangeActiveWnd(TVXForm* window);
    bool DeleteDocWnd(TVXForm* window);
    bool DeleteChildWnd(TVXForm* window);
    bool DeletePopupWnd(TVXForm* window);
    bool DeleteWnd(TVXForm* window);
    uint32_t GetNumChildWnd4Parent(TVXForm* parent) const;
    TVXForm* GetChildWindow4Parent(TVXForm* parent, uint32_t index) const;
    int GetDocumentCount() const { return static_cast<int>(Documents.size()); }
    bool GetActive() const;
    TVXForm* GetActiveWindow() const { return ActiveWindow; }

    // Most recent first, without duplicates (exact comparison); the list itself has no limit.
    void AddMRUItem(const TVXString& path);
    // The index-th entry that exists on disk and is not open; the empty text when there are fewer.
    TVXString GetMRUItem(uint32_t index) const;

    TVXString GetDocFilter() const;
    // Opens a file as a review (1), text document (2) or picture document (3); NaN_Dword lets the
    // extension decide, any other kind opens nothing.
    void OpenDocument(TVXString path, uint32_t kind = NaN_Dword);

    TVXString GetRecoveryDir() const { return RecoveryDir; }
    void SetRecoveryDir(const TVXString& dir) { RecoveryDir = dir; }

    // The application's message box; answers the button that closed it.
    int MessageBoxA(const TVXString& text, const TVXString& caption, int flags);

    std::vector<TVXDocument*> Documents; // owned, in the order of registration
    std::vector<TVXString> MRUList;
    std::vector<TVXDocWindow> DocWindows;
    std::vector<TVXChildWindow> ChildWindows;
    std::vector<TVXForm*> PopupWindows;
    uint32_t MaxMRUItems = 4;
    TVXForm* ActiveWindow = nullptr;
    TVXDocument* ActiveDocument = nullptr;
    TVXString RecoveryDir;
    // Called after every registration, activation or removal that changed ActiveWindow.
    std::function<void()> OnActiveWindowChanged;
    // Recovery files of an earlier run that could not be reopened: auto-save and shutdown leave
    // them in the folder (by name, without regard to case), so that a later start tries again.
    std::vector<TVXString> KeptRecoveryFiles;
};

// The running application status, null when there is none; every user checks it.
extern TVXAppStatus* VXLBasedApplication;
