#pragma once
// What the report and sheet tests judge a printed report by: its text as pdftotext reads it back
// from the PDF, the figures as the report prints them, and the rules every report keeps.

#include "RichDocument.h"
#include "RichPages.h"
#include "RichText.h"
#include "TestUtils.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace testutils {

// Blanks and line ends made single blanks, so that a caption and the value its tab stop moves away,
// or the cells of a table row, read as one phrase.
inline std::string Squeezed(std::string_view text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

// A number as the report prints it with the default symbols: the decimals asked for, a decimal
// comma and a blank between thousands.
inline std::string Figure(double value, int decimals) {
    // Whole units and the decimals as integers: the C library's decimal point follows the locale.
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const long long scaled = std::llround(std::fabs(value) * static_cast<double>(scale));
    const std::string digits = std::to_string(scaled / scale);
    std::string out = value < 0 && scaled != 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        const size_t left = digits.size() - i - 1;
        if (left > 0 && left % 3 == 0) out += ' ';
    }
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % scale);
        fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
        out += "," + fraction;
    }
    return out;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The RTF laid out as PDF at pdf (kept there for a look at the pages) and read back by pdftotext,
// layout kept; "<unread>" when the RTF does not load.
inline std::string RtfPdfText(const std::string& rtf, const std::string& pdf) {
    TRichDocument doc;
    if (!LoadRichText(doc, rtf, QStringLiteral("RTF"))) return "<unread>";
    WriteRichPdf(doc, QString::fromStdString(pdf));
    return RunCommand("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
}

// The lines of a report that fail the rules every report keeps: no word of the template's own
// language or of the sample's wording, no amount line without its amount, no caption without its
// value.
inline std::string ReportFaults(const std::string& text) {
    std::string faults;
    for (std::string line : Lines(text)) {
        // A column's unit in parentheses is no amount.
        for (size_t unit; (unit = line.find("(Kč)")) != std::string::npos;)
            line.erase(unit, 5);
        const bool figure = line.find_first_of("0123456789") != std::string::npos;
        const size_t last = line.find_last_not_of(" \t\r\f\v");
        const bool label = last != std::string::npos && line[last] == ':';
        if (line.find('[') != std::string::npos || line.find("\xC2\xAB") != std::string::npos ||
            line.find("Vzorov") != std::string::npos || (line.find("Kč") != std::string::npos && !figure) ||
            label)
            faults += line + "\n";
    }
    return faults;
}

// A calculation sheet of an object priced at price: the rules of every report, the price on its
// last line that names crowns, and no classification code of a kind without one.
inline void ExpectCalculationSheet(const std::string& text, double price) {
    EXPECT_EQ(ReportFaults(text), "") << text;
    std::string last;
    for (const std::string& line : Lines(text))
        if (line.find("Kč") != std::string::npos) last = Squeezed(line);
    EXPECT_NE(last.find(Figure(price, 2) + " Kč"), std::string::npos) << Figure(price, 2) << "\n" << text;
    EXPECT_EQ(Squeezed(text).find("Kód CZ-CC: 0."), std::string::npos) << text;
}

} // namespace testutils
