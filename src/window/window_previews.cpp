/*
 * Keeps an observable map of window pictures and refills it from screen capture. refresh lists the
 * shareable on-screen windows and captures each wanted one at captureSize. It publishes each
 * picture as it arrives, then drops the windows it was not given. A shared busy flag, set and
 * cleared by a guard, keeps refreshes from overlapping.
 */
#include "window/window_previews.h"

#include <algorithm>
#include <set>

namespace qw {

namespace {

// Clears the busy flag however the refresh ends.
class RefreshingFlag {
public:
    explicit RefreshingFlag(std::shared_ptr<bool> flag) : flag_(std::move(flag)) { *flag_ = true; }
    ~RefreshingFlag() { *flag_ = false; }
    RefreshingFlag(const RefreshingFlag&) = delete;
    RefreshingFlag& operator=(const RefreshingFlag&) = delete;

private:
    std::shared_ptr<bool> flag_;
};

} // namespace

WindowPreviews::WindowPreviews(platform::Platform& platform) : capture_(platform.screenCapture) {}

std::optional<platform::ScreenCapture::CaptureOptions> WindowPreviews::captureSize(Size size) {
    // The test is written with negations so that a NaN side also gives none.
    if (!(size.width > 1) || !(size.height > 1)) return std::nullopt;
    // The scale only shrinks. A 1200×800 window gives 480/1200 = 0.4, so 480×320 pixels; a 300×200
    // window keeps a scale of 1.
    const double scale = std::min(longestSide / std::max(size.width, size.height), 1.0);
    platform::ScreenCapture::CaptureOptions options;
    options.width = std::max(1, static_cast<int>(size.width * scale));
    options.height = std::max(1, static_cast<int>(size.height * scale));
    options.showsCursor = false;
    options.ignoresShadow = true;
    return options;
}

Task<void> WindowPreviews::refresh(std::vector<WindowInfo> windows) {
    // The busy check comes before the guard is made, so a second caller returns without clearing
    // the running refresh's flag.
    if (*refreshing_ || !capture_.preflightAccess()) co_return;
    const RefreshingFlag busy(refreshing_);

    const auto content = co_await capture_.shareableWindows({.excludingDesktopWindows = true, .onScreenWindowsOnly = true});
    if (!content) co_return;

    std::set<WindowID> wanted;
    for (const WindowInfo& w : windows) wanted.insert(w.id);

    for (const platform::ShareableWindow& shared : *content) {
        if (!wanted.contains(shared.windowID)) continue;
        const auto options = captureSize(shared.frame.standardized().size);
        if (!options) continue;
        auto picture = co_await capture_.capture(shared.windowID, *options);
        if (!picture) continue;
        // The map is copied, changed and set again for each picture, so observers see every new
        // picture at once.
        PreviewImages images = images_.value();
        images[shared.windowID] = std::make_shared<const platform::Picture>(std::move(*picture));
        images_.set(std::move(images));
    }

    PreviewImages kept = images_.value();
    // Windows no longer given are dropped here; wanted windows whose capture failed keep their
    // earlier picture.
    std::erase_if(kept, [&](const auto& entry) { return !wanted.contains(entry.first); });
    images_.set(std::move(kept));
}

} // namespace qw
