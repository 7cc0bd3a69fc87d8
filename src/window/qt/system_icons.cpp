/*
 * Turns a system image name into a QIcon, using the SystemImages table. The table says whether the
 * name is a theme icon or a glyph drawn here. DrawnIconEngine paints glyphs as vector shapes in
 * the palette's text colour, so they follow the theme and the disabled and selected states. Theme
 * icons go through Qt's icon theme after useFreedesktopIcons has, once per process, added search
 * paths and a fallback theme.
 */
#include "window/qt/system_icons.h"

#include "window/system_images.h"

#include <QDir>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStandardPaths>

namespace qw {

namespace {

constexpr const char* fallbackTheme = "Adwaita";

// Draws one of the glyphs no theme icon fits, in the text colour, on a 16-unit grid scaled to the
// rectangle, so that it sits beside the theme's symbolic icons.
class DrawnIconEngine final : public QIconEngine {
public:
    explicit DrawnIconEngine(SystemImages::Drawn glyph) : glyph_(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette palette = QGuiApplication::palette();
        // Disabled icons take the disabled text colour and others the active one; selected icons
        // then use the highlighted text colour instead.
        QColor colour = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
        if (mode == QIcon::Selected) colour = palette.color(QPalette::HighlightedText);

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Scales the 16-unit grid to the shorter side and centres it: a 24×16 rectangle gives side
        // 16, an x offset of 4 and a scale of 1.
        const qreal side = std::min(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / 16.0, side / 16.0);
        draw(*painter, colour);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // Qt asks for pixmaps at sizes of its choosing; this paints the same glyph through paint
        // into a transparent pixmap of that size.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(glyph_); }

private:
    void draw(QPainter& p, const QColor& colour) const {
        using SystemImages::Drawn;
        const QPen outline(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(outline);
        p.setBrush(Qt::NoBrush);
        // Leaves room for the 1.5-unit pen inside the grid: the frame spans 1.75 to 14.25 across
        // and 2.75 to 13.25 down.
        const QRectF frame(1.75, 2.75, 12.5, 10.5);
        switch (glyph_) {
        case Drawn::none:
            break;
        case Drawn::rectangle:
            p.drawRoundedRect(frame, 2, 2);
            break;
        case Drawn::columns:
            p.drawRoundedRect(frame, 2, 2);
            p.drawLine(QPointF(6, 2.75), QPointF(6, 13.25));
            p.drawLine(QPointF(10, 2.75), QPointF(10, 13.25));
            break;
        case Drawn::rows:
            p.drawRoundedRect(frame, 2, 2);
            p.drawLine(QPointF(1.75, 8), QPointF(14.25, 8));
            break;
        case Drawn::quilt:
            // The quilt is filled, not stroked: one tall block on the left and two stacked blocks
            // on the right.
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawRoundedRect(QRectF(1, 2, 8, 12), 1.5, 1.5);
            p.drawRoundedRect(QRectF(10, 2, 5, 5.5), 1.5, 1.5);
            p.drawRoundedRect(QRectF(10, 8.5, 5, 5.5), 1.5, 1.5);
            break;
        case Drawn::moveArrows: {
            p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
            p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
            QPainterPath heads;
            // Each moveTo starts a separate stroke, so the path draws four unconnected arrowheads
            // at the ends of the cross.
            heads.moveTo(5.5, 4); heads.lineTo(8, 1.5); heads.lineTo(10.5, 4);
            heads.moveTo(5.5, 12); heads.lineTo(8, 14.5); heads.lineTo(10.5, 12);
            heads.moveTo(4, 5.5); heads.lineTo(1.5, 8); heads.lineTo(4, 10.5);
            heads.moveTo(12, 5.5); heads.lineTo(14.5, 8); heads.lineTo(12, 10.5);
            p.drawPath(heads);
            break;
        }
        }
    }

    SystemImages::Drawn glyph_;
};

void addSearchPath(QStringList& paths, const QString& path) {
    // Skips empty, repeated and non-existent directories, so a directory named by two sources is
    // added once.
    if (!path.isEmpty() && !paths.contains(path) && QDir(path).exists()) paths << path;
}

} // namespace

void useFreedesktopIcons() {
    // Every call after the first returns at once, so the paths and themes are set only once.
    static bool done = false;
    if (done) return;
    done = true;

    // Qt's own search paths come first; the home, data-location and system icon directories are
    // appended after them.
    QStringList paths = QIcon::themeSearchPaths();
    addSearchPath(paths, QDir::homePath() + "/.icons");
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        addSearchPath(paths, data + "/icons");
    addSearchPath(paths, "/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);

    // A fallback theme that is already set is kept.
    if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName(fallbackTheme);
    // No theme, or only the bare hicolor one: the icons the views name would all be missing.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName(fallbackTheme);
}

QIcon systemIcon(std::string_view name) {
    const auto entry = SystemImages::find(name);
    if (!entry) return {};
    // A drawn glyph needs no theme, so the theme set-up runs only for theme icons.
    if (entry->drawn != SystemImages::Drawn::none) return QIcon(new DrawnIconEngine(entry->drawn));
    useFreedesktopIcons();
    // The string_view need not end in a null, so its length is passed explicitly.
    return QIcon::fromTheme(QString::fromUtf8(entry->themeIcon.data(), static_cast<qsizetype>(entry->themeIcon.size())));
}

} // namespace qw
