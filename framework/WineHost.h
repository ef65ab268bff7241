// Whether the program runs under Wine, where a few things of the display
// differ from Windows' own (an X server shows the windows).
#pragma once

namespace ad {

bool RunsUnderWine();

}  // namespace ad
