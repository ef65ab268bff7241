// Refusing what the category files cannot hold, and saying so.
#include "app/forms/StorableInput.h"

#include <windows.h>

#include "base/WinText.h"

namespace ad {

namespace {
// At most this many files are named in one message; the rest are counted.
constexpr size_t kNamedFiles = 10;
}  // namespace

// Builds one message for a batch of refused files. A single file gets a sentence that names it and
// its cause. Several files get a count, a cause covering every kind present, and then one line per
// file. For example, 12 refused files give "12 programs were not added...", ten names, then "...
// and 2 more."
std::wstring RefusedProgramsText(const std::vector<TRefusedProgram>& refused, const std::wstring& verb) {
    if (refused.empty()) return std::wstring();
    bool locations = false, names = false;
    // Records which kinds of refusal occur so the plural heading names only those: a Name sets
    // names, and any other value sets locations.
    for (const TRefusedProgram& r : refused) (r.What == TUnstorable::Name ? names : locations) = true;
    const std::wstring cannot = L"characters that the category file cannot store.";
    if (refused.size() == 1) {
        const TRefusedProgram& r = refused.front();
        // A shortcut refused for its location is named with its target when Target is set; an
        // empty Target falls back to "its location".
        return L"\"" + r.File + L"\" was not " + verb + L": " +
               (r.What == TUnstorable::Name ? L"the name of the shortcut holds "
                : r.Target.empty()          ? L"its location holds "
                                            : L"the location of its target \"" + r.Target + L"\" holds ") +
               cannot;
    }
    // The header ends with "\r\n", and each listed name is also prefixed with "\r\n", so a blank
    // line separates the header from the list.
    std::wstring text = std::to_wstring(refused.size()) + L" programs were not " + verb + L": their " +
                        (locations && names ? L"locations or shortcut names hold "
                         : names            ? L"shortcut names hold "
                                            : L"locations hold ") +
                        cannot + L"\r\n";
    // Names at most kNamedFiles files, each followed by its target when one was recorded.
    for (size_t i = 0; i < refused.size() && i < kNamedFiles; ++i)
        text += L"\r\n" + refused[i].File + (refused[i].Target.empty() ? L"" : L" (its target " + refused[i].Target + L")");
    if (refused.size() > kNamedFiles) text += L"\r\n... and " + std::to_wstring(refused.size() - kNamedFiles) + L" more.";
    return text;
}

std::wstring UnstorableFieldText(const std::string& field, const std::wstring& text, const std::string& store) {
    return L"Nothing was saved: the " + Widen(field) + L" \"" + text + L"\" holds characters that the " + Widen(store) +
           L" cannot store.";
}

std::wstring ProgramFolderText(const std::wstring& folder) {
    // An empty result means no warning is needed, because the folder converts to the code page.
    if (StorableText(folder)) return std::wstring();
    // GetACP supplies the number of the active ANSI code page, which is shown to the user.
    return L"Appdeck's folder \"" + folder + L"\" holds characters that the system's code page (" +
           std::to_wstring(::GetACP()) +
           L") lacks. The categories (ADCat) and the settings (Appdeck.ini) in it cannot be read or written: "
           L"Appdeck shows no categories and keeps no settings. Move Appdeck to a folder whose path holds only "
           L"characters of the code page.";
}

// The code page is checked first, so a name with unconvertible characters gets its own reason
// before any other rule runs. The name parameter is written only when everything passes.
std::string CategoryNameProblem(std::wstring_view typed, std::string& name) {
    std::optional<std::string> stored = StorableText(typed);
    if (!stored)
        return "A category name can hold only characters of the system's code page (" + std::to_string(::GetACP()) +
               "): this one holds characters that the code page lacks.";
    // The overload that takes the converted narrow name applies the remaining rules, and any
    // non-empty reason it gives is returned unchanged.
    if (std::string problem = CategoryNameProblem(*stored); !problem.empty()) return problem;
    name = *stored;
    return std::string();
}

}  // namespace ad
