/*
 * Caches each window's rendered tile and scaled picture by window id, so a redraw renders only
 * tiles whose look changed. Each request marks its entry as used. endFrame drops entries that were
 * not marked and unmarks the rest, so it belongs once after each frame's requests.
 */
#include "window/qt/tile_cache.h"

#include "window/qt/qt_values.h"
#include "window/qt/tile_renderer.h"

#include <cmath>

namespace qw {

namespace {

QSize devicePixels(Size size, qreal devicePixelRatio) {
    // Rounds to the nearest pixel, at least one each way: 10.4 points at ratio 2 gives 21, and 0.2
    // at ratio 1 gives 1.
    return QSize(std::max(1, static_cast<int>(std::lround(size.width * devicePixelRatio))),
                 std::max(1, static_cast<int>(std::lround(size.height * devicePixelRatio))));
}

template <typename Map>
void dropUnused(Map& map) {
    std::erase_if(map, [](const auto& entry) { return !entry.second.used; });
    for (auto& [id, entry] : map) entry.used = false;
}

} // namespace

TileLook TileLook::of(const WindowTile& tile, qreal devicePixelRatio) {
    return TileLook{tile.frame.size, tile.preview,   tile.plannedApp, tile.previewSize, tile.previewOffset,
                    tile.isResized,  tile.tint,      tile.border,     tile.label,       devicePixelRatio};
}

QSize pixelSize(const WindowTile& tile, qreal devicePixelRatio) { return devicePixels(tile.frame.size, devicePixelRatio); }

const QImage& TileCache::scaledPicture(const WindowTile& tile, qreal devicePixelRatio) {
    static const QImage none;
    if (!tile.showsPicture()) return none;
    const QSize size = devicePixels(tile.previewSize, devicePixelRatio);
    Picture& entry = pictures_[tile.window.id];
    entry.used = true;
    // Rescales when the picture object changed (pointer comparison), the device size changed, or
    // nothing is scaled yet.
    if (entry.source != tile.preview || entry.size != size || entry.scaled.isNull()) {
        entry.source = tile.preview;
        entry.size = size;
        entry.scaled = toQt(tile.preview)
                           .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return entry.scaled;
}

const QPixmap& TileCache::pixmap(const WindowTile& tile, qreal devicePixelRatio, const TileRenderer& renderer) {
    const TileLook look = TileLook::of(tile, devicePixelRatio);
    Tile& entry = tiles_[tile.window.id];
    entry.used = true;
    // TileLook compares the preview by pointer, so a retaken picture renders the tile again even
    // at the same size.
    if (entry.pixmap.isNull() || !(entry.look == look)) {
        entry.look = look;
        entry.pixmap = renderer.render(tile, pixelSize(tile, devicePixelRatio), devicePixelRatio,
                                       scaledPicture(tile, devicePixelRatio));
    } else if (tile.showsPicture()) {
        // Keep the scaled picture for the next change of this tile's look.
        if (auto it = pictures_.find(tile.window.id); it != pictures_.end()) it->second.used = true;
    }
    return entry.pixmap;
}

void TileCache::endFrame() {
    dropUnused(tiles_);
    dropUnused(pictures_);
}

void TileCache::clear() {
    tiles_.clear();
    pictures_.clear();
}

} // namespace qw
