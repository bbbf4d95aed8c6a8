// Templates run into finished report text: values at their command places, sections, loops,
// includes, check boxes and outline numbers, and a data stack left empty.

#include "ReportTestData.h"
#include "RichFormat.h"
#include "RichText.h"
#include "RtfStorage.h"
#include "SouborProfilu.h"
#include "TemplateProfiles.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXReporter.h"
#include "VXRichTextCore.h"
#include "VXStream.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace rpt;

namespace testutils {
// This is defined once per test program; a second definition linked into the same program would
// clash. The platform is again set before the application object is built.
void PrepareTestProgram(int& argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
} // namespace testutils

namespace {

// Each template's body in RTF; "{\v ...}" is a command.
void UseTemplates(TVXReporter& r, const std::map<std::string, std::string>& bodies) {
    // Font f1 is there for the tests that check whether a value takes over its command's font.
    std::map<std::string, std::string> rtf;
    for (const auto& [name, body] : bodies)
        rtf[name] =
            "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}" + body + "}";
    r.SetSouborProfilu(ProfileSet(rtf));
    r.IdAktualnihoProfilu = 1;
}

// The report's paragraphs joined by "|", empty trailing ones left out.
std::string Produce(TVXReporter& r, const char* name, TRichDocument* keep = nullptr) {
    // A refused run shows as "<null>", so it can't be mistaken for a report that was made but is
    // empty.
    std::unique_ptr<TMemoryStream> s = r.ProcessTemplates(name);
    if (!s) return "<null>";
    const std::vector<uint8_t>& b = s->Bytes();
    // Without keep the report is loaded into a local document and dropped after its text is read.
    // A caller that wants to check formats, tables or pictures passes its own.
    TRichDocument local;
    TRichDocument& doc = keep ? *keep : local;
    // The view points into the stream's bytes without copying them, so the stream has to live
    // until loading is done.
    LoadRichText(doc, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                 QStringLiteral("RTF"));
    QStringList parts;
    for (QTextBlock bl = doc.Body()->begin(); bl.isValid(); bl = bl.next())
        parts << bl.text();
    // The paragraph holding endtemplate leaves an empty one at the end, which would otherwise add
    // a "|" to each expected text. Empty paragraphs in the middle stay and are compared.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(QLatin1Char('|')).toStdString();
}

// Cena shows six decimals unless the suffix asks for two, and |C turns dům into DŮM. Word forms
// follow the number: 3 picks roky out of three forms, 8 picks the second of two. With 3jm2 the
// value 7 is filled up to 007 and gets its unit. Slovo 3 becomes C. at the first index level and
// Bajt 8 becomes h) at the second.
TEST(TemplateRun, FieldsSuffixesSymbolsChecksAndIndexes) {
    TVXReporter r;
    r.SetIndexMask("An .a .)1 ))");
    UseTemplates(
        r, {{"t", "\\pard Cena {\\v [Cena|2]} a {\\v [Cena]}, {\\v [Nazev|C]}!\\par"
                  "\\pard {\\v [Slovo]} {\\v [Slovo|rok,roky,let]}; {\\v [Bajt|rok,roky]}; "
                  "{\\v [Dvojslovo|3jm2]}\\par"
                  "\\pard 2{\\v *}3{\\v /}4{\\v ,}5 {\\v check(Bajt)}{\\v check(Bajt,B3)}{\\v check(Bajt,R3)}"
                  "{\\v check(Nic)}\\par"
                  "\\pard {\\v [^Slovo]} {\\v [^Slovo,Bajt]} {\\v [Nic]}{\\v [Zaporne]}.\\par"
                  "\\pard {\\v endtemplate}\\par"}});
    auto data = Report(1234.5, "dům");
    // The value 8 has only bit 3 set, so check(Bajt) and check(Bajt,B3) give a ticked box, while
    // R3 and the name Nic give empty ones.
    data->SetByte("Bajt", 8);
    data->SetWord("Slovo", 3);
    data->SetDword("Dvojslovo", 7);
    // The smallest 32-bit integer is written as a difference because its digits alone do not fit
    // an int before the minus is applied.
    data->SetInt32("Zaporne", -2147483647 - 1); // not given
    r.InsertDataObj(data.get());
    TRichDocument doc;
    EXPECT_EQ(Produce(r, "t", &doc), "Cena 1 234,50 a 1 234,500000, DŮM!|"
                                     "3 roky; roky; 007 m2|"
                                     "2x3÷4,5 \u2612\u2612\u2610\u2610|"
                                     "C. h) .");
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
    // The unit's digit is raised; the boxes are in Wingdings.
    bool raised = false, wingdings = false;
    // A change of format starts a new fragment, so the raised digit is a fragment consisting of
    // "2" alone. The 2 in 2x3 can't be taken for it, as it isn't raised.
    for (QTextBlock b = doc.Body()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (it.fragment().text() == QStringLiteral("2") &&
                f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                raised = true;
            if (f.fontFamilies().toStringList().contains(QStringLiteral("Wingdings"))) wingdings = true;
        }
    EXPECT_TRUE(raised);
    EXPECT_TRUE(wingdings);
}

// The formatting stands on the hidden command, and the value must get all of it except being
// hidden. The plain text around it keeps the value in a fragment of its own.
TEST(TemplateRun, ValuesTakeTheLookOfTheirCommand) {
    TVXReporter r;
    UseTemplates(r, {{"t", "\\pard a {\\v\\b\\f1 [Nazev]} b\\par\\pard {\\v endtemplate}\\par"}});
    auto data = Report(1, "tučně");
    r.InsertDataObj(data.get());
    TRichDocument doc;
    ASSERT_EQ(Produce(r, "t", &doc), "a tučně b");
    bool found = false;
    for (auto it = doc.Body()->begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().text().contains(QStringLiteral("tučně"))) {
            const QTextCharFormat f = it.fragment().charFormat();
            EXPECT_EQ(f.fontWeight(), QFont::Bold);
            EXPECT_TRUE(f.fontFamilies().toStringList().contains(QStringLiteral("Courier New")));
            EXPECT_FALSE(RichFormat::IsHidden(f));
            // Without this flag the test would pass even if no fragment held the value and none of
            // the checks above had run.
            found = true;
        }
    EXPECT_TRUE(found);
}

// The second argument arrives as null when the condition names only one, so Je(ano) is true and
// Je(ano,x) is false.
bool Registered(const char* argument, TDataStack*, const char* second) {
    return std::string(argument) == "ano" && second == nullptr;
}

// The first run has a name, so B is taken, but its price of 0.00001 counts as zero: everything
// from L to O goes, inner if included, and the skip must end at the outer endif and not the inner
// one. In the second run the empty name picks C, and 1.5 opens the outer section. An unregistered
// condition such as Neni is false.
TEST(TemplateRun, ConditionSections) {
    TVXReporter r;
    r.InsertIfFce(Registered, "Je");
    UseTemplates(
        r,
        {{"t", "\\pard A{\\v if(Nazev)}B{\\v else}C{\\v endif}D{\\v if(Nic)}E{\\v else}F{\\v endif}"
               "{\\v if(false)}G{\\v endif}{\\v if(true)}H{\\v endif}"
               "{\\v if(Je(ano))}I{\\v endif}{\\v if(Je(ano,x))}J{\\v endif}{\\v if(Neni(ano))}K{\\v endif}"
               "{\\v if(Cena)}L{\\v if(Bajt)}M{\\v else}N{\\v endif}O{\\v endif}P\\par"
               "\\pard {\\v endtemplate}\\par"}});
    auto data = Report(0.00001, "x");
    data->SetByte("Bajt", 0);
    r.InsertDataObj(data.get());
    EXPECT_EQ(Produce(r, "t", nullptr), "ABDFHIP");
    auto data2 = Report(1.5, "");
    data2->SetByte("Bajt", 255); // not given is true
    // The first run took its object off the stack, so the second one needs an object of its own.
    r.InsertDataObj(data2.get());
    EXPECT_EQ(Produce(r, "t", nullptr), "ACDFHILMOP");
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
}

// The object is static because only a bare pointer is handed over and it has to stay valid after
// this function returns.
TVXDataObject* Extra(TDataStack*) {
    static auto extra = Report(99, "z funkce");
    return extra.get();
}

// A loop function of the test: two passes, the element an object of its own.
void* Twice(TForFceMode mode, TForItem* loop, const char*, uint8_t&, TDataStack*) {
    static auto element = Report(7, "prvek");
    if (mode == ffmStart) {
        loop->Count = 2;
        loop->Index = 0;
        return element.get();
    }
    if (mode == ffmNext) {
        ++loop->Index;
        return element.get();
    }
    return nullptr;
}

// The loop's own name counts from 1 and INDEX from 0, so the second of three entries prints 2/1/3.
// IS_LAST puts a full stop after the last entry and a comma after the others. An unknown loop
// function runs its body once over the caller's data, which gives (dům), and an unknown func
// changes nothing.
TEST(TemplateRun, LoopsOverNoneOneAndThreeEntries) {
    TVXReporter r;
    r.InsertFuncFce(Extra, "Extra");
    r.InsertForFce(Twice, "Dvakrat");
    UseTemplates(r, {{"t", "\\pard <{\\v for(i,Seznam)}{\\v [i]}/{\\v [INDEX]}/{\\v [COUNT]}:{\\v [Nazev]}"
                           "{\\v if(IS_LAST)}.{\\v else},{\\v endif}{\\v endfor}>"
                           "{\\v for(k,Dvakrat,x)}{\\v [k]}{\\v [Nazev]}{\\v endfor}"
                           "{\\v for(m,Nezname,x)}({\\v [Nazev]}){\\v endfor}"
                           "{\\v func(Extra)}{\\v [Nazev]}{\\v func(Chybi)}\\par"
                           "\\pard {\\v endtemplate}\\par"}});
    const struct {
        std::initializer_list<const char*> entries;
        const char* expected;
    } rows[] = {
        {{}, "<>1prvek2prvek(dům)z funkce"},
        {{"a"}, "<1/0/1:a.>1prvek2prvek(dům)z funkce"},
        {{"a", "b", "c"}, "<1/0/3:a,2/1/3:b,3/2/3:c.>1prvek2prvek(dům)z funkce"},
    };
    // One generator makes all three reports, so a leftover from one run, on the stack or in a
    // loop's state, would spoil the next.
    for (const auto& row : rows) {
        auto data = Report(1, "dům");
        AddEntries(*data, row.entries);
        r.InsertDataObj(data.get());
        EXPECT_EQ(Produce(r, "t"), row.expected);
        EXPECT_EQ(r.GetDataStack().Count(), 0u);
    }
}

// The for stands in the first cell and the endfor in the last cell of the same row, so the pass
// covers the whole row and not just the text between the two markers.
TEST(TemplateRun, TableRowsRepeatPerPass) {
    TVXReporter r;
    UseTemplates(r, {{"t", "\\pard Tabulka\\par"
                           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl {\\v for(i,Seznam)}{\\v [i]}\\cell"
                           "\\pard\\intbl {\\v [Nazev]}{\\v endfor}\\cell\\row"
                           "\\pard Konec\\par\\pard {\\v endtemplate}\\par"}});
    auto data = Report(1, "x");
    AddEntries(*data, {"a", "b", "c"});
    r.InsertDataObj(data.get());
    TRichDocument doc;
    // The empty part after Tabulka is a paragraph outside the table; the cell list below has no
    // empty entry.
    EXPECT_EQ(Produce(r, "t", &doc), "Tabulka||1|a|2|b|3|c|Konec");
    QStringList cells;
    int tables = 0;
    for (QTextBlock b = doc.Body()->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        if (QTextTable* t = c.currentTable()) {
            // Each table has one first cell, and here that cell holds one paragraph, so counting
            // it counts tables. Three would mean that each pass had made a table of its own
            // instead of a row.
            if (t->cellAt(c).row() == 0 && t->cellAt(c).column() == 0) ++tables;
            cells << QString::number(t->cellAt(c).row()) + ":" + b.text();
        }
    }
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(cells.join(QLatin1Char(' ')).toStdString(), "0:1 0:a 1:2 1:b 2:3 2:c");
}

// The included row sees the caller's loop variable i, while the object that func(Extra) adds
// inside it must be gone when it ends. The name of the second include comes from the field Jmeno,
// so the text V proves that the field was read before the template was looked up.
TEST(TemplateRun, IncludesOncePerPass) {
    TVXReporter r;
    r.InsertFuncFce(Extra, "Extra");
    UseTemplates(
        r, {{"hlavni", "\\pard [{\\v for(i,Seznam)}{\\v include(radek)}\\par"
                       "\\pard {\\v endfor}]{\\v include([Jmeno])}\\par"
                       "\\pard {\\v include(neni)}{\\v [Nazev]}\\par\\pard {\\v endtemplate}\\par"},
            {"radek", "\\pard {\\v [i]}{\\v func(Extra)}{\\v [Nazev]}\\par\\pard {\\v endtemplate}\\par"},
            {"vlozeny", "\\pard V\\par\\pard {\\v endtemplate}\\par"}});
    // The row with a null name ends the field list. List and class are static, so both outlive the
    // object built on them.
    static DataItem rows[] = {{"Jmeno", dtString, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_T_RPT_NAME", 0, rows);
    TVXDataClassObject names(&dc);
    names.SetString("Jmeno", "vlozeny");
    auto data = Report(1, "dům");
    AddEntries(*data, {"a", "b"});
    // Two objects go on the stack, the report last and so on top. Jmeno is read from the lower
    // one, and the run has to remove both.
    r.InsertDataObj(&names);
    r.InsertDataObj(data.get());
    const std::string text = Produce(r, "hlavni");
    // The included object leaves with its template: the last field reads the caller's again.
    EXPECT_NE(text.find("1z funkce"), std::string::npos) << text;
    EXPECT_NE(text.find("2z funkce"), std::string::npos) << text;
    EXPECT_NE(text.find("V"), std::string::npos) << text;
    EXPECT_NE(text.find("dům"), std::string::npos) << text;
    // The list has two entries, so a 3 could only come from a pass too many.
    EXPECT_EQ(text.find("3"), std::string::npos) << text;
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
    const auto& d = r.Diagnostics();
    // A template that isn't found doesn't stop the report; it leaves a diagnostic and the text
    // after it is still made.
    EXPECT_NE(std::find(d.begin(), d.end(), TVXReporter::NotFoundText(TPC_INCLUDE, "neni")), d.end());
}

// A template that includes itself ends: includes deeper than the limit are not made.
TEST(TemplateRun, ATemplateIncludingItselfEnds) {
    TVXReporter r;
    UseTemplates(r, {{"sam", "\\pard A{\\v include(sam)}\\par\\pard {\\v endtemplate}\\par"}});
    auto data = Report(1, "x");
    r.InsertDataObj(data.get());
    const std::string text = Produce(r, "sam");
    // The outermost template writes one A and each permitted include one more, hence the limit
    // plus one.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'A'),
              static_cast<long>(TVXReporter::kMaxIncludeDepth) + 1);
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
    const auto& d = r.Diagnostics();
    EXPECT_NE(std::find(d.begin(), d.end(), TVXReporter::IncludeTooDeepText("sam")), d.end());
}

// Whatever a template leaves open ends with that template. In outer, the included inner leaves a
// for and an if open, yet [j] afterwards still reads 1 and then 2 from the outer loop.
TEST(TemplateRun, UnbalancedTemplatesEndWithAnEmptyStack) {
    TVXReporter r;
    UseTemplates(
        r, {{"if", "\\pard A{\\v if(false)}B\\par\\pard C\\par\\pard {\\v endtemplate}\\par"},
            {"for", "\\pard A{\\v for(i,Prazdny)}B\\par\\pard {\\v endtemplate}\\par"},
            {"open", "\\pard A{\\v for(i,Seznam)}{\\v if(true)}{\\v [i]}\\par\\pard {\\v endtemplate}\\par"},
            {"lone", "\\pard A{\\v endfor}B{\\v else}C{\\v endif}D\\par\\pard {\\v endtemplate}\\par"},
            {"else", "\\pard A{\\v else}B\\par\\pard {\\v endtemplate}\\par"},
            {"inner", "\\pard X{\\v for(i,Seznam)}{\\v if(true)}\\par\\pard {\\v endtemplate}\\par"},
            {"outer", "\\pard {\\v for(j,Seznam)}{\\v include(inner)}{\\v [j]}{\\v endfor}E\\par"
                      "\\pard {\\v endtemplate}\\par"}});
    // Without an endif or endfor, a false if and a loop without passes drop everything to the end,
    // leaving A. An open loop runs once: A1. A lone endfor or endif does nothing. A lone else
    // skips to a following endif, so C is lost from ABD, but without an endif it skips nothing and
    // B stays.
    const struct {
        const char* name;
        const char* expected;
    } rows[] = {{"if", "A"},     {"for", "A"},   {"open", "A1"},
                {"lone", "ABD"}, {"else", "AB"}, {"outer", "X|1X|2E"}};
    for (const auto& row : rows) {
        auto data = Report(1, "x");
        AddEntries(*data, {"a", "b"});
        r.InsertDataObj(data.get());
        EXPECT_EQ(Produce(r, row.name), row.expected) << row.name;
        EXPECT_EQ(r.GetDataStack().Count(), 0u) << row.name;
    }
}

// Three kinds of value meet in one line: formatted text with a merge field inside, a picture file
// and a file of unknown type.
TEST(TemplateRun, RichValuesWithMergeFieldsAndEmbeddedPictures) {
    static DataItem rows[] = {{"Text", dtRichText, 0, 0, 0, 1, nullptr},
                              {"Foto", dtFile, 0, 0, 0, 1, nullptr},
                              {"Dokument", dtFile, 0, 0, 0, 1, nullptr},
                              {nullptr, 0, 0, 0, 0, 0, nullptr}};
    static TVXDataClass dc("DC_T_RPT_RICH", 0, rows);
    TVXDataClassObject data(&dc);
    {
        // The value is written in an editor of its own, and only its RTF text passes to the data
        // object, so the editor may go at the end of the block.
        TVXRichTextCore value;
        value.Editor().InsertTextAtCP(QStringLiteral("Obec: "));
        value.InsertFieldAtCP(QStringLiteral("Obec"));
        value.Editor().InsertTextAtCP(QStringLiteral("."));
        data.GetRichText("Text")->SetRtfText(value.RtfText());
    }
    QImage image(8, 6, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before being saved.
    image.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    TVXFile* foto = data.GetFile("Foto");
    // Bytes alone have no type; the name's extension is what sets this file apart from smlouva.xyz
    // below.
    foto->ChangeName("foto.png");
    foto->GetFile()->WriteBuffer(png.data().constData(), png.data().size());
    TVXFile* doc = data.GetFile("Dokument");
    doc->ChangeName("smlouva.xyz");
    doc->GetFile()->WriteBuffer("abc", 3);

    TVXReporter r;
    UseTemplates(
        r, {{"t",
             "\\pard A {\\v [Text]} B {\\v [Foto]} C {\\v [Dokument]}D\\par\\pard {\\v endtemplate}\\par"}});
    int asked = 0;
    // The handler supplies the text for a merge field while the report is being made. A field
    // other than Obec would come out as "?", and the count shows that the handler was called at
    // all.
    r.MailMergeEvent = [&](TVXReporter* sender, const QString& field, TDataStack* stack, QString& text,
                           QTextCharFormat&) {
        ++asked;
        EXPECT_EQ(sender, &r);
        EXPECT_EQ(stack, &r.GetDataStack());
        text = field == QLatin1String("Obec") ? QStringLiteral("Kutná Hora") : QStringLiteral("?");
    };
    r.InsertDataObj(&data);
    TRichDocument out;
    const std::string text = Produce(r, "t", &out);
    EXPECT_GT(asked, 0);
    EXPECT_NE(text.find("A Obec: Kutná Hora."), std::string::npos) << text;
    EXPECT_EQ(text.find("["), std::string::npos) << text; // hidden brackets are gone
    int pictures = 0;
    for (QTextBlock b = out.Body()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) ++pictures;
    EXPECT_EQ(pictures, 1); // the unknown file type gives nothing
    // The template has one space between C and the command and none after it, so "C D" means that
    // the document left nothing behind.
    EXPECT_NE(text.find("C D"), std::string::npos) << text;
}

// The function registered with the generator receives only the data stack, so the generator and
// the result travel through these variables.
TVXReporter* nested = nullptr;
bool nestedWasNull = false;
// Starting a report while one is being made has to give null. Returning null itself adds no object
// to the stack.
TVXDataObject* TryNested(TDataStack*) {
    nestedWasNull = nested->ProcessTemplates("t") == nullptr;
    return nullptr;
}

// Three ways of not getting a report are tried on one generator: an unknown template, a call from
// inside a run and an exception. After each of them the template t has to come out as "ab".
TEST(TemplateRun, RefusalsAndFailuresLeaveAReadyGenerator) {
    TVXReporter r;
    nested = &r;
    r.InsertFuncFce(TryNested, "Vnoreny");
    UseTemplates(r, {{"t", "\\pard a{\\v func(Vnoreny)}b\\par\\pard {\\v endtemplate}\\par"},
                     {"spatny", "\\pard a{\\v include(vadny)}b\\par\\pard {\\v endtemplate}\\par"},
                     {"vadny", "{\\stylesheet{{\\s1 A;}\\pard {\\v endtemplate}\\par"}});
    auto data = Report(1, "x");
    r.InsertDataObj(data.get());
    EXPECT_EQ(Produce(r, "neni"), "<null>");
    EXPECT_EQ(r.GetDataStack().Count(), 1u); // the caller's object stays after a null result
    EXPECT_FALSE(r.Busy());
    EXPECT_EQ(Produce(r, "t"), "ab");
    EXPECT_TRUE(nestedWasNull);
    EXPECT_EQ(r.GetDataStack().Count(), 0u);

    r.InsertDataObj(data.get());
    // The outer template loads well; the exception comes from the include, whose style sheet is
    // never closed, in the middle of the run. The stack must be emptied and the busy state ended
    // all the same, or the next call would be refused.
    EXPECT_THROW(r.ProcessTemplates("spatny"), EVXException);
    EXPECT_EQ(r.GetDataStack().Count(), 0u);
    EXPECT_FALSE(r.Busy());
    // No object was inserted for this run; t reads no field and so needs none.
    EXPECT_EQ(Produce(r, "t"), "ab");

    // A profile without the variant gives null as well.
    r.IdAktualnihoProfilu = 2;
    // A template already loaded is returned from the store, so the store has to be emptied before
    // the change of profile can show.
    r.Clear();
    EXPECT_EQ(Produce(r, "t"), "<null>");
}

} // namespace
