// Tests of the skin engine's Windows helpers: folders and directory search,
// registry numbers, system settings, message pumping and boxes,
// and the rectangles of controls, pictures and bitmaps.
#include "skin/engine/win/SkinUtilsWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "framework/Forms.h"
#include "framework/Graphics.h"
#include "framework/Menus.h"
#include "framework/ExtCtrls.h"
#include "framework/StdCtrls.h"
#include "base/StrUtils.h"
#include "framework/SysUtils.h"

namespace ad::skin {
namespace {

// A folder under the system's temporary folder, removed with what it holds.
class ScratchDir {
public:
    // The folder name joins the temporary path, a fixed prefix and the process id, and ends in a
    // backslash so that AddFile and AddDir can append plain names. CreateDirectoryW's result is
    // ignored, so a folder left over with the same name is simply reused.
    ScratchDir() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = Narrow(temp) + "skutilswin" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryW(Widen(path_).c_str(), nullptr);
    }
    // RemoveDirectoryW only removes empty folders, so the files go first and then the folders in
    // reverse order of creation. A folder added after its parent is therefore removed before it,
    // and the root goes last.
    ~ScratchDir() {
        for (const std::string& f : files_) DeleteFileW(Widen(f).c_str());
        for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) RemoveDirectoryW(Widen(*it).c_str());
        RemoveDirectoryW(Widen(path_).c_str());
    }
    // CREATE_ALWAYS leaves an empty file even when the name already exists. The path is recorded
    // whether or not creation worked, so the destructor still tries to delete it.
    std::string AddFile(const std::string& name) {
        std::string f = path_ + name;
        HANDLE h = CreateFileW(Widen(f).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        files_.push_back(f);
        return f;
    }
    std::string AddDir(const std::string& name) {
        std::string d = path_ + name;
        CreateDirectoryW(Widen(d).c_str(), nullptr);
        dirs_.push_back(d);
        return d;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::vector<std::string> files_, dirs_;
};

// ApplicationFolder must end in a backslash so that appending the module's file name gives a path
// that exists. DirExists is true only for folders: a file, a missing path and the empty string all
// give false.
TEST(SkinUtilsWin, ApplicationFolderAndDirExists) {
    const std::string folder = ApplicationFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(FileExists(folder + ExtractFileName(ModuleFileName())));
    ScratchDir dir;
    const std::string file = dir.AddFile("a.txt");
    EXPECT_TRUE(DirExists(folder));
    EXPECT_TRUE(DirExists(dir.Path()));
    EXPECT_FALSE(DirExists(file));
    EXPECT_FALSE(DirExists(dir.Path() + "missing"));
    EXPECT_FALSE(DirExists(""));
}

// The entries go into a set because the order in which a search returns them is not fixed. The
// search object is taken by reference so that callers can check its Handle once the loop ends.
std::set<std::string> SearchAll(const std::string& mask, TDirSearch& search) {
    std::set<std::string> names;
    for (bool more = DirSearchFirst(mask, search); more; more = DirSearchNext(search)) names.insert(search.Name);
    return names;
}

TEST(SkinUtilsWin, DirectorySearch) {
    ScratchDir dir;
    dir.AddFile("a.txt");
    dir.AddFile("b.txt");
    dir.AddFile("c.ini");
    dir.AddDir("sub");
    TDirSearch s;
    // The mask "*.txt" leaves out c.ini and the folder sub.
    EXPECT_EQ(SearchAll(dir.Path() + "*.txt", s), (std::set<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(s.Handle);  // the end of the search closed it
    // With "*" the search also reports the "." and ".." entries of the folder itself.
    EXPECT_EQ(SearchAll(dir.Path() + "*", s), (std::set<std::string>{".", "..", "a.txt", "b.txt", "c.ini", "sub"}));
    // A mask without wildcards finds just the named entry, and its attributes mark it as a
    // directory.
    ASSERT_TRUE(DirSearchFirst(dir.Path() + "sub", s));
    EXPECT_EQ(s.Name, "sub");
    EXPECT_TRUE(s.Attr & FILE_ATTRIBUTE_DIRECTORY);
    DirSearchClose(s);
    EXPECT_FALSE(s.Handle);
    EXPECT_FALSE(DirSearchNext(s));  // a closed search has no next entry
    // A mask with no matches and a path through a missing folder both fail at the first call and
    // leave Handle empty.
    EXPECT_FALSE(DirSearchFirst(dir.Path() + "*.none", s));
    EXPECT_FALSE(DirSearchFirst(dir.Path() + "missing\\*", s));
    EXPECT_FALSE(s.Handle);
}

TEST(SkinUtilsWin, ReadRegistryInteger) {
    const std::string key = "Software\\AppdeckTest\\SkinUtilsWin";
    // Any tree left by an earlier run is removed first, so the missing key reads as 0 rather than
    // as an old value.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\AppdeckTest");
    EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, "Number"), 0);
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The DWORD 0xFFFFFFFB is expected back as -5, so ReadRegistryInteger must treat the 32 bits
    // as signed.
    DWORD number = 1234, negative = 0xFFFFFFFBu;
    RegSetValueExW(k, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    RegSetValueExW(k, L"Negative", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&negative), sizeof(negative));
    // The string "77" is written with its terminator (3 wide characters). The test expects 0 for
    // it, so string values are not parsed.
    RegSetValueExW(k, L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"77"), 3 * sizeof(wchar_t));
    RegCloseKey(k);
    EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, "Number"), 1234);
    EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, "Negative"), -5);
    EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, "Text"), 0);
    EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, "Missing"), 0);
    // Deleting the tree both cleans up and shows that a value gone with its key reads as 0.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\AppdeckTest"), ERROR_SUCCESS);
    EXPECT_EQ(ReadRegistryInteger(HKEY_CURRENT_USER, key, "Number"), 0);
}

TEST(SkinUtilsWin, SystemSettingsAndPlatform) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
    // The caption font height must be the exact lfHeight of the nonclient metrics, and
    // CreateCaptionFont must build a font with that height and face name.
    EXPECT_NE(CaptionFontHeight(), 0);
    EXPECT_EQ(CaptionFontHeight(), ncm.lfCaptionFont.lfHeight);
    OwnedFont font = CreateCaptionFont();
    ASSERT_TRUE(font);
    LOGFONTW lf{};
    ASSERT_TRUE(GetObjectW(font.Get(), sizeof(lf), &lf));
    EXPECT_EQ(lf.lfHeight, ncm.lfCaptionFont.lfHeight);
    EXPECT_STREQ(lf.lfFaceName, ncm.lfCaptionFont.lfFaceName);

    // Wine accepts SPI_SETANIMATION but keeps nothing: compare with what the
    // system answers rather than with what was asked for.
    auto systemAnimation = [] {
        ANIMATIONINFO ai{sizeof(ai), -1};
        SystemParametersInfoW(SPI_GETANIMATION, sizeof(ai), &ai, 0);
        return ai.iMinAnimate != 0;
    };
    // The setting is flipped and then restored to what it was, so the machine's animation setting
    // survives the test.
    const bool animation = WindowAnimationOn();
    EXPECT_EQ(animation, systemAnimation());
    SetWindowAnimation(!animation);
    EXPECT_EQ(WindowAnimationOn(), systemAnimation());
    SetWindowAnimation(animation);
    EXPECT_EQ(WindowAnimationOn(), animation);

    EXPECT_TRUE(OSIsXPOrNewer());
    EXPECT_FALSE(IsWow64());  // a 64-bit program never runs under WOW64
}

// Only WM_APP + 7 is handled. It increments the int whose address the test stored in
// GWLP_USERDATA, and every other message goes to DefWindowProcW.
LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP + 7) {
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcW(wnd, msg, wParam, lParam);
}

TEST(SkinUtilsWin, PumpMessagesForRunsPostedMessagesAndWaits) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SkinUtilsWinPumpTest";
    RegisterClassW(&wc);
    // HWND_MESSAGE makes a message-only window, so posted messages can be counted without anything
    // appearing on the screen.
    HWND wnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(wnd);
    int count = 0;
    SetWindowLongPtrW(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count));

    // Without an Application, PumpMessagesFor must still dispatch the posted message exactly once
    // and must not return before 60 ms have passed.
    ASSERT_EQ(Application, nullptr);  // first without an application object
    PostMessageW(wnd, WM_APP + 7, 0, 0);
    DWORD start = GetTickCount();
    PumpMessagesFor(60);
    EXPECT_GE(GetTickCount() - start, 60u);
    EXPECT_EQ(count, 1);
    {
        // The second message goes through TApplication's message processing while app exists. The
        // count rising to 2 shows that path dispatches it too.
        TApplication app;  // then through the application's message processing
        PostMessageW(wnd, WM_APP + 7, 0, 0);
        PumpMessagesFor(20);
        EXPECT_EQ(count, 2);
    }
    PumpMessagesFor(0);  // no time still processes what is queued
    // The queue was empty, so the count stays at 2.
    EXPECT_EQ(count, 2);
    PostMessageW(wnd, WM_APP + 7, 0, 0);
    PumpMessagesFor(0);
    EXPECT_EQ(count, 3);
    DestroyWindow(wnd);
}

TEST(SkinUtilsWin, WarningAndErrorBoxesGoThroughTheApplication) {
    TApplication app;
    app.Title = "Skin test";
    std::vector<std::pair<std::string, UINT>> shown;
    // The handler stands in for the real box. It checks that the application's Title is the
    // caption and records the text and the MB_ flags that ShowWarning and ShowError chose.
    app.OnMessageBox = [&](const std::string& text, const std::string& caption, UINT flags) {
        EXPECT_EQ(caption, "Skin test");
        shown.emplace_back(text, flags);
        return IDOK;
    };
    ShowWarning("Careful");
    ShowError("Broken");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("Careful"), UINT(MB_OK | MB_ICONWARNING)));
    EXPECT_EQ(shown[1], std::make_pair(std::string("Broken"), UINT(MB_OK | MB_ICONERROR)));
}

TEST(SkinUtilsWin, MessagesPointsAndRectangles) {
    TMessage m = BuildMessage(WM_SIZE, 3, 0x00200010, 9);
    EXPECT_EQ(m.Msg, UINT(WM_SIZE));
    EXPECT_EQ(m.WParam, WPARAM(3));
    EXPECT_EQ(m.LParam, LPARAM(0x00200010));
    EXPECT_EQ(m.Result, LRESULT(9));
    // A message built without a result argument has Result 0.
    EXPECT_EQ(BuildMessage(WM_NULL, 0, 0).Result, 0);

    // Each 16-bit half is sign-extended: MAKELPARAM(-5, -300) must come back as (-5, -300), not as
    // (65531, 65236).
    EXPECT_EQ(PointFromCoords(MAKELPARAM(15, 40)), (TPoint{15, 40}));
    EXPECT_EQ(PointFromCoords(MAKELPARAM(-5, -300)), (TPoint{-5, -300}));  // screens left of or above the primary

    // The rectangle moves to the origin and keeps its width and height. For {40, 20, 10, 70} the
    // width is 10 - 40 = -30, so a reversed rectangle keeps its sign.
    EXPECT_EQ(RectSizeRect({10, 20, 40, 70}), (TRect{0, 0, 30, 50}));
    EXPECT_EQ(RectSizeRect({40, 20, 10, 70}), (TRect{0, 0, -30, 50}));

    TForm form(nullptr);
    form.SetBounds(100, 50, 300, 200);
    TButton button(&form);
    button.SetParent(&form);
    button.SetBounds(12, 34, 75, 25);
    // ControlPosition gives Left and Top: the form's own place (100, 50) and the button's place
    // inside its parent (12, 34).
    EXPECT_EQ(ControlPosition(form), (TPoint{100, 50}));
    EXPECT_EQ(ControlPosition(button), (TPoint{12, 34}));
    EXPECT_EQ(ControlSizeRect(button), (TRect{0, 0, 75, 25}));
    EXPECT_EQ(ControlSizeRect(form), (TRect{0, 0, 300, 200}));

    // One bitmap comes from CreateBitmap and the other is a DibSection32, and BitmapSize must
    // report both sizes. A null handle gives (0, 0).
    OwnedBitmap bottomUp(CreateBitmap(7, 5, 1, 32, nullptr));
    EXPECT_EQ(BitmapSize(bottomUp.Get()), (TPoint{7, 5}));
    DibSection32 topDown(9, 4);
    EXPECT_EQ(BitmapSize(topDown.Get()), (TPoint{9, 4}));
    EXPECT_EQ(BitmapSize(nullptr), (TPoint{0, 0}));

    TPicture picture;
    // A picture with no graphic gives an empty rectangle.
    EXPECT_EQ(GraphicBoundsRect(picture), (TRect{0, 0, 0, 0}));
    picture.SetBitmap(OwnedBitmap(CreateBitmap(6, 3, 1, 32, nullptr)));
    EXPECT_EQ(GraphicBoundsRect(picture), (TRect{0, 0, 6, 3}));
}

// A form whose constructor notes whether its child may paint while it is built.
class TBuildingForm : public TForm {
public:
    // The child gets a parent and a window handle, so the only reason left for IsControlPaintable
    // to refuse is that the form is still being constructed.
    explicit TBuildingForm(TComponent* owner) : TForm(owner) {
        child = new TEdit(this);
        child->SetParent(this);
        child->Handle();
        PaintableInside = IsControlPaintable(child);
    }
    TEdit* child;
    bool PaintableInside = true;
};

TEST(SkinUtilsWin, APaintableControlHasAParentAndAWindowAndIsNotBeingBuilt) {
    std::unique_ptr<TBuildingForm> form(CreateForm<TBuildingForm>(nullptr));
    EXPECT_FALSE(form->PaintableInside);
    EXPECT_TRUE(IsControlPaintable(form->child));
    EXPECT_FALSE(IsControlPaintable(form.get()));  // no parent
    EXPECT_FALSE(IsControlPaintable(nullptr));
    // This edit is owned by the form but has no parent and no window, so it is not paintable.
    auto* unmade = new TEdit(form.get());
    EXPECT_FALSE(IsControlPaintable(unmade));
}

TEST(SkinUtilsWin, AMenusOwnerFormIsTheFirstFormUpItsOwnerChain) {
    TForm outer(nullptr);
    // inner is owned by outer, so a menu below inner must resolve to inner and not to outer.
    auto* inner = new TForm(&outer);  // a form owned by a form: the nearer one counts
    auto* panel = new TPanel(inner);
    auto* popup = new TPopupMenu(panel);
    TMenuItem* item = popup->Items().Add("Item");
    TMenuItem* sub = item->Add("Sub");
    auto* ownForm = new TPopupMenu(&outer);
    TPopupMenu free(nullptr);
    const struct {
        const char* name;
        const TComponent* menu;
        const TForm* form;
    } cases[] = {
        {"popup owned by a panel", popup, inner},
        {"its sub-item", sub, inner},
        {"popup of the outer form", ownForm, &outer},
        {"popup without owner", &free, nullptr},
        {"free item", free.Items().Add("Free"), nullptr},
        {"no menu", nullptr, nullptr},
    };
    // The case name is streamed into the message so that a failure says which row broke.
    for (const auto& c : cases) EXPECT_EQ(GetMenuOwnerForm(c.menu), c.form) << c.name;
}

TEST(SkinUtilsWin, TextFlagsFollowTheAlignmentAndTheReadingOrder) {
    TForm form(nullptr);
    struct Case {
        TBiDiMode mode;
        TAlignment alignment;
        UINT flags;
    };
    const UINT base = DT_EXPANDTABS | DT_VCENTER;
    // In bdRightToLeft, left and right justification swap and DT_RTLREADING is added.
    // bdRightToLeftNoAlign and bdRightToLeftReadingOnly keep the alignment and only add
    // DT_RTLREADING.
    for (const Case& c : {Case{TBiDiMode::bdLeftToRight, taLeftJustify, base | DT_LEFT},
                          Case{TBiDiMode::bdLeftToRight, taRightJustify, base | DT_RIGHT},
                          Case{TBiDiMode::bdLeftToRight, taCenter, base | DT_CENTER},
                          Case{TBiDiMode::bdRightToLeft, taLeftJustify, base | DT_RIGHT | DT_RTLREADING},
                          Case{TBiDiMode::bdRightToLeft, taRightJustify, base | DT_LEFT | DT_RTLREADING},
                          Case{TBiDiMode::bdRightToLeftNoAlign, taLeftJustify, base | DT_LEFT | DT_RTLREADING},
                          Case{TBiDiMode::bdRightToLeftReadingOnly, taCenter, base | DT_CENTER | DT_RTLREADING}}) {
        form.SetBiDiMode(c.mode);
        EXPECT_EQ(TextFlagsForAlignment(&form, c.alignment), c.flags) << int(c.mode) << " " << int(c.alignment);
    }
    // A null control gives left-to-right flags.
    EXPECT_EQ(TextFlagsForAlignment(nullptr, taCenter), base | DT_CENTER);
}

}  // namespace
}  // namespace ad::skin
