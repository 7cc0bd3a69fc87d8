/*
 * Paints one window tile in its own coordinates: a rounded base in the window colour, then content
 * clipped to that shape, then the border inside the edge, then the label. render wraps paint in a
 * transparent pixmap at device resolution so that TileCache can keep it. The content is the
 * picture at its offset, resized corners over a blurred fill, or the app's tint with its icon.
 */
#include "window/qt/tile_renderer.h"

#include "window/box_blur.h"
#include "window/qt/app_icons.h"
#include "window/qt/qt_values.h"
#include "window/qt/system_icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qw {

namespace {

constexpr double blurRadius = 8;

QPainterPath roundedShape(QRectF rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A pen stroked inside the edge of a rounded rectangle: the rectangle shrinks by half the width.
void strokeInside(QPainter& painter, QRectF rect, double radius, QPen pen) {
    // Insetting by half the pen width keeps the whole stroke inside the rectangle; the corner
    // radius shrinks by the same amount, but not below zero.
    const double half = pen.widthF() / 2;
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half), std::max(0.0, radius - half));
}

// Qt counts dashes in pen widths; the canvas counts them in points.
QPen dashedPen(QColor colour, double width, double on, double off) {
    QPen pen(colour, width);
    // A 2-point pen with 5 points on and 3 off gives a pattern of 2.5 and 1.5 pen widths.
    pen.setDashPattern({on / width, off / width});
    return pen;
}

} // namespace

TileRenderer::TileRenderer(QPalette palette, QFont caption, QFont secondCaption)
    : palette_(std::move(palette)), caption_(std::move(caption)), secondCaption_(std::move(secondCaption)) {}

QPixmap TileRenderer::render(const WindowTile& tile, QSize pixelSize, qreal devicePixelRatio, const QImage& picture) const {
    QPixmap pixmap(pixelSize);
    // With the ratio set, paint works in view points: the logical size is pixelSize divided by the
    // ratio.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, tile, QSizeF(pixelSize) / devicePixelRatio, picture);
    return pixmap;
}

void TileRenderer::paint(QPainter& painter, const WindowTile& tile, QSizeF size, const QImage& picture) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), size);
    const QPainterPath shape = roundedShape(bounds, WindowTile::cornerRadius);
    painter.fillPath(shape, toQt(Paint{SystemColour::windowBackground, 1}, palette_));

    painter.save();
    // The clip is saved and restored around the content, so the border and label are not clipped
    // to the shape.
    painter.setClipPath(shape);
    paintContent(painter, tile, size, picture);
    painter.restore();

    const QColor borderColour = toQt(tile.border.paint, palette_);
    const QPen pen = tile.border.dashed ? dashedPen(borderColour, tile.border.width, 5, 3) : QPen(borderColour, tile.border.width);
    strokeInside(painter, bounds, WindowTile::cornerRadius, pen);

    paintLabel(painter, tile, size);
    painter.restore();
}

void TileRenderer::paintContent(QPainter& painter, const WindowTile& tile, QSizeF size, const QImage& picture) const {
    // A tile meant to show a picture whose scaled image is null falls through to the tint and
    // icon.
    if (tile.showsPicture() && !picture.isNull()) {
        if (tile.isResized) {
            paintResized(painter, tile, size, picture);
        } else {
            painter.drawImage(QRectF(toQt(tile.previewOffset), toQt(tile.previewSize)), picture);
        }
        return;
    }
    const QRectF bounds(QPointF(0, 0), size);
    painter.fillPath(roundedShape(bounds, WindowTile::cornerRadius), toQt(Paint{tile.tint, WindowTile::tintOpacity}, palette_));
    if (tile.plannedApp) {
        const Rect spot = tile.iconRect();
        appIcon(*tile.plannedApp).paint(&painter, toQt(spot).toAlignedRect());
    }
}

void TileRenderer::paintResized(QPainter& painter, const WindowTile& tile, QSizeF size, const QImage& picture) const {
    const ResizedPreview resized = ResizedPreview::make(tile.previewSize, Size{size.width(), size.height()});
    // `picture` is at the preview size in device pixels; its rectangles are in view points.
    const double toPixels = picture.width() / tile.previewSize.width;
    if (resized.blurredFill) {
        // Stretches the picture over the whole tile in device pixels, at least one pixel, ignoring
        // aspect, as premultiplied ARGB32 whose bytes boxBlur then blurs in place.
        QImage fill = picture.scaled((size * toPixels).toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        boxBlur(fill.bits(), fill.width(), fill.height(), static_cast<int>(fill.bytesPerLine()), blurRadius * toPixels);
        painter.drawImage(QRectF(QPointF(0, 0), size), fill);
    }
    for (const ResizedPreview::Piece& piece : resized.corners) {
        // Piece sources are in preview view points and are scaled here into the picture's device
        // pixels; targets stay in view points.
        const QRectF source(piece.source.x() * toPixels, piece.source.y() * toPixels, piece.source.width() * toPixels,
                            piece.source.height() * toPixels);
        painter.drawImage(toQt(piece.target), picture, source);
    }
}

void TileRenderer::paintLabel(QPainter& painter, const WindowTile& tile, QSizeF size) const {
    const TileLabel& label = tile.label;
    QFont nameFont = caption_;
    nameFont.setWeight(QFont::DemiBold);
    const QFontMetricsF nameMetrics(nameFont), titleMetrics(secondCaption_);
    const double iconSide = std::round(nameMetrics.height() * 0.8);
    // Only a label over a picture is inset, on a plate at the tile's bottom-left; otherwise the
    // label sits at the top-left with no margin.
    const double margin = label.overPicture ? TileLabel::plateMargin : 0;
    const double room = size.width() - 2 * margin - 2 * TileLabel::horizontalPadding;
    // A tile too narrow for the padding gets no label at all.
    if (room <= 0) return;

    // The row: lock, name, move mark; the name gives way to the marks when room is short.
    const double marks = (label.locked ? iconSide + TileLabel::spacing : 0) + (label.pending ? iconSide + TileLabel::spacing : 0);
    const QString name = nameMetrics.elidedText(toQt(label.appName), Qt::ElideRight, std::max(0.0, room - marks));
    // Capped at the room, since the marks alone can exceed it.
    const double rowWidth = std::min(room, marks + nameMetrics.horizontalAdvance(name));
    const double rowHeight = std::max(nameMetrics.height(), iconSide);
    QString title;
    if (label.title) title = titleMetrics.elidedText(toQt(*label.title), Qt::ElideRight, room);
    const double titleHeight = label.title ? titleMetrics.height() : 0;
    const double contentWidth = std::max(rowWidth, label.title ? titleMetrics.horizontalAdvance(title) : 0.0);

    const QSizeF plate(contentWidth + 2 * TileLabel::horizontalPadding, rowHeight + titleHeight + 2 * TileLabel::verticalPadding);
    const QPointF corner = label.overPicture ? QPointF(margin, size.height() - margin - plate.height()) : QPointF(0, 0);
    if (label.overPicture) {
        // The material: the window colour, a little see-through.
        QColor material = palette_.color(QPalette::Window);
        material.setAlphaF(0.82f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(material);
        painter.drawRoundedRect(QRectF(corner, plate), TileLabel::plateRadius, TileLabel::plateRadius);
    }

    double x = corner.x() + TileLabel::horizontalPadding;
    const double y = corner.y() + TileLabel::verticalPadding;
    const auto icon = [&](const char* image) {
        systemIcon(image).paint(&painter, QRectF(x, y + (rowHeight - iconSide) / 2, iconSide, iconSide).toAlignedRect());
        x += iconSide + TileLabel::spacing;
    };
    if (label.locked) icon("lock.fill");
    painter.setFont(nameFont);
    painter.setPen(toQt(Paint{SystemColour::primary, 1}, palette_));
    painter.drawText(QRectF(x, y, nameMetrics.horizontalAdvance(name) + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    // x advances by the elided name's width, so the move mark follows the name directly.
    x += nameMetrics.horizontalAdvance(name) + TileLabel::spacing;
    if (label.pending) icon("arrow.up.and.down.and.arrow.left.and.right");
    if (label.title) {
        painter.setFont(secondCaption_);
        painter.setPen(toQt(Paint{SystemColour::secondary, 1}, palette_));
        // The title takes its own line below the row, across the full room, from the plate's
        // padding rather than from x.
        painter.drawText(QRectF(corner.x() + TileLabel::horizontalPadding, y + rowHeight, room, titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, title);
    }
}

} // namespace qw
