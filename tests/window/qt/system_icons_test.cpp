/*
 * Checks that every system image the views name maps to a Qt icon that draws something, and that a
 * name outside the table gives no icon. Ink is counted by rendering an icon at 32 × 32 and
 * counting pixels with any alpha.
 */
#include "window/qt/system_icons.h"
#include "window/system_images.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace qw {
namespace {

// Pixels that are not fully transparent.
int inkIn(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 0;
    return ink;
}

TEST(SystemIcons, EveryImageTheViewsNameShowsSomething) {
    for (const SystemImages::Entry& entry : SystemImages::all()) {
        const QIcon icon = systemIcon(entry.name);
        ASSERT_FALSE(icon.isNull()) << entry.name << " (" << entry.themeIcon << ")";
        // More than 10 inked pixels out of 1024 rules out an icon that loads but is blank.
        EXPECT_GT(inkIn(icon), 10) << entry.name << " (" << entry.themeIcon << ")";
    }
}

TEST(SystemIcons, AnUnknownNameHasNoIcon) {
    EXPECT_FALSE(SystemImages::find("star.fill"));
    EXPECT_TRUE(systemIcon("star.fill").isNull());
}

} // namespace
} // namespace qw
