// The thickness of the skinned scroll bars that scrolling adapters put beside
// a window's client area, shared by the adapters that lay them out and the
// skin data that counts them into the window's hover area.
#pragma once

namespace ad::skin {

class TSkinCommonData;

// The bar direction's own ScrollWidth of data (a scrolling control's data)
// when it is 0 or more, else the manager's scroll-bar width (the system's
// without a manager); never negative.
int ScrollBarThickness(const TSkinCommonData* data, bool vertical);

}  // namespace ad::skin
