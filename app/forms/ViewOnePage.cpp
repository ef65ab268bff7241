// View 1's page of five slots: its controls, the entries it pages through and
// what each slot shows.
#include "app/forms/ViewOnePage.h"

#include <algorithm>

#include "app/forms/TfrmAppdeckText.h"
#include "framework/ShellIcon.h"
#include "framework/SysUtils.h"

namespace ad {

TViewOnePage::TViewOnePage(TComponent* owner, TWinControl* page) {
    for (int k = 0; k < kSlots; ++k) {
        std::string n = std::to_string(k + 1);
        slot[k] = MakeControl<TSkinPanel>(owner, page, "slot" + n, 4, 4 + k * 77, 598, 74);
        slot[k]->SetBevelOuter(TBevelCut::bvLowered);
        slot[k]->ShowCaption = false;
        pic[k] = MakeControl<TImage>(owner, slot[k], "pic" + n, 10, 21, 32, 32);
        app[k] = MakeControl<TSkinLabel>(owner, slot[k], "app" + n, 52, 12, 400, 16);
        app[k]->SetAutoSize(false);
        app[k]->Font().SetStyle(fsBold);
        des[k] = MakeControl<TSkinLabel>(owner, slot[k], "des" + n, 52, 34, 400, 30);
        des[k]->SetAutoSize(false);
        // An empty slot shows only its frame: its picture and texts are hidden
        // until a program fills it, and make no windows before (a window
        // each costs start-up a few milliseconds, and the page starts empty).
        for (TWinControl* c : std::initializer_list<TWinControl*>{pic[k], app[k], des[k]}) c->SetVisible(false);
        run[k] = MakeControl<TSkinBitBtn>(owner, slot[k], "run" + n, 452, 24, 80, 26, "Launch");
        run[k]->Hint = "Launch this Program";
        // A slot starts empty: its buttons show once a program fills it.
        run[k]->SetVisible(false);
        for (int j = 0; j < 2; ++j) {
            int number = 10 + 2 * k + j;
            TSkinBitBtn* b = MakeControl<TSkinBitBtn>(owner, slot[k], "Button" + std::to_string(number), 538 + j * 26,
                                                      24, 24, 26, j == 0 ? "+" : "-");
            b->Tag = j == 0 ? 1 : 0;
            b->Hint = j == 0 ? "Pin To Taskbar" : "Unpin From Taskbar";
            b->SetVisible(false);
            pinButtons[2 * k + j] = b;
        }
    }

    Button2 = MakeControl<TSkinBitBtn>(owner, page, "Button2", 200, 394, 40, 22, "<<");
    Button2->Tag = 2;
    Button2->Hint = "Previous Page (Alt + Left)";
    txtPage = MakeControl<TEdit>(owner, page, "txtPage", 246, 394, 36, 22);
    txtPage->SetReadOnly(true);
    UD = MakeControl<TUpDown>(owner, page, "UD", 282, 394, 17, 22);
    UD->SetMin(1);
    UD->SetMax(1);
    UD->SetAssociate(txtPage);
    UD->SetPosition(1);
    oud = MakeControl<TSkinLabel>(owner, page, "oud", 306, 398, 0, 0, "of 0");
    Button3 = MakeControl<TSkinBitBtn>(owner, page, "Button3", 350, 394, 40, 22, ">>");
    Button3->Tag = 1;
    Button3->Hint = "Next Page (Alt + Right)";
}

void TViewOnePage::Clear() {
    entries_.clear();
    pageIcons_.clear();
    ClearSlots();
    UD->SetPosition(1);
    SetPageCount(0);
}

bool TViewOnePage::Append(std::vector<TScannedEntry>& found) {
    if (found.empty()) return false;
    const size_t before = entries_.size();
    for (TScannedEntry& s : found) {
        if (s.HasPageIcon) {
            pageIcons_.resize(entries_.size() + 1);
            pageIcons_.back() = std::move(s.PageIcon);
        }
        entries_.push_back(std::move(s.Row));
    }
    SetPageCount(entries_.size());
    const size_t first = static_cast<size_t>(std::max(UD->Position() - 1, 0)) * kSlots;
    return before < first + kSlots && entries_.size() > first;
}

void TViewOnePage::SetPageCount(size_t entries) {
    int pages = static_cast<int>(entries / kSlots + (entries % kSlots != 0 ? 1 : 0));
    UD->SetMax(pages < 1 ? 1 : pages);
    oud->SetCaption("of " + IntToStr(pages));
}

void TViewOnePage::ShowPage(bool entries, bool readOnly) {
    entries = entries && !entries_.empty();
    const int first = UD->Position() * kSlots - kSlots;
    for (int k = 0; k < kSlots; ++k) {
        const int index = first + k;
        if (!entries || index < 0 || static_cast<size_t>(index) >= entries_.size()) ClearSlot(k);
        else FillSlot(k, static_cast<size_t>(index), readOnly);
    }
}

void TViewOnePage::ClearSlots() {
    for (int k = 0; k < kSlots; ++k) ClearSlot(k);
}

void TViewOnePage::ShowPinButtons(bool readOnly) {
    for (int k = 0; k < kSlots; ++k) {
        bool show = !readOnly && run[k]->Visible();
        for (int j = 0; j < 2; ++j)
            if (pinButtons[2 * k + j]->Visible() != show) pinButtons[2 * k + j]->SetVisible(show);
    }
}

void TViewOnePage::ClearSlot(int k) {
    const size_t i = static_cast<size_t>(k);
    if (slotCleared_[i] && !slotShown_[i]) return;
    slotCleared_[i] = true;
    slotShown_[i].reset();
    ShowSlotContent(k, false);
    app[k]->SetCaption("");
    des[k]->SetCaption("");
    run[k]->SetVisible(false);
    run[k]->HelpKeyword.clear();
    pinButtons[2 * k]->SetVisible(false);
    pinButtons[2 * k + 1]->SetVisible(false);
    pic[k]->Picture().Clear();
    pic[k]->Invalidate();
    SlotParam[i].clear();
}

void TViewOnePage::ShowSlotContent(int k, bool show) {
    for (TWinControl* c : std::initializer_list<TWinControl*>{pic[k], app[k], des[k]})
        if (c->Visible() != show) c->SetVisible(show);
}

void TViewOnePage::FillSlot(int k, size_t entry, bool readOnly) {
    const ViewEntry& e = entries_[entry];
    const size_t i = static_cast<size_t>(k);
    pinButtons[2 * k]->SetVisible(!readOnly);
    pinButtons[2 * k + 1]->SetVisible(!readOnly);
    if (const std::optional<ViewEntry>& shown = slotShown_[i];
        shown && shown->Name == e.Name && shown->Desc == e.Desc && shown->Loc == e.Loc && shown->Param == e.Param)
        return;
    // A slot that showed another entry takes the new one over it: its
    // buttons stay shown (hiding and showing them again costs each window a
    // hide, a show and a paint of its own, fifteen of them on a page turn).
    slotCleared_[i] = true;
    slotShown_[i] = e;
    app[k]->SetCaption(mainwindow::DoubleAmpersands(e.Name));
    des[k]->SetCaption(mainwindow::DoubleAmpersands(e.Desc));
    ShowSlotContent(k, true);
    run[k]->SetVisible(true);
    SlotParam[i] = e.Param;
    run[k]->HelpKeyword = e.Loc;
    // The scan looked up the first page's icons; each is used once.
    OwnedIcon icon;
    if (entry < pageIcons_.size() && pageIcons_[entry]) icon = std::move(*pageIcons_[entry]);
    else icon = ShellIcon(e.Loc, TShellIconSize::Large);
    if (entry < pageIcons_.size()) pageIcons_[entry].reset();
    if (icon) {
        pic[k]->Picture().SetIcon(std::move(icon));
    } else if (!pic[k]->Picture().Empty()) {
        pic[k]->Picture().Clear();
        pic[k]->Invalidate();
    }
}

}  // namespace ad
