// The letters' average width, measured over the alphabet in both cases.
#include "framework/DialogUnits.h"

namespace ad {

int AverageLetterWidth(HDC dc) {
    static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    ::GetTextExtentPoint32W(dc, kAlphabet, 52, &size);
    return (size.cx / 26 + 1) / 2;
}

}  // namespace ad
