/*
 * Paints a CanvasScene with QPainter: display faces, captions, cached window tiles and the ghost
 * outline, in that order. It keeps the palette, the fonts derived from the app font, a
 * TileRenderer built from both, and a TileCache of rendered tiles. setStyle replaces all three and
 * empties the cache, so no tile drawn in the old style survives.
 */
#include "window/qt/canvas_painter.h"

#include "window/qt/qt_values.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qw {

namespace {

// Scales a font whichever way its size is given, with a floor of 7 points or 9 pixels. A 13-point
// font at 0.9 becomes 11.7, while a 7-point font at 0.85 stays 7.
QFont scaled(const QFont& base, double factor, QFont::Weight weight) {
    QFont font = base;
    if (base.pointSizeF() > 0) font.setPointSizeF(std::max(7.0, base.pointSizeF() * factor));
    else font.setPixelSize(std::max(9, static_cast<int>(std::lround(base.pixelSize() * factor))));
    font.setWeight(weight);
    return font;
}

// A tile drawn on whole device pixels, so that its pixmap is copied without resampling.
QPointF snapped(Point p, qreal devicePixelRatio) {
    // At ratio 2, x = 10.3 becomes round(20.6) / 2 = 10.5, a whole device pixel.
    return QPointF(std::round(p.x * devicePixelRatio) / devicePixelRatio, std::round(p.y * devicePixelRatio) / devicePixelRatio);
}

} // namespace

CanvasFonts CanvasFonts::from(const QFont& base) {
    // Captions use 90% of the base size and second captions 85%.
    return CanvasFonts{scaled(base, 0.9, QFont::Normal), scaled(base, 0.85, QFont::Normal)};
}

CanvasPainter::CanvasPainter(const QPalette& palette, const QFont& font)
    : palette_(palette), fonts_(CanvasFonts::from(font)), renderer_(palette_, fonts_.caption, fonts_.secondCaption) {}

void CanvasPainter::setStyle(const QPalette& palette, const QFont& font) {
    palette_ = palette;
    fonts_ = CanvasFonts::from(font);
    // The renderer holds the old palette and fonts, so it is rebuilt, and cached pixmaps drawn
    // with them are dropped.
    renderer_ = TileRenderer(palette_, fonts_.caption, fonts_.secondCaption);
    cache_.clear();
}

void CanvasPainter::paint(QPainter& painter, const CanvasScene& scene, qreal devicePixelRatio) {
    // Every display is painted before any tile, so tiles that span displays lie over both faces.
    for (const DisplayScene& display : scene.displays) {
        paintDisplay(painter, display);
        paintCaption(painter, display);
    }
    for (const WindowTile& tile : scene.tiles) paintTile(painter, tile, devicePixelRatio);
    if (scene.ghost) paintGhost(painter, *scene.ghost);
    // Called once per frame after every tile has been requested from the cache.
    cache_.endFrame();
}

void CanvasPainter::paintDisplay(QPainter& painter, const DisplayScene& display) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = toQt(display.tile);
    QPainterPath shape;
    shape.addRoundedRect(face, DisplayScene::cornerRadius, DisplayScene::cornerRadius);
    painter.fillPath(shape, toQt(Paint{SystemColour::underPageBackground, 1}, palette_));
    // The band is clipped to the rounded face so the top corners stay rounded.
    if (display.menuBarBand() > 0) {
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(QRectF(face.topLeft(), QSizeF(face.width(), display.menuBarBand())),
                         toQt(Paint{SystemColour::primary, DisplayScene::menuBarOpacity}, palette_));
        painter.restore();
    }
    // The border is inset by half its width so the stroke lies wholly inside the face, and its
    // radius shrinks by the same amount to stay concentric.
    const double half = DisplayScene::borderWidth / 2;
    painter.setPen(QPen(toQt(Paint{SystemColour::separator, 1}, palette_), DisplayScene::borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(face.adjusted(half, half, -half, -half), DisplayScene::cornerRadius - half,
                            DisplayScene::cornerRadius - half);
    painter.restore();
}

void CanvasPainter::paintCaption(QPainter& painter, const DisplayScene& display) const {
    QFont title = fonts_.caption;
    // Display names use medium weight on the caption font.
    title.setWeight(QFont::Medium);
    const QFontMetricsF titleMetrics(title), detailMetrics(fonts_.secondCaption);
    const QRectF area = toQt(display.caption);
    const double width = area.width();
    painter.save();
    painter.setFont(title);
    painter.setPen(toQt(Paint{SystemColour::primary, 1}, palette_));
    // Both lines are elided at the caption's width rather than spilling into a neighbour.
    painter.drawText(QRectF(area.x(), area.y(), width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     titleMetrics.elidedText(toQt(display.captionText.title), Qt::ElideRight, width));
    painter.setFont(fonts_.secondCaption);
    painter.setPen(toQt(Paint{SystemColour::secondary, 1}, palette_));
    // The detail line starts one title height plus the caption spacing below the top.
    const double y = area.y() + titleMetrics.height() + DisplayCaption::spacing;
    painter.drawText(QRectF(area.x(), y, width, detailMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     detailMetrics.elidedText(toQt(display.captionText.detail), Qt::ElideRight, width));
    painter.restore();
}

void CanvasPainter::paintGhost(QPainter& painter, const GhostOutline& ghost) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(toQt(Paint{SystemColour::accent, GhostOutline::opacity}, palette_), GhostOutline::lineWidth);
    // Qt measures dash patterns in pen widths, so the point lengths are divided by 1.5: 5 points
    // on and 3 off.
    pen.setDashPattern({GhostOutline::dashOn / GhostOutline::lineWidth, GhostOutline::dashOff / GhostOutline::lineWidth});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double half = GhostOutline::lineWidth / 2;
    painter.drawRoundedRect(toQt(ghost.frame).adjusted(half, half, -half, -half), GhostOutline::cornerRadius - half,
                            GhostOutline::cornerRadius - half);
    painter.restore();
}

void CanvasPainter::paintTile(QPainter& painter, const WindowTile& tile, qreal devicePixelRatio) {
    const QPixmap& pixmap = cache_.pixmap(tile, devicePixelRatio, renderer_);
    // The pixmap is drawn at a device-pixel-aligned origin.
    painter.drawPixmap(snapped(tile.frame.origin, devicePixelRatio), pixmap);
}

} // namespace qw
