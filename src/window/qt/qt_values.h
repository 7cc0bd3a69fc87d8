#pragma once

#include "model/rect.h"
#include "platform/screen_capture.h"
#include "window/canvas_paint.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <string>

namespace qw {

inline QRectF toQt(const Rect& r) { return QRectF(r.x(), r.y(), r.width(), r.height()); }
inline QPointF toQt(Point p) { return QPointF(p.x, p.y); }
inline QSizeF toQt(Size s) { return QSizeF(s.width, s.height); }
inline Point fromQt(QPointF p) { return Point{p.x(), p.y()}; }
inline QString toQt(const std::string& text) { return QString::fromStdString(text); }

// The picture as a Qt image sharing its pixels; the image keeps the picture alive.
QImage toQt(const std::shared_ptr<const platform::Picture>& picture);

// A colour of the canvas in the palette's terms: the desktop's own colours from the palette, the
// apps' tints as they are, at the paint's opacity.
QColor toQt(const Paint& paint, const QPalette& palette);

} // namespace qw
