// The system-colour resolver that answers from the skin's palette.
#include "skin/engine/win/SkinSysColorService.h"

#include <windows.h>

#include <optional>

#include "skin/engine/win/SkinManager.h"
#include "skin/engine/skinfile/SkinSysColors.h"

namespace ad::skin {

namespace {

bool g_installed = false;
TSysColorResolver g_previousResolver = nullptr;
TPenColorResolver g_previousPenResolver = nullptr;

// A palette entry in colour order; one that names a system colour comes from the system.
uint32_t PaletteRGB(TColor c) {
    if (IsSystemColor(c)) return PlatformSysColor(int(c & 0xFF));
    return uint32_t(c & 0x00FFFFFF);
}

// The skin's colour for the index, in colour order; nothing without a skin.
std::optional<uint32_t> PaletteColor(int index) {
    TSkinManager* manager = DefaultManager();
    const TSkinTables* skin = manager ? manager->Skin() : nullptr;
    if (!skin) return std::nullopt;
    const std::optional<TColor> c = SubstituteSysColor(index, skin->Palette, SkinFrameColor());
    if (!c) return std::nullopt;
    return PaletteRGB(*c);
}

// Indexes the skin leaves go to the resolver that was installed before.
bool ResolveFromPalette(int index, uint32_t& color) {
    if (const auto c = PaletteColor(index)) {
        color = *c;
        return true;
    }
    return g_previousResolver && g_previousResolver(index, color);
}

// Pens of the system greys and of the small system-colour values take the
// skin's colours; others go to the resolver installed before.
bool ResolvePenFromPalette(uint32_t rgb, uint32_t& color) {
    TSkinManager* manager = DefaultManager();
    if (const TSkinTables* skin = manager ? manager->Skin() : nullptr) {
        if (const std::optional<TColor> c = SubstitutePenColor(rgb, skin->Palette, SkinFrameColor())) {
            color = PaletteRGB(*c);
            return true;
        }
    }
    return g_previousPenResolver && g_previousPenResolver(rgb, color);
}

}  // namespace

TColor SkinFrameColor() {
    static const TColor frame = TColor(PlatformSysColor(COLOR_INACTIVEBORDER));
    return frame;
}

void InstallColorSubstitution() {
    if (g_installed) return;
    SkinFrameColor();  // read before any substitution
    g_previousResolver = SetSysColorResolver(&ResolveFromPalette);
    g_previousPenResolver = SetPenColorResolver(&ResolvePenFromPalette);
    g_installed = true;
}

void RemoveColorSubstitution() {
    if (!g_installed) return;
    SetSysColorResolver(g_previousResolver);
    g_previousResolver = nullptr;
    SetPenColorResolver(g_previousPenResolver);
    g_previousPenResolver = nullptr;
    g_installed = false;
}

bool ColorSubstitutionInstalled() { return g_installed; }

}  // namespace ad::skin
