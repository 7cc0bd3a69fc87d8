#pragma once

#include "model/ids.h"
#include "model/observable.h"
#include "model/window_info.h"
#include "platform/platform.h"
#include "platform/screen_capture.h"
#include "platform/task.h"

#include <map>
#include <memory>
#include <vector>

namespace qw {

// The latest picture of each window, keyed by window id. Pictures are shared and never changed once
// taken, so a retaken picture is a new pointer: views tell a new picture from the old by identity.
using PreviewImages = std::map<WindowID, std::shared_ptr<const platform::Picture>>;

// One small picture of each live window, so that the canvas can show what a window actually shows.
// Pictures come from screen capture and only with the Screen Recording permission; without it the
// canvas draws its tiles without pictures. One for the life of the app, on the main loop.
class WindowPreviews {
public:
    // A picture is at most this many pixels on its longer side; smaller windows are taken at their
    // own size, never enlarged.
    static constexpr double longestSide = 480;

    explicit WindowPreviews(platform::Platform& platform);
    WindowPreviews(const WindowPreviews&) = delete;
    WindowPreviews& operator=(const WindowPreviews&) = delete;

    // Retakes the pictures of the given windows that are on screen, one after another, and forgets
    // the pictures of windows no longer given. Returns at once, changing nothing, while another
    // refresh runs or without Screen Recording. A window that cannot be taken keeps its last picture.
    Task<void> refresh(std::vector<WindowInfo> windows);

    const PreviewImages& images() const { return images_.value(); }
    // Told after each change of the pictures: one added, replaced or dropped.
    Subscription observeImages(Observable<PreviewImages>::Observer observer) const {
        return images_.subscribe(std::move(observer));
    }
    bool refreshing() const { return *refreshing_; }

    // The pixel size a window of `size` points is captured at; none for a window too thin to take
    // (1 point or less across).
    static std::optional<platform::ScreenCapture::CaptureOptions> captureSize(Size size);

private:
    platform::ScreenCapture& capture_;
    Observable<PreviewImages> images_;
    // Shared with a running refresh, which clears it on every way out, also when its frame is
    // destroyed with the loop after this object is gone.
    std::shared_ptr<bool> refreshing_ = std::make_shared<bool>(false);
};

} // namespace qw
