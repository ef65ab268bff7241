// Tests of the skinned-forms list and the form broadcasts: removing unlisted,
// only and doubly listed forms, a form freed by a handler during a broadcast,
// and the walk over the forms with providers.
#include "skin/engine/win/SkinFormsList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "skin/engine/skinfile/SkinMessages.h"
#include "skin/engine/testkit/RecordingForm.h"
#include "skin/engine/win/SkinManager.h"
#include "testsupport/GuiTest.h"

namespace ad::skin {
namespace {

using formtest::TRecordingForm;

TEST(SkinnedForms, RemovingTakesEveryEntryOfTheFormAndNothingElse) {
    TRecordingForm a(nullptr), b(nullptr), unlisted(nullptr);
    AddSkinnedForm(&a);
    AddSkinnedForm(&b);
    AddSkinnedForm(&a);
    RemoveSkinnedForm(&unlisted);
    EXPECT_EQ(SkinnedForms(), (std::vector<TForm*>{&a, &b, &a}));
    RemoveSkinnedForm(&a);
    EXPECT_EQ(SkinnedForms(), (std::vector<TForm*>{&b}));
    RemoveSkinnedForm(&b);
    EXPECT_TRUE(SkinnedForms().empty());
}

TEST(SkinnedForms, AFormFreedByAHandlerDuringABroadcastIsNotVisited) {
    auto* first = new TRecordingForm(Application);
    auto* second = new TRecordingForm(Application);
    auto* third = new TRecordingForm(Application);
    for (TRecordingForm* f : {first, second, third}) f->Handle();
    bool freed = false;
    // The walk goes last to first: the third form's handler frees the other two.
    third->OnCommand = [&] {
        if (freed) return;
        freed = true;
        delete second;
        delete first;
    };
    TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_REPAINT), 0, 0};
    BroadcastToForms(m);
    EXPECT_TRUE(freed);
    EXPECT_EQ(std::count(third->Commands.begin(), third->Commands.end(), SKC_REPAINT), 1);  // once, though it moved
    delete third;
}

TEST(SkinnedForms, ListedFormsReceiveTheirBroadcastAndForEachFindsProvidersOnly) {
    TRecordingForm a(nullptr);
    a.Handle();
    AddSkinnedForm(&a);
    TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH), 0, 0};
    BroadcastToSkinnedForms(m);
    EXPECT_EQ(a.Commands, (std::vector<int>{SKC_SKINREFRESH}));
    TSkinManager manager(nullptr);
    int visited = 0;
    ForEachSkinnedForm(manager, [&](TSkinProviderLink&) { ++visited; });
    EXPECT_EQ(visited, 0);  // invisible, and no provider answers
    RemoveSkinnedForm(&a);
}

// Both broadcasts reach the skinned dialogs, but only those that show (a
// hidden one is only asked for its skin data, to keep what it missed).
TEST(SkinnedForms, BroadcastsReachTheShownSkinnedDialogsOnly) {
    using TBroadcast = void (*)(TMessage&);
    for (const TBroadcast broadcast : {TBroadcast(&BroadcastToForms), TBroadcast(&BroadcastToSkinnedForms)}) {
        TRecordingForm shown(nullptr), hidden(nullptr);
        shown.SetBounds(50, 50, 200, 120);
        shown.Show();
        hidden.Handle();
        AddSkinnedDialog(shown.Handle());
        AddSkinnedDialog(hidden.Handle());
        TMessage m{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH), 0, 0};
        broadcast(m);
        EXPECT_EQ(shown.Commands, (std::vector<int>{SKC_SKINREFRESH}));
        EXPECT_EQ(std::count(hidden.Commands.begin(), hidden.Commands.end(), SKC_SKINREFRESH), 0);
        RemoveSkinnedDialog(shown.Handle());
        RemoveSkinnedDialog(hidden.Handle());
        shown.Hide();
    }
}

}  // namespace
}  // namespace ad::skin
