#pragma once

#include "window/window_tile.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPixmap>

class QPainter;

namespace qw {

// Renders one window tile, without its position: base, content clipped to the rounded shape
// (picture, resized picture or tint and icon), border and label.
class TileRenderer {
public:
    TileRenderer(QPalette palette, QFont caption, QFont secondCaption);

    // The tile at its size in device pixels, `pixelSize`; `picture` is the tile's picture already
    // scaled to its preview size in device pixels (null when the tile shows none).
    QPixmap render(const WindowTile& tile, QSize pixelSize, qreal devicePixelRatio, const QImage& picture) const;
    // The same, painted straight onto a painter whose origin is the tile's top-left corner.
    void paint(QPainter& painter, const WindowTile& tile, QSizeF size, const QImage& picture) const;

private:
    void paintContent(QPainter& painter, const WindowTile& tile, QSizeF size, const QImage& picture) const;
    void paintResized(QPainter& painter, const WindowTile& tile, QSizeF size, const QImage& picture) const;
    void paintLabel(QPainter& painter, const WindowTile& tile, QSizeF size) const;

    QPalette palette_;
    QFont caption_;
    QFont secondCaption_;
};

} // namespace qw
