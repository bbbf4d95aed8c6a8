/*
 * Records edits as entries on two lists and replays the newest one, or a whole group, by sending
 * WM_MAKEUNDO to the window that recorded it. AddItem decides by kind, group owner and replay
 * flags whether an entry is kept and on which list. While Replay runs, what the window records of
 * its present state goes through AddItem to the opposite list, so an undo builds its own redo and
 * the reverse. CloseGroup thins a finished group, and ShrinkUndoStack cuts the oldest entries once
 * the undo list outgrows its depth.
 */
#include "VXUndoStack.h"

#include "VXWinControl.h"

TVXUndoStack::TVXUndoStack() = default;

TVXUndoStack::~TVXUndoStack() {
    ReleaseAll(undo_);
    ReleaseAll(redo_);
}

// Copies of an entry share one State pointer and an entry does not free it by itself, so just one
// copy may be released. Code that moves an entry to the other list copies it and pops the old one
// without a release.
void TVXUndoStack::Release(TVXUndoItem& item) {
    delete item.State;
    item.State = nullptr;
}

void TVXUndoStack::ReleaseAll(std::vector<TVXUndoItem>& list) {
    for (TVXUndoItem& item : list)
        Release(item);
    list.clear();
}

void TVXUndoStack::AddItem(const TVXUndoItem* source) {
    if (!source) return;
    TVXUndoItem item = *source;
    QWidget* w = item.Window;
    const uint8_t k = item.Kind;
    const bool owner = w && w == groupOwner_;
    const bool open = !groupOwner_.isNull();
    // Refused are an end from a window that does not own the group, a start while a group is open,
    // a change from the owner itself and a step from anyone else. The state is freed at once, so
    // the caller must not use it after the call.
    if ((k == uikGroupEnd && !owner) || (k == uikGroupStart && open) || (k == uikChange && owner) ||
        (k == uikStep && !owner)) {
        Release(item);
        return;
    }
    if (k == uikGroupStart) {
        GroupOpen = true;
        groupOwner_ = w;
    }
    if (k == uikGroupEnd) {
        GroupOpen = false;
        groupOwner_ = nullptr;
    }
    if (FIsUndo || FIsRedo) {
        std::vector<TVXUndoItem>& target = FIsUndo ? redo_ : undo_;
        // Group marks are not recorded during a replay because Replay carries them over itself.
        // MakeRedo switched off stops recording only while undoing; a redo still refills the undo
        // list.
        bool record = (k == uikStep || k == uikChange || k == uikSingle) && (FIsRedo || MakeRedo);
        bool skipChange = false;
        if (record && replaying_) {
            // One entry per window in the group being built.
            for (auto it = target.rbegin(); it != target.rend() && it->Kind != uikGroupStart; ++it)
                if (it->Window == item.Window) {
                    record = false;
                    skipChange = true;
                    break;
                }
        }
        if (!record) {
            Release(item);
            if (skipChange) return;
        } else {
            target.push_back(item);
        }
    } else {
        undo_.push_back(item);
        // A new edit outside a replay makes the redo entries obsolete, as they lead on from a
        // state that no longer exists.
        ReleaseAll(redo_);
        if (k == uikGroupEnd) CloseGroup();
    }
    if (OnChange) OnChange(this);
    ShrinkUndoStack();
}

void TVXUndoStack::CloseGroup() {
    // Walk down from the group end to its start: steps go, changes and singles are counted.
    size_t i = undo_.size() - 1;
    const QPointer<QWidget> owner = undo_[i].Window;
    int counted = 0, singles = 0;
    while (i > 0) {
        --i;
        TVXUndoItem& e = undo_[i];
        if (e.Kind == uikGroupStart) break;
        if (e.Kind == uikStep) {
            // After the erase the later entries move down by one, so the next decrement of i still
            // reaches the next older entry.
            Release(e);
            undo_.erase(undo_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++counted;
        // Only the group's own writes collapse; another control's write keeps the group.
        if (e.Kind == uikSingle && e.Window == owner) ++singles;
    }
    if (undo_[i].Kind != uikGroupStart) return;
    // For start A, step A, single A, end A the step is gone and 1 == 1, so the start alone stays,
    // as a single with the state from before the edit. A further single from B gives 2 against 1
    // and the group is kept. A group without writes (0 == 0) collapses too.
    if (counted == singles) {
        for (size_t j = i + 1; j < undo_.size(); ++j)
            Release(undo_[j]);
        undo_.erase(undo_.begin() + static_cast<std::ptrdiff_t>(i) + 1, undo_.end());
        undo_[i].Kind = uikSingle;
    }
}

void TVXUndoStack::RemoveItem(const TVXUndoItem*) {
    // The list being replayed is the one that loses its newest entry; the argument is not looked
    // at.
    std::vector<TVXUndoItem>* list = FIsUndo ? &undo_ : FIsRedo ? &redo_ : nullptr;
    if (!list || list->empty()) return;
    Release(list->back());
    list->pop_back();
}

void TVXUndoStack::SendNewest(std::vector<TVXUndoItem>& list, bool remove) {
    const size_t before = list.size();
    TVXUndoItem* e = &list.back();
    SendVXMessageHandled(e->Window, WM_MAKEUNDO, reinterpret_cast<intptr_t>(e), remove ? 1 : 0, nullptr);
    if (remove && list.size() == before) {
        Release(list.back());
        list.pop_back();
    }
}

void TVXUndoStack::Undo() {
    Replay(true);
}

void TVXUndoStack::Redo() {
    Replay(false);
}

void TVXUndoStack::Replay(bool undo) {
    std::vector<TVXUndoItem>& from = undo ? undo_ : redo_;
    std::vector<TVXUndoItem>& to = undo ? redo_ : undo_;
    if (from.empty()) return;
    (undo ? FIsUndo : FIsRedo) = true;
    TVXUndoItem& e = from.back();
    if (e.Kind == uikGroupEnd) {
        replaying_ = true;
        // Owner and entry are copied first because e refers into the list and dangles after
        // pop_back.
        QPointer<QWidget> owner = e.Window;
        TVXUndoItem moved = e;
        // The group is mirrored on the other list: its end becomes the start there, and its start,
        // reached last, becomes the end. The opposite replay can then run this same code.
        moved.Kind = uikGroupStart;
        from.pop_back();
        to.push_back(moved);
        // The group's start is replayed first, as a single entry, and stays.
        size_t s = from.size();
        while (s > 0 && from[s - 1].Kind != uikGroupStart)
            --s;
        if (s > 0) {
            TVXUndoItem& start = from[s - 1];
            // The kind is single only for this one message, so that the receiver restores the
            // value without entering its edit state again.
            start.Kind = uikSingle;
            SendVXMessageHandled(start.Window, WM_MAKEUNDO, reinterpret_cast<intptr_t>(&start), 0, nullptr);
            from[s - 1].Kind = uikGroupStart;
        }
        while (!from.empty()) {
            TVXUndoItem& t = from.back();
            if (t.Kind == uikGroupStart && t.Window == owner) break;
            if (t.Kind == uikGroupStart) {
                // A start of another window inside the group: sent without removal, then dropped.
                SendVXMessageHandled(t.Window, WM_MAKEUNDO, reinterpret_cast<intptr_t>(&t), 0, nullptr);
                if (!from.empty() && &from.back() == &t) {
                    Release(t);
                    from.pop_back();
                }
                continue;
            }
            SendNewest(from, true);
        }
        if (!from.empty()) {
            TVXUndoItem last = from.back();
            from.pop_back();
            last.Kind = uikGroupEnd;
            to.push_back(last);
        }
        replaying_ = false;
    } else if (e.Kind != uikGroupStart) {
        SendNewest(from, true);
    } else {
        const size_t redoCount = to.size();
        SendVXMessageHandled(e.Window, WM_MAKEUNDO, reinterpret_cast<intptr_t>(&e), 0, nullptr);
        // No growth means the window recorded nothing, so the entry itself moves over. Otherwise
        // the newly recorded entry takes its place as the group start and the old one is freed.
        if (to.size() == redoCount) {
            TVXUndoItem moved = from.back();
            from.pop_back();
            to.push_back(moved);
        } else {
            Release(from.back());
            from.pop_back();
            to.back().Kind = uikGroupStart;
        }
    }
    if (OnChange) OnChange(this);
    (undo ? FIsUndo : FIsRedo) = false;
}

void TVXUndoStack::SetMaxUndoDepth(int32_t depth) {
    MaxUndoDepth = depth < 10 ? 10 : depth;
    ShrinkUndoStack();
}

void TVXUndoStack::ShrinkUndoStack() {
    const double n = static_cast<double>(undo_.size());
    // With a depth of 100 nothing happens up to 120 entries; the 121st removes the oldest 20. If
    // the cut would fall inside a group it runs on to that group's end, so no end is left without
    // its start.
    if (n <= 1.2 * MaxUndoDepth) return;
    int32_t count = static_cast<int32_t>(MaxUndoDepth * 0.2);
    size_t cut = 0;
    bool inGroup = false;
    while (cut < undo_.size()) {
        const uint8_t kind = undo_[cut].Kind;
        if (kind == uikGroupStart)
            inGroup = true;
        else if (kind == uikGroupEnd)
            inGroup = false;
        --count;
        ++cut;
        if (count <= 0 && !inGroup) break;
    }
    for (size_t i = 0; i < cut; ++i)
        Release(undo_[i]);
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(cut));
}
