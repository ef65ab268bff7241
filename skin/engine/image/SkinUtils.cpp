// Word, INI-text, rectangle, number and path helpers of the skin engine.
#include "skin/engine/image/SkinUtils.h"

#include <algorithm>
#include <climits>

#include "base/StrUtils.h"

namespace ad::skin {

// Sections keep the order of the file. Lines before the first header are dropped, and so are blank
// lines and lines starting with ';'. The loop runs while at <= size so that a last line without a
// newline is still read, and a CR before each LF is removed.
void SplitIniText(std::string_view source, TIniTextSections& sections) {
    sections.clear();
    size_t at = 0;
    while (at <= source.size()) {
        size_t end = source.find('\n', at);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        if (line.empty() || line.front() == ';') continue;
        // The name is the text between the brackets, kept as written. Each header adds its own
        // entry even when its name repeats, and lookups return the first one.
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            sections.emplace_back(std::string(line.substr(1, line.size() - 2)), std::vector<std::string>{});
        } else if (!sections.empty()) {
            sections.back().second.emplace_back(line);
        }
    }
}

namespace {
// The name is compared case-insensitively in ASCII, and the first section with a matching name is
// returned.
const std::vector<std::string>* FindSection(const TIniTextSections& sections, std::string_view name) {
    for (const auto& s : sections)
        if (AsciiSameText(s.first, name)) return &s.second;
    return nullptr;
}
}  // namespace

// A key matches case-insensitively on everything before the line's first '='. Nothing is trimmed,
// so "KEY =1" does not match "KEY". The first matching line wins, and its value is everything
// after the '=', which may be empty.
std::string IniTextReadString(const TIniTextSections& sections, std::string_view section,
                              const std::string& def, std::string_view ident) {
    const auto* lines = FindSection(sections, section);
    if (!lines) return def;
    for (const std::string& line : *lines) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && AsciiSameText(std::string_view(line).substr(0, eq), ident))
            return line.substr(eq + 1);
    }
    return def;
}

int IniTextReadInteger(const TIniTextSections& sections, std::string_view section, int def,
                       std::string_view ident) {
    // With an empty default, a missing key and an empty value both reach TryStrToInt as an empty
    // string, which fails and returns def.
    std::string text = IniTextReadString(sections, section, "", ident);
    int value;
    // A C-style prefix is rewritten to '$' so that TryStrToInt reads the rest as hex: "0x10"
    // becomes "$10", which is 16. A bare "0x" has size 2, so it takes the plain path and fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return TryStrToInt(std::string("$").append(text, 2), value) ? value : def;
    return TryStrToInt(text, value) ? value : def;
}

// The loop skips a run of separators, counts the word starting there, then skips that word. It
// returns the 1-based start of word n, or 0 when there are fewer than n words or n < 1. For
// example, n 2 in ";;a;;b;" gives 6.
int NthWordPos(int n, std::string_view text, std::string_view separators) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separators.find(text[i]) != std::string_view::npos) ++i;
        if (i >= text.size()) break;
        if (++count == n) return int(i) + 1;
        while (i < text.size() && separators.find(text[i]) == std::string_view::npos) ++i;
    }
    return 0;
}

std::string NthWord(int n, std::string_view text, std::string_view separators) {
    int pos = NthWordPos(n, text, separators);
    if (pos == 0) return {};
    // pos is 1-based, so pos - 1 is the index of the word's first character; the word runs to the
    // next separator or to the end of the text.
    size_t start = size_t(pos - 1), end = start;
    while (end < text.size() && separators.find(text[end]) == std::string_view::npos) ++end;
    return std::string(text.substr(start, end - start));
}

// A word is counted at each step from a separator (or the start) to a non-separator, so leading,
// trailing and repeated separators never add empty words.
int CountWords(std::string_view text, std::string_view separators) {
    int count = 0;
    bool inWord = false;
    for (char c : text) {
        bool sep = separators.find(c) != std::string_view::npos;
        if (!sep && !inWord) ++count;
        inWord = !sep;
    }
    return count;
}

std::string StripChar(std::string_view text, char c) {
    std::string r;
    r.reserve(text.size());
    for (char ch : text)
        if (ch != c) r += ch;
    return r;
}

// The text is appended to whatever result already holds. Matches do not overlap, because the scan
// resumes just after each replaced match.
void ReplaceAllText(std::string_view text, std::string_view pattern, std::string_view replacement,
                    std::string& result) {
    // An empty pattern would match at the same position forever without advancing, so the text is
    // appended unchanged instead.
    if (pattern.empty()) {
        result += text;
        return;
    }
    size_t at = 0;
    for (;;) {
        size_t hit = text.find(pattern, at);
        if (hit == std::string_view::npos) break;
        result += text.substr(at, hit - at);
        result += replacement;
        at = hit + pattern.size();
    }
    result += text.substr(at);
}

int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// The order of the tests matters. Empty input and a trailing '\' return at once. A trailing '/' is
// then replaced in place, so "/" alone becomes "\" rather than "/:\". Only after that is a
// one-character path taken as a drive letter.
std::string AddPathSeparator(std::string_view path) {
    std::string r(path);
    if (r.empty() || r.back() == '\\') return r;
    if (r.back() == '/') {
        r.back() = '\\';
        return r;
    }
    if (r.size() == 1) return r + ":\\";
    return r + '\\';
}

}  // namespace ad::skin
