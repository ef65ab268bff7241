// The launcher's secondary windows, each made as the main window makes it
// (with the main window as its host): the list that the tests, the
// screenshots and the benchmarks open every window from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/forms/TADImpro.h"
#include "app/forms/TADSC.h"
#include "app/forms/TfrmADAbout.h"
#include "app/forms/TfrmADAppPath.h"
#include "app/forms/TfrmADEdit.h"
#include "app/forms/TfrmADS.h"
#include "app/forms/TfrmADSet.h"
#include "app/forms/TfrmAppdeck.h"
#include "app/forms/TfrmCShortcut.h"
#include "app/forms/TfrmGHash.h"
#include "app/forms/TfrmMoreSoft.h"
#include "app/forms/TfrmSD.h"
#include "app/forms/TfrmSUS.h"
#include "app/forms/TfrmUCheck.h"

namespace ad {

struct TWindowKind {
    const char* name;
    std::function<TForm*(TfrmAppdeck& main, const std::string& file)> make;
};

// Every secondary window; file is a program the windows that take one use.
inline std::vector<TWindowKind> SecondaryWindows() {
    return {
        {"Settings", [](TfrmAppdeck& m, const std::string&) { return CreateForm<TfrmADSet>(nullptr, m); }},
        {"About", [](TfrmAppdeck&, const std::string&) { return CreateForm<TfrmADAbout>(nullptr); }},
        {"Import", [](TfrmAppdeck& m, const std::string&) { return CreateForm<TADImpro>(nullptr, m); }},
        {"AppManager", [](TfrmAppdeck& m, const std::string&) { return CreateForm<TfrmSD>(nullptr, m); }},
        {"Edit",
         [](TfrmAppdeck& m, const std::string&) { return CreateForm<TfrmADEdit>(nullptr, m, "Tool", "A tool"); }},
        {"Search",
         [](TfrmAppdeck& m, const std::string&) {
             return CreateForm<TfrmADS>(nullptr, m, std::vector<std::string>{"Tools"}, false);
         }},
        {"Shortcut",
         [](TfrmAppdeck&, const std::string& file) {
             return CreateForm<TfrmCShortcut>(nullptr, TShortcutSource{file, "", "Tool"});
         }},
        {"AppPath", [](TfrmAppdeck&, const std::string&) { return CreateForm<TfrmADAppPath>(nullptr); }},
        {"FileHash", [](TfrmAppdeck&, const std::string& file) { return CreateForm<TfrmGHash>(nullptr, file); }},
        {"UpdateChecker", [](TfrmAppdeck&, const std::string&) { return CreateForm<TfrmUCheck>(nullptr); }},
        {"SoftwareCenter", [](TfrmAppdeck& m, const std::string&) { return CreateForm<TADSC>(nullptr, m); }},
        {"SupportUs", [](TfrmAppdeck&, const std::string&) { return CreateForm<TfrmSUS>(nullptr); }},
        {"MoreSoftware", [](TfrmAppdeck&, const std::string&) { return CreateForm<TfrmMoreSoft>(nullptr); }},
    };
}

}  // namespace ad
