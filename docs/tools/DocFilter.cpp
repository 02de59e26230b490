// Doxygen's input filter for our headers (FILTER_PATTERNS in Doxyfile.in):
// prints the header with each Q_PROPERTY's documentation completed as Qt's
// own reference shows a property: its one line, then the text of its READ
// function, then the access functions and the notifier signal, each linked.
// Doxygen on its own lists a property as a bare line.
//
// Everything added goes at the end of the property's last comment line, so
// that every line keeps its number and doxygen's messages point at the real
// header. Anything that is not a Q_PROPERTY passes through unchanged.
//
// Usage: sevseg-docfilter HEADER

#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Trim(const std::string& Text) {
    const auto First = Text.find_first_not_of(" \t");
    if (First == std::string::npos) return {};
    const auto Last = Text.find_last_not_of(" \t\r");
    return Text.substr(First, Last - First + 1);
}

bool IsComment(const std::string& Line) {
    return Trim(Line).rfind("///", 0) == 0;
}

std::string CommentText(const std::string& Line) {
    std::string Text = Trim(Line).substr(3);
    return Trim(Text);
}

// The /// lines right above line At, as one text.
std::string CommentAbove(const std::vector<std::string>& Lines, std::size_t At) {
    std::size_t First = At;
    while (First > 0 && IsComment(Lines[First - 1]))
        --First;
    std::string Text;
    for (std::size_t I = First; I < At; ++I) {
        const std::string Part = CommentText(Lines[I]);
        if (Part.empty()) {
            Text += "\n";
            continue;
        }
        if (!Text.empty() && Text.back() != '\n') Text += ' ';
        Text += Part;
    }
    return Text;
}

// A declaration from line At to its ';' or '{', on one line.
std::string Declaration(const std::vector<std::string>& Lines, std::size_t At) {
    std::string Text;
    for (std::size_t I = At; I < Lines.size(); ++I) {
        Text += ' ' + Trim(Lines[I]);
        if (Lines[I].find(';') != std::string::npos || Lines[I].find('{') != std::string::npos)
            break;
    }
    Text = Text.substr(0, Text.find_first_of(";{"));
    Text = std::regex_replace(Text, std::regex(R"(\s+)"), " ");
    Text = std::regex_replace(Text, std::regex(R"(\s*\boverride\b)"), "");
    Text = std::regex_replace(Text, std::regex(R"(\s*=\s*[^,)]+)"), "");
    return Trim(Text);
}

struct Function {
    std::size_t Line = 0;
    std::string Signature;
};

// The first declaration of function Name after line From, outside comments.
bool FindFunction(const std::vector<std::string>& Lines, std::size_t From, const std::string& Name,
                  Function& Found) {
    const std::regex Pattern("(^|[\\s*&:])" + Name + R"(\s*\()");
    for (std::size_t I = From; I < Lines.size(); ++I) {
        const std::string Line = Trim(Lines[I]);
        if (Line.rfind("//", 0) == 0 || Line.rfind("Q_PROPERTY", 0) == 0) continue;
        if (std::regex_search(Line, Pattern)) {
            Found = {I, Declaration(Lines, I)};
            return true;
        }
    }
    return false;
}

std::string Html(const std::string& Text) {
    std::string Out;
    for (char C : Text) {
        if (C == '&')
            Out += "&amp;";
        else if (C == '<')
            Out += "&lt;";
        else if (C == '>')
            Out += "&gt;";
        else
            Out += C;
    }
    return Out;
}

// One row of an access function table: the return type, then the name
// linked to its documentation and the rest of the signature.
std::string Row(const std::string& Name, const std::string& Signature) {
    const auto At = Signature.find(Name + "(");
    std::string Type = At == std::string::npos ? "" : Trim(Signature.substr(0, At));
    if (Type.rfind("Q_INVOKABLE", 0) == 0) Type = Trim(Type.substr(11));
    const std::string Rest =
        At == std::string::npos ? Signature : Signature.substr(At + Name.size());
    return "<tr><td class=\"memItemLeft\">" + Html(Type) +
           "</td><td class=\"memItemRight\">\\ref " + Name + "() \"" + Name + "\"" + Html(Rest) +
           "</td></tr>";
}

// A titled section holding a table of functions.
std::string Section(const std::string& Title, const std::string& Rows) {
    return " <dl class=\"section user\"><dt>" + Title + "</dt><dd><table class=\"sevseg-access\">" +
           Rows + "</table></dd></dl>";
}

struct Property {
    std::string Name, Read, Write, Notify;
};

bool ParseProperty(const std::string& Text, Property& Out) {
    static const std::regex Head(R"(Q_PROPERTY\s*\(\s*(.+?)\s+(\w+)\s+READ\s+(\w+))");
    std::smatch M;
    if (!std::regex_search(Text, M, Head)) return false;
    Out = {M[2], M[3], "", ""};
    std::smatch W;
    if (std::regex_search(Text, W, std::regex(R"(\bWRITE\s+(\w+))"))) Out.Write = W[1];
    if (std::regex_search(Text, W, std::regex(R"(\bNOTIFY\s+(\w+))"))) Out.Notify = W[1];
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sevseg-docfilter HEADER\n");
        return 2;
    }
    std::ifstream In(argv[1]);
    if (!In) {
        std::fprintf(stderr, "sevseg-docfilter: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(In, Line);)
        Lines.push_back(Line);

    for (std::size_t I = 0; I < Lines.size(); ++I) {
        if (Trim(Lines[I]).rfind("Q_PROPERTY", 0) != 0 || I == 0 || !IsComment(Lines[I - 1]))
            continue;
        std::string Text;
        for (std::size_t J = I; J < Lines.size(); ++J) {
            Text += ' ' + Trim(Lines[J]);
            if (Trim(Lines[J]).back() == ')') break;
        }
        Property P;
        if (!ParseProperty(Text, P)) continue;

        std::string Added;
        Function Read, Write, Notify;
        if (FindFunction(Lines, I + 1, P.Read, Read)) {
            // The READ function's text is the property's detailed description.
            std::string Detail = CommentAbove(Lines, Read.Line);
            for (char& C : Detail)
                if (C == '\n') C = ' ';
            if (!Detail.empty()) Added += " \\details " + Detail;
        }
        std::string Access;
        if (!Read.Signature.empty()) Access += Row(P.Read, Read.Signature);
        if (!P.Write.empty() && FindFunction(Lines, I + 1, P.Write, Write))
            Access += Row(P.Write, Write.Signature);
        // Doxygen's \\par would take the rest of the line for its title: the
        // sections are written as doxygen writes a \\par.
        if (!Access.empty()) Added += Section("Access functions:", Access);
        if (!P.Notify.empty() && FindFunction(Lines, I + 1, P.Notify, Notify))
            Added += Section("Notifier signal:", Row(P.Notify, Notify.Signature));
        Lines[I - 1] += Added;
    }
    for (const std::string& Line : Lines)
        std::cout << Line << '\n';
    return 0;
}
