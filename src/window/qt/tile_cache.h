#pragma once

#include "model/ids.h"
#include "window/window_tile.h"

#include <QImage>
#include <QPixmap>

#include <map>
#include <memory>

namespace qw {

class TileRenderer;

// Everything that decides how a tile looks, apart from where it is.
struct TileLook {
    Size size;
    std::shared_ptr<const platform::Picture> preview;
    std::optional<PlannedApp> plannedApp;
    Size previewSize;
    Point previewOffset;
    bool isResized = false;
    Rgb tint;
    TileBorder border;
    TileLabel label;
    qreal devicePixelRatio = 1;

    static TileLook of(const WindowTile& tile, qreal devicePixelRatio);
    bool operator==(const TileLook&) const = default;
};

// Rendered tiles and pre-scaled pictures by window id. A tile is rendered again only when its
// look changed; a picture is scaled again only when it was retaken or its size on the canvas
// changed. What a frame did not draw is dropped at its end.
class TileCache {
public:
    // The tile rendered; from the cache when its look is unchanged.
    const QPixmap& pixmap(const WindowTile& tile, qreal devicePixelRatio, const TileRenderer& renderer);
    // The tile's picture scaled to its preview size in device pixels; null without a picture.
    const QImage& scaledPicture(const WindowTile& tile, qreal devicePixelRatio);

    // Drops what was not asked for since the last call.
    void endFrame();
    void clear();

    std::size_t tileCount() const { return tiles_.size(); }
    std::size_t pictureCount() const { return pictures_.size(); }

private:
    struct Tile {
        TileLook look;
        QPixmap pixmap;
        bool used = false;
    };
    struct Picture {
        std::shared_ptr<const platform::Picture> source;
        QSize size;
        QImage scaled;
        bool used = false;
    };
    std::map<WindowID, Tile> tiles_;
    std::map<WindowID, Picture> pictures_;
};

// The tile's size in device pixels, whole, at least one pixel each way.
QSize pixelSize(const WindowTile& tile, qreal devicePixelRatio);

} // namespace qw
