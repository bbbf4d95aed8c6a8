// The control's text assembly: the core does the work; the caret goes there and back.

#include "VXRichText.h"

// Each call here hands work to the core, which keeps its own caret. Where the core needs the
// visible caret, CaretToCore runs before the call; where the core may have moved its caret,
// CaretToView runs after it. A failed SetLocation returns before CaretToView, so the visible caret
// stays where it was.
bool TVXRichText::SetLocation(const TLocationInRichText& location) {
    if (!core_.SetLocation(location)) return false;
    CaretToView();
    return true;
}

int TVXRichText::GetCPPosition() {
    CaretToCore();
    return core_.GetCPPosition();
}

void TVXRichText::CopyFrom(const TVXRichText& source, int from, int to, bool& inTable, int& column, int& row,
                           bool& join, bool& keepLast) {
    CaretToCore();
    core_.CopyFrom(source.core_, from, to, inTable, column, row, join, keepLast);
    CaretToView();
}

void TVXRichText::AppendTextIgnoreTables(const TVXRichText& source) {
    CaretToCore();
    core_.AppendTextIgnoreTables(source.core_);
    CaretToView();
}

void TVXRichText::InsertTextAtCP(const QString& text, const QTextCharFormat& attr,
                                 const TVXRichText* source) {
    CaretToCore();
    core_.InsertTextAtCP(text, attr, source ? &source->core_ : nullptr);
    CaretToView();
}

void TVXRichText::PostProcess() {
    core_.PostProcess();
    CaretToView();
}

// The find starts from the visible caret and reports through number and position; the visible
// caret is not moved to the match.
bool TVXRichText::FootnoteFindNext(uint32_t& number, int& position) {
    CaretToCore();
    return core_.FootnoteFindNext(number, position);
}
