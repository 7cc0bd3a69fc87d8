#pragma once

#include "editor/planned_app.h"
#include "model/rect.h"
#include "model/window_info.h"
#include "platform/screen_capture.h"
#include "window/canvas_geometry.h"
#include "window/canvas_paint.h"
#include "window/canvas_sources.h"
#include "window/resized_preview.h"
#include "window/window_previews.h"

#include <memory>
#include <optional>
#include <string>

namespace qw {

// The text over a window tile: its app (with a lock when it cannot be placed and a move mark when
// it is planned to move) and, on a tile without a picture, its title below.
struct TileLabel {
    bool locked = false;   // the system image "lock.fill" first
    std::string appName;   // caption font, semibold
    bool pending = false;  // the system image "arrow.up.and.down.and.arrow.left.and.right" last
    std::optional<std::string> title; // second caption font, secondary style
    // Over a picture the label sits at the bottom-left on a material plate with a margin; without
    // one at the top-left, bare.
    bool overPicture = false;

    static constexpr double horizontalPadding = 5;
    static constexpr double verticalPadding = 3;
    static constexpr double plateMargin = 3;
    static constexpr double plateRadius = 3;
    static constexpr double spacing = 3;

    bool operator==(const TileLabel&) const = default;
};

// The line around a window tile, drawn inside its edge.
struct TileBorder {
    Paint paint;
    double width = 1;
    bool dashed = false; // 5 on, 3 off

    bool operator==(const TileBorder&) const = default;
};

// One window drawn on the canvas, as a value: where, and everything it shows.
struct WindowTile {
    static constexpr double cornerRadius = 4;
    static constexpr double minimumWidth = 24;
    static constexpr double minimumHeight = 16;
    static constexpr double tintOpacity = 0.28;
    static constexpr double borderOpacity = 0.9;

    WindowInfo window;
    Rect shownFrame;            // in world points: the pending frame, or the part on its display
    Rect frame;                 // in view points, at least 24 × 16, grown right and down
    std::shared_ptr<const platform::Picture> preview; // none for planned apps and windows not pictured
    std::optional<PlannedApp> plannedApp;             // its icon is drawn instead of a picture
    Size previewSize;           // the whole window at the canvas's scale
    Point previewOffset;        // where the picture's corner lies from the tile's, so the part on the display lines up
    bool isResized = false;
    bool isSelected = false;
    bool isPending = false;
    bool isEditable = false;
    std::optional<std::string> lockReason;
    Rgb tint;
    TileBorder border;
    TileLabel label;
    std::string helpText;

    // The picture is drawn: there is one and the window has an area.
    bool showsPicture() const { return preview && previewSize.width > 0 && previewSize.height > 0; }
    // Over the picture when the window was resized on the canvas.
    std::optional<ResizedPreview> resizedPreview() const;
    // Where the app's icon goes on a tile without a picture: centred, square, 16 to 64 points.
    Rect iconRect() const;
    // The help text's first line, by which assistive technologies name the tile.
    std::string name() const;

    bool operator==(const WindowTile&) const = default;
};

// A window can be edited on the canvas when it is a planned app or the Inventory lets it move.
bool isEditable(const WindowInfo& window, const CanvasSources& sources);

// The tile of a window that is drawn (see drawOrder).
WindowTile windowTile(const WindowInfo& window, const CanvasSources& sources, const CanvasGeometry& geometry,
                      const PreviewImages& previews);

} // namespace qw
