// Test support of a system toolbar's images: three alpha image lists of one
// 16 x 16 image each (red for the normal list, green for the hot one, blue
// for the disabled one), handed to a toolbar as its three lists, and the
// caption "Open" added to its strings. The tool-button glyph's tests and the
// toolbar adapter's share it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "skin/controls/skAlphaImageList.h"
#include "skin/engine/testkit/PngTestWriter.h"

namespace ad::skin::controls::test {

struct TToolBarImages {
    TToolBarImages() {
        EXPECT_TRUE(Normal.AddImageFromStream(pngtest::SolidRgba(255, 0, 0)));
        EXPECT_TRUE(Hot.AddImageFromStream(pngtest::SolidRgba(0, 255, 0)));
        EXPECT_TRUE(Disabled.AddImageFromStream(pngtest::SolidRgba(0, 0, 255)));
    }
    // The toolbar takes the three lists and the caption; answers the
    // caption's string index.
    INT_PTR GiveTo(HWND bar) {
        ::SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Normal.Handle()));
        ::SendMessageW(bar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(Hot.Handle()));
        ::SendMessageW(bar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(Disabled.Handle()));
        static wchar_t caption[] = L"Open\0";
        return ::SendMessageW(bar, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(caption));
    }
    TSkinAlphaImageList Normal{nullptr}, Hot{nullptr}, Disabled{nullptr};
};

}  // namespace ad::skin::controls::test
