#pragma once
// A default text of the text stack put into a rich-text item and shown in its control.

#include "RtfStorage.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "WPRichText.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <string>

inline void LoadDefaultText(TStream& text, TWPRtfStorage& storage, TVXRichText& control) {
    text.SetPosition(0);
    std::string bytes(static_cast<size_t>(std::max<int64_t>(0, text.Remaining())), '\0');
    if (!bytes.empty()) text.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    text.SetPosition(0);
    TWPRichText rich;
    rich.LoadFromBytes(bytes, QStringLiteral("AUTO"));
    storage.Clear();
    storage.SetRtfText(rich.RtfText());
    control.SetRtfText(storage.RtfText());
}
