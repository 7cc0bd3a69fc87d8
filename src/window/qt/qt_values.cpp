#include "window/qt/qt_values.h"

namespace qw {

QImage toQt(const std::shared_ptr<const platform::Picture>& picture) {
    if (!picture || picture->width <= 0 || picture->height <= 0) return {};
    // The cleanup function holds a reference to the picture for as long as the image shares it.
    auto* keep = new std::shared_ptr<const platform::Picture>(picture);
    return QImage(picture->rgba.data(), picture->width, picture->height, picture->width * 4,
                  QImage::Format_RGBA8888_Premultiplied,
                  [](void* held) { delete static_cast<std::shared_ptr<const platform::Picture>*>(held); }, keep);
}

QColor toQt(const Paint& paint, const QPalette& palette) {
    QColor colour;
    if (const auto* rgb = std::get_if<Rgb>(&paint.colour)) {
        colour = QColor::fromRgbF(static_cast<float>(rgb->red), static_cast<float>(rgb->green), static_cast<float>(rgb->blue));
    } else {
        switch (std::get<SystemColour>(paint.colour)) {
        case SystemColour::windowBackground: colour = palette.color(QPalette::Window); break;
        // Displays sit a shade darker than the windows on them, as screens behind pages do.
        case SystemColour::underPageBackground: colour = palette.color(QPalette::Window).darker(115); break;
        case SystemColour::separator: colour = palette.color(QPalette::WindowText); colour.setAlphaF(0.15f); break;
        case SystemColour::accent: colour = palette.color(QPalette::Highlight); break;
        case SystemColour::primary: colour = palette.color(QPalette::WindowText); break;
        case SystemColour::secondary: colour = palette.color(QPalette::WindowText); colour.setAlphaF(0.55f); break;
        }
    }
    colour.setAlphaF(colour.alphaF() * static_cast<float>(paint.opacity));
    return colour;
}

} // namespace qw
