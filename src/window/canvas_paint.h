#pragma once

#include <variant>

namespace qw {

// A colour in red, green and blue, each from 0 to 1.
struct Rgb {
    double red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The desktop's own colours, which the views take from the platform's palette.
enum class SystemColour {
    windowBackground,    // behind a window's content
    underPageBackground, // behind pages and screens: a display's face
    separator,           // thin dividing lines
    accent,              // the user's highlight colour: selection
    primary,             // text
    secondary,           // secondary text
};

// A fill or stroke colour at an opacity.
struct Paint {
    std::variant<SystemColour, Rgb> colour;
    double opacity = 1;
    bool operator==(const Paint&) const = default;
};

} // namespace qw
