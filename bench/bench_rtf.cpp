// Reading and writing the RTF of a 60-page report text (about 600 kB), as every save of an
// appraisal with long descriptions and every report run does.

#include "RichDocument.h"
#include "RichFormat.h"
#include "Rtf.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// About 600 kB of RTF: 60 pages of Czech paragraphs with headings, bold and italic runs, hidden
// template commands, merge fields and tab stops.
const std::string& ReportRtf() {
    static const std::string rtf = [] {
        TRichDocument doc;
        QTextCursor c(doc.Body());
        QTextCharFormat text;
        text.setFontFamilies(QStringList{"Arial"});
        text.setFontPointSize(10);
        QTextCharFormat bold = text;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic = text;
        italic.setFontItalic(true);
        QTextCharFormat hidden = text;
        hidden.setProperty(RichFormat::Hidden, true);
        QTextCharFormat field = text;
        field.setProperty(RichFormat::MergeField, QString("Cena"));
        QTextBlockFormat body;
        body.setAlignment(Qt::AlignJustify);
        body.setBottomMargin(RichFormat::TwipsToPixels(120));
        body.setTabPositions({QTextOption::Tab(RichFormat::TwipsToPixels(5670), QTextOption::RightTab)});
        const QString sentence = QString::fromUtf8(
            "Stavba rodinného domu je založena na betonových pasech, svislé konstrukce jsou zděné z "
            "plných pálených cihel, stropy dřevěné trámové s rovným podhledem; střecha sedlová, krytina "
            "pálená taška. ");
        std::string rtf;
        for (int par = 0; rtf.size() < 600 * 1024; ++par) {
            if (par)
                c.insertBlock(body, text);
            else
                c.setBlockFormat(body);
            c.insertText(QString::fromUtf8("%1. Popis objektu").arg(par + 1), bold);
            c.insertText("\t", text);
            c.insertText("[if(Stav)]", hidden);
            for (int s = 0; s < 4; ++s)
                c.insertText(sentence, s % 2 ? italic : text);
            c.insertText("Cena]", field);
            if (par % 50 == 49) rtf = WriteRtf(doc);
        }
        return rtf;
    }();
    return rtf;
}

void ReadReport(benchmark::State& state) {
    const std::string& rtf = ReportRtf();
    for (auto _ : state) {
        TRichDocument doc;
        benchmark::DoNotOptimize(ReadRtf(rtf, doc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}

void WriteReport(benchmark::State& state) {
    TRichDocument doc;
    ReadRtf(ReportRtf(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRtf(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ReportRtf().size()));
}

BENCHMARK(ReadReport)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
