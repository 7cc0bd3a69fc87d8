#pragma once

#include "window/canvas_scene.h"
#include "window/qt/tile_cache.h"
#include "window/qt/tile_renderer.h"

#include <QFont>
#include <QPalette>

class QPainter;

namespace qw {

// The fonts of the canvas, derived from the application's font.
struct CanvasFonts {
    QFont caption;         // tile names (semibold) and display names (medium)
    QFont secondCaption;   // titles and display details

    static CanvasFonts from(const QFont& base);
};

// Paints a canvas scene: display faces and captions, window tiles, the ghost outline. Each window
// tile is rendered once into a pixmap and reused while it looks the same (pictures pre-scaled
// once per size), so a redraw mostly copies pixels. Main thread only.
class CanvasPainter {
public:
    CanvasPainter(const QPalette& palette, const QFont& font);

    // The palette or font changed: everything is rendered afresh.
    void setStyle(const QPalette& palette, const QFont& font);

    // The whole scene, back to front. `devicePixelRatio` is the target's.
    void paint(QPainter& painter, const CanvasScene& scene, qreal devicePixelRatio);

    void paintDisplay(QPainter& painter, const DisplayScene& display) const;
    void paintCaption(QPainter& painter, const DisplayScene& display) const;
    void paintGhost(QPainter& painter, const GhostOutline& ghost) const;
    // One window tile at its place, from the cache when it looks as it did.
    void paintTile(QPainter& painter, const WindowTile& tile, qreal devicePixelRatio);

    const TileCache& cache() const { return cache_; }

private:
    QPalette palette_;
    CanvasFonts fonts_;
    TileRenderer renderer_;
    TileCache cache_;
};

} // namespace qw
