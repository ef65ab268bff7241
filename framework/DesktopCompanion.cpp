// The companion thread on the program's desktop.
#include "framework/DesktopCompanion.h"

#include "framework/ExceptionBarrier.h"

namespace ad {

TDesktopCompanion::TDesktopCompanion()
    : desktop_(::GetThreadDesktop(::GetCurrentThreadId())), stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (stop_) thread_.Reset(::CreateThread(nullptr, 0, &Run, this, 0, &threadId_));
}

TDesktopCompanion::~TDesktopCompanion() {
    if (!thread_) return;
    ::SetEvent(stop_.Get());
    ::WaitForSingleObject(thread_.Get(), INFINITE);
}

DWORD WINAPI TDesktopCompanion::Run(LPVOID param) noexcept {
    auto* self = static_cast<TDesktopCompanion*>(param);
    Guarded([self] {
        // A new thread starts on the program's first desktop; the making
        // thread may have moved to another one.
        if (self->desktop_ && ::GetThreadDesktop(::GetCurrentThreadId()) != self->desktop_)
            ::SetThreadDesktop(self->desktop_);
        ::WaitForSingleObject(self->stop_.Get(), INFINITE);
    });
    return 0;
}

}  // namespace ad
