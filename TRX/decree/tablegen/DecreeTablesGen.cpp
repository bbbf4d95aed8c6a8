// Turns the decree annex data files into C++ tables (a header and a source).
//
//   decree_tables_gen --namespace NS --output BASE FILE...
//
// The files are read as DecreeTableFile.h describes. Each table is a constant array of rows and a
// table object that the program reads; the list of the set names each table with the function that
// installs a table file of the same name over it at run time.
//
// Every file is checked before anything is written; the first fault ends the run with
// "<file>:<line>: <message>" and exit code 1. The outputs are replaced only when their text changes.

#include "DecreeTableFile.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Table {
    std::string file;
    TParsedTable parsed;
    std::vector<std::string> initialisers; // one per row, end row excluded
    std::vector<std::string> arrays;       // value lists of the rows, defined before them
};

bool IsList(TTableFieldType t) {
    return t == TTableFieldType::List16 || t == TTableFieldType::List32;
}

bool IsText(TTableFieldType t) {
    return t == TTableFieldType::Text || t == TTableFieldType::OptText || t == TTableFieldType::DashText ||
           t == TTableFieldType::TextList;
}

// A C++ literal of cp1250 bytes; every byte outside printable ASCII as an octal escape, which never
// runs on into the next character.
std::string Literal(const std::string& cp) {
    std::string out = "\"";
    for (char ch : cp) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '?') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string GroupMarker(const TTableFieldDef& d, bool begin) {
    if (d.Type == TTableFieldType::I32) return begin ? "SEL_GROUP_BEGIN" : "SEL_GROUP_END";
    return begin ? "0xFFFF0000u" : "0xFFFF0001u";
}

std::string GroupEndRow(const TTableKind& k) {
    if (k.GroupEndRow) return k.GroupEndRow;
    std::string s = "{";
    for (size_t i = 0; i < k.Fields.size(); ++i) {
        if (i) s += ", ";
        const TTableFieldType type = k.Fields[i].Type;
        if (static_cast<int>(i) == k.GroupField)
            s += GroupMarker(k.Fields[i], false);
        else if (IsList(type))
            s += "nullptr, 0";
        else
            s += IsText(type) ? "nullptr" : "0";
    }
    return s + k.RowSuffix + "}";
}

std::string Initialiser(Table& t, size_t index) {
    const TTableKind& k = *t.parsed.Kind;
    const TParsedRow& row = t.parsed.Rows[index];
    if (row.Kind == TParsedRow::GroupEnd) return GroupEndRow(k);
    std::string s = "{";
    for (size_t i = 0; i < k.Fields.size(); ++i) {
        const TTableFieldDef& d = k.Fields[i];
        const TParsedField& f = row.Fields[i];
        if (i) s += ", ";
        if (d.Fixed) {
            s += d.Fixed;
            continue;
        }
        if (static_cast<int>(i) == k.GroupField && row.Kind == TParsedRow::GroupBegin) {
            s += GroupMarker(d, true);
            continue;
        }
        switch (d.Type) {
        case TTableFieldType::Shares: {
            std::string list = "{";
            for (uint64_t v : f.List)
                list += (list.size() > 1 ? ", " : "") + std::to_string(v);
            s += list + "}";
            break;
        }
        case TTableFieldType::Text:
        case TTableFieldType::OptText:
        case TTableFieldType::DashText:
        case TTableFieldType::TextList:
            s += f.Null ? std::string("nullptr") : Literal(f.Text);
            break;
        case TTableFieldType::Decimal:
            s += f.Literal;
            break;
        case TTableFieldType::List16:
        case TTableFieldType::List32: {
            if (f.List.empty()) {
                s += "nullptr, 0";
                break;
            }
            const bool wide = d.Type == TTableFieldType::List32;
            const std::string array = t.parsed.Name + "_r" + std::to_string(index) + "_" + d.Name;
            std::string a =
                std::string("static const ") + (wide ? "uint32_t " : "uint16_t ") + array + "[] = {";
            for (size_t j = 0; j < f.List.size(); ++j)
                a += (j ? ", " : "") + std::to_string(f.List[j]) + (wide ? "u" : "");
            t.arrays.push_back(a + "};");
            s += array + ", " + std::to_string(f.List.size());
            break;
        }
        default:
            s += std::to_string(f.Number) +
                 (d.Type == TTableFieldType::U32 || d.Type == TTableFieldType::Mask ? "u" : "");
        }
    }
    return s + k.RowSuffix + "}";
}

// The function that makes one row of the kind from a row read at run time.
std::string Builder(const TTableKind& k) {
    std::string data = "{";
    for (size_t i = 0; i < k.Fields.size(); ++i) {
        const TTableFieldDef& d = k.Fields[i];
        const std::string n = std::to_string(i);
        if (i) data += ", ";
        if (d.Fixed) {
            data += d.Fixed;
            continue;
        }
        std::string e;
        switch (d.Type) {
        case TTableFieldType::U8:
            e = "b.U8(" + n + ")";
            break;
        case TTableFieldType::U16:
            e = "b.U16(" + n + ")";
            break;
        case TTableFieldType::U32:
            e = "b.U32(" + n + ")";
            break;
        case TTableFieldType::Mask: // a mask of eight bits fills a byte
            e = (d.Max && d.Max <= 0xFF ? "b.U8(" : "b.U32(") + n + ")";
            break;
        case TTableFieldType::I32:
            e = "b.I32(" + n + ")";
            break;
        case TTableFieldType::Decimal:
            e = "b.Decimal(" + n + ")";
            break;
        case TTableFieldType::List16:
            e = "b.List16(" + n + "), b.Count(" + n + ")";
            break;
        case TTableFieldType::List32:
            e = "b.List32(" + n + "), b.Count(" + n + ")";
            break;
        case TTableFieldType::Shares:
            e = "{";
            for (size_t j = 0; j < kMaxRowShares; ++j)
                e += (j ? ", b.Share(" : "b.Share(") + n + ", " + std::to_string(j) + ")";
            e += "}";
            break;
        default:
            e = "b.Text(" + n + ")";
        }
        if (static_cast<int>(i) == k.GroupField) e = "b.GroupBegin() ? " + GroupMarker(d, true) + " : " + e;
        data += e;
    }
    data += std::string(k.RowSuffix) + "}";
    std::ostringstream c;
    c << "static " << k.RowType << " Build_" << k.Kind << "(const TDecreeRowBuilder& b) {\n"
      << "    switch (b.Mark()) {\n"
      << "    case TParsedRow::End:\n        return " << k.RowType << k.EndRow << ";\n";
    if (k.GroupField >= 0)
        c << "    case TParsedRow::GroupEnd:\n        return " << k.RowType << GroupEndRow(k) << ";\n";
    c << "    default:\n        return " << k.RowType << data << ";\n    }\n}\n"
      << "static TDecreeTableMemory* Install_" << k.Kind
      << "(const TParsedTable& t, void* table) {\n    return InstallDecreeRows<" << k.RowType
      << ">(t, table, &Build_" << k.Kind << ");\n}\n";
    return c.str();
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TypeOf(const TTableKind& k) {
    if (k.Shares) return "TShareTable";
    if (k.NumberMax) return "TNumberTable";
    return std::string("TDecreeTable<") + k.RowType + ">";
}

std::string Header(const std::string& ns, const std::vector<Table>& tables) {
    std::ostringstream h;
    h << "// Generated from the decree data files; do not edit.\n#pragma once\n\n#include "
         "\"DecreeTableTypes.h\"\n\n"
      << "namespace " << ns << " {\n\n"
      << "// The tables as the program reads them: the built-in rows, or those of a table file that\n"
      << "// start-up installed over them.\n";
    for (const auto& t : tables)
        h << "extern " << TypeOf(*t.parsed.Kind) << " " << t.parsed.Name << ";\n";
    h << "\n// Every table of this set, in the order of the files.\nextern const TDecreeTableInfo Tables[];\n"
      << "extern const uint32_t TableCount;\n\n} // namespace " << ns << "\n";
    return h.str();
}

std::string Source(const std::string& ns, const std::string& headerName, std::vector<Table>& tables) {
    std::ostringstream c;
    c << "// Generated from the decree data files; do not edit.\n#include \"" << headerName
      << "\"\n\n#include \"DecreeTableStore.h\"\n\nnamespace " << ns << " {\n";
    std::set<std::string> kinds;
    for (auto& t : tables) {
        const TParsedTable& p = t.parsed;
        c << "\n// " << BaseName(t.file) << "\n";
        if (p.Kind->Shares) {
            if (!p.Numbers.empty()) {
                c << "static const uint16_t " << p.Name << "_values[] = {";
                for (size_t i = 0; i < p.Numbers.size(); ++i)
                    c << (i % p.Width ? ", " : i ? ",\n    " : "\n    ") << p.Numbers[i];
                c << "\n};\n";
            }
            if (p.HasOrder) {
                c << "static const int32_t " << p.Name << "_order[] = {";
                for (size_t i = 0; i < p.Order.size(); ++i)
                    c << (i ? ", " : "") << p.Order[i];
                c << "};\n";
            }
            c << "TShareTable " << p.Name << " = {"
              << (p.Numbers.empty() ? std::string("nullptr") : p.Name + "_values") << ", " << p.NumberRows
              << ", " << p.Width << ", " << (p.HasOrder ? p.Name + "_order" : std::string("nullptr")) << ", "
              << p.Order.size() << "};\n";
            continue;
        }
        if (p.Kind->NumberMax) {
            if (p.NumberRows) {
                c << "static const uint32_t " << p.Name << "_values[] = {";
                for (size_t i = 0; i < p.Numbers.size(); ++i)
                    c << (i % p.Width ? ", " : i ? ",\n    " : "\n    ") << p.Numbers[i] << "u";
                c << "\n};\n";
            }
            c << "TNumberTable " << p.Name << " = {"
              << (p.NumberRows ? p.Name + "_values" : std::string("nullptr")) << ", " << p.NumberRows << ", "
              << p.Width << "};\n";
            continue;
        }
        kinds.insert(p.Kind->Kind);
        for (size_t i = 0; i < p.Rows.size(); ++i)
            t.initialisers.push_back(Initialiser(t, i));
        for (const auto& a : t.arrays)
            c << a << "\n";
        c << "static const " << p.Kind->RowType << " " << p.Name << "_rows[] = {\n";
        for (const auto& row : t.initialisers)
            c << "    " << row << ",\n";
        c << "    " << p.Kind->EndRow << ",\n};\n";
        c << TypeOf(*p.Kind) << " " << p.Name << " = {" << p.Name << "_rows, " << t.initialisers.size()
          << "};\n";
    }
    c << "\n";
    for (const TTableKind& k : TableKinds())
        if (kinds.count(k.Kind)) c << Builder(k) << "\n";
    c << "extern const TDecreeTableInfo Tables[] = {\n";
    for (const auto& t : tables) {
        const TParsedTable& p = t.parsed;
        const std::string install = p.Kind->Shares      ? std::string("InstallShareTable")
                                    : p.Kind->NumberMax ? std::string("InstallNumberTable")
                                                        : std::string("Install_") + p.Kind->Kind;
        const size_t rows = p.Kind->Shares || p.Kind->NumberMax ? p.NumberRows : p.Rows.size();
        c << "    {\"" << p.Name << "\", \"" << p.Kind->Kind << "\", " << (p.Sample ? "true" : "false")
          << ", " << rows << ", &" << p.Name << ", sizeof " << p.Name << ", &" << install << "},\n";
    }
    c << "    {nullptr, nullptr, false, 0, nullptr, 0, nullptr},\n};\nextern const uint32_t TableCount = "
      << tables.size() << ";\n\n} // namespace " << ns << "\n";
    return c.str();
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Writes beside the target and renames over it, and leaves an unchanged file alone, so that an
// interrupted run never leaves half a table and an unchanged table rebuilds nothing.
bool WriteIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::ostringstream s;
            s << old.rdbuf();
            if (s.str() == text) return true;
        }
    }
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string ns;
    std::string output;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--namespace" && i + 1 < argc)
            ns = argv[++i];
        else if (a == "--output" && i + 1 < argc)
            output = argv[++i];
        else
            files.push_back(a);
    }
    if (!IsIdentifier(ns) || output.empty()) {
        std::cerr << "usage: decree_tables_gen --namespace NS --output BASE FILE...\n";
        return 2;
    }
    std::vector<Table> tables;
    std::set<std::string> names;
    for (const auto& file : files) {
        try {
            Table t{file, ReadDecreeTableFile(file), {}, {}};
            if (!names.insert(t.parsed.Name).second)
                throw TTableFault{"název tabulky " + t.parsed.Name + " už má jiný soubor", 1};
            tables.push_back(std::move(t));
        } catch (const TTableFault& f) {
            std::cerr << file << ":" << f.Line << ": " << f.Message << "\n";
            return 1;
        }
    }
    const std::string headerPath = output + ".h";
    if (!WriteIfChanged(headerPath, Header(ns, tables)) ||
        !WriteIfChanged(output + ".cpp", Source(ns, BaseName(headerPath), tables))) {
        std::cerr << output << ": cannot write the generated tables\n";
        return 1;
    }
    return 0;
}
