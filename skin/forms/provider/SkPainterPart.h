// TSkPainterPart: the painting of a skinned form. It composes the whole
// window image (frame, title, icon, caption text, header, grip and caption
// buttons) into the cache of the provider's skin data, copies it to the
// window for the paint, erase, non-client paint and print messages, and
// keeps what only the painting reads: the form's own title, caption-text
// and header sections, whether the frame is to be drawn again, and how
// often the image was drawn. The provider owns one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "base/Bitmap32.h"
#include "base/Color.h"
#include "framework/Controls.h"
#include "skin/engine/win/SkinCacheImage.h"
#include "skin/forms/provider/SkProviderPart.h"

namespace ad {
class TForm;
}

namespace ad::skin::forms {

class TSkinProvider;

class TSkPainterPart : public TSkProviderPart {
public:
    explicit TSkPainterPart(TSkinProvider& owner);
    ~TSkPainterPart();

    // ---- The cache image ----
    // Draws the window image into the cache when it changed; false while the
    // parent's background is not ready (the image is made again later).
    bool PrepareCache();
    bool CacheSizeChanged();
    // The cache image exists and is not empty.
    bool CacheUsable() const;
    // Counts the times PrepareCache drew into the cache image: the border
    // window knows from it whether the image it shows is the form's latest.
    uint32_t ImageVersion() const { return imageVersion_; }
    // PrepareCache has drawn the image once (until then a form may ask not to be shaped).
    bool ImageReady() const { return imageReady_; }
    // The frame is drawn again at its next paint.
    void SetFramePending() { framePending_ = true; }
    // A new bitmap, owned by the caller: the cache image with the children
    // painted in. With freeCache the cache image goes afterwards (the next
    // paint makes it again).
    std::unique_ptr<TSkinCacheImage> CopyFormImage(bool freeCache = false);
    // The colour the form's client shows in its present state.
    TColor FormColor();

    // ---- The form's own sections ----
    // The title, caption-text and header sections (-1 when the skin has none).
    void ResolveOwnSections();
    // The title and caption-text sections forgotten (the skin was removed).
    void ForgetTitleSections() { titleSkinIndex_ = captionSkinIndex_ = -1; }
    int TitleSectionIndex() const { return titleSkinIndex_; }
    int HeaderSectionIndex() const { return headerSkinIndex_; }
    // The title section painted: the form's own, else the skin's common title
    // section (-1 without a skin).
    int TitleSectionToPaint();
    // The form's section is one plain colour (its data says the parent shows
    // through): the client is filled with FormColor instead of copied.
    bool PlainSection() const;

    // ---- Copying the image to the window ----
    void PaintNonClient();
    void PaintFrameFromCache(HDC dc);
    void PaintClient(HDC dc, bool repaintChildren);
    void PaintClientMessage(TMessage& m);
    void PaintClientTo(HDC dc);
    void PaintGrip(HDC dc);
    void RepaintFrame();
    void PaintTitleIcon();

    // ---- The paint messages, as the provider's window procedure hands them on ----
    void WMPaint(TMessage& m);
    void WMEraseBkgnd(TMessage& m);
    void WMNCPaint(TMessage& m);
    void WMPrint(TMessage& m);

private:
    void PaintCaptionText(const TImageView32& image, int state);
    TForm* Form() const;

    bool framePending_ = true;
    bool imageReady_ = false;
    uint32_t imageVersion_ = 0;
    int titleSkinIndex_ = -1;
    int captionSkinIndex_ = -1;
    int headerSkinIndex_ = -1;
};

}  // namespace ad::skin::forms
