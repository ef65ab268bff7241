// Windows tests of the private skin message between real windows and of the
// skin manager: loading by name from a folder with letters beyond ASCII,
// failed loads keeping the previous skin, no skin at all, brightness limits,
// reloads and the hook of the default manager only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "base/Exception.h"
#include "base/WinText.h"
#include "framework/ExtCtrls.h"
#include "framework/Forms.h"
#include "framework/GraphicControl.h"
#include "framework/StdCtrls.h"
#include "skin/engine/testkit/AszTestWriter.h"
#include "skin/engine/testkit/BmpTestWriter.h"
#include "skin/engine/testkit/RecordingForm.h"
#include "skin/engine/paint/SkinSmallPaint.h"
#include "skin/engine/win/SkinAppWindowHook.h"
#include "skin/engine/win/SkinCommonData.h"
#include "skin/engine/win/SkinEngineLinks.h"
#include "skin/engine/win/SkinFormsList.h"
#include "skin/engine/win/SkinManager.h"
#include "skin/engine/win/SkinMessaging.h"
#include "skin/engine/win/skConst.h"
#include "skin/engine/win/SkinSysColorService.h"
#include "skin/engine/skinfile/SkinSectionReader.h"
#include "testsupport/TempFolder.h"

namespace ad::skin {
namespace {

using Bytes = std::vector<uint8_t>;

// A plain window that records the skin commands it gets and answers some.
struct TRecorder {
    std::vector<int> Commands;
    LRESULT Answer = 0;            // to every command
    bool AnswerBackground = false;  // fills SKC_GETPARENTBG with a colour
    bool AnswerImage = false;       // ... or with an image at offset (5, 6)
};

LRESULT CALLBACK RecorderProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* r = reinterpret_cast<TRecorder*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (msg == SKM_SKINCMD && r) {
        const int command = SkinCommandOf(wParam);
        r->Commands.push_back(command);
        if (command == SKC_GETPARENTBG && r->AnswerBackground) {
            auto* req = reinterpret_cast<TSkParentBgRequest*>(lParam);
            req->Color = 0x123456;
            req->Kind = pbColor;
        }
        if (command == SKC_GETPARENTBG && r->AnswerImage) {
            static uint8_t pixels[16] = {};
            auto* req = reinterpret_cast<TSkParentBgRequest*>(lParam);
            req->Bmp = TImageView32{pixels, 8, 2, 2};
            req->OffsetX = 5;
            req->OffsetY = 6;
            req->Kind = pbImage;
        }
        return r->Answer;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

class TTestWindow {
public:
    explicit TTestWindow(HWND parent = nullptr) {
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = RecorderProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"SkinRecorder";
            return RegisterClassW(&wc) != 0;
        }();
        (void)registered;
        wnd_ = CreateWindowExW(0, L"SkinRecorder", L"", parent ? WS_CHILD : WS_OVERLAPPED, 0, 0, 50, 50, parent,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&Rec));
    }
    ~TTestWindow() { DestroyWindow(wnd_); }
    TTestWindow(const TTestWindow&) = delete;
    TTestWindow& operator=(const TTestWindow&) = delete;
    HWND Handle() const { return wnd_; }
    TRecorder Rec;

private:
    HWND wnd_;
};

class TDirectData : public TSkinWindowData {
public:
    bool Saved = true;
    int Calls = 0;
    bool CallSavedWindowProc(TMessage& m) override {
        if (!Saved) return false;
        ++Calls;
        m.Result = 77;
        return true;
    }
};

TEST(SkinMessaging, AnswersAreFullWidthAndOnlyOneMeansYes) {
    TTestWindow w;
    w.Rec.Answer = LRESULT(0x123456789ALL);  // an object above 4 GiB
    EXPECT_EQ(SendSkinCommand(w.Handle(), SKC_GETPROVIDER), LRESULT(0x123456789ALL));
    ASSERT_EQ(w.Rec.Commands, std::vector<int>{SKC_GETPROVIDER});
    for (auto [answer, yes] : {std::pair{LRESULT(0), false}, {LRESULT(1), true}, {LRESULT(2), false},
                               {LRESULT(0x100000001LL), false}}) {
        w.Rec.Answer = answer;
        EXPECT_EQ(WindowAnswersCommand(w.Handle(), SKC_ISSKINNED), yes) << answer;
        EXPECT_EQ(IsSkinnedWindow(w.Handle()), yes) << answer;
    }
}

TEST(SkinMessaging, SkinDataCallsTheSavedProcedureElseSendsTheMessage) {
    TTestWindow w;
    TDirectData data;
    SetSkinWindowData(w.Handle(), &data);
    EXPECT_EQ(SendSkinCommand(w.Handle(), SKC_REPAINT), 77);
    EXPECT_EQ(data.Calls, 1);
    EXPECT_TRUE(w.Rec.Commands.empty());
    EXPECT_TRUE(IsSkinnedWindow(w.Handle()));  // the property alone counts

    data.Saved = false;
    w.Rec.Answer = 5;
    EXPECT_EQ(SendSkinCommand(w.Handle(), SKC_REPAINT), 5);
    EXPECT_EQ(w.Rec.Commands, std::vector<int>{SKC_REPAINT});
    SetSkinWindowData(w.Handle(), nullptr);
}

TEST(SkinMessaging, BroadcastToChildWindowsReachesDirectChildrenOnly) {
    TTestWindow parent;
    TTestWindow child(parent.Handle()), second(parent.Handle());
    TTestWindow grandchild(child.Handle());
    BroadcastToChildWindows(parent.Handle(), TMessage{SKM_SKINCMD, SkinCommandWParam(SKC_SKINREFRESH), 0, 0});
    EXPECT_EQ(child.Rec.Commands, std::vector<int>{SKC_SKINREFRESH});
    EXPECT_EQ(second.Rec.Commands, std::vector<int>{SKC_SKINREFRESH});
    EXPECT_TRUE(grandchild.Rec.Commands.empty());
    EXPECT_TRUE(parent.Rec.Commands.empty());
}

TEST(SkinMessaging, ParentBackgroundAnswerOrFallbackColour) {
    TTestWindow parent;
    TSkParentBgRequest r;
    EXPECT_FALSE(GetParentBgByHandle(r, parent.Handle(), false));
    EXPECT_EQ(r.Kind, pbColor);
    EXPECT_EQ(r.Color, DefaultManager() ? DefaultManager()->FormColor() : skBtnFaceColor);

    parent.Rec.AnswerBackground = true;
    r = {};
    EXPECT_TRUE(GetParentBgByHandle(r, parent.Handle(), false));
    EXPECT_EQ(r.Color, 0x123456);
    const TSkBgCacheRef ref = MakeBgCacheRef(r);
    EXPECT_FALSE(ref.Ready);
    EXPECT_EQ(ref.FillColor, 0x123456);
}

TEST(SkinMessaging, AControlOrAChildWindowAsksItsParentForTheBackground) {
    // No window to ask: the default form colour.
    TSkParentBgRequest r;
    EXPECT_FALSE(GetParentBg(r, nullptr, false));
    EXPECT_EQ(r.Kind, pbColor);
    EXPECT_EQ(r.Color, DefaultFormColor());
    TForm unmade(nullptr);
    r = {};
    EXPECT_FALSE(GetParentBg(r, &unmade, false));
    EXPECT_EQ(r.Kind, pbColor);

    TTestWindow top;
    const TSkBgCacheRef none = GetWindowParentBgRef(top.Handle());
    EXPECT_FALSE(none.Ready);
    EXPECT_TRUE(none.Bmp.Empty());
    EXPECT_EQ(none.FillColor, clFuchsia);

    TTestWindow parent;
    TTestWindow child(parent.Handle());
    SetWindowPos(child.Handle(), nullptr, 7, 9, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    parent.Rec.AnswerBackground = true;
    EXPECT_EQ(GetWindowParentBgRef(child.Handle()).FillColor, 0x123456);
    parent.Rec.AnswerBackground = false;
    parent.Rec.AnswerImage = true;
    const TSkBgCacheRef image = GetWindowParentBgRef(child.Handle());
    EXPECT_TRUE(image.Ready);
    EXPECT_EQ(image.X, 5 + 7);  // the parent's offset plus the child's place in it
    EXPECT_EQ(image.Y, 6 + 9);
}

// ---------------------------------------------------------------------------
// The manager

void WriteWide(const std::string& name, const Bytes& bytes) {
    std::ofstream(test::PathOfName(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes PackedSkin(const std::string& version, TColor color) {
    const std::string ini = "[GLOBALINFO]\r\nVERSION=" + version + "\r\nCOLOR=" + std::to_string(color) +
                            "\r\nMASTERBITMAP=M.BMP\r\n[BUTTON]\r\nCOLOR=255\r\n";
    return asztest::Pack({{"OPTIONS.DAT", asztest::Text(ini)}, {"M.BMP", bmptest::SolidBmp(4, 4, 0x336699)}});
}

// The commands a form heard, without the broadcast's own "are you skinned" questions.
std::vector<int> Heard(const formtest::TRecordingForm& form) {
    std::vector<int> heard;
    for (int c : form.Commands)
        if (c != SKC_ISSKINNED) heard.push_back(c);
    return heard;
}

// Message boxes answered without showing, their texts kept.
class TBoxes {
public:
    TBoxes() {
        Application->OnMessageBox = [this](const std::string& text, const std::string&, UINT) {
            Texts.push_back(text);
            return IDOK;
        };
    }
    ~TBoxes() { Application->OnMessageBox = nullptr; }
    std::vector<std::string> Texts;
};

TEST(SkinManager, LoadsByNameFromAFolderBeyondAsciiAndKeepsTheSkinOnAFailedLoad) {
    test::TempDir dir;
    std::string folder = test::MakeNonAsciiFolder(dir);
    if (folder.empty()) folder = dir.Path();
    WriteWide(folder + "Blue.asz", PackedSkin("10", 0xC0C0C0));
    WriteWide(folder + "Broken.asz", asztest::Pack({{"M.BMP", Bytes(4, 0)}}));
    TBoxes boxes;
    formtest::TRecordingForm form(Application);
    form.Handle();

    TSkinManager m(nullptr);
    int changes = 0;
    m.OnAfterChange = [&](TSkinManager*) { ++changes; };
    m.SetSkinDirectory(folder.substr(0, folder.size() - 1));
    m.SetSkinName("Blue.ASZ");
    EXPECT_EQ(m.SkinName(), "Blue");
    ASSERT_TRUE(m.Skin());
    EXPECT_EQ(m.FormColor(), 0xC0C0C0);
    EXPECT_EQ(m.SkinInfo(), "10");
    EXPECT_TRUE(boxes.Texts.empty());
    ASSERT_FALSE(Heard(form).empty());
    EXPECT_EQ(Heard(form).front(), SKC_SKINLOADED);

    const TSkinTables* before = m.Skin();
    m.SetSkinName("Broken");
    EXPECT_EQ(m.SkinName(), "Blue");
    EXPECT_EQ(m.Skin(), before);
    EXPECT_TRUE(m.Active());
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_NE(boxes.Texts[0].find("Internal format error in the \"Broken\" skin"), std::string::npos);

    // Brightness is limited; the same value again does not reload.
    changes = 0;
    m.SetBrightness(250);
    EXPECT_EQ(m.Brightness(), 100);
    EXPECT_EQ(changes, 1);
    EXPECT_NE(m.Skin(), before);
    m.SetBrightness(120);
    EXPECT_EQ(changes, 1);

    m.SetHueOffset(90);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(m.SkinName(), "Blue");
}

// A skin newer than the engine is loaded with a warning box, which the skin
// must not dress: the standard dialogs' rule is off while the box shows and
// comes back afterwards only when it was on.
TEST(SkinManager, TheWarningOfANewerSkinShowsWithoutTheStandardDialogsRule) {
    test::TempDir dir;
    WriteWide(dir.File("Newer.asz"), PackedSkin("12", 0x808080));
    struct Case {
        const char* name;
        TSkSkinningRules rules;
    } cases[] = {{"all rules", kAllSkinningRules}, {"without the standard dialogs", srStdForms | srThirdParty}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSkinManager m(nullptr);
        m.SkinningRules = c.rules;
        std::vector<TSkSkinningRules> during;
        std::vector<std::string> texts;
        Application->OnMessageBox = [&](const std::string& text, const std::string&, UINT) {
            texts.push_back(text);
            during.push_back(m.SkinningRules);
            return IDOK;
        };
        m.SetSkinDirectory(dir.Folder());
        m.SetSkinName("Newer");
        Application->OnMessageBox = nullptr;
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], kSkinVersionWarning);
        EXPECT_EQ(during[0], c.rules & ~TSkSkinningRules(srStdDialogs));
        EXPECT_EQ(m.SkinningRules, c.rules);
        EXPECT_TRUE(m.Skin());
    }
}

// An error raised by OnSkinLoading, the engine's own or any other, leaves the
// skin as it was, tables and name, as if the load had not been tried; the
// same for a reload by hue, saturation or brightness, which keeps the value
// the kept skin was made with. The forms hear of the skin they keep.
TEST(SkinManager, AnErrorFromOnSkinLoadingLeavesTheOldSkinWhole) {
    test::TempDir dir;
    WriteWide(dir.File("Blue.asz"), PackedSkin("10", 0xC0C0C0));
    WriteWide(dir.File("Red.asz"), PackedSkin("11", 0x2020C0));
    TBoxes boxes;
    formtest::TRecordingForm form(Application);
    form.Handle();
    TSkinManager m(nullptr);
    m.SetSkinDirectory(dir.Folder());
    m.SetSkinName("Blue");
    const TSkinTables* before = m.Skin();
    ASSERT_TRUE(before);
    // What the skin is read from and the images decoded from it.
    const std::string path = m.SkinPath();
    const std::string cacheKey = m.ImageCache().Key;
    const auto packed = m.ImageCache().Packed;
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(cacheKey.empty());
    ASSERT_TRUE(packed);
    using TReload = void (*)(TSkinManager&);
    const TReload newName = nullptr;
    const TReload brightness = [](TSkinManager& s) { s.SetBrightness(s.Brightness() + 10); };
    const TReload hue = [](TSkinManager& s) { s.SetHueOffset(s.HueOffset() + 30); };
    const TReload saturation = [](TSkinManager& s) { s.SetSaturation(s.Saturation() - 20); };
    struct Case {
        const char* name;
        bool engineError;
        TReload reload;
    } cases[] = {{"engine error, new name", true, newName},       {"other error, new name", false, newName},
                 {"engine error, brightness", true, brightness}, {"other error, brightness", false, brightness},
                 {"engine error, hue", true, hue},               {"other error, hue", false, hue},
                 {"engine error, saturation", true, saturation}, {"other error, saturation", false, saturation}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.OnSkinLoading = [&](TSkinManager*) {
            if (c.engineError) throw Exception("refused");
            throw std::runtime_error("refused");
        };
        form.Commands.clear();
        auto act = [&] {
            if (c.reload) c.reload(m);
            else m.SetSkinName("Red");
        };
        if (c.engineError) act();
        else EXPECT_THROW(act(), std::runtime_error);
        m.OnSkinLoading = nullptr;
        EXPECT_EQ(m.SkinName(), "Blue");
        EXPECT_EQ(m.Skin(), before);
        EXPECT_EQ(m.FormColor(), 0xC0C0C0);
        EXPECT_EQ(m.SkinInfo(), "10");
        EXPECT_EQ(m.SkinPath(), path);
        EXPECT_EQ(m.ImageCache().Key, cacheKey);
        EXPECT_EQ(m.ImageCache().Packed, packed);
        EXPECT_EQ(m.Brightness(), 0);
        EXPECT_EQ(m.HueOffset(), 0);
        EXPECT_EQ(m.Saturation(), 0);
        if (c.engineError && !c.reload) {
            ASSERT_FALSE(Heard(form).empty());
            EXPECT_EQ(Heard(form).front(), SKC_SKINLOADED);
        }
    }
    // Loads go on as before, and a value kept by a failed reload can be set again.
    int reloads = 0;
    m.OnAfterChange = [&](TSkinManager*) { ++reloads; };
    m.SetBrightness(10);
    EXPECT_EQ(m.Brightness(), 10);
    EXPECT_EQ(reloads, 1);
    EXPECT_NE(m.Skin(), before);
    m.OnAfterChange = nullptr;
    m.SetBrightness(0);
    m.SetSkinName("Red");
    EXPECT_EQ(m.SkinName(), "Red");
    EXPECT_EQ(m.FormColor(), 0x2020C0);
}

// A load that fails keeps the images decoded for the skin that stays: a new
// name whose file is broken (the load raises), and a reload (hue) whose file
// went away (it finds no skin). The skin's later reloads start from them.
TEST(SkinManager, AFailedLoadKeepsTheDecodedImagesOfTheSkinThatStays) {
    test::TempDir dir;
    const Bytes blue = PackedSkin("10", 0xC0C0C0), broken = asztest::Pack({{"M.BMP", Bytes(4, 0)}});
    WriteWide(dir.File("Blue.asz"), blue);
    WriteWide(dir.File("Broken.asz"), broken);
    TBoxes boxes;
    using TFail = std::function<void(TSkinManager&)>;
    const struct {
        const char* name;
        TFail fail;
        size_t boxes;
    } cases[] = {
        {"a new name whose file is broken", [](TSkinManager& m) { m.SetSkinName("Broken"); }, 1},
        {"a reload whose file went away",
         [&](TSkinManager& m) {
             ASSERT_TRUE(std::filesystem::remove(test::PathOfName(dir.File("Blue.asz"))));
             m.SetHueOffset(30);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteWide(dir.File("Blue.asz"), blue);
        TSkinManager m(nullptr);
        m.SetSkinDirectory(dir.Folder());
        m.SetSkinName("Blue");
        ASSERT_TRUE(m.Skin());
        const TSkinImageCache kept = m.ImageCache();
        ASSERT_FALSE(kept.Key.empty());
        ASSERT_TRUE(kept.Packed);
        ASSERT_FALSE(kept.Images.empty());
        boxes.Texts.clear();
        c.fail(m);
        EXPECT_EQ(boxes.Texts.size(), c.boxes);
        EXPECT_EQ(m.SkinName(), "Blue");
        EXPECT_EQ(m.HueOffset(), 0);
        const TSkinImageCache& now = m.ImageCache();
        EXPECT_EQ(now.Key, kept.Key);
        EXPECT_EQ(now.Packed, kept.Packed) << "the same entries";
        EXPECT_EQ(now.IniBytes, kept.IniBytes);
        ASSERT_EQ(now.Images.size(), kept.Images.size());
        for (const auto& [name, image] : kept.Images) {
            const auto found = now.Images.find(name);
            ASSERT_NE(found, now.Images.end()) << name;
            EXPECT_EQ(found->second.Bitmap, image.Bitmap) << name << ": the same decoded image";
        }
    }
}

// The hue, saturation and brightness the manager reports are those the skin
// on screen was made with. A reload that finds no skin at all fails: the old
// skin stays, and so does the old value. OnAfterChange raising after the new
// skin came in leaves the new value, which the screen shows.
TEST(SkinManager, TheColourValuesReportedAreThoseOfTheSkinOnScreen) {
    test::TempDir dir;
    WriteWide(dir.File("Blue.asz"), PackedSkin("10", 0xC0C0C0));
    TBoxes boxes;
    formtest::TRecordingForm form(Application);
    form.Handle();
    TSkinManager m(nullptr);
    m.SetSkinDirectory(dir.Folder());
    m.SetSkinName("Blue");
    ASSERT_TRUE(m.Skin());
    using TSet = void (TSkinManager::*)(int);
    using TGet = int (TSkinManager::*)() const;
    const struct {
        const char* name;
        TSet set;
        TGet get;
    } values[] = {{"hue", &TSkinManager::SetHueOffset, &TSkinManager::HueOffset},
                  {"saturation", &TSkinManager::SetSaturation, &TSkinManager::Saturation},
                  {"brightness", &TSkinManager::SetBrightness, &TSkinManager::Brightness}};

    // The skin's file is gone and no skin is stored in the program.
    ASSERT_TRUE(std::filesystem::remove(test::PathOfName(dir.File("Blue.asz"))));
    const TSkinTables* kept = m.Skin();
    form.Commands.clear();
    EXPECT_FALSE(m.ReloadSkin());
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        (m.*v.set)(20);
        EXPECT_EQ((m.*v.get)(), 0);
    }
    EXPECT_EQ(m.Skin(), kept);
    EXPECT_TRUE(m.Active());
    EXPECT_TRUE(Heard(form).empty()) << "no skin was applied";
    EXPECT_TRUE(boxes.Texts.empty());

    WriteWide(dir.File("Blue.asz"), PackedSkin("10", 0xC0C0C0));
    m.OnAfterChange = [](TSkinManager*) { throw std::runtime_error("refused"); };
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        const TSkinTables* previous = m.Skin();
        form.Commands.clear();
        EXPECT_THROW((m.*v.set)(30), std::runtime_error);
        EXPECT_NE(m.Skin(), previous) << "the new skin came in";
        EXPECT_EQ((m.*v.get)(), 30);
        ASSERT_FALSE(Heard(form).empty());
        EXPECT_EQ(Heard(form).front(), SKC_SKINLOADED);
    }
    m.OnAfterChange = nullptr;
}

// An error raised by a handler inside a batch (a scale change, the skin
// editor's skin) ends the batch with the run: the skin changes after it are
// applied to the forms as ever.
TEST(SkinManager, AnErrorInsideABatchEndsTheBatch) {
    test::TempDir dir;
    WriteWide(dir.File("A.asz"), PackedSkin("10", 0x808080));
    WriteWide(dir.File("B.asz"), PackedSkin("10", 0x404040));
    TBoxes boxes;
    formtest::TRecordingForm form(Application);
    form.Handle();
    using TRun = void (*)(TSkinManager&, const std::string& folder);
    const struct {
        const char* name;
        TRun run;
    } runs[] = {
        {"scale change", [](TSkinManager& s, const std::string&) { s.SetScaleMode(sm125); }},
        {"editor's skin",
         [](TSkinManager& s, const std::string& folder) {
             TSkinEditorData data;
             data.SkinDirectory = folder;
             data.SkinName = "B";
             ApplyEditorSkin(s, data);
         }},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        TSkinManager m(nullptr);
        struct TScaleBack {
            TSkinManager& m;
            ~TScaleBack() { m.SetScaleMode(smOldMode); }
        } scaleBack{m};
        m.SetSkinDirectory(dir.Folder());
        m.SetSkinName("A");
        ASSERT_TRUE(m.Skin());
        m.OnSkinLoading = [](TSkinManager*) { throw std::runtime_error("refused"); };
        EXPECT_THROW(r.run(m, dir.Folder()), std::runtime_error);
        m.OnSkinLoading = nullptr;
        EXPECT_FALSE(m.InBatch());
        form.Commands.clear();
        m.SetSkinName("B");
        EXPECT_EQ(m.SkinName(), "B");
        EXPECT_FALSE(Heard(form).empty());
        if (!Heard(form).empty()) {
            EXPECT_EQ(Heard(form).front(), SKC_SKINLOADED) << "the new skin reaches the forms";
        }
    }
}

TEST(SkinManager, NoSkinAnywhereTurnsTheManagerOff) {
    test::TempDir dir;
    TBoxes boxes;
    formtest::TRecordingForm form(Application);
    form.Handle();
    TSkinManager m(nullptr);
    m.SetSkinDirectory(dir.Folder());
    m.SetSkinName(".asz");  // four characters: not stripped
    EXPECT_EQ(m.SkinName(), ".asz");
    EXPECT_FALSE(m.Active());
    EXPECT_FALSE(m.Skin());
    EXPECT_EQ(m.SkinInfo(), "N/A");
    EXPECT_NE(std::find(form.Commands.begin(), form.Commands.end(), SKC_SKINREMOVED),
              form.Commands.end());

    // While inactive a name is only stored; turning it on loads the stored skin.
    const Bytes packed = PackedSkin("9", 0x00FF00);
    m.InternalSkins.AddFromData("Stored", packed.data(), packed.size());
    m.SetSkinName("Other");
    EXPECT_FALSE(m.Skin());
    m.SetActive(true);
    EXPECT_EQ(m.SkinName(), "Stored");
    ASSERT_TRUE(m.Skin());
    EXPECT_EQ(m.FormColor(), 0x00FF00);
}

TEST(SkinManager, OnlyFormsHearTheManagerAndEveryGlowGoesWithEachApplyAndRemoval) {
    test::TempDir dir;
    WriteWide(dir.File("A.asz"), PackedSkin("10", 0x808080));
    TBoxes boxes;
    const TSkinEngineLinks previous = SkinEngineLinks();
    std::vector<bool> cleared;
    TSkinEngineLinks links = previous;
    links.Glows.ClearAll = [&](bool freeForms) { cleared.push_back(freeForms); };
    InstallSkinEngineLinks(links);
    {
        formtest::TRecordingForm form(Application);
    form.Handle();
        TTestWindow foreign;  // a top-level window of the thread that is no form
        TSkinManager m(nullptr);
        ASSERT_TRUE(m.IsDefault());
        m.SetSkinDirectory(dir.Folder());
        m.SetSkinName("A");
        ASSERT_TRUE(m.Skin());
        m.SetActive(false);
        EXPECT_TRUE(foreign.Rec.Commands.empty());
        EXPECT_EQ(Heard(form),
                  (std::vector<int>{SKC_SKINLOADED, SKC_STOPANIMATION, SKC_SKINREFRESH, SKC_SKINREMOVED}));
        EXPECT_EQ(cleared, (std::vector<bool>{false, false}));
    }
    InstallSkinEngineLinks(previous);
}

TEST(SkinManager, OnlyTheDefaultManagerInstallsTheHook) {
    test::TempDir dir;
    WriteWide(dir.File("A.asz"), PackedSkin("10", 0x808080));
    TBoxes boxes;
    TSkinManager first(nullptr);
    TSkinManager second(nullptr);
    EXPECT_TRUE(first.IsDefault());
    EXPECT_FALSE(second.IsDefault());
    for (TSkinManager* m : {&first, &second}) {
        m->SetSkinDirectory(dir.Folder());
        m->SetSkinName("A");
        ASSERT_TRUE(m->Skin());
    }
    EXPECT_TRUE(first.HooksInstalled());
    EXPECT_FALSE(second.HooksInstalled());
    first.SetActive(false);
    EXPECT_FALSE(first.HooksInstalled());
}

TEST(SkinManager, BuiltInSkinAndImagesComeFromTheProgram) {
    ASSERT_TRUE(BuiltInActiveShadow());
    ASSERT_TRUE(BuiltInInactiveShadow());
    EXPECT_EQ(BuiltInActiveShadow()->Width(), 32);
    ASSERT_TRUE(BuiltInBlurImage());
    EXPECT_EQ(BuiltInBlurImage()->Width(), 10);

    test::TempDir dir;
    TBoxes boxes;
    TSkinManager m(nullptr);
    m.SetActive(false);
    RegisterBuiltInSkin(m);
    RegisterBuiltInSkin(m);  // once only
    ASSERT_EQ(m.InternalSkins.Count(), 1);
    m.SetSkinDirectory(dir.Folder());
    m.SetSkinName(kBuiltInSkinName);
    m.SetActive(true);
    ASSERT_TRUE(m.Skin());
    EXPECT_EQ(m.SkinName(), kBuiltInSkinName);
    EXPECT_EQ(m.Skin()->GlobalInfo.FormOffset, GetSystemMetrics(SM_CXFRAME));  // the skin names no FORMOFFSET
    EXPECT_GE(m.Skin()->SectionIndexOf("BUTTON"), 0);
    EXPECT_TRUE(m.Skin()->IsValidMaskIndex(m.Skin()->GlobalInfo.Outer.MaskIndex));  // made from the blur image
    EXPECT_TRUE(boxes.Texts.empty());
}

TEST(SkinManager, TheHoverWindowHearsEnterAndLeaveAndIsLetGoOnceTheCursorIsOutside) {
    TSkinManager m(nullptr);
    TTestWindow a, b;
    SetWindowPos(a.Handle(), nullptr, 10, 10, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(b.Handle(), nullptr, 100, 10, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    m.SetHoverWindow(a.Handle());
    m.SetHoverWindow(a.Handle());  // the same again: nothing
    m.SetHoverWindow(b.Handle());
    EXPECT_EQ(a.Rec.Commands, (std::vector<int>{SKC_MOUSEENTER, SKC_MOUSELEAVE}));
    EXPECT_EQ(b.Rec.Commands, std::vector<int>{SKC_MOUSEENTER});

    m.CheckHover({120, 30});  // inside b: it stays
    EXPECT_EQ(m.HoverWindow(), b.Handle());
    m.CheckHover({20, 30});  // outside b
    EXPECT_EQ(m.HoverWindow(), nullptr);
    EXPECT_EQ(b.Rec.Commands, (std::vector<int>{SKC_MOUSEENTER, SKC_MOUSELEAVE}));
}

// A graphic control that records the skin commands it hears and answers its
// skin data.
class THoverGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::vector<int> Commands;
    TSkinCommonData* Data = nullptr;
    void WndProc(TMessage& m) override {
        if (m.Msg == SKM_SKINCMD) {
            const int command = SkinCommandOf(m.WParam);
            Commands.push_back(command);
            m.Result = command == SKC_GETSKINDATA ? reinterpret_cast<LRESULT>(Data) : 0;
            return;
        }
        TGraphicControl::WndProc(m);
    }
};

// A graphic control has no window to hover: the manager keeps it apart,
// tells the one it lets go through its handler, and keeps one whose data
// still has the mouse over it; a hover window let go takes it along.
TEST(SkinManager, TheHoverGraphicControlHearsLeaveAndStaysWhileItsDataHasTheMouse) {
    TSkinManager m(nullptr);
    TForm form(nullptr);
    auto* one = new THoverGraphic(&form);
    auto* two = new THoverGraphic(&form);
    TSkinCommonData data(one, true);
    one->Data = &data;
    m.SetHoverControl(one);
    m.SetHoverControl(one);  // the same again: nothing
    EXPECT_EQ(m.HoverControl(), one);
    EXPECT_TRUE(one->Commands.empty());
    m.SetHoverControl(two);
    EXPECT_EQ(m.HoverControl(), two);
    EXPECT_EQ(one->Commands, std::vector<int>{SKC_MOUSELEAVE});

    m.SetHoverControl(one);
    two->Commands.clear();
    one->Commands.clear();
    data.MouseAbove = true;
    m.SetHoverControl(nullptr);  // its data still has the mouse: it stays
    EXPECT_EQ(m.HoverControl(), one);
    EXPECT_EQ(one->Commands, std::vector<int>{SKC_GETSKINDATA});
    // With a hover window too, another one lets the control go first, and
    // changes nothing while the control stays.
    TTestWindow a, b;
    SetWindowPos(a.Handle(), nullptr, 10, 10, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(b.Handle(), nullptr, 100, 10, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    m.SetHoverWindow(a.Handle());
    m.SetHoverWindow(b.Handle());
    EXPECT_EQ(m.HoverWindow(), a.Handle());
    EXPECT_EQ(m.HoverControl(), one);
    data.MouseAbove = false;
    one->Commands.clear();
    m.SetHoverWindow(b.Handle());
    EXPECT_EQ(m.HoverControl(), nullptr);
    EXPECT_EQ(one->Commands, (std::vector<int>{SKC_GETSKINDATA, SKC_MOUSELEAVE}));
    EXPECT_EQ(m.HoverWindow(), b.Handle());
    // The cursor outside the hover window: it goes, and the hover control hears it.
    m.SetHoverControl(one);
    one->Commands.clear();
    m.CheckHover({20, 30});
    EXPECT_EQ(m.HoverWindow(), nullptr);
    EXPECT_EQ(m.HoverControl(), nullptr);
    EXPECT_EQ(one->Commands, (std::vector<int>{SKC_GETSKINDATA, SKC_MOUSELEAVE}));

    // A freed control is forgotten.
    m.SetHoverWindow(nullptr);
    m.SetHoverControl(two);
    delete two;
    EXPECT_EQ(m.HoverControl(), nullptr);
}

// A form of the application that records what it hears, and a manager with a skin loaded.
struct TFormAndManager {
    TFormAndManager() {
        WriteWide(dir.File("A.asz"), PackedSkin("10", 0x808080));
        form.Handle();
        m.SetSkinDirectory(dir.Folder());
        m.SetSkinName("A");
    }
    test::TempDir dir;
    TBoxes boxes;
    formtest::TRecordingForm form{Application};
    TSkinManager m{nullptr};
};

TEST(SkinManager, ScrollBarWidthsAndTheirChangesReachTheForms) {
    TFormAndManager f;
    TSkinManager& m = f.m;
    formtest::TRecordingForm& form = f.form;
    const int system = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(m.ScrollBarWidth(), system);
    EXPECT_EQ(m.EffectiveScrollWidth(), system);
    form.Commands.clear();
    m.ScrollsOptions.SetScrollSize(5);
    EXPECT_EQ(m.ScrollBarWidth(), 5);
    EXPECT_EQ(m.EffectiveScrollWidth(), system);
    m.ScrollsOptions.SetScrollSize(5);  // unchanged: no second notice
    EXPECT_EQ(Heard(form), std::vector<int>{SKC_FRAMECHANGED});
    m.ScrollsOptions.SetScrollSize(system + 10);
    EXPECT_EQ(m.EffectiveScrollWidth(), system + 10);
    form.Commands.clear();
    m.ScrollsOptions.SetButtonsSize(12);
    EXPECT_EQ(Heard(form), (std::vector<int>{SKC_STOPANIMATION, SKC_SKINREFRESH}));
    EXPECT_EQ(m.ScrollsOptions.ButtonsSize(), 12);
    EXPECT_EQ(m.SkinningRules, kAllSkinningRules);
    EXPECT_TRUE(m.SkinnedPopups());
}

// Each switch acts when it is set: the outer effects and the discoloured
// glyphs repaint the forms (not while a batch runs), the system colours
// follow the skin on the default manager only.
TEST(SkinManager, SwitchesTakeEffectWhenTheyAreSet) {
    TFormAndManager f;
    TSkinManager& m = f.m;
    formtest::TRecordingForm& form = f.form;
    TSkinManager other(nullptr);
    ASSERT_TRUE(m.IsDefault());
    ASSERT_TRUE(m.Skin());
    const std::vector<int> refresh{SKC_STOPANIMATION, SKC_SKINREFRESH};
    for (auto set : {&TSkSkinEffects::SetAllowOuterEffects, &TSkSkinEffects::SetDiscoloredGlyphs}) {
        form.Commands.clear();
        (m.Effects.*set)(true);
        EXPECT_EQ(Heard(form), refresh);
        (m.Effects.*set)(true);  // unchanged: nothing more
        EXPECT_EQ(Heard(form), refresh);
        m.BeginBatch();
        (m.Effects.*set)(false);
        EXPECT_EQ(Heard(form), refresh);  // the batch's end applies it
        m.EndBatch(false);
    }
    EXPECT_FALSE(m.Effects.AllowOuterEffects());
    EXPECT_FALSE(m.Effects.DiscoloredGlyphs());

    ASSERT_TRUE(m.HooksInstalled());
    m.Options.SetChangeSysColors(true);
    EXPECT_TRUE(ColorSubstitutionInstalled());
    other.Options.SetChangeSysColors(false);  // not the default manager: its switch is its own
    EXPECT_TRUE(ColorSubstitutionInstalled());
    EXPECT_FALSE(other.Options.ChangeSysColors());
    m.Options.SetChangeSysColors(false);
    EXPECT_FALSE(ColorSubstitutionInstalled());
    EXPECT_TRUE(m.HooksInstalled());
}

// Every effect and option changes through its setter only: no write to the
// manager's settings can skip what the change does.
TEST(SkinManager, EffectsAndOptionsChangeOnlyThroughTheirSetters) {
    TSkinManager m(nullptr);
    const struct {
        const char* name;
        bool writable;
    } fields[] = {
        {"AllowGlowing", [](auto& x) { return requires { x.AllowGlowing = {}; }; }(m.Effects)},
        {"AllowAnimation", [](auto& x) { return requires { x.AllowAnimation = {}; }; }(m.Effects)},
        {"AllowAeroBluring", [](auto& x) { return requires { x.AllowAeroBluring = {}; }; }(m.Effects)},
        {"AllowOuterEffects", [](auto& x) { return requires { x.AllowOuterEffects = {}; }; }(m.Effects)},
        {"DiscoloredGlyphs", [](auto& x) { return requires { x.DiscoloredGlyphs = {}; }; }(m.Effects)},
        {"CheckEmptyAlpha", [](auto& x) { return requires { x.CheckEmptyAlpha = {}; }; }(m.Options)},
        {"NoMouseHover", [](auto& x) { return requires { x.NoMouseHover = {}; }; }(m.Options)},
        {"NativeBordersMaximized", [](auto& x) { return requires { x.NativeBordersMaximized = {}; }; }(m.Options)},
        {"StdGlyphsOrder", [](auto& x) { return requires { x.StdGlyphsOrder = {}; }; }(m.Options)},
        {"ChangeSysColors", [](auto& x) { return requires { x.ChangeSysColors = {}; }; }(m.Options)},
        {"OptimizingPriority", [](auto& x) { return requires { x.OptimizingPriority = {}; }; }(m.Options)},
    };
    for (const auto& f : fields) EXPECT_FALSE(f.writable) << f.name;
}

// The skin's scroll-bar arrows follow the default manager's scale, and so
// do the arrow glyphs painted in them (7 pixels wide at 100 %).
TEST(SkinManager, AScaleChangeRescalesTheScrollArrowWidth) {
    const int system = GetSystemMetrics(SM_CXHSCROLL);
    TSkinManager m(nullptr);
    TSkinManager other(nullptr);
    ASSERT_TRUE(m.IsDefault());
    struct Case {
        TSkinManager* manager;
        TSkScaleMode mode;
        int percent;  // of the default manager's scale after the change
    } cases[] = {{&m, sm150, 150},
                 {&m, sm150, 150},    // unchanged
                 {&other, sm125, 150},  // not the default manager
                 {&m, sm125, 125},
                 {&m, sm100, 100},  // back and forth without drift
                 {&m, sm125, 125},
                 {&m, smOldMode, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        c.manager->SetScaleMode(c.mode);
        const int width = MulDiv(system, c.percent, 100);
        EXPECT_EQ(SkinMetrics().ScrollArrowWidth, width);
        EXPECT_EQ(SkinMetrics().HalfScrollArrowWidth, width / 2);
        EXPECT_EQ(ArrowWidth(), MulDiv(7, c.percent, 100));
        EXPECT_EQ(ArrowLength(), ArrowWidth() / 2 + ArrowWidth() % 2);
    }
}

// A form that answers the scale it has.
class TScaledForm : public formtest::TRecordingForm {
public:
    using TRecordingForm::TRecordingForm;
    int Percent = 0;
    LPARAM SetTo = 0;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_GETSCALE) {
            m.Result = Percent;
            return;
        }
        if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_SETSCALE) SetTo = m.LParam;
        TRecordingForm::WndProc(m);
    }
};

TEST(SkinManager, ScaleControlBringsAControlFromItsScaleToTheManagers) {
    TSkinManager m(nullptr);
    m.SetScaleMode(sm125);
    TScaledForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    form.Handle();
    m.ScaleControl(&form, 100);
    EXPECT_EQ(form.Width(), 250);
    EXPECT_EQ(form.Height(), 125);
    EXPECT_EQ(form.SetTo, 125);
    EXPECT_FALSE(form.AlignDisabled());
    EXPECT_TRUE(m.Effects.AllowAnimation());  // given back

    form.Percent = 125;  // already there
    form.SetTo = 0;
    m.ScaleControl(&form, 100);
    EXPECT_EQ(form.Width(), 250);
    EXPECT_EQ(form.SetTo, 0);

    form.Percent = 150;  // down from 150, through 100 %: 250 -> 167 -> 209
    m.ScaleControl(&form, 100);
    EXPECT_EQ(form.Width(), 209);

    // A new scale mode brings every skinned form along.
    form.Percent = 0;  // reports none: taken as 100
    form.SetBounds(10, 10, 200, 100);
    AddSkinnedForm(&form);
    m.SetScaleMode(sm150);
    RemoveSkinnedForm(&form);
    EXPECT_EQ(form.Width(), 300);
    EXPECT_EQ(form.SetTo, 150);
}

// A form that keeps the scale it was last given, as a provider does, and
// notes what its controls looked like when the command came.
class TScaleKeepingForm : public TForm {
public:
    using TForm::TForm;
    int Scale = 100;
    TWinControl* Watched = nullptr;
    struct TSeen {
        int Percent, WatchedLeft;
        bool Hidden, AlignOff;
    };
    std::vector<TSeen> Seen;

protected:
    void WndProc(TMessage& m) override {
        if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_GETSCALE) {
            m.Result = Scale;
            return;
        }
        if (m.Msg == SKM_SKINCMD && SkinCommandOf(m.WParam) == SKC_SETSCALE) {
            Scale = int(m.LParam);
            Seen.push_back({Scale, Watched ? Watched->Left() : 0, !::IsWindowVisible(Handle()), AlignDisabled()});
        }
        TForm::WndProc(m);
    }
};

// The form's controls come along with the form: edges and font heights by
// the new scale, each from the value it has at 100 %, so that going round
// the scales (125 → 150 → 100) brings every value back exactly. The
// figures are chosen so that scaling 125 → 150 directly would leave many a
// pixel one off at 100.
TEST(SkinManager, ScaleModeRescalesTheControlsOfEverySkinnedFormAndComesBackExactly) {
    TSkinManager m(nullptr);
    TScaleKeepingForm form(nullptr);
    form.SetBounds(30, 40, 410, 250);
    auto* edtName = MakeControl<TEdit>(&form, &form, "edtName", 10, 8, 150, 22);
    auto* btnGo = MakeControl<TButton>(&form, &form, "btnGo", 170, 6, 75, 26, "Go");
    btnGo->Font().SetHeight(-13);
    auto* pnlBox = MakeControl<TPanel>(&form, &form, "pnlBox", 10, 42, 250, 102);
    auto* lblNote = MakeControl<TLabel>(&form, pnlBox, "lblNote", 0, 0, 0, 0);
    lblNote->SetAutoSize(false);
    lblNote->SetBounds(6, 10, 90, 14);
    lblNote->SetCaption("Note");
    lblNote->Font().SetHeight(-14);
    auto* edtNote = MakeControl<TEdit>(&form, pnlBox, "edtNote", 102, 6, 138, 22);
    form.Watched = edtNote;
    form.Show();

    struct TAt100 {
        TWinControl* Control;
        RECT Bounds;
        int FontHeight;
    };
    std::vector<TAt100> at100;
    for (TWinControl* c : std::initializer_list<TWinControl*>{edtName, btnGo, pnlBox, lblNote, edtNote})
        at100.push_back({c, c->BoundsRect(), c->EffectiveFont().Height()});
    ASSERT_EQ(edtName->EffectiveFont().Height(), form.Font().Height());  // follows the form's font
    const int formFont = form.Font().Height();

    AddSkinnedForm(&form);
    const struct {
        TSkScaleMode Mode;
        int Percent;
    } steps[] = {{sm125, 125}, {sm150, 150}, {sm100, 100}, {sm150, 150}, {sm125, 125}, {sm100, 100}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Percent);
        m.SetScaleMode(step.Mode);
        const int p = step.Percent;
        EXPECT_EQ(form.Scale, p);
        EXPECT_EQ(form.Left(), 30);  // the form stays where it is
        EXPECT_EQ(form.Top(), 40);
        EXPECT_EQ(form.Width(), MulDiv(410, p, 100));
        EXPECT_EQ(form.Height(), MulDiv(250, p, 100));
        EXPECT_EQ(form.Font().Height(), MulDiv(formFont, p, 100));
        EXPECT_TRUE(::IsWindowVisible(form.Handle()));
        EXPECT_FALSE(form.AlignDisabled());
        for (const TAt100& c : at100) {
            SCOPED_TRACE(c.Control->Name);
            const RECT r = c.Control->BoundsRect();
            EXPECT_EQ(r.left, MulDiv(c.Bounds.left, p, 100));
            EXPECT_EQ(r.top, MulDiv(c.Bounds.top, p, 100));
            EXPECT_EQ(r.right, MulDiv(c.Bounds.right, p, 100));
            EXPECT_EQ(r.bottom, MulDiv(c.Bounds.bottom, p, 100));
            EXPECT_EQ(c.Control->EffectiveFont().Height(), MulDiv(c.FontHeight, p, 100));
            if (c.Control->HandleAllocated()) {  // the window is where the control says
                RECT w{};
                ::GetWindowRect(c.Control->Handle(), &w);
                ::MapWindowPoints(nullptr, ::GetParent(c.Control->Handle()), reinterpret_cast<POINT*>(&w), 2);
                EXPECT_EQ(w.left, r.left);
                EXPECT_EQ(w.bottom, r.bottom);
            }
        }
    }
    RemoveSkinnedForm(&form);

    // The command came after the controls were scaled, while the form was
    // hidden and held its alignment back.
    ASSERT_EQ(form.Seen.size(), std::size(steps));
    for (size_t i = 0; i < form.Seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.Seen[i].Percent, steps[i].Percent);
        EXPECT_EQ(form.Seen[i].WatchedLeft, MulDiv(102, steps[i].Percent, 100));
        EXPECT_TRUE(form.Seen[i].Hidden);
        EXPECT_TRUE(form.Seen[i].AlignOff);
    }
}

}  // namespace
}  // namespace ad::skin
